/*
 * Drives the load window, and once LoadPictureFiles directly, against real files in a temporary
 * album. A test writes files, points the folder list at them, clicks Load and compares the
 * feedback label with the rows of the Image table. Between them the tests cover pattern matching,
 * paths already known, rows the engine refuses, event handling during a long load, and drives that
 * cannot be read. SetUp makes the picture folder the current one, because the window opens there.
 */
#include "CatalogueTestSupport.h"
#include "TestSupport.h"

#include "catalogue/DriveList.h"
#include "catalogue/FileList.h"
#include "catalogue/FolderList.h"
#include "catalogue/PictureLoading.h"
#include "catalogue/frmLoadFiles.h"
#include "store/CommonProcedures.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace GeneralModule;

namespace {

// Replaces the file's content; the QFile destructor flushes and closes it on return. A failed
// ASSERT leaves this helper only, so the calling test is marked as failed but goes on.
void writeBytes(const QString &file, const QByteArray &content)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << file.toStdString();
    f.write(content);
}

} // namespace

class LoadFilesTest : public AlbumFixture {
protected:
    void SetUp() override
    {
        AlbumFixture::SetUp();
        openNewAlbum();
        previousFolder = QDir::currentPath();
        // The space in the name is part of each path these tests store and look up.
        pictures = path("My Pictures");
        QDir().mkpath(pictures);
        QDir::setCurrent(pictures);
    }
    void TearDown() override
    {
        QDir::setCurrent(previousFolder);
        AlbumFixture::TearDown();
    }

    QString previousFolder;
    QString pictures;
};

TEST_F(LoadFilesTest, OpensOnTheCurrentFolderAndCountsWhatThePatternSelects)
{
    fixtures::writePicture(pictures + "/IMG_0001.JPG");
    writeBytes(pictures + "/b.gif", "GIF89a"); // Qt writes no GIF
    fixtures::writePicture(pictures + "/c.bmp", 10, 10, "BMP");
    fixtures::writePicture(pictures + "/d.png", 10, 10, "PNG");
    writeBytes(pictures + "/notes.txt", "text");

    frmLoadFiles window;
    EXPECT_EQ(window.windowTitle(), "Load Picture Files");
    EXPECT_EQ(window.dirPicturesToLoad->path(), pictures);
    EXPECT_EQ(window.filPicturesToLoad->path(), pictures);
    EXPECT_EQ(window.drvPicturesToLoad->drive(), DriveOf(pictures));
    EXPECT_EQ(window.txtPictureTypes->text(), "*.jpg;*.gif;*.bmp;*.png;*.jpeg;*.jpe;*.heic;*.heif;*.hif;*.avif;*.webp;*.tif;*.tiff");
    // Five files are there and four count: "IMG_0001.JPG" matches "*.jpg" because letter case is
    // ignored, and "notes.txt" matches no part of the pattern.
    EXPECT_EQ(window.lblFeedback->text(), "4 picture(s) selected");
    EXPECT_EQ(window.cmdLoad->text(), "Load Pictures");
    EXPECT_EQ(window.cmdLoad->toolTip(), "Load the selected pictures in the database");
    EXPECT_EQ(window.cmdCancel->text(), "Exit");
    EXPECT_EQ(window.dirPicturesToLoad->toolTip(), "Choose the directory containing the pictures to load");
    EXPECT_EQ(window.txtPictureTypes->toolTip(), "Indicates here the picture file types you want to load");

    window.show();
    // Selecting the old text first makes the typed characters replace it. The list follows the box
    // without a button being pressed, and "*.txt" leaves just notes.txt.
    window.txtPictureTypes->selectAll();
    QTest::keyClicks(window.txtPictureTypes, "*.txt");
    EXPECT_EQ(window.lblFeedback->text(), "1 picture(s) selected");
    QTest::keyClicks(window.txtPictureTypes, "["); // an unusable pattern leaves the list as it was
    EXPECT_EQ(window.filPicturesToLoad->pattern(), "*.txt");
    EXPECT_EQ(window.lblFeedback->text(), "1 picture(s) selected");

    QDir().mkpath(pictures + "/empty");
    window.dirPicturesToLoad->setPath(pictures + "/empty");
    EXPECT_EQ(window.filPicturesToLoad->path(), pictures + "/empty");
    EXPECT_EQ(window.lblFeedback->text(), "0 picture(s) selected");
    // Load can be clicked on an empty list; it reports zero instead of leaving the old count on
    // the label.
    QTest::mouseClick(window.cmdLoad, Qt::LeftButton);
    EXPECT_EQ(window.lblFeedback->text(), "0 new picture(s) loaded");
}

TEST_F(LoadFilesTest, LoadsEachNewFileOnceWithUndefinedValues)
{
    // Apostrophes in folder and file names would end an SQL string literal early if a path were
    // put into a statement without quoting.
    QDir().mkpath(pictures + "/O'Brien's trip");
    const QString folder = pictures + "/O'Brien's trip";
    fixtures::writePicture(folder + "/IMG_0001.JPG");
    fixtures::writePicture(folder + "/Bob's party.jpg");
    fixtures::writePicture(folder + "/known.jpg");
    // Unreadable pictures are paths like any other: loading never opens them.
    writeBytes(folder + "/empty.jpg", {});
    writeBytes(folder + "/text.jpg", "this is not a picture");
    QFile good(folder + "/known.jpg");
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    // The first 100 bytes of a real picture: a proper beginning with the rest cut off.
    writeBytes(folder + "/truncated.jpg", good.read(100));
    fixtures::addPicture(folder + "/KNOWN.jpg", { "1999" }); // same path but for letter case
    fixtures::writePicture(folder + "/été.jpg");
    fixtures::addPicture(folder + "/ÉTÉ.jpg"); // the same for letters other than ASCII ones, which the index cannot see

    frmLoadFiles window;
    window.show();
    ASSERT_TRUE(window.dirPicturesToLoad->setPath(folder));
    // Seven files lie in the folder. Two of them, known.jpg and été.jpg, are already in the album
    // under another letter case, so five are new, and the two old rows and five new ones make
    // seven.
    EXPECT_EQ(window.lblFeedback->text(), "7 picture(s) selected");
    QTest::mouseClick(window.cmdLoad, Qt::LeftButton);
    EXPECT_EQ(window.lblFeedback->text(), "5 new picture(s) loaded");
    // Rows count from 0, so 6 is the last of the seven files.
    EXPECT_EQ(window.filPicturesToLoad->currentRow(), 6) << "the list follows the progress to its end";

    const QStringList files = fixtures::albumFiles();
    EXPECT_EQ(files.size(), 7);
    EXPECT_TRUE(files.contains(folder + "/Bob's party.jpg"));
    EXPECT_TRUE(files.contains(folder + "/IMG_0001.JPG"));
    rsImage->FindFirst(TextEquals(QStringLiteral("File"), folder + "/Bob's party.jpg"));
    ASSERT_FALSE(rsImage->NoMatch());
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(rsImage->Fields(QStringLiteral("Car%1").arg(i)).toString(), "-");
    }
    EXPECT_EQ(rsImage->Fields("Legend").toString(), "");
    EXPECT_TRUE(rsImage->Fields("SourceFile").toString().isEmpty());
    // The row was stored as "KNOWN.jpg" and is found by "known.jpg", as TextEquals ignores letter
    // case. A second row for the same file would have "-" in Car0 instead of "1999".
    rsImage->FindFirst(TextEquals(QStringLiteral("File"), folder + "/known.jpg"));
    EXPECT_EQ(rsImage->Fields("Car0").toString(), "1999") << "the row already there is left alone";

    QTest::mouseClick(window.cmdLoad, Qt::LeftButton);
    EXPECT_EQ(window.lblFeedback->text(), "0 new picture(s) loaded");
    EXPECT_EQ(fixtures::albumFiles().size(), 7);
}

TEST_F(LoadFilesTest, AFailedRowSkipsOnlyThatRowEvenWhenTheEngineDropsTheTransaction)
{
    // Two good files come before the bad one and one after it, so both losing earlier rows and
    // stopping early would show.
    for (const char *name : { "a.jpg", "b.jpg", "bad.jpg", "c.jpg" }) {
        fixtures::writePicture(pictures + "/" + name);
    }
    // In SQLite, RAISE(ABORT) undoes the failing statement and keeps the transaction open, while
    // RAISE(ROLLBACK) ends the transaction and takes the rows of a.jpg and b.jpg with it. The load
    // has to end with the same three rows either way.
    for (const char *action : { "ABORT", "ROLLBACK" }) {
        SCOPED_TRACE(action);
        dbAlbum->exec("DELETE FROM Image");
        // QString::arg() replaces a percent sign followed by a digit, so '%bad%' stays as it is
        // and only %1 becomes the action.
        dbAlbum->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Image WHEN NEW.File LIKE '%bad%' "
                                     "BEGIN SELECT RAISE(%1, 'refused'); END")
                          .arg(QLatin1String(action)));
        EXPECT_EQ(LoadPictureFiles(pictures, { "a.jpg", "b.jpg", "bad.jpg", "c.jpg" }), 3);
        EXPECT_EQ(fixtures::albumFiles(), (QStringList { pictures + "/a.jpg", pictures + "/b.jpg", pictures + "/c.jpg" }));
        // Without this the second round could not create a trigger of the same name.
        dbAlbum->exec("DROP TRIGGER refuse");
    }
}

TEST_F(LoadFilesTest, ALargeFolderKeepsTheWindowAliveAndCountsExactly)
{
    const int total = 5200;  // more than one group of writes
    QDir().mkpath(pictures + "/many");
    for (int i = 0; i < total; ++i) {
        // Numbers are padded to five digits, as in P00007.jpg, so that name order is also number
        // order.
        writeBytes(pictures + QStringLiteral("/many/P%1.jpg").arg(i, 5, 10, QLatin1Char('0')), {});
    }
    for (int i = 0; i < total; i += 7) {
        fixtures::addPicture(pictures + QStringLiteral("/many/P%1.jpg").arg(i, 5, 10, QLatin1Char('0')));
    }
    // Rounds the division up, since file 0 is known too: 0, 7, 14 and so on to 5194 are 743 files,
    // and (5200 + 6) / 7 is 743. That leaves 4457 to load.
    const int known = (total + 6) / 7;
    frmLoadFiles window;
    window.show();
    ASSERT_TRUE(window.dirPicturesToLoad->setPath(pictures + "/many"));
    QStringList seen;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] { seen.append(window.lblFeedback->text()); });
    // A timer of 0 ms fires whenever events are handled. The click returns only after the load is
    // done, so texts are collected only if the load itself lets events through.
    watcher.start(0);
    QTest::mouseClick(window.cmdLoad, Qt::LeftButton);
    watcher.stop();
    ASSERT_FALSE(seen.isEmpty()) << "events were handled while loading";
    EXPECT_TRUE(seen.first().startsWith("Loading pictures... ")) << seen.first().toStdString();
    EXPECT_EQ(window.lblFeedback->text(), QStringLiteral("%1 new picture(s) loaded").arg(total - known));
    EXPECT_EQ(rsImage->RecordCount(), total);
}

TEST_F(LoadFilesTest, AVolumeRootGivesPathsWithOneSlashAndAnUnreadableDriveChangesNothing)
{
    const QString volume = path("volume");
    QDir().mkpath(volume);
    fixtures::writePicture(volume + "/root.jpg");
    // The drive list is given these three entries. The folder "unmounted" is never created, so
    // choosing it cannot succeed.
    TestVolumes volumes({ "/", volume, path("unmounted") });

    frmLoadFiles window;
    window.show();
    window.drvPicturesToLoad->setCurrentIndex(window.drvPicturesToLoad->findText(volume));
    EXPECT_EQ(window.dirPicturesToLoad->path(), volume);
    EXPECT_EQ(window.lblFeedback->text(), "1 picture(s) selected");
    QTest::mouseClick(window.cmdLoad, Qt::LeftButton);
    EXPECT_EQ(fixtures::albumFiles(), QStringList { volume + "/root.jpg" });

    window.drvPicturesToLoad->setCurrentIndex(window.drvPicturesToLoad->findText(path("unmounted")));
    EXPECT_EQ(window.dirPicturesToLoad->path(), volume);
    EXPECT_EQ(window.drvPicturesToLoad->drive(), volume) << "the drive list goes back to the folder's volume";
    // The label still shows the result of the load. Reading a folder again would have put a
    // "selected" count there.
    EXPECT_EQ(window.lblFeedback->text(), "1 new picture(s) loaded");
}

TEST_F(LoadFilesTest, ShownModallyItLoadsAndExits)
{
    fixtures::writePicture(pictures + "/a.jpg");
    fixtures::writePicture(pictures + "/b.JPEG");
    QString feedback;
    // Has to be set up before exec(), which blocks until the window closes. The lambda writes to
    // the local feedback by reference; that is sound because it runs inside exec(), while this
    // function is still active.
    whenShown<frmLoadFiles>([&](frmLoadFiles &window) {
        QTest::mouseClick(window.cmdLoad, Qt::LeftButton);
        feedback = window.lblFeedback->text();
        QTest::mouseClick(window.cmdCancel, Qt::LeftButton);
    });
    frmLoadFiles window;
    // The Exit button rejects the dialog even after pictures were loaded, so the result of exec()
    // does not tell whether the album changed.
    EXPECT_EQ(window.exec(), QDialog::Rejected);
    EXPECT_EQ(feedback, "2 new picture(s) loaded");
    EXPECT_EQ(fixtures::albumFiles(), (QStringList { pictures + "/a.jpg", pictures + "/b.JPEG" }));
}
