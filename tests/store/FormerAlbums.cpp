/*
 * Builds album files in states that tests need and reads albums back from outside the program. Two
 * helpers start a command-line program with a database path and SQL and wait up to 20 seconds for
 * it; the third drives the sqlite3 library directly and copies files while its transaction is
 * open. Failures are recorded as googletest expectations of the running test.
 */
#include "FormerAlbums.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace former {

// ATTACH creates `target` under the key, and sqlcipher_export copies schema and rows into it. Both
// values stand inside SQL quotes, so neither may hold an apostrophe.
bool encryptWithSqlcipher3(const QString &plain, const QString &target, const QString &password)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("sqlcipher"));
    if (tool.isEmpty()) {
        return false;
    }
    QProcess run;
    run.start(tool, { plain,
                        QStringLiteral("ATTACH DATABASE '%1' AS old KEY '%2'; SELECT sqlcipher_export('old'); DETACH DATABASE old;")
                            .arg(target, password) });
    EXPECT_TRUE(run.waitForFinished(20000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    return QFile::exists(target);
}

void copyWithHotJournal(const QString &source, const QString &target, const QString &password, int chapters)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(source).constData(), &db), SQLITE_OK);
    // The key and then the format must be set before the first statement that reads the file.
    if (!password.isEmpty()) {
        const QByteArray key = password.toUtf8();
        sqlite3_key(db, key.constData(), int(key.size()));
        sqlite3_exec(db, "PRAGMA cipher_compatibility = 3", nullptr, nullptr, nullptr);
    }
    // A cache of a few pages spills the transaction's pages into the file before it commits.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA cache_size=2; BEGIN", nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    for (int i = 0; i < chapters; ++i) {
        const QByteArray sql = QStringLiteral("INSERT INTO Chapter (Name, PreviousChapter, NextChapter, FirstParagraph) "
                                              "VALUES ('Lost %1 %2', 0, 0, 0)")
                                   .arg(i)
                                   .arg(QString(200, u'x'))
                                   .toUtf8();
        ASSERT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    }
    // Must come before the ROLLBACK, which deletes the journal. QFile::copy refuses an existing
    // target, hence the removal.
    for (const QString &suffix : { QString(), QStringLiteral("-journal") }) {
        QFile::remove(target + suffix);
        ASSERT_TRUE(QFile::copy(source + suffix, target + suffix)) << "nothing of the transaction reached " << suffix.toStdString();
    }
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Error text is appended to the output, so a failed statement shows up when a caller compares with
// exact rows.
QByteArray albumSql(const QString &file, const QString &sql, const QString &key)
{
    QStringList arguments;
    if (!key.isEmpty()) {
        arguments << QStringLiteral("--key") << key;
    }
    QProcess run;
    run.start(QStringLiteral(LUMIBOOK_ALBUM_SQL), arguments << file << sql);
    EXPECT_TRUE(run.waitForFinished(20000));
    return run.readAllStandardOutput() + run.readAllStandardError();
}

} // namespace former
