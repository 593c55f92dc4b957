/*
 * Triggers the main window's two export actions against the fixture's album, then checks the
 * dialogs raised, the files written and what a cancel leaves behind. SetUp() fills and closes the
 * album, records its path as the last album and loads the main window. The scripted answers and
 * the ModalDriver callback must be in place before an action is triggered, because the export
 * window is handled inside trigger(). What the callback learns is kept in locals, the driver or
 * the script, and checked once trigger() has returned.
 */
#include "ExportFixture.h"

#include "ModalDriver.h"
#include "export/frmExportStory.h"
#include "platform/ScriptedDialogs.h"
#include "shell/frmOpenChapter.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

using namespace GeneralModule;

// "Export Story..." and "Export Chapter..." from the main window, through the real export window.
class ExportWindowTest : public ExportFixture {
protected:
    void SetUp() override
    {
        ExportFixture::SetUp();
        CloseAlbum();
        SetLastAlbum(albumFile);
        window = std::make_unique<frmOpenChapter>();
        // A fatal failure here makes GoogleTest skip the test body, so the tests use the window
        // without checking it; TearDown() runs all the same.
        ASSERT_TRUE(window->Form_Load());
        window->show();
    }

    void TearDown() override
    {
        // The window goes first, so that it is not alive while the fixture beneath it is
        // dismantled.
        window.reset();
        ExportFixture::TearDown();
    }

    static QString chooseFolder() { return QStringLiteral("Choose an empty folder for the book"); }

    std::unique_ptr<frmOpenChapter> window;
};

TEST_F(ExportWindowTest, ChapterIsExportedIntoAnEmptyFolderAtTheChosenSize)
{
    EXPECT_TRUE(window->mnuExportStory->isEnabled());
    EXPECT_TRUE(window->mnuExportChapter->isEnabled());
    EXPECT_TRUE(
        window->menuBar()->findChild<QMenu *>(QStringLiteral("mnuFile"))->actions().contains(window->mnuExportStory));
    // Row 0 is "Sea & <Sky>". Its page is expected below as 001-sea-sky.html: the chapter number,
    // then the title in lower case with its signs and spaces reduced to one hyphen.
    window->lstChapter->setCurrentRow(0);

    const QString full = book(QStringLiteral("full"));
    // One file is enough to have the folder refused; the last check of the test proves that
    // nothing was added beside it.
    fixtures::writePicture(full + QStringLiteral("/mine.jpg"));
    const QString empty = book(QStringLiteral("empty"));
    ScriptedDialogs dialogs;
    dialogs.expectFolder(chooseFolder(), full)
        .expectMessage(BookExport::notEmptyMessage(full))
        .expectFolder(chooseFolder(), empty)
        .expectMessage(QString(), Dialogs::Answer::No);
    ModalDriver driver(QStringLiteral("frmExportStory"), [](QDialog &d) {
        auto &w = static_cast<frmExportStory &>(d);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Export Chapter"));
        EXPECT_EQ(w.cboSize->currentText(), QStringLiteral("1600 pixels"));
        // Chosen by the entry's data, not its label; findData() would give -1 for an absent size
        // and so clear the selection.
        w.cboSize->setCurrentIndex(w.cboSize->findData(800));
        QTest::mouseClick(w.cmdExport, Qt::LeftButton);
    });
    window->mnuExportChapter->trigger();

    EXPECT_EQ(driver.runs(), 1);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(dialogs.lastFolder(), full); // asked again where the user was
    const QString done = dialogs.asked().last();
    EXPECT_TRUE(done.startsWith(QStringLiteral("message: The book is written in ") + empty)) << done.toStdString();
    EXPECT_TRUE(done.contains(broken)) << done.toStdString(); // listed as left out
    // The whole listing is compared, so a page for either of the other chapters would fail the
    // test.
    EXPECT_EQ(QDir(empty).entryList(QStringList { QStringLiteral("*.html") }, QDir::Files),
        (QStringList { QStringLiteral("001-sea-sky.html"), QStringLiteral("index.html") }));
    for (const QString &name : QDir(empty + QStringLiteral("/pictures")).entryList(QDir::Files)) {
        const QSize size = QImage(empty + QStringLiteral("/pictures/") + name).size();
        // The chapter's tall picture is 2000 x 3000; with its proportions kept, it may be at most
        // 533 x 800 here.
        EXPECT_LE(qMax(size.width(), size.height()), 800) << name.toStdString();
    }
    EXPECT_EQ(QDir(full).entryList(QDir::Files), QStringList { QStringLiteral("mine.jpg") });
}

TEST_F(ExportWindowTest, CancelInTheProgressLeavesTheFolderEmptyAndTheWindowOpen)
{
    const QString folder = book();
    ScriptedDialogs dialogs;
    dialogs.expectFolder(chooseFolder(), folder);
    // The progress's Cancel pressed as soon as it shows.
    struct CancelOnShow : QObject {
        // Installed on the application, the filter sees the events of other objects too, so the
        // object name picks out the progress dialog. Returning false lets the show event go on to
        // its target.
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("prgExport")) {
                watched->findChild<QPushButton *>()->click();
                ++cancelled;
            }
            return false;
        }
        int cancelled = 0;
    } canceller;
    qApp->installEventFilter(&canceller);
    bool stayedOpen = false;
    ModalDriver driver(QStringLiteral("frmExportStory"), [&](QDialog &d) {
        auto &w = static_cast<frmExportStory &>(d);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Export Story"));
        QTest::mouseClick(w.cmdExport, Qt::LeftButton);
        // Noted before cmdCancel is clicked, as that click is what ends the export window.
        stayedOpen = w.isVisible();
        QTest::mouseClick(w.cmdCancel, Qt::LeftButton);
    });
    window->mnuExportStory->trigger();
    qApp->removeEventFilter(&canceller);

    EXPECT_EQ(canceller.cancelled, 1);
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    // The folder question is the only dialog: a cancelled export brings no closing message.
    EXPECT_EQ(dialogs.asked().size(), 1);
    EXPECT_TRUE(BookExport::isEmptyFolder(folder));
}
