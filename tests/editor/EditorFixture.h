/*
 * Prepares an album and a paragraph editor for the editor tests and offers helpers to read and
 * change the stored rows behind it. SetUp resets the global state the editor shares with the
 * reader, labels the characteristics and only then creates the form. Tests add their rows first
 * and then call open(), which passes the chapter and paragraph through the global editor request.
 * What the editor does is read back from that request, from the reader request and from the
 * recordsets.
 */
#pragma once

#include "editor/ParagraphTextBox.h"
#include "editor/frmEditParagraph.h"
#include "platform/ScriptedDialogs.h"
#include "selection/PictureSelection.h"
#include "store/AlbumAccess.h"
#include "store/GeneralModule.h"

#include "TestSupport.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>

// A new album with labelled characteristics and the paragraph editor, opened as the reader opens it.
class EditorFixture : public AlbumFixture {
protected:
    void SetUp() override
    {
        AlbumFixture::SetUp();
        openNewAlbum();
        using namespace GeneralModule;
        // Window placement and both requests are globals that outlive a test, so each test has to
        // start by resetting them.
        sharedWindowState = -1;
        sharedWindowHeight = sharedWindowWidth = 0;
        sharedWindowTop = sharedWindowLeft = 0;
        reader = ReaderRequest();
        editor = EditorRequest();
        readerShown = 0;
        // Counts the calls in place of showing a reader. It captures this fixture, so TearDown has
        // to clear it.
        showReader = [this] { ++readerShown; };
        pickAtRandom = false;
        const QStringList groups { "When", "Who", "Also", "Where" };
        for (int g = 0; g < 4; ++g) {
            SetCaractLabel(g, groups[g]);
        }
        // Three labels to a group. 6 to 8 stay unset on purpose, so that tests can see the group
        // "Also" take the labels of 3 to 5.
        const QStringList labels { "Year", "Season", "Event", "Person", "Doing", "Mood", "", "", "", "Country", "Town",
            "Place" };
        for (int i = 0; i < 12; ++i) {
            if (!labels[i].isEmpty()) {
                SetCarLabel(i, labels[i]);
            }
        }
        form = std::make_unique<frmEditParagraph>();
        form->resize(1100, 760);
    }

    void TearDown() override
    {
        // The form goes before the base class tears down the album it works on.
        form.reset();
        GeneralModule::showReader = nullptr;
        AlbumFixture::TearDown();
    }

    // Opens the editor on a paragraph (0: a new one) of a chapter and waits until it shows it.
    void open(qint32 chapter, qint32 paragraph)
    {
        GeneralModule::editor.CallingForm = &caller;
        GeneralModule::editor.ChapterId = chapter;
        GeneralModule::editor.ParagraphId = paragraph;
        // The form is reused, and a title left from an earlier open would end the wait below at
        // once.
        form->setWindowTitle(QString());
        form->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->windowTitle().startsWith("Edit Paragraph from Chapter"); }));
    }

    // The editor keeps its request up to date as it moves, so this is the paragraph on show and
    // not just the one it was opened with.
    qint32 shownParagraph() const { return GeneralModule::editor.ParagraphId; }

    // A paragraph row, not yet linked into any chain.
    static qint32 addParagraph(qint32 chapter, const QString &text = {}, const QStringList &filters = {})
    {
        using namespace GeneralModule;
        rsParagraph->AddNew();
        // The id is known as soon as the row is begun, and is read before Update ends the edit.
        const qint32 id = rsParagraph->Fields("Id").toInt();
        rsParagraph->Fields("Chapter") = chapter;
        rsParagraph->Fields("Text") = text;
        for (int i = 0; i < filters.size(); ++i) {
            rsParagraph->Fields(QStringLiteral("Car%1").arg(i)) = filters[i];
        }
        rsParagraph->Update();
        return id;
    }

    static void setField(const QString &table, qint32 id, const QString &field, const QVariant &value)
    {
        using namespace GeneralModule;
        // Any name other than "Chapter" means the paragraph table.
        Recordset &rs = table == u"Chapter" ? *rsChapter : *rsParagraph;
        rs.FindFirst(QStringLiteral("[Id]=%1").arg(id));
        ASSERT_FALSE(rs.NoMatch());
        rs.Edit();
        rs.Fields(field) = value;
        rs.Update();
    }

    static QString field(qint32 paragraph, const QString &name)
    {
        GeneralModule::rsParagraph->FindFirst(QStringLiteral("[Id]=%1").arg(paragraph));
        // A marker text for a missing row, so that it cannot be mistaken for an empty field.
        return GeneralModule::rsParagraph->NoMatch() ? QStringLiteral("(no row)")
                                                     : GeneralModule::rsParagraph->Fields(name).toString();
    }

    // Checks every chain of the album both ways (each paragraph under its own chapter, none left out) and
    // returns the paragraphs of these chapters.
    static QVector<QVector<qint32>> checkChains(const QVector<qint32> &chapters)
    {
        const fixtures::Chains all = fixtures::checkChains();
        QVector<QVector<qint32>> chains;
        for (const qint32 chapter : chapters) {
            // A chapter without paragraphs gives an empty list, so the result lines up with the
            // chapters passed in.
            chains.append(all.paragraphs.value(chapter));
        }
        return chains;
    }

    QWidget caller;
    int readerShown = 0;
    std::unique_ptr<frmEditParagraph> form;
};
