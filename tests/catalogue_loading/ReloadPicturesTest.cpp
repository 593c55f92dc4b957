/*
 * Exercises the reload of moved pictures: rows of the album whose files now lie in another folder
 * are given their new path. A fixture test starts from a new album, adds rows under an old folder,
 * writes picture files under a new one, then reloads through real clicks in the window or by
 * calling the procedure directly. The outcome is read from the count in the feedback and from the
 * rows themselves, found again by their legend because the path is what changes. The rows, the
 * linked images and the window all work on the same open album, so rows have to be added before a
 * window is built, which fills its list of old folders once.
 */
#include "CatalogueTestSupport.h"
#include "TestSupport.h"

#include "catalogue/DriveList.h"
#include "catalogue/FolderList.h"
#include "catalogue/MovedPictures.h"
#include "catalogue/PictureLoading.h"
#include "catalogue/frmReloadPictures.h"
#include "store/CommonProcedures.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <sqlite3.h>

using namespace GeneralModule;

class ReloadPicturesTest : public AlbumFixture {
protected:
    void SetUp() override
    {
        AlbumFixture::SetUp();
        openNewAlbum();
    }

    // Creates the folder with its parents and returns it with a closing slash. That is the form in
    // which the window lists old folders, so the result can be compared with an entry and also put
    // directly before a file name.
    QString folder(const QString &name)
    {
        const QString f = path(name);
        QDir().mkpath(f);
        return f + "/";
    }

    // Looks the row up by legend and moves rsImage to it. A null string means that no row has the
    // legend. The legend goes between single quotes as it is, so the legends used with it contain
    // no apostrophe.
    QString fileOf(const QString &legend)
    {
        rsImage->FindFirst("[Legend]='" + legend + "'");
        return rsImage->NoMatch() ? QString() : rsImage->Fields("File").toString();
    }

    // Keeps the order and the duplicates of the list, since both are part of what the tests
    // compare.
    QStringList oldReferences(frmReloadPictures &window)
    {
        QStringList out;
        for (int i = 0; i < window.lstOldReferences->count(); ++i) {
            out.append(window.lstOldReferences->item(i)->text());
        }
        return out;
    }

    // Runs the reload in the window from `oldFolder` to `newFolder`; returns the feedback.
    QString reload(frmReloadPictures &window, const QString &oldFolder, const QString &newFolder)
    {
        // A folder may be listed more than once, as the list has an entry for each run of rows;
        // the first one is taken.
        const auto found = window.lstOldReferences->findItems(oldFolder, Qt::MatchExactly);
        // An ASSERT would need a function returning void, so this only records the failure and the
        // test below keeps first() from being called on an empty list.
        EXPECT_FALSE(found.isEmpty()) << oldFolder.toStdString();
        if (!found.isEmpty()) {
            window.lstOldReferences->setCurrentItem(found.first());
        }
        EXPECT_TRUE(window.dirNewReferences->setPath(newFolder));
        QTest::mouseClick(window.cmdReloadPictures, Qt::LeftButton);
        return window.lblFeedback->text();
    }
};

// Five rows give three entries. Rows 1 and 2 share one, row 3 ends that run, and row 4 starts a
// second "/c/a/" although the folder is listed already. Row 5 adds none, because "/c/A/" differs
// from the entry before it by case alone.
TEST_F(ReloadPicturesTest, ListsOneOldFolderForEachRunOfRows)
{
    fixtures::addPicture("/c/a/1.jpg");
    fixtures::addPicture("/c/a/2.jpg");
    fixtures::addPicture("/c/b/3.jpg");
    fixtures::addPicture("/c/a/4.jpg");
    fixtures::addPicture("/c/A/5.jpg");
    frmReloadPictures window;
    EXPECT_EQ(window.windowTitle(), "Reload Moved Pictures");
    EXPECT_EQ(oldReferences(window), (QStringList { "/c/a/", "/c/b/", "/c/a/" }));
    EXPECT_EQ(window.lstOldReferences->currentRow(), 0);
    EXPECT_EQ(window.lblOldReferences->text(), "/c/a/*.*");
    EXPECT_EQ(window.dirNewReferences->path(), QDir::homePath());
    EXPECT_EQ(window.lblNewReferences->text(), QDir::homePath() + "/*.*");
    EXPECT_EQ(window.Label3->text(), "Picture files were moved from :");
    EXPECT_EQ(window.Label4->text(), "To new folder :");
    EXPECT_EQ(window.cmdReloadPictures->text(), "Reload Moved Pictures");
    EXPECT_EQ(window.cmdCancel->text(), "Exit");
    EXPECT_EQ(window.lblFeedback->text(), "");
}

// Only x and y are updated, hence the count of 2. The other rows each fail one condition: no full
// stop in the path, no file in the new folder, a hidden file, or a different old folder.
TEST_F(ReloadPicturesTest, RepointsThePicturesWhoseFilesAreInTheNewFolder)
{
    const QString oldFolder = folder("old");
    folder("old/sub");
    const QString newFolder = folder("new");
    fixtures::addPicture(oldFolder + "x.jpg", {}, "x");
    fixtures::addPicture(oldFolder + "sub/y.jpg", {}, "y");
    fixtures::addPicture(oldFolder + "noext", {}, "noext");
    fixtures::addPicture(oldFolder + "left.jpg", {}, "left");
    fixtures::addPicture(oldFolder + ".hidden.jpg", {}, "hidden");
    // This folder begins with the same letters as the old one. The closing slash in "old/" is what
    // keeps "older/x.jpg" from matching.
    fixtures::addPicture(path("older") + "/x.jpg", {}, "sibling");
    // left.jpg is not written, so its row must stay. y.jpg goes directly into the new folder, not
    // into a subfolder, which is where the reload looks for it.
    for (const char *name : { "x.jpg", "y.jpg", "noext", ".hidden.jpg" }) {
        fixtures::writePicture(newFolder + name);
    }
    // The link spells the file name in capitals. It must still be recognised as x.jpg, and it
    // takes the picture's new spelling; the change of a link is not added to the count.
    rsLinkedImages->AddNew();
    rsLinkedImages->Fields("ParagraphId") = 7;
    rsLinkedImages->Fields("File") = (oldFolder + "X.JPG");
    rsLinkedImages->Update();

    frmReloadPictures window;
    window.show();
    EXPECT_EQ(reload(window, oldFolder, newFolder), "2 picture references updated");
    EXPECT_EQ(fileOf("x"), newFolder + "x.jpg");
    EXPECT_EQ(fileOf("y"), newFolder + "y.jpg") << "the subfolder is dropped";
    EXPECT_EQ(fileOf("noext"), oldFolder + "noext") << "a path without a full stop is not matched";
    EXPECT_EQ(fileOf("left"), oldFolder + "left.jpg");
    EXPECT_EQ(fileOf("hidden"), oldFolder + ".hidden.jpg") << "hidden files do not count";
    EXPECT_EQ(fileOf("sibling"), path("older") + "/x.jpg");
    rsLinkedImages->MoveFirst();
    EXPECT_EQ(rsLinkedImages->Fields("File").toString(), newFolder + "x.jpg")
        << "the paragraph's link follows its picture";
    // x gives the first entry and y the one for the subfolder. The three rows after them form one
    // run, so the old folder appears again before the sibling's folder.
    EXPECT_EQ(oldReferences(window), (QStringList { oldFolder, oldFolder + "sub/", oldFolder, path("older") + "/" }))
        << "the list is not rebuilt";

    // Choosing another folder empties the feedback.
    window.dirNewReferences->setPath(path("old"));
    EXPECT_EQ(window.lblFeedback->text(), "");
}

// Paths are compared without regard to case, so "new/x.jpg" is taken by the row holding
// "new/X.jpg". The row "moved" is skipped and not counted, yet the reload goes on to z, which
// gives 1.
TEST_F(ReloadPicturesTest, ANewPathThatAnotherPictureHasLeavesTheRowAsItWas)
{
    const QString oldFolder = folder("old");
    const QString newFolder = folder("new");
    fixtures::addPicture(oldFolder + "x.jpg", {}, "moved");
    fixtures::addPicture(newFolder + "X.jpg", {}, "already");
    fixtures::addPicture(oldFolder + "z.jpg", {}, "z");
    fixtures::writePicture(newFolder + "x.jpg");
    fixtures::writePicture(newFolder + "z.jpg");
    frmReloadPictures window;
    EXPECT_EQ(reload(window, oldFolder, newFolder), "1 picture references updated");
    EXPECT_EQ(fileOf("moved"), oldFolder + "x.jpg");
    EXPECT_EQ(fileOf("already"), newFolder + "X.jpg");
    EXPECT_EQ(fileOf("z"), newFolder + "z.jpg");
}

// The new path of a.jpg is the one its own row has, and that must not pass for a clash with
// another picture: the row is counted and keeps its path. b.jpg has no file on disk and is left
// out.
TEST_F(ReloadPicturesTest, TheOldFolderAsTheNewOneCountsEachFileStillThere)
{
    const QString oldFolder = folder("same");
    fixtures::addPicture(oldFolder + "a.jpg", {}, "a");
    fixtures::addPicture(oldFolder + "b.jpg", {}, "b");
    fixtures::writePicture(oldFolder + "a.jpg");
    frmReloadPictures window;
    EXPECT_EQ(reload(window, oldFolder, oldFolder), "1 picture references updated");
    EXPECT_EQ(fileOf("a"), oldFolder + "a.jpg");
}

// Read as a pattern, "[1]" stands for a 1 and "#" for a digit, so "it's [1] #2" would match "it's
// 1 22" and miss itself. The apostrophe tests the quoting of the folder in the criteria at the
// same time.
TEST_F(ReloadPicturesTest, PatternCharactersInTheOldFolderMatchOnlyThatFolder)
{
    const QString odd = folder("it's [1] #2");
    const QString lookalike = folder("it's 1 22");
    const QString newFolder = folder("new");
    fixtures::addPicture(odd + "a.jpg", {}, "odd");
    fixtures::addPicture(lookalike + "a.jpg", {}, "lookalike");
    fixtures::writePicture(newFolder + "a.jpg");
    frmReloadPictures window;
    EXPECT_EQ(reload(window, odd, newFolder), "1 picture references updated");
    EXPECT_EQ(fileOf("odd"), newFolder + "a.jpg");
    EXPECT_EQ(fileOf("lookalike"), lookalike + "a.jpg");
}

// With no rows there is no current entry: the label keeps its "Old Reference" text, and a click on
// the button must cope with the missing choice and report 0.
TEST_F(ReloadPicturesTest, AnAlbumWithoutPicturesChangesNothing)
{
    frmReloadPictures window;
    EXPECT_EQ(window.lstOldReferences->count(), 0);
    EXPECT_EQ(window.lblOldReferences->text(), "Old Reference");
    QTest::mouseClick(window.cmdReloadPictures, Qt::LeftButton);
    EXPECT_EQ(window.lblFeedback->text(), "0 picture references updated");
}

TEST(ReferencePatternTest, TheRootFolderTakesNoSecondSlash)
{
    EXPECT_EQ(NewReferencePattern("/"), "/*.*");
    EXPECT_EQ(NewReferencePattern("/media/new"), "/media/new/*.*");
    EXPECT_EQ(FolderOf(NewReferencePattern("/")) + "x.jpg", "/x.jpg");
    EXPECT_EQ(OldReferencePattern("/c/a/"), "/c/a/*.*");
}

TEST_F(ReloadPicturesTest, ShownModallyItReloadsAndExits)
{
    const QString oldFolder = folder("old");
    const QString newFolder = folder("new");
    fixtures::addPicture(oldFolder + "x.jpg", {}, "x");
    fixtures::writePicture(newFolder + "x.jpg");
    const QString volume = path("new");
    // The new folder is offered as a drive of its own, so choosing that drive is enough to set the
    // folder. "no disc" is never created and stands for a drive that cannot be read.
    TestVolumes volumes({ "/", volume, path("no disc") });
    QStringList feedback;
    // The work has to be handed over before exec(), which blocks until the window closes. The
    // click on cmdCancel at the end is what lets exec() return.
    whenShown<frmReloadPictures>([&](frmReloadPictures &window) {
        window.drvNewReferences->setCurrentIndex(window.drvNewReferences->findText(volume));
        EXPECT_EQ(window.lblNewReferences->text(), volume + "/*.*");
        QTest::mouseClick(window.cmdReloadPictures, Qt::LeftButton);
        feedback.append(window.lblFeedback->text());
        // Choosing the unreadable drive empties the feedback although the folder list stays where
        // it was, so the second entry collected is an empty string.
        window.drvNewReferences->setCurrentIndex(window.drvNewReferences->findText(path("no disc")));
        feedback.append(window.lblFeedback->text());
        EXPECT_EQ(window.dirNewReferences->path(), volume) << "a drive without a disc leaves the folder list";
        QTest::mouseClick(window.cmdCancel, Qt::LeftButton);
    });
    frmReloadPictures window;
    window.exec();
    EXPECT_EQ(feedback, (QStringList { "1 picture references updated", "" }));
    EXPECT_EQ(fileOf("x"), newFolder + "x.jpg");
}

// RAISE(ABORT) undoes the refused statement alone, while RAISE(ROLLBACK) ends the whole
// transaction and takes the rewrite of a.jpg with it. In both cases a.jpg and c.jpg must end up in
// the new folder and be counted, and only bad.jpg stays.
TEST_F(ReloadPicturesTest, AFailedRewriteKeepsOnlyThatRowEvenWhenTheEngineDropsTheTransaction)
{
    const QString oldFolder = folder("old");
    const QString newFolder = folder("new");
    for (const char *name : { "a.jpg", "bad.jpg", "c.jpg" }) {
        fixtures::addPicture(oldFolder + name, {}, QString::fromLatin1(name));
        fixtures::writePicture(newFolder + name);
    }
    for (const char *action : { "ABORT", "ROLLBACK" }) {
        SCOPED_TRACE(action);
        // The action is a keyword of the trigger's SQL and cannot be bound as a value, so it is
        // put into the text. The signs in '%bad%' are not followed by a digit, and arg() leaves
        // them alone.
        dbAlbum->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Image WHEN NEW.File LIKE '%bad%' "
                                     "BEGIN SELECT RAISE(%1, 'refused'); END")
                          .arg(QLatin1String(action)));
        EXPECT_EQ(ReloadMovedPictures(oldFolder, newFolder), 2);
        EXPECT_EQ(fileOf("a.jpg"), newFolder + "a.jpg");
        EXPECT_EQ(fileOf("bad.jpg"), oldFolder + "bad.jpg");
        EXPECT_EQ(fileOf("c.jpg"), newFolder + "c.jpg");
        // The trigger must go before the rows are set back: it fires for any update of a row whose
        // path contains "bad", even one that leaves the path as it is, and would refuse the
        // statement below.
        dbAlbum->exec("DROP TRIGGER refuse");
        // Puts the rows back in the old folder, so that the second action starts from the same
        // state as the first.
        dbAlbum->exec(QStringLiteral("UPDATE Image SET File = replace(File, '%1', '%2')").arg(newFolder, oldFolder));
    }
}

TEST_F(ReloadPicturesTest, LeavesNoScanOpenSoLaterWritesCommitAtOnce)
{
    const QString oldFolder = folder("old");
    const QString newFolder = folder("new");
    for (int i = 0; i < 3; ++i) {
        const QString name = QStringLiteral("p%1.jpg").arg(i);
        fixtures::addPicture(oldFolder + name);
        fixtures::writePicture(newFolder + name);
        rsLinkedImages->AddNew();
        rsLinkedImages->Fields("ParagraphId") = i + 1;
        // The link of p1 points to the new folder from the start, so the links are a mixture of
        // ones to change and one to leave. The count of 3 is that of the pictures.
        rsLinkedImages->Fields("File") = (i == 1 ? newFolder : oldFolder) + name;
        rsLinkedImages->Update();
    }
    EXPECT_EQ(ReloadMovedPictures(oldFolder, newFolder), 3);
    sqlite3 *db = dbAlbum->handle();
    // Walks every statement prepared on the connection. A busy one has been stepped but neither
    // run to its end nor reset, which means a scan is still open.
    for (sqlite3_stmt *stmt = sqlite3_next_stmt(db, nullptr); stmt; stmt = sqlite3_next_stmt(db, stmt)) {
        EXPECT_FALSE(sqlite3_stmt_busy(stmt)) << sqlite3_sql(stmt);
    }
    // Autocommit is on only while no transaction begun with BEGIN is open.
    EXPECT_TRUE(sqlite3_get_autocommit(db));
}

TEST_F(ReloadPicturesTest, TheCountStaysUntilAnotherOldFolderIsChosen)
{
    const QString a = folder("a");
    const QString b = folder("b");
    fixtures::addPicture(a + "1.jpg");
    fixtures::addPicture(b + "2.jpg");
    fixtures::writePicture(folder("new") + "1.jpg");
    frmReloadPictures window;
    window.show();
    // The clicks below are aimed at positions in the list, which are reliable only once the window
    // has been laid out and shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(reload(window, a, path("new")), "1 picture references updated");
    QListWidget *list = window.lstOldReferences;
    // The clicks go to the viewport, because visualItemRect() gives its positions in the
    // viewport's coordinates.
    const auto click = [&](QPoint at) { QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at); };
    click(list->visualItemRect(list->currentItem()).center()); // the chosen folder again
    click(QPoint(list->viewport()->width() / 2, list->viewport()->height() - 2)); // below the entries
    QTest::keyClick(list, Qt::Key_Up); // the first entry is chosen already
    EXPECT_EQ(window.lblFeedback->text(), "1 picture references updated");
    EXPECT_EQ(window.lblOldReferences->text(), a + "*.*");
    click(list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(window.lblFeedback->text(), "");
    EXPECT_EQ(window.lblOldReferences->text(), b + "*.*");
}
