/*
 * Checks that Enter pressed in a list or text box of the catalogue windows never stands in for a
 * click on one of their buttons. The fixture builds a small picture tree in a new album and makes
 * it the current folder, so that a window given no path has a known place to start. The tests then
 * send key events to single widgets and read labels, click spies and album records to see that
 * nothing else happened.
 */
#include "CatalogueTestSupport.h"
#include "TestSupport.h"

#include "catalogue/FileList.h"
#include "catalogue/frmLoadFiles.h"
#include "catalogue/frmReloadPictures.h"
#include "catalogue/frmSelectImages.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

using namespace GeneralModule;

class EnterKeyTest : public AlbumFixture {
protected:
    void SetUp() override
    {
        AlbumFixture::SetUp();
        openNewAlbum();
        // The current folder belongs to the whole process, so it is remembered here and put back
        // in TearDown; otherwise later tests would start in this test's folder.
        previousFolder = QDir::currentPath();
        QDir().mkpath(path("pictures/sub"));
        fixtures::writePicture(path("pictures/a.jpg"));
        fixtures::writePicture(path("pictures/sub/b.jpg"));
        QDir::setCurrent(path("pictures"));
    }
    void TearDown() override
    {
        QDir::setCurrent(previousFolder);
        AlbumFixture::TearDown();
    }
    QString previousFolder;
};

TEST_F(EnterKeyTest, EnterInTheFolderListOpensTheFolderAndLoadsNothing)
{
    frmLoadFiles window;
    // No path is set on this window: it starts on the current folder, which SetUp made "pictures".
    // Its only subfolder is "sub", so the End key lands there.
    expectEnterOnlyOpens(window, *window.drvPicturesToLoad, *window.dirPicturesToLoad, path("pictures/sub"));
    EXPECT_EQ(window.lblFeedback->text(), "1 picture(s) selected");
    // Nor does Enter in the pattern box load the folder: loading is asked for with its button only.
    window.txtPictureTypes->setFocus();
    QTest::keyClick(window.txtPictureTypes, Qt::Key_Return);
    EXPECT_EQ(rsImage->RecordCount(), 0);
    EXPECT_TRUE(window.isVisible());
}

TEST_F(EnterKeyTest, EnterInTheFolderListOfTheOtherWindowsOnlyOpensTheFolder)
{
    {
        frmSelectImages window;
        ASSERT_TRUE(window.dirPicturesToSelect->setPath(path("pictures")));
        expectEnterOnlyOpens(window, *window.drvPicturesToSelect, *window.dirPicturesToSelect, path("pictures/sub"));
        EXPECT_EQ(window.filPicturesToSelect->count(), 1);
    }
    // Gives the album a record under a folder other than "pictures", for the reload window's list
    // of old folders.
    fixtures::addPicture(path("elsewhere/a.jpg"));
    frmReloadPictures window;
    ASSERT_TRUE(window.dirNewReferences->setPath(path("pictures")));
    expectEnterOnlyOpens(window, *window.drvNewReferences, *window.dirNewReferences, path("pictures/sub"));
    EXPECT_EQ(window.lblNewReferences->text(), path("pictures/sub") + "/*.*");
    window.lstOldReferences->setFocus();
    QTest::keyClick(window.lstOldReferences, Qt::Key_Return);
    EXPECT_EQ(window.lblFeedback->text(), "") << "Enter in the old folders reloads nothing";
}

TEST_F(EnterKeyTest, EnterInAFileListPressesNothing)
{
    // A known selection is stored first, so that the comparison below shows whether Enter replaced
    // it.
    SetLastFileSelection(path("elsewhere") + "/*.*");
    frmSelectImages window;
    ASSERT_TRUE(window.dirPicturesToSelect->setPath(path("pictures")));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy select(window.cmdSelect, &QPushButton::clicked);
    window.filPicturesToSelect->setFocus();
    window.filPicturesToSelect->setCurrentRow(0);
    // Qt reports the main key as Key_Return and the keypad one as Key_Enter, so both have to be
    // tried.
    for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Enter }) {
        QTest::keyClick(window.filPicturesToSelect, key);
    }
    EXPECT_EQ(select.count(), 0);
    EXPECT_TRUE(window.isVisible());
    // Zero is also the result of a dialog that was rejected, which is why the window must be seen
    // to be still visible as well.
    EXPECT_EQ(window.result(), 0);
    EXPECT_EQ(GetLastFileSelection(), path("elsewhere") + "/*.*") << "nothing is written into the album";

    frmLoadFiles load;
    load.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&load));
    load.filPicturesToLoad->setFocus();
    QTest::keyClick(load.filPicturesToLoad, Qt::Key_Return);
    EXPECT_EQ(rsImage->RecordCount(), 0) << "Enter in the load window's file list loads nothing";
}
