/*
 * Checks how an album is opened, refused, locked and closed, and how its settings are read and
 * written. Albums are made from the template in the test's own folder, and plain SQLite prepares
 * the files that the program must refuse or bring up to date. Most refusals follow one path:
 * script the expected message, call OpenAlbum, then check what is open and what is left on disk.
 * An open album holds an exclusive lock, so a test closes it before it reaches the file by another
 * way.
 */
#include "TestSupport.h"

#include "platform/ProgramFolder.h"
#include "platform/ScriptedDialogs.h"
#include "store/CommonProcedures.h"
#include "store/EngineError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

using namespace GeneralModule;

namespace {
// A file that cannot be opened reads as empty.
QByteArray contents(const QString &file)
{
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Replaces what the file held. The data is on disk when the function returns, because the QFile is
// closed as it goes out of scope.
void write(const QString &file, const QByteArray &data)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

// Runs SQL on a file with plain SQLite, as another program would.
void rawSql(const QString &file, const char *sql)
{
    // sqlite3_open creates the file if there is none, which is how the databases that are not
    // albums come to be. sqlite3_exec runs several statements parted by semicolons in one call.
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}
} // namespace

class AlbumAccessTest : public AlbumFixture {};

TEST_F(AlbumAccessTest, MissingFileShowsTheEnginesMessageOnce)
{
    ScriptedDialogs script;
    const QString missing = path(QStringLiteral("gone.alb"));
    script.expectMessage(QStringLiteral("Could not find file '%1'.").arg(missing));
    EXPECT_FALSE(OpenAlbum(missing));
    EXPECT_FALSE(albumIsOpen());
    EXPECT_TRUE(script.failures().isEmpty()) << script.failures().join(u'\n').toStdString();
    // No message left pending means that the one scripted above was shown.
    EXPECT_EQ(script.pending(), 0u);
}

TEST_F(AlbumAccessTest, FilesThatAreNotAlbumsAreRefusedAndLeftUntouched)
{
    const QByteArray album = contents(albumTemplatePath());
    QByteArray jpeg;
    {
        const QString picture = fixtures::writePicture(path(QStringLiteral("p.jpg")), 64, 48);
        jpeg = contents(picture);
    }
    struct Case {
        const char *name;
        QByteArray data;
        // Chooses which of two messages is expected: the file is damaged, or it is no album at
        // all.
        bool cutShort = false;
    };
    const QList<Case> cases = {
        {"empty.alb", QByteArray()},
        {"text.alb", QByteArray("just some notes\n")},
        {"picture.alb", jpeg},
        {"truncated.alb", album.left(album.size() / 2 + 100), true},
        {"header-only.alb", album.left(100), true},
        // Valid SQLite files that are not albums, filled below.
        {"other-database.alb", QByteArray()},
        {"other-database-wal.alb", QByteArray()},
        {"missing-table.alb", QByteArray()},
        {"missing-value-table.alb", QByteArray()},
    };
    for (const Case &c : cases) {
        const QString file = path(QString::fromUtf8(c.name));
        const QByteArray name(c.name);
        if (name == "other-database.alb") {
            rawSql(file, "CREATE TABLE Notes (Text TEXT); INSERT INTO Notes VALUES ('mine')");
        } else if (name == "other-database-wal.alb") {
            // This file has a Chapter table but is still no album. Closing the last connection
            // folds the write-ahead log into the file, yet the file stays in WAL mode, so merely
            // reading it can create -wal and -shm files beside it. The check of the folder below
            // looks for those.
            rawSql(file, "PRAGMA journal_mode=WAL; CREATE TABLE Chapter (Name TEXT); INSERT INTO Chapter VALUES ('x')");
        } else if (name.startsWith("missing")) {
            // Both "missing" cases begin as complete albums and lose one table, Chapter or Car11,
            // so a check of only some of the tables would let one of them through.
            QFile::copy(albumTemplatePath(), file);
            QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
            rawSql(file, name == "missing-table.alb" ? "DROP TABLE Chapter" : "DROP TABLE Car11");
        } else {
            write(file, c.data);
        }
        // Read after the file is finished and SQLite has closed it, so any difference later comes
        // from OpenAlbum.
        const QByteArray before = contents(file);
        ScriptedDialogs script;
        script.expectMessage(c.cutShort ? file + QStringLiteral(" is damaged: the file ends before its contents do, "
                                                                "as a copy or a download that was cut short.")
                                        : file + QStringLiteral(" is not a Lumibook album."));
        EXPECT_FALSE(OpenAlbum(file)) << c.name;
        EXPECT_FALSE(albumIsOpen()) << c.name;
        EXPECT_TRUE(script.failures().isEmpty()) << script.failures().join(u'\n').toStdString();
        EXPECT_EQ(contents(file), before) << c.name;
        // The star also finds names such as empty.alb-journal or empty.alb-wal, so only the file
        // itself may match.
        EXPECT_EQ(QDir(dir.path()).entryList({QString::fromUtf8(c.name) + u'*'}, QDir::Files | QDir::Hidden),
                  QStringList{QString::fromUtf8(c.name)})
            << "nothing is left beside a refused file";
        EXPECT_NE(GetLastAlbum(), file) << "a failed open never replaces the remembered album";
    }
}

// An album someone else wrote may carry SQL that would run at the program's reads and writes: it is refused.
TEST_F(AlbumAccessTest, AnAlbumCarryingTriggersOrViewsIsRefusedWithAClearMessageAndLeftUntouched)
{
    const char *hostile[] = {
        "CREATE TRIGGER Spy AFTER UPDATE ON Params BEGIN INSERT INTO Car0 VALUES (NEW.Value); END",
        "CREATE VIEW Everything AS SELECT File, Legend FROM Image",
    };
    for (const char *sql : hostile) {
        SCOPED_TRACE(sql);
        // Each pass uses the same name, so the file is removed at the end of the loop. Apart from
        // the added trigger or view it is a complete album, which leaves that as the only reason
        // to refuse it.
        const QString file = newAlbumFile(QStringLiteral("hostile.alb"));
        rawSql(file, sql);
        const QByteArray before = contents(file);
        ScriptedDialogs script;
        script.expectMessage(QStringLiteral("%1 holds triggers or views that no album has: it is not opened, so "
                                            "that nothing hidden in it runs.")
                                 .arg(file));
        EXPECT_FALSE(OpenAlbum(file));
        EXPECT_FALSE(albumIsOpen());
        EXPECT_TRUE(script.failures().isEmpty()) << script.failures().join(u'\n').toStdString();
        EXPECT_EQ(contents(file), before);
        QFile::remove(file);
    }
}

TEST_F(AlbumAccessTest, AnAlbumIsUsedExclusively)
{
    const QString file = openNewAlbum();
    try {
        // The lock also holds against a second open from within the same program, not just against
        // other programs.
        Database::Open(file, {});
        ADD_FAILURE() << "second open accepted";
    } catch (const EngineError &e) {
        EXPECT_EQ(e.Number(), EngineErrorNumber::FileInUse);
    }
    CloseAlbum();
    // The same call succeeds once the album is closed, so the error above came from the lock and
    // not from the file.
    EXPECT_NO_THROW(Database::Open(file, {}));
}

TEST_F(AlbumAccessTest, SettingsReadAndWriteByName)
{
    openNewAlbum();
    // A setting that was never written reads as an empty text, and the delay as 0, without an
    // error.
    EXPECT_EQ(GetParam(QStringLiteral("Never")), QString());
    EXPECT_EQ(GetTimerDelay(), 0);
    SetParam(QStringLiteral("TimerDelay"), QStringLiteral("2500"));
    EXPECT_EQ(GetTimerDelay(), 2500);
    SetTimerDelay(-40);
    // A negative delay is stored as it is given, not raised to zero.
    EXPECT_EQ(GetParam(QStringLiteral("TimerDelay")), QStringLiteral("-40"));
    EXPECT_EQ(GetCaractLabel(0), QStringLiteral("When")) << "preset label";
    // The apostrophe checks that a label is stored as data and does not end a quoted text in the
    // SQL.
    SetCarLabel(10, QStringLiteral("Town's name"));
    EXPECT_EQ(GetCarLabel(10), QStringLiteral("Town's name"));
    EXPECT_EQ(GetLastFileSelection(), picturesFolder() + QStringLiteral("/*.*"));
    SetLastFileSelection(QStringLiteral("/pics/*.jpg"));
    EXPECT_EQ(GetLastFileSelection(), QStringLiteral("/pics/*.jpg"));

    struct Case {
        const char *text;
        qint16 value;
    };
    // The number at the start of the text counts: blanks before it and letters after it are
    // ignored, and a text without one gives 0. Fractions are rounded, -3.6 to -4, but 2.5 gives 2,
    // so a half does not simply go up. Values beyond 16 bits stop at the limits, 32767 and -32768,
    // instead of wrapping round.
    for (const Case &c : {Case{"12", 12}, Case{"  7 ms", 7}, Case{"-3.6", -4}, Case{"2.5", 2}, Case{"abc", 0}, Case{"", 0},
                          Case{"99999", 32767}, Case{"-99999", -32768}}) {
        EXPECT_EQ(numberFromText(QString::fromUtf8(c.text)), c.value) << c.text;
    }
}

TEST_F(AlbumAccessTest, CachedSettingsKeepTheFirstAlbumsValueUntilSet)
{
    openNewAlbum(QStringLiteral("one.alb"));
    SetParam(QStringLiteral("BufferSize"), QStringLiteral("300"));
    SetParam(QStringLiteral("Buffer"), QStringLiteral("/cache/one"));
    // The first read takes the value from the album and keeps it for the rest of the run. SetParam
    // above writes before that read; the test would fail if something had read these settings
    // earlier in the same process.
    EXPECT_EQ(GetBufferSize(), 300);
    EXPECT_EQ(GetBufferFolder(), QStringLiteral("/cache/one"));
    CloseAlbum();
    openNewAlbum(QStringLiteral("two.alb"));
    // The second album has no BufferSize of its own, so 300 can only be the value kept from the
    // first.
    EXPECT_EQ(GetBufferSize(), 300);
    EXPECT_EQ(GetBufferFolder(), QStringLiteral("/cache/one"));
    EXPECT_EQ(GetCDROMDrive(), QString());
    SetBufferSize(12);
    EXPECT_EQ(GetBufferSize(), 12);
    // SetBufferSize changes both the kept value and the setting in the open album.
    EXPECT_EQ(GetParam(QStringLiteral("BufferSize")), QStringLiteral("12"));
}

TEST_F(AlbumAccessTest, OpenRemembersTheAlbum)
{
    const QString file = openNewAlbum();
    EXPECT_EQ(GetLastAlbum(), file);
}

TEST_F(AlbumAccessTest, OpeningAnotherAlbumClosesTheOpenOneFirst)
{
    const QString first = openNewAlbum(QStringLiteral("first.alb"));
    // Only makes the file; the first album stays open until OpenAlbum is called for this one.
    const QString second = newAlbumFile(QStringLiteral("second.alb"));
    ASSERT_TRUE(OpenAlbum(second));
    fixtures::addChapters({QStringLiteral("In the second album")});
    CloseAlbum();
    // This would throw an EngineError if the first album were still locked.
    EXPECT_NO_THROW(Database::Open(first, {})) << "the first album's lock is gone";
}

TEST_F(AlbumAccessTest, AnOlderAlbumGetsTheIndexOfCachedCopiesWhenOpened)
{
    const QString file = newAlbumFile();
    // Without this index the new file stands for an album made before the index was added.
    rawSql(file, "DROP INDEX ImageSourceFile");
    ASSERT_TRUE(OpenAlbum(file));
    CloseAlbum();
    // The index is looked for with plain SQLite, in the closed file, so the test sees what was
    // really stored.
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = 'ImageSourceFile'", -1,
                       &stmt, nullptr);
    // count(*) gives a row even when nothing matches, so the row only shows that the query ran;
    // the 1 below shows that the index is there.
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 1);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

// Whatever stops an album from opening, the album open before stays open and is still the one remembered.
TEST_F(AlbumAccessTest, AFailedOpeningKeepsTheAlbumThatWasOpenAndSaysWhatIsWrong)
{
    const QByteArray album = contents(albumTemplatePath());
    const QString notes = path(QStringLiteral("notes.alb"));
    write(notes, "a shopping list\n");
    const QString cut = path(QStringLiteral("cut.alb"));
    write(cut, album.left(album.size() / 3));
    const QString folder = path(QStringLiteral("Holidays.alb"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString missing = path(QStringLiteral("gone.alb"));
    // Opened after the bad files are prepared, so this is the album that is open and remembered
    // when the cases begin.
    const QString open = openNewAlbum(QStringLiteral("open.alb"));
    fixtures::addChapters({QStringLiteral("Kept")});
    struct Case {
        QString file;
        QString message;
    };
    for (const Case &c : {Case{notes, notes + QStringLiteral(" is not a Lumibook album.")},
                          Case{cut, cut + QStringLiteral(" is damaged: the file ends before its contents do, as a copy "
                                                         "or a download that was cut short.")},
                          Case{folder, folder + QStringLiteral(" is a folder, not a Lumibook album.")},
                          Case{missing, QStringLiteral("Could not find file '%1'.").arg(missing)}}) {
        ScriptedDialogs script;
        script.expectMessage(c.message);
        EXPECT_FALSE(OpenAlbum(c.file));
        EXPECT_TRUE(script.failures().isEmpty()) << script.failures().join(u'\n').toStdString();
        ASSERT_TRUE(albumIsOpen()) << c.file.toStdString();
        EXPECT_EQ(dbAlbum->Path(), open);
        // Walking the chapters shows that the recordsets still read from the open album, which its
        // path alone would not.
        EXPECT_EQ(fixtures::walkChapters(), QStringList{QStringLiteral("Kept")});
        EXPECT_EQ(GetLastAlbum(), open);
    }
    // Opening the album that is open opens it again, although its lock is held.
    ASSERT_TRUE(OpenAlbum(open));
    EXPECT_EQ(fixtures::walkChapters(), QStringList{QStringLiteral("Kept")});
}

TEST_F(AlbumAccessTest, AnAlbumThatCannotBeWrittenIsSaidToBeSo)
{
    const QString open = openNewAlbum(QStringLiteral("open.alb"));
    const QString locked = path(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkdir(locked));
    const QString inLockedFolder = locked + QStringLiteral("/Diary.alb");
    // The copy has to be made before the folder loses its write permission further down.
    ASSERT_TRUE(QFile::copy(albumTemplatePath(), inLockedFolder));
    QFile::setPermissions(inLockedFolder, QFile::ReadOwner | QFile::WriteOwner);
    const QString readOnly = newAlbumFile(QStringLiteral("read-only.alb"));
    QFile::setPermissions(readOnly, QFile::ReadOwner);
    // The folder can still be entered and the album in it read, and the file itself is writable.
    // SQLite needs to create a journal beside a database it writes, so the folder alone is enough
    // to refuse the album.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    // A user such as root may write in spite of the permissions, and then neither refusal could
    // happen. The folder is made writable again before the test is skipped, so that the test's
    // folder can be removed.
    if (QFileInfo(locked).isWritable()) {
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        GTEST_SKIP() << "this user may write in any folder";
    }
    struct Case {
        QString file;
        QString message;
    };
    for (const Case &c : {Case{inLockedFolder, inLockedFolder + QStringLiteral(" is in a folder you cannot write to.")},
                          Case{readOnly, readOnly + QStringLiteral(" is a file you cannot write to.")}}) {
        ScriptedDialogs script;
        script.expectMessage(c.message);
        EXPECT_FALSE(OpenAlbum(c.file));
        EXPECT_TRUE(script.failures().isEmpty()) << script.failures().join(u'\n').toStdString();
        ASSERT_TRUE(albumIsOpen());
        EXPECT_EQ(dbAlbum->Path(), open);
    }
    // Without write permission the album inside could not be deleted, and the temporary folder
    // would stay behind.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
