#pragma once

#include "catalogue/PictureBox.h"
#include "platform/ScriptedDialogs.h"
#include "reader/frmVistamo.h"
#include "selection/PictureSelection.h"
#include "store/AlbumAccess.h"
#include "store/GeneralModule.h"

#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QScrollArea>
#include <QTest>

#include <memory>

// An album told as a story of five chapters, two of them empty, illustrated by real picture files, and a
// reader opened on it as the main window opens it.
//   Spring: p[0] p[1]   Empty: -   Summer: p[2]   Autumn: p[3] p[4]   Void: -
class ReaderFixture : public AlbumFixture {
protected:
    void SetUp() override
    {
        AlbumFixture::SetUp();
        openNewAlbum();
        using namespace GeneralModule;
        sharedWindowState = -1;
        sharedWindowHeight = sharedWindowWidth = sharedWindowTop = sharedWindowLeft = 0;
        reader = ReaderRequest();
        autoviewOn = false;
        pickAtRandom = true;
        showParagraphEditor = nullptr;
        mainWindow.setObjectName(QStringLiteral("frmOpenChapter"));
        mainWindow.resize(300, 200);
        QDir().mkpath(path(QStringLiteral("pictures")));
        for (int k = 0; k < 12; ++k) {
            // Landscape and portrait pictures of several widths.
            const int width = k % 3 == 0 ? 120 : (k % 3 == 1 ? 200 : 160);
            const int height = k % 4 == 0 ? 220 : 120;
            pictures.append(picture(QStringLiteral("pic%1.jpg").arg(k, 2, 10, QLatin1Char('0')), width, height,
                QStringLiteral("Legend %1").arg(k)));
        }
        chapters = fixtures::addChapters({ QStringLiteral("Spring"), QStringLiteral("Empty"), QStringLiteral("Summer"),
            QStringLiteral("Autumn"), QStringLiteral("Void") });
        p = addParagraphs(chapters[0], { QStringLiteral("First: <[Picture Legend]>"), QStringLiteral("Second") });
        p += addParagraphs(chapters[2], { QStringLiteral("Third") });
        p += addParagraphs(chapters[3], { QStringLiteral("Fourth"), QStringLiteral("Fifth") });
        form = std::make_unique<frmVistamo>();
        form->resize(1000, 700);
        QDir(trashFolder()).removeRecursively(); // what earlier tests put there
    }

    // The test program's own trash (TestMain gives it its own data folder).
    static QString trashFolder() { return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash"); }
    static QString trashed(const QString &file)
    {
        return trashFolder() + QStringLiteral("/files/") + QFileInfo(file).fileName();
    }

    void TearDown() override
    {
        // The form goes while the album is still there. The editor hook may hold a lambda that
        // refers to a test's local variables, so it must not survive the test.
        form.reset();
        GeneralModule::showParagraphEditor = nullptr;
        AlbumFixture::TearDown();
    }

    QString picture(const QString &name, int width, int height, const QString &legend = {})
    {
        const QString file = fixtures::writePicture(path(QStringLiteral("pictures/") + name), width, height);
        fixtures::addPicture(file, {}, legend);
        return file;
    }

    static QVector<qint32> addParagraphs(qint32 chapter, const QStringList &texts)
    {
        using namespace GeneralModule;
        // Two passes are needed: a paragraph can only point to the next one once that one has its
        // Id. With three texts, the middle record gets the first Id as PreviousParagraph and the
        // third as NextParagraph; 0 marks both ends of the chain.
        QVector<qint32> ids;
        for (const QString &text : texts) {
            rsParagraph->AddNew();
            ids.append(rsParagraph->Fields(QStringLiteral("Id")).toInt());
            rsParagraph->Fields(QStringLiteral("Chapter")) = chapter;
            rsParagraph->Fields(QStringLiteral("Text")) = text;
            rsParagraph->Update();
        }
        for (int i = 0; i < ids.size(); ++i) {
            rsParagraph->FindFirst(QStringLiteral("[Id]=%1").arg(ids[i]));
            rsParagraph->Edit();
            rsParagraph->Fields(QStringLiteral("PreviousParagraph")) = i > 0 ? ids[i - 1] : 0;
            rsParagraph->Fields(QStringLiteral("NextParagraph")) = i + 1 < ids.size() ? ids[i + 1] : 0;
            rsParagraph->Update();
        }
        // The chapter is pointed at the new chain's start, so call this once per chapter: a second
        // call would replace FirstParagraph and leave the earlier chain unlinked from it.
        rsChapter->FindFirst(QStringLiteral("[Id]=%1").arg(chapter));
        rsChapter->Edit();
        rsChapter->Fields(QStringLiteral("FirstParagraph")) = ids.isEmpty() ? 0 : ids.first();
        rsChapter->Update();
        return ids;
    }

    // Opens the reader as the main window does and waits for its activation.
    void open(qint32 chapter, const QString &imageSelection = {}, const QString &fileSelection = {})
    {
        using namespace GeneralModule;
        reader.CallingForm = &mainWindow;
        reader.CurrentChapter = chapter;
        reader.CurrentParagraph = 0;
        reader.ImageSelection = imageSelection;
        reader.FileSelection = fileSelection;
        // Hiding comes first because show() does nothing on a visible widget, and the wait for a
        // new legend would then time out.
        form->hide();
        showAndWait(*form);
    }

    // Shows a display form and waits until its activation has replaced the legend.
    static void showAndWait(PictureScreen &screen)
    {
        // The marker tells a finished activation from a window that is merely visible. A timeout
        // ends only this function, as ASSERT does, and the calling test goes on with its own
        // checks.
        screen.lblLegend->setText(QStringLiteral("(not activated)"));
        screen.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen.lblLegend->text() != QLatin1String("(not activated)"); }));
    }

    // Where the legend stands in its window: its scrolled area, if it has one, else the label.
    static QScrollArea *legendScroller(const PictureScreen &screen)
    {
        for (QWidget *w = screen.lblLegend->parentWidget(); w && w != &screen; w = w->parentWidget()) {
            if (auto *area = qobject_cast<QScrollArea *>(w)) {
                return area;
            }
        }
        return nullptr;
    }
    static QRect legendBox(const PictureScreen &screen)
    {
        const QWidget *box = legendScroller(screen);
        if (!box) {
            box = screen.lblLegend;
        }
        return QRect(box->mapTo(&screen, QPoint(0, 0)), box->size());
    }

    QStringList shownFiles(const PictureScreen &screen) const
    {
        QStringList files;
        for (int i = 0; i < PictureScreen::PictureCount; ++i) {
            // A picture without room in the window keeps its path, hidden.
            const bool shown = !screen.tag[i].isEmpty() && screen.place[i].has_value();
            EXPECT_EQ(screen.imgImage[i]->isVisibleTo(const_cast<PictureScreen *>(&screen)),
                shown && !screen.imgFullSize->isVisibleTo(const_cast<PictureScreen *>(&screen)))
                << i;
            if (shown) {
                files.append(screen.tag[i]);
            }
        }
        return files;
    }
    QStringList shownFiles() const { return shownFiles(*form); }

    // Pictures drawn red stand out from the fixture's own.
    static bool redAtCentre(const QImage &picture)
    {
        const QColor c = picture.pixelColor(picture.rect().center());
        return c.red() > 200 && c.green() < 60;
    }

    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Keys go to the reader itself; a test of the full-screen view must send them to that
        // view.
        QTest::keyClick(form.get(), Qt::Key(k), modifiers);
    }

    QWidget mainWindow;
    QStringList pictures;
    QVector<qint32> chapters;
    QVector<qint32> p; // the paragraphs in story order
    std::unique_ptr<frmVistamo> form;
};
