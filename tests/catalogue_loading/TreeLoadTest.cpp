/*
 * Tests loading a folder together with its subfolders, first through PictureTree::walk alone and
 * then through the load window and its check box. The fixture's tree holds symbolic links that
 * lead outside, to a folder already in the tree and back to the top, so a walk that did not
 * remember what it had read would repeat itself. expected() is the common answer for the walk and
 * the full load. The last test cancels a load from inside its own event handling.
 */
#include "TestSupport.h"

#include "catalogue/FolderList.h"
#include "catalogue/PictureTree.h"
#include "catalogue/frmLoadFiles.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace GeneralModule;

namespace {

// A click on the box itself, not on the empty end of its row.
void tick(QCheckBox *box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); }

} // namespace

// A photo tree as a user has it: years and trips, a hidden folder, the album's cache of CD-ROM copies, and
// symbolic links to a folder outside, to a folder inside and back to the top.
class TreeLoadTest : public AlbumFixture {
protected:
    void SetUp() override
    {
        AlbumFixture::SetUp();
        openNewAlbum();
        root = path("Photos");
        for (const char *folder : { "2021/trip", ".thumbnails", "cache", "elsewhere/far" }) {
            QDir().mkpath(root + "/" + folder);
        }
        // Both paths are absolute, so the QDir it is called on plays no part. The folder was made
        // inside the tree by the loop above and is moved out here, with "far" in it.
        QDir::root().rename(root + "/elsewhere", path("elsewhere")); // outside the tree
        // The hidden folder and the cache hold matching pictures too, so entering either of them
        // would add a name to the result.
        for (const char *file : { "a.jpg", "2021/b.jpg", "2021/trip/c.JPG", ".thumbnails/h.jpg", "cache/TEMP1x.jpg" }) {
            fixtures::writePicture(root + "/" + file);
        }
        fixtures::writePicture(path("elsewhere/far/e.jpg"));
        // The temporary QFile closes at the end of the statement and leaves an empty file that
        // "*.jpg" does not match.
        QFile(root + "/2021/notes.txt").open(QIODevice::WriteOnly);
        ASSERT_TRUE(QFile::link(path("elsewhere"), root + "/outside"));
        // The name sorts after "2021", so the folder is read under its own name first and the link
        // to it is then skipped.
        ASSERT_TRUE(QFile::link(root + "/2021", root + "/zz-again"));
        // This link closes a circle: trip/up leads to the root, which contains 2021/trip again.
        ASSERT_TRUE(QFile::link(root, root + "/2021/trip/up"));
        // The load window learns of the cache folder through this setting; the walk test passes
        // the folder itself.
        SetBufferFolder(root + "/cache");
    }

    // What the tree holds once: each folder read once, hidden and cache folders never.
    QStringList expected() const
    {
        // The picture outside is named by the way that led to it, through the link "outside", not
        // by the link's target.
        return { root + "/a.jpg", root + "/2021/b.jpg", root + "/2021/trip/c.JPG", root + "/outside/far/e.jpg" };
    }

    QString root;
};

TEST_F(TreeLoadTest, TheWalkReadsEachFolderOnceAndNeverHiddenOrCacheFolders)
{
    std::atomic_bool cancel = false;
    QStringList read;
    const auto folders = PictureTree::walk(root, *FilePattern::parse("*.jpg"), { root + "/cache" }, cancel,
        [&](const QString &folder) { read.append(folder); });
    // A folder is reported before its subfolders, and those in name order. "outside" is reported
    // although it has no picture directly in it; the cache, the hidden folder and the two
    // repeating links are not.
    EXPECT_EQ(read, (QStringList { root, root + "/2021", root + "/2021/trip", root + "/outside", root + "/outside/far" }));
    QStringList files;
    for (const FolderFiles &f : folders) {
        for (const QString &name : f.names) {
            files.append(f.folder + "/" + name);
        }
    }
    EXPECT_EQ(files, expected());
    EXPECT_EQ(PictureTree::fileCount(folders), 4);

    // With the flag set before the start, the walk gives back nothing, not even the pictures of
    // the root.
    cancel = true;
    EXPECT_TRUE(PictureTree::walk(root, *FilePattern::parse("*.jpg"), {}, cancel).isEmpty());
}

TEST_F(TreeLoadTest, TheBoxIsOffAtFirstRememberedAndLoadsTheWholeTreeOnce)
{
    {
        // This window is destroyed at the end of the block, so a tick seen in the next one must
        // have been kept outside the window.
        frmLoadFiles window;
        window.show();
        ASSERT_TRUE(window.dirPicturesToLoad->setPath(root));
        EXPECT_FALSE(window.chkSubfolders->isChecked());
        EXPECT_EQ(window.chkSubfolders->text(), "Include &subfolders");
        EXPECT_FALSE(window.chkSubfolders->accessibleName().isEmpty());
        QTest::mouseClick(window.cmdLoad, Qt::LeftButton);
        EXPECT_EQ(fixtures::albumFiles(), QStringList { root + "/a.jpg" }) << "without the box, the folder alone";
        tick(window.chkSubfolders);
    }
    frmLoadFiles window;
    window.show();
    EXPECT_TRUE(window.chkSubfolders->isChecked()) << "the choice is the user's, kept for the next opening";
    ASSERT_TRUE(window.dirPicturesToLoad->setPath(root));
    QTest::mouseClick(window.cmdLoad, Qt::LeftButton);
    // The tree holds four pictures, and a.jpg was loaded by the first window, which leaves three.
    EXPECT_EQ(window.lblFeedback->text(), "3 new picture(s) loaded");
    EXPECT_EQ(fixtures::albumFiles(), expected());
    EXPECT_EQ(window.cmdCancel->text(), "Exit");
    EXPECT_TRUE(window.cmdLoad->isEnabled());

    QTest::mouseClick(window.cmdLoad, Qt::LeftButton);
    EXPECT_EQ(window.lblFeedback->text(), "0 new picture(s) loaded");
    tick(window.chkSubfolders);
    // A fresh window, made just for this check, shows that switching the box off is remembered as
    // well.
    EXPECT_EQ(frmLoadFiles().chkSubfolders->isChecked(), false);
}

TEST_F(TreeLoadTest, CancelKeepsWhatWasLoadedAndTheWindowOpen)
{
    // Thirty folders, 00 to 29, with one picture each, give the load many points at which it can
    // stop.
    for (int i = 0; i < 30; ++i) {
        QDir().mkpath(root + QStringLiteral("/many/%1").arg(i, 2, 10, QLatin1Char('0')));
        fixtures::writePicture(root + QStringLiteral("/many/%1/p.jpg").arg(i, 2, 10, QLatin1Char('0')));
    }
    frmLoadFiles window;
    window.show();
    ASSERT_TRUE(window.dirPicturesToLoad->setPath(root + "/many"));
    window.chkSubfolders->setChecked(true);
    QStringList seen;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        seen.append(window.lblFeedback->text());
        // Other texts may show before loading begins, so Cancel is clicked only once this one
        // appears. The click happens while the Load click below is still running.
        if (seen.last().startsWith("Loading pictures... ")) {
            EXPECT_FALSE(window.cmdLoad->isEnabled());
            EXPECT_EQ(window.cmdCancel->text(), "&Cancel");
            EXPECT_TRUE(seen.last().contains(root + "/many/00")) << "the folder being loaded shows";
            QTest::mouseClick(window.cmdCancel, Qt::LeftButton);
            // Stopping here keeps the text seen at the moment of cancelling as the last entry,
            // which is checked after the load.
            watcher.stop();
        }
    });
    watcher.start(0);
    QTest::mouseClick(window.cmdLoad, Qt::LeftButton);
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_TRUE(seen.last().startsWith("Loading pictures... 1 of 30")) << seen.last().toStdString();
    // The first picture was being loaded when Cancel was clicked. It stays in the album and the
    // other 29 are left out.
    EXPECT_EQ(window.lblFeedback->text(), "1 new picture(s) loaded (cancelled: the rest was not loaded)");
    EXPECT_EQ(fixtures::albumFiles(), QStringList { root + "/many/00/p.jpg" });
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.cmdCancel->text(), "Exit");
    EXPECT_TRUE(window.cmdLoad->isEnabled());
}
