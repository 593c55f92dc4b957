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
#include <QSet>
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
        sharedWindowState = -1;
        sharedWindowHeight = sharedWindowWidth = 0;
        sharedWindowTop = sharedWindowLeft = 0;
        reader = ReaderRequest();
        editor = EditorRequest();
        readerShown = 0;
        showReader = [this] { ++readerShown; };
        pickAtRandom = false;
        const QStringList groups { "When", "Who", "Also", "Where" };
        for (int g = 0; g < 4; ++g) {
            SetCaractLabel(g, groups[g]);
        }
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
        form->setWindowTitle(QString());
        form->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->windowTitle().startsWith("Edit Paragraph from Chapter"); }));
    }

    qint32 shownParagraph() const { return GeneralModule::editor.ParagraphId; }

    // A paragraph row, not yet linked into any chain.
    static qint32 addParagraph(qint32 chapter, const QString &text = {}, const QStringList &filters = {})
    {
        using namespace GeneralModule;
        rsParagraph->AddNew();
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
        Recordset &rs = table == u"Chapter" ? *rsChapter : *rsParagraph;
        rs.FindFirst(QStringLiteral("[Id]=%1").arg(id));
        ASSERT_FALSE(rs.NoMatch());
        rs.Edit();
        rs.Fields(field) = value;
        rs.Update();
    }

    // A chapter holding new paragraphs with these texts, linked in order. Returns their Ids.
    static QVector<qint32> chainOf(qint32 chapter, const QStringList &texts)
    {
        QVector<qint32> ids;
        for (const QString &text : texts) {
            ids.append(addParagraph(chapter, text));
        }
        for (int i = 0; i < ids.size(); ++i) {
            setField("Paragraph", ids[i], "PreviousParagraph", i > 0 ? ids[i - 1] : 0);
            setField("Paragraph", ids[i], "NextParagraph", i + 1 < ids.size() ? ids[i + 1] : 0);
        }
        setField("Chapter", chapter, "FirstParagraph", ids.value(0));
        return ids;
    }

    static QString field(qint32 paragraph, const QString &name)
    {
        GeneralModule::rsParagraph->FindFirst(QStringLiteral("[Id]=%1").arg(paragraph));
        return GeneralModule::rsParagraph->NoMatch() ? QStringLiteral("(no row)")
                                                     : GeneralModule::rsParagraph->Fields(name).toString();
    }

    // Every chapter's chain read forwards equals its chain read backwards, each paragraph carries its chapter,
    // and every paragraph row is in one chain. Returns the chains.
    static QVector<QVector<qint32>> checkChains(const QVector<qint32> &chapters)
    {
        using namespace GeneralModule;
        QVector<QVector<qint32>> chains;
        QSet<qint32> listed;
        for (const qint32 chapter : chapters) {
            const QVector<qint32> forwards = fixtures::walkParagraphs(chapter);
            QVector<qint32> backwards;
            for (qint32 at = forwards.isEmpty() ? 0 : forwards.last();
                 at != 0 && backwards.size() <= forwards.size();) {
                backwards.prepend(at);
                rsParagraph->FindFirst(QStringLiteral("[Id]=%1").arg(at));
                at = rsParagraph->NoMatch() ? 0 : rsParagraph->Fields("PreviousParagraph").toInt();
            }
            EXPECT_EQ(forwards, backwards) << "chapter " << chapter;
            for (const qint32 id : forwards) {
                EXPECT_FALSE(listed.contains(id)) << "paragraph " << id << " in two chains";
                listed.insert(id);
            }
            chains.append(forwards);
        }
        EXPECT_EQ(listed.size(), rsParagraph->RecordCount()) << "paragraphs outside every chain";
        return chains;
    }

    QWidget caller;
    int readerShown = 0;
    std::unique_ptr<frmEditParagraph> form;
};
