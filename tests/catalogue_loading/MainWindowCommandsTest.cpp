/*
 * Runs the catalogue commands of the main window from its buttons and menu items through to their
 * effect on the album, the labels and the request handed to the reader. The commands open modal
 * windows and block, so each test first queues the work for the coming window with whenShown and
 * then triggers the command. The reader itself is replaced by a counter, which lets a test read
 * the shared request without a reader window opening.
 */
#include "CatalogueTestSupport.h"
#include "TestSupport.h"

#include "cache/frmCDBuffer.h"
#include "catalogue/FolderList.h"
#include "catalogue/frmLoadFiles.h"
#include "catalogue/frmReloadPictures.h"
#include "catalogue/frmSelectImages.h"
#include "platform/ScriptedDialogs.h"
#include "shell/frmOpenChapter.h"
#include "store/GeneralModule.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace GeneralModule;

class MainWindowCommandsTest : public AlbumFixture {
protected:
    void SetUp() override
    {
        AlbumFixture::SetUp();
        reader = ReaderRequest();
        // The hook captures this fixture, so TearDown clears it before the fixture is destroyed.
        showReader = [this] { ++readerShown; };
        pictures = path("pictures");
        QDir().mkpath(pictures);
        fixtures::writePicture(pictures + "/a.jpg");
        fixtures::writePicture(pictures + "/b.jpg");
        album = newAlbumFile("Holidays.alb");
        // Has to come before Form_Load, which takes the album to open from this setting.
        SetLastAlbum(album);
        window = std::make_unique<frmOpenChapter>();
        ASSERT_TRUE(window->Form_Load());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override
    {
        // The window goes first, while the album and the reader hook it may use are still in
        // place.
        window.reset();
        showReader = nullptr;
        AlbumFixture::TearDown();
    }

    void loadPictures()
    {
        // Queued before the click below, because that click does not return until the load window
        // has closed.
        whenShown<frmLoadFiles>([&](frmLoadFiles &w) {
            w.dirPicturesToLoad->setPath(pictures);
            QTest::mouseClick(w.cmdLoad, Qt::LeftButton);
            QTest::mouseClick(w.cmdCancel, Qt::LeftButton);
        });
        QTest::mouseClick(window->cmdLoadPictures, Qt::LeftButton);
    }

    QString pictures;
    QString album;
    int readerShown = 0;
    std::unique_ptr<frmOpenChapter> window;
};

TEST_F(MainWindowCommandsTest, LoadingPicturesRefreshesTheMainWindow)
{
    // The hint follows the state of the album: no pictures at first, then pictures but no chapter.
    EXPECT_EQ(window->lblHint->text(), "Please load Pictures in this Album");
    loadPictures();
    EXPECT_EQ(rsImage->RecordCount(), 2);
    EXPECT_EQ(window->lblHint->text(), "Please Create the first Chapter of your Album");
    EXPECT_TRUE(window->mnuSelectedPictures->isEnabled());

    // The menu item opens the same window.
    bool opened = false;
    whenShown<frmLoadFiles>([&](frmLoadFiles &w) {
        opened = true;
        w.close();
    });
    window->mnuLoadPictures->trigger();
    EXPECT_TRUE(opened);
}

TEST_F(MainWindowCommandsTest, BrowsingAFolderHandsTheSelectionToTheReader)
{
    loadPictures();
    // Switched on beforehand, so that finding it off afterwards shows that the command did it.
    autoviewOn = true;
    struct Case {
        QAction *item;
        const char *imageSelection;
    };
    // Both items open the same window and fill in the same request; they differ only in
    // ImageSelection.
    for (const Case &c : { Case { window->mnuSelectedPictures, "*" }, Case { window->mnuSelectedUndefined, "-" } }) {
        SCOPED_TRACE(c.imageSelection);
        // The command hides the main window when it hands over to the reader, so the second round
        // has to show it again.
        window->show();
        reader = ReaderRequest();
        readerShown = 0;
        whenShown<frmSelectImages>([&](frmSelectImages &w) {
            w.dirPicturesToSelect->setPath(pictures);
            // Clicks near the left edge, where the box is drawn. One click has to leave the choice
            // off in both rounds, so the box must start ticked each time.
            QTest::mouseClick(w.chkAtRandom, Qt::LeftButton, {}, QPoint(6, w.chkAtRandom->height() / 2));
            QTest::mouseClick(w.cmdSelect, Qt::LeftButton);
        });
        c.item->trigger();
        EXPECT_FALSE(autoviewOn);
        EXPECT_EQ(readerShown, 1);
        EXPECT_EQ(reader.CallingForm, window.get());
        EXPECT_EQ(reader.FileSelection, pictures + "/*.*");
        EXPECT_EQ(reader.ImageSelection, c.imageSelection);
        EXPECT_EQ(reader.CurrentChapter, 0);
        EXPECT_FALSE(pickAtRandom) << "as the check box was left";
        EXPECT_FALSE(window->isVisible());
    }

    // Cancelling shows nothing.
    window->show();
    // The last round left the counter at 1.
    readerShown = 0;
    whenShown<frmSelectImages>([](frmSelectImages &w) { w.close(); });
    window->mnuSelectedPictures->trigger();
    EXPECT_EQ(readerShown, 0);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(MainWindowCommandsTest, ReloadAndCacheSettingsOpenModally)
{
    loadPictures();
    QString feedback;
    whenShown<frmReloadPictures>([&](frmReloadPictures &w) {
        w.dirNewReferences->setPath(pictures);
        QTest::mouseClick(w.cmdReloadPictures, Qt::LeftButton);
        feedback = w.lblFeedback->text();
        QTest::mouseClick(w.cmdCancel, Qt::LeftButton);
    });
    window->mnuReloadPictures->trigger();
    EXPECT_EQ(feedback, "2 picture references updated");

    whenShown<frmCDBuffer>([](frmCDBuffer &w) {
        // A single click ticks the box, and OK then stores the size that is checked below.
        QTest::mouseClick(w.chkCDBuffer, Qt::LeftButton, {}, QPoint(6, w.chkCDBuffer->height() / 2));
        QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    });
    window->mnuSetCDBuffer->trigger();
    EXPECT_EQ(GetBufferSize(), 100);

    // Without an album there are no settings to set.
    QTest::mouseClick(window->cmdExit, Qt::LeftButton);
    // The first main window is destroyed before the setting is emptied and a second one made, so
    // the new window starts with no album to open.
    window.reset();
    SetLastAlbum(QString());
    window = std::make_unique<frmOpenChapter>();
    ASSERT_TRUE(window->Form_Load());
    ScriptedDialogs script;
    // The message must be announced before the command runs. No failures means that no other
    // dialog came up, and nothing pending means that this one really did.
    script.expectMessage("Please open an album first: the CD-ROM buffer settings belong to an album.");
    window->mnuSetCDBuffer->trigger();
    EXPECT_TRUE(script.failures().isEmpty()) << script.failures().join("\n").toStdString();
    EXPECT_EQ(script.pending(), 0u);
}
