/*
 * Checks the pieces that the catalogue windows are built from, without any window or album around
 * them: pattern parsing, folder listing, path joining and the folder, file and drive lists. The
 * tests work on real files in temporary folders, and the drive test replaces the system's volumes
 * with its own. The list widgets follow one rule throughout: a setter that returns false leaves
 * the path, pattern or drive as it was. Signal spies count the notifications, since both a missing
 * and a surplus one would mislead the widgets that listen.
 */
#include "CatalogueTestSupport.h"
#include "TestSupport.h"

#include "catalogue/DriveList.h"
#include "catalogue/FileList.h"
#include "catalogue/FolderList.h"
#include "catalogue/FolderListing.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace GeneralModule;

namespace {

// ASSERT_TRUE returns from this helper, not from the calling test, which goes on after a failed
// open. The file is closed when f goes out of scope, so its content is on disk before a listing
// reads the folder.
void touch(const QString &file, const QByteArray &content = "x")
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << file.toStdString();
    f.write(content);
}

// Returns the texts as displayed, including leading blanks, which is why the folder list checks
// trim them.
QStringList rows(const QListWidget &list)
{
    QStringList out;
    for (int i = 0; i < list.count(); ++i) {
        out.append(list.item(i)->text());
    }
    return out;
}

} // namespace

TEST(FilePatternTest, MatchesEachWildcardIgnoringCaseAndRefusesUnusableTexts)
{
    struct Case {
        const char *pattern;
        const char *name;
        bool matches;
    };
    // A question mark stands for exactly one character: a?.bmp takes ab.BMP but not abc.bmp. The
    // pattern *.* needs a real dot, so README matches * alone. Blanks after a semicolon do not
    // count.
    const Case cases[] = {
        { "*.jpg", "IMG_0001.JPG", true },
        { "*.jpg;*.gif", "party.Gif", true },
        { "*.jpg; *.gif", "party.gif", true },
        { "*.jpg;*.gif", "party.bmp", false },
        { "*.jpe", "a.jpeg", false },
        { "a?.bmp", "ab.BMP", true },
        { "a?.bmp", "abc.bmp", false },
        { "[ab]*.jpg", "Beach.jpg", true },
        { "*.*", "README", false },
        { "*", "README", true },
        { "O'Brien*", "o'brien's.jpg", true },
    };
    for (const Case &c : cases) {
        const auto pattern = FilePattern::parse(QString::fromUtf8(c.pattern));
        ASSERT_TRUE(pattern) << c.pattern;
        EXPECT_EQ(pattern->matches(QString::fromUtf8(c.name)), c.matches) << c.pattern << " / " << c.name;
    }
    // No usable part, a path separator and an unclosed bracket each make the whole text unusable.
    for (const char *unusable : { "", " ; ", "photos/*.jpg", "[ab*.jpg" }) {
        EXPECT_FALSE(FilePattern::parse(QString::fromUtf8(unusable))) << unusable;
    }
}

TEST(FolderListingTest, ListsMatchingFilesOnlySortedIgnoringCase)
{
    QTemporaryDir dir;
    touch(dir.filePath("b.jpg"));
    touch(dir.filePath("A.JPG"));
    touch(dir.filePath("c.txt"));
    touch(dir.filePath(".hidden.jpg"));
    QDir(dir.path()).mkdir("folder.jpg");
    // A plain byte order would give the same result for these two names, but not for IMG_0001.JPG
    // and b.gif in the file list test below. The hidden file and the folder named like a picture
    // must both stay out.
    EXPECT_EQ(listFiles(dir.path(), *FilePattern::parse("*.jpg")), (QStringList { "A.JPG", "b.jpg" }));
    EXPECT_EQ(listSubfolders(dir.path()), QStringList { "folder.jpg" });
    EXPECT_TRUE(listFiles(dir.filePath("missing"), *FilePattern::parse("*")).isEmpty());
}

TEST(FolderListingTest, JoinsWithExactlyOneSlashAlsoAtTheRoot)
{
    EXPECT_EQ(joinPath("/", "x.jpg"), "/x.jpg");
    EXPECT_EQ(joinPath("/media/cd", "x.jpg"), "/media/cd/x.jpg");
    EXPECT_EQ(folderListPath("/media/cd/"), "/media/cd");
    EXPECT_EQ(folderListPath("/"), "/");
}

TEST(FolderListTest, ShowsAncestorsThenSubfoldersAndOpensAnEntryOnDoubleClick)
{
    QTemporaryDir dir;
    const QString base = dir.filePath("photos");
    QDir().mkpath(base + "/2019");
    QDir().mkpath(base + "/Beach");
    QDir().mkpath(base + "/.cache");
    FolderList list;
    QSignalSpy changed(&list, &FolderList::pathChanged);
    ASSERT_TRUE(list.setPath(base + "/"));
    EXPECT_EQ(list.path(), base);
    EXPECT_EQ(changed.count(), 1);

    // For a base of /tmp/x/photos there are 3 parts and 6 rows: the root, tmp, x, photos, 2019 and
    // Beach. The chosen folder is therefore at row 3, the number of parts, and .cache has no row.
    const QStringList parts = base.split('/', Qt::SkipEmptyParts);
    const QStringList shown = rows(list);
    ASSERT_EQ(shown.size(), parts.size() + 3);
    EXPECT_EQ(shown.first().trimmed(), "/");
    EXPECT_EQ(shown[parts.size()].trimmed(), "photos");
    EXPECT_EQ(list.currentRow(), parts.size()) << "the chosen folder is highlighted";
    EXPECT_EQ(shown[parts.size() + 1].trimmed(), "2019");
    EXPECT_EQ(shown[parts.size() + 2].trimmed(), "Beach");

    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QListWidgetItem *beach = list.item(parts.size() + 2);
    // Scrolling comes first because visualItemRect gives viewport coordinates, which the clicks
    // below use.
    list.scrollToItem(beach);
    const QPoint where = list.visualItemRect(beach).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, where);
    EXPECT_EQ(list.path(), base) << "a single click only highlights";
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, where);
    EXPECT_EQ(list.path(), base + "/Beach");
    // One signal came from setPath and one from the double click; the single click sent none.
    EXPECT_EQ(changed.count(), 2);

    // Back up to an ancestor with the keyboard.
    list.setCurrentRow(parts.size());
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(list.path(), base);
    EXPECT_EQ(changed.count(), 3);
}

TEST(FolderListTest, RefusesWhatIsNotAReadableFolder)
{
    QTemporaryDir dir;
    touch(dir.filePath("file.jpg"));
    FolderList list;
    ASSERT_TRUE(list.setPath(dir.path()));
    // The spy starts after the valid setPath, so its count covers the refusals alone.
    QSignalSpy changed(&list, &FolderList::pathChanged);
    for (const QString &bad :
        { dir.filePath("missing"), dir.filePath("file.jpg"), QString(), QStringLiteral("/proc/1/root") }) {
        EXPECT_FALSE(list.setPath(bad)) << bad.toStdString();
    }
    EXPECT_EQ(list.path(), folderListPath(dir.path()));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(list.setPath("/"));
    EXPECT_EQ(list.path(), "/");
    EXPECT_EQ(rows(list).first(), "/");
}

TEST(FileListTest, FollowsItsFolderAndPatternAndKeepsTheListForAnUnusablePattern)
{
    QTemporaryDir dir;
    touch(dir.filePath("IMG_0001.JPG"));
    touch(dir.filePath("b.gif"));
    touch(dir.filePath("notes.txt"));
    FileList list;
    ASSERT_TRUE(list.setPath(dir.path()));
    ASSERT_TRUE(list.setPattern("*.jpg;*.gif"));
    // Ignoring case puts b before I, where a byte order would put the capital first.
    EXPECT_EQ(rows(list), (QStringList { "b.gif", "IMG_0001.JPG" }));
    EXPECT_FALSE(list.setPattern("[*.txt"));
    EXPECT_EQ(list.pattern(), "*.jpg;*.gif");
    EXPECT_EQ(list.count(), 2);
    EXPECT_FALSE(list.setPath(dir.filePath("missing")));
    EXPECT_EQ(list.count(), 2);
    // The new file is counted after an explicit refresh: two matches before, three now.
    touch(dir.filePath("c.jpg"));
    list.refresh();
    EXPECT_EQ(list.count(), 3);
}

TEST(DriveListTest, ShowsTheVolumesByRootAndRefusesOthers)
{
    QTemporaryDir dir;
    const QString cd = dir.filePath("cdrom");
    TestVolumes volumes({ "/", cd }, cd);
    DriveList drives;
    EXPECT_EQ(drives.count(), 2);
    EXPECT_EQ(drives.drive(), "/") << "opens on the current folder's volume";
    QSignalSpy changed(&drives, &DriveList::driveChanged);
    EXPECT_TRUE(drives.setDrive(cd));
    ASSERT_EQ(changed.count(), 1);
    // The first emission's first argument is the root of the chosen volume.
    EXPECT_EQ(changed.first().first().toString(), cd);
    EXPECT_FALSE(drives.setDrive("/media/nothing"));
    EXPECT_EQ(drives.drive(), cd);

    // The home folder is not below the cdrom folder, so the volume holding it is the root.
    drives.showDriveOf(QDir::homePath());
    EXPECT_EQ(drives.drive(), "/");
    EXPECT_EQ(changed.count(), 1) << "showing a folder's volume tells nobody";

    // This root is not among the test volumes, so a refresh that merely reread them would lose it.
    drives.addDrive("/media/unmounted");
    EXPECT_TRUE(drives.setDrive("/media/unmounted"));
    drives.refresh();
    EXPECT_EQ(drives.drive(), "/media/unmounted") << "the chosen volume survives a refresh";
}
