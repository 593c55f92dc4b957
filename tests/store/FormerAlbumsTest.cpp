// Albums that earlier versions of the program and other tools wrote open and keep working.
#include "FormerAlbums.h"
#include "TestSupport.h"

#include "platform/ScriptedDialogs.h"
#include "store/EngineError.h"

#include <QDir>
#include <QFile>

using namespace GeneralModule;

namespace {

// The tests fill %1 with the album's path, so the dialog must name the very file that was opened.
const QString kUpgradeMessage = QStringLiteral("The password of %1 now protects it in a stronger form. Versions of "
                                               "Lumibook older than this one can no longer open it.");

// The header is 15 characters and a closing zero byte. The explicit length 16 keeps that zero in
// the comparison; without it the array would end at 15 bytes and equal no header.
bool startsLikePlainSqlite(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3\0", 16);
}

} // namespace

class FormerAlbumsTest : public AlbumFixture {
protected:
    // A plain album holding the chapter "Precious".
    QString plainAlbum(const QString &name)
    {
        const QString file = openNewAlbum(name);
        fixtures::addChapters({ QStringLiteral("Precious") });
        // The file has to be closed here, because other programs and copies work on it next.
        CloseAlbum();
        return file;
    }
    // An album encrypted with `password` by Debian's SQLCipher 3, as earlier versions wrote them.
    QString version3Album(const QString &name, const QString &password)
    {
        const QString file = path(name);
        // The plain original stays beside the result, as "plain-old.alb" for "old.alb". An empty
        // return tells the caller that the tool is missing, and the callers then skip the case.
        if (!former::encryptWithSqlcipher3(plainAlbum(QStringLiteral("plain-") + name), file, password)) {
            return {};
        }
        return file;
    }
};

TEST_F(FormerAlbumsTest, ASqlcipher3AlbumIsBroughtUpToDateAtItsFirstOpeningAndTheUserIsToldOnce)
{
    const QString file = version3Album(QStringLiteral("old.alb"), QStringLiteral("secret"));
    if (file.isEmpty()) {
        GTEST_SKIP() << "Debian's sqlcipher is not installed";
    }
    // Guards the premise: if the file were not readable in the old format, the upgrade checked
    // below would prove nothing.
    ASSERT_EQ(former::albumSql(file, QStringLiteral("PRAGMA cipher_compatibility = 3; SELECT count(*) FROM Chapter"),
                               QStringLiteral("secret")),
              QByteArray("1\n"))
        << "the album is in SQLCipher 3's format";
    {
        ScriptedDialogs script;
        // The album was keyed with "secret", so this answer also shows that the case of a typed
        // password does not matter for an old album.
        script.expectInput(QStringLiteral("Please give the password for ") + file, QStringLiteral("SECRET"));
        script.expectMessage(kUpgradeMessage.arg(file));
        ASSERT_TRUE(OpenAlbum(file));
        EXPECT_TRUE(script.failures().isEmpty()) << script.failures().join(u'\n').toStdString();
        EXPECT_EQ(script.pending(), 0u);
        EXPECT_EQ(fixtures::walkChapters(), QStringList { QStringLiteral("Precious") });
        // The second chapter raises the count from 1 to 2, so the checks after closing also prove
        // that writes made after the upgrade reached the file.
        fixtures::addChapters({ QStringLiteral("After") });
        CloseAlbum();
    }
    EXPECT_FALSE(startsLikePlainSqlite(file)) << "still encrypted";
    // Today's format, with today's key derivation: the engine's defaults open it, and the old format does not.
    EXPECT_EQ(former::albumSql(file, QStringLiteral("SELECT count(*) FROM Chapter"), QStringLiteral("secret")), QByteArray("2\n"));
    // Opening in the old format should give an error text instead of rows, so anything but the
    // true count passes.
    EXPECT_NE(former::albumSql(file, QStringLiteral("PRAGMA cipher_compatibility = 3; SELECT count(*) FROM Chapter"),
                               QStringLiteral("secret")),
              QByteArray("2\n"));
    // Names with a leading dot are listed only with QDir::Hidden. The empty list shows that the
    // upgrade left no working file beside the album.
    EXPECT_EQ(QDir(dir.path()).entryList({ QStringLiteral(".old.alb.*") }, QDir::Files | QDir::Hidden), QStringList());

    // This script expects the password prompt but no message, so a second upgrade notice would
    // raise the number of dialogs asked above 1.
    ScriptedDialogs again;
    again.expectInput(QStringLiteral("Please give the password for ") + file, QStringLiteral("secret"));
    ASSERT_TRUE(OpenAlbum(file));
    EXPECT_EQ(again.pending(), 0u);
    EXPECT_EQ(again.asked().size(), 1) << "told once: " << again.asked().join(u'\n').toStdString();
    EXPECT_EQ(rsChapter->RecordCount(), 2);
}

TEST_F(FormerAlbumsTest, AWrongPasswordLeavesASqlcipher3AlbumAsItWas)
{
    const QString file = version3Album(QStringLiteral("old.alb"), QStringLiteral("secret"));
    if (file.isEmpty()) {
        GTEST_SKIP() << "Debian's sqlcipher is not installed";
    }
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    try {
        // Database::Open is called directly, so that the error arrives here with its number
        // instead of passing through OpenAlbum and its prompt.
        Database::Open(file, QStringLiteral("wrong"));
        ADD_FAILURE() << "a wrong password opened the album";
    } catch (const EngineError &e) {
        EXPECT_EQ(e.Number(), EngineErrorNumber::WrongPassword);
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compares byte for byte: a failed attempt may not rewrite even a part of the file.
    EXPECT_EQ(f.readAll(), before);
}

// A kill in the middle of a transaction of an earlier version or another tool leaves the rollback journal hot;
// the album opens with what was committed, as SQLite opens it.
TEST_F(FormerAlbumsTest, AnAlbumWithAHotRollbackJournalOpensWithItsCommittedRows)
{
    // An empty password stands for the plain album; any other one makes a SQLCipher 3 album, which
    // needs the upgrade as well as the recovery.
    struct Case {
        const char *name;
        QString password;
    };
    for (const Case &c : { Case { "plain.alb", {} }, Case { "old.alb", QStringLiteral("secret") } }) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        const QString source = c.password.isEmpty() ? plainAlbum(QStringLiteral("source-") + name)
                                                    : version3Album(QStringLiteral("source-") + name, c.password);
        if (source.isEmpty()) {
            continue; // no SQLCipher 3 tool to make the encrypted case
        }
        const QString file = path(name);
        // 200 names of over 200 characters are more than 40000 bytes, far beyond a cache of two
        // pages, so part of them is in the file when it is copied.
        former::copyWithHotJournal(source, file, c.password, 200);
        ASSERT_TRUE(QFile::exists(file + QStringLiteral("-journal")));
        ScriptedDialogs script;
        if (!c.password.isEmpty()) {
            script.expectInput(QStringLiteral("Please give the password for ") + file, c.password);
            // In the encrypted case one opening has to do both: roll the journal back and bring
            // the format up to date.
            script.expectMessage(kUpgradeMessage.arg(file));
        }
        ASSERT_TRUE(OpenAlbum(file)) << script.asked().join(u'\n').toStdString();
        EXPECT_TRUE(script.failures().isEmpty()) << script.failures().join(u'\n').toStdString();
        // None of the 200 "Lost" chapters may appear, though some of their pages are in the copied
        // file.
        EXPECT_EQ(fixtures::walkChapters(), QStringList { QStringLiteral("Precious") });
        fixtures::addChapters({ QStringLiteral("Next") });
        CloseAlbum();
        EXPECT_FALSE(QFile::exists(file + QStringLiteral("-journal")));
    }
}
