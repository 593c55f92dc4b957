#include "CatalogueTestSupport.h"
#include "TestSupport.h"

#include "catalogue/DriveList.h"
#include "catalogue/FileList.h"
#include "catalogue/FolderList.h"
#include "catalogue/frmSelectImages.h"
#include "platform/ProgramFolder.h"
#include "selection/FilterExpressions.h"
#include "store/GeneralModule.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace GeneralModule;

class SelectImagesTest : public AlbumFixture {
protected:
    void SetUp() override
    {
        AlbumFixture::SetUp();
        openNewAlbum();
        previousFolder = QDir::currentPath();
        // The lists fall back on the current folder when a remembered one is gone, so the tests
        // need a known one.
        QDir::setCurrent(dir.path());
        // This flag is shared by the whole program and one test leaves it false at a certain
        // point, so it is set afresh for every test.
        pickAtRandom = true;
    }
    void TearDown() override
    {
        // The current folder belongs to the whole process, so it is put back, and this happens
        // before the base class takes down the fixture whose folder was in use.
        QDir::setCurrent(previousFolder);
        AlbumFixture::TearDown();
    }

    // Opens the window as the main window does and works it; returns the selection it hands back.
    QString select(const std::function<void(frmSelectImages &)> &work)
    {
        // Must come before exec(), which blocks. The work has to close the window itself, or
        // exec() does not return. The folder is noted first, since the work may go to another one.
        whenShown<frmSelectImages>([&](frmSelectImages &window) {
            opened = window.dirPicturesToSelect->path();
            work(window);
        });
        frmSelectImages window;
        window.FileSelection.clear();
        window.exec();
        return window.FileSelection;
    }

    QString previousFolder;
    // The folder the window showed on opening, before the test changed anything; each call of
    // select() overwrites it.
    QString opened;
};

TEST_F(SelectImagesTest, HandsBackTheFolderAndPatternAndRemembersThem)
{
    // The apostrophe and the space must survive being stored in the album and read back.
    const QString trip = path("O'Brien's trip");
    QDir().mkpath(trip);
    fixtures::writePicture(trip + "/a.jpg");
    fixtures::writePicture(trip + "/b.bmp", 10, 10, "BMP");

    const QString selection = select([&](frmSelectImages &window) {
        EXPECT_EQ(window.windowTitle(), "Select Image Files");
        EXPECT_EQ(window.cmdSelect->text(), "Select ");
        EXPECT_EQ(window.cmdSelect->toolTip(), "Load the selected pictures in the database");
        EXPECT_EQ(window.cmdCancel->text(), "Cancel");
        EXPECT_EQ(window.chkAtRandom->text(), "At Random");
        EXPECT_EQ(window.txtPictureTypes->text(), "*.*");
        ASSERT_TRUE(window.dirPicturesToSelect->setPath(trip));
        EXPECT_EQ(window.filPicturesToSelect->count(), 2);
        // With the old text selected, the typed pattern replaces "*.*" and is not added to it.
        window.txtPictureTypes->selectAll();
        QTest::keyClicks(window.txtPictureTypes, "*.JPG");
        // "*.JPG" finds a.jpg, as case does not count, and drops b.bmp: two files become one.
        EXPECT_EQ(window.filPicturesToSelect->count(), 1);
        // Aims at the box near the left edge; the middle of the widget may lie beyond its text,
        // where a click does not toggle it.
        QTest::mouseClick(window.chkAtRandom, Qt::LeftButton, {}, QPoint(6, window.chkAtRandom->height() / 2));
        EXPECT_FALSE(window.chkAtRandom->isChecked());
        QTest::mouseClick(window.cmdSelect, Qt::LeftButton);
    });
    EXPECT_EQ(opened, picturesFolder()) << "an album that never chose opens where pictures are";
    EXPECT_EQ(selection, trip + "/*.JPG");
    EXPECT_EQ(GetLastFileSelection(), trip + "/*.JPG");
    EXPECT_FALSE(pickAtRandom);

    // Reopening shows the folder of the last selection, but the pattern "*.*" and the box ticked.
    const QString again = select([&](frmSelectImages &window) {
        EXPECT_EQ(window.txtPictureTypes->text(), "*.*");
        EXPECT_EQ(window.filPicturesToSelect->pattern(), "*.*");
        EXPECT_TRUE(window.chkAtRandom->isChecked());
        EXPECT_EQ(window.drvPicturesToSelect->drive(), DriveOf(trip));
        QTest::mouseClick(window.cmdSelect, Qt::LeftButton);
    });
    EXPECT_EQ(opened, trip);
    EXPECT_EQ(again, trip + "/*.*");
    EXPECT_TRUE(pickAtRandom);
}

TEST_F(SelectImagesTest, TheRootFolderGetsNoSecondSlash)
{
    const QString selection = select([](frmSelectImages &window) {
        ASSERT_TRUE(window.dirPicturesToSelect->setPath("/"));
        QTest::mouseClick(window.cmdSelect, Qt::LeftButton);
    });
    EXPECT_EQ(selection, "/*.*");
}

TEST_F(SelectImagesTest, EveryOtherWayOutCountsAsCancelling)
{
    SetLastFileSelection(path("x") + "/*.jpg");
    const std::function<void(frmSelectImages &)> ways[] = {
        [](frmSelectImages &window) { QTest::mouseClick(window.cmdCancel, Qt::LeftButton); },
        [](frmSelectImages &window) { window.close(); },
        [](frmSelectImages &window) { QTest::keyClick(&window, Qt::Key_Escape); },
    };
    // FileSelection is cleared before the window opens, so an empty result shows that the way out
    // wrote nothing to it.
    for (const auto &way : ways) {
        EXPECT_EQ(select(way), "");
    }
    EXPECT_EQ(GetLastFileSelection(), path("x") + "/*.jpg") << "cancelling stores nothing";
}

TEST_F(SelectImagesTest, ARememberedFolderThatIsGoneLeavesTheListsOnTheCurrentFolder)
{
    // The first text names a folder that does not exist, the second contains no folder whatever.
    // Both must lead to the current folder set in SetUp().
    for (const QString &remembered : { path("gone") + "/*.jpg", QStringLiteral("no folder at all") }) {
        SetLastFileSelection(remembered);
        select([](frmSelectImages &window) { QTest::mouseClick(window.cmdCancel, Qt::LeftButton); });
        EXPECT_EQ(opened, QDir::cleanPath(dir.path())) << remembered.toStdString();
    }
}

// The file list and the criteria for the database each interpret the pattern on their own. This
// holds them to the same answer, including case, spaces and empty parts.
TEST_F(SelectImagesTest, TheSelectionTakesThePicturesTheListShows)
{
    const QString folder = path("mixed");
    QDir().mkpath(folder);
    for (const char *name : { "a.jpg", "b.png", "c.PNG", "d.gif" }) {
        // Qt writes no GIF files, so d.gif gets BMP data. Only the names matter for the pattern.
        const QString file = fixtures::writePicture(
            folder + "/" + QLatin1String(name), 8, 8, QByteArray(name).endsWith("gif") ? "BMP" : "PNG");
        fixtures::addPicture(file);
    }
    QStringList listed;
    const QString selection = select([&](frmSelectImages &window) {
        ASSERT_TRUE(window.dirPicturesToSelect->setPath(folder));
        // Spaces around a pattern and empty parts between semicolons are to be ignored. What
        // remains is *.jpg and *.png, which takes a.jpg, b.png and c.PNG but not d.gif.
        window.txtPictureTypes->setText(QStringLiteral(" *.jpg;  *.png ;;"));
        for (int i = 0; i < window.filPicturesToSelect->count(); ++i) {
            listed.append(folder + "/" + window.filPicturesToSelect->fileName(i));
        }
        QTest::mouseClick(window.cmdSelect, Qt::LeftButton);
    });
    // Stops here if the list is wrong, as two empty lists would otherwise agree.
    ASSERT_EQ(listed.size(), 3);
    const QString criteria = FileSelectionCriteria(selection);
    QStringList selected;
    for (rsImage->FindFirst(criteria); !rsImage->NoMatch(); rsImage->FindNext(criteria)) {
        selected.append(rsImage->Fields("File").toString());
    }
    // The rows come in the order of the search and the files in that of the list, so the rows are
    // sorted before the two are compared.
    selected.sort(Qt::CaseInsensitive);
    EXPECT_EQ(selected, listed) << criteria.toStdString();
}
