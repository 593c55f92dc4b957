/*
 * Kills a process while it writes to an album and checks that the file still opens with its saved
 * rows. The test program starts itself a second time, limited to one test, and tells that child
 * through two environment variables which album to use and what to do. The child prints lines as
 * its work goes on; the parent waits for one, kills the child and waits for its end, then opens
 * the album itself. A change must therefore be reported after it is made, not before.
 */
#include "TestSupport.h"

#include "FormerAlbums.h"
#include "store/EngineError.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>

#include <sqlite3.h>

#include <cstdio>

using namespace GeneralModule;

namespace {
const int kRowsPerGroup = 200;
} // namespace

// The child side of the crash tests: changes the password, saves rows, or saves groups of rows and closes the
// album after each (which checkpoints its journal into it), until it is killed; or opens an album of SQLCipher 3,
// which brings it up to date.
TEST(CrashChild, Run)
{
    const QString file = qEnvironmentVariable("LUMIBOOK_CRASH_ALBUM");
    const QString mode = qEnvironmentVariable("LUMIBOOK_CRASH_MODE");
    // The loops below have no end of their own, so a plain run of the suite, with the variables
    // unset, has to stop here.
    if (file.isEmpty()) {
        GTEST_SKIP() << "only run by the crash tests";
    }
    const QStringList passwords = { QString(), QStringLiteral("alpha"), QStringLiteral("beta") };
    if (mode == QLatin1String("upgrade")) {
        std::printf("opening\n");
        // Output to a pipe is held back in a buffer, so without a flush the parent would wait for
        // a line that a kill then loses.
        std::fflush(stdout);
        auto upgraded = Database::Open(file, QStringLiteral("alpha"));
        std::printf("changed 1\n");
        std::fflush(stdout);
        return;
    }
    std::unique_ptr<Database> db;
    QString current;
    // An earlier child may have been killed before or after its change took hold, so the password
    // in force is unknown: try them until one opens.
    for (const QString &p : passwords) {
        try {
            db = Database::Open(file, p);
            current = p;
            break;
        } catch (const EngineError &) {
        }
    }
    ASSERT_TRUE(db);
    if (mode == QLatin1String("checkpoint")) {
        // 200 rows of 1000 letters give a close about 200,000 letters to move into the album,
        // which leaves time for a kill to fall within it.
        const QString text(1000, u'x');
        for (int i = 1;; ++i) {
            {
                // This block ends the recordset and the transaction before the database they use
                // is closed below.
                auto paragraphs = db->OpenRecordset(QStringLiteral("Paragraph"));
                Database::Transaction group(*db);
                for (int k = 0; k < kRowsPerGroup; ++k) {
                    paragraphs->AddNew();
                    paragraphs->Fields(QStringLiteral("Text")) = text;
                    paragraphs->Update();
                }
                group.Commit();
            }
            std::printf("changed %d\n", i);
            std::fflush(stdout);
            db.reset(); // the album grows by the group's pages as the journal goes into it
            db = Database::Open(file, {});
        }
    }
    auto chapters = db->OpenRecordset(QStringLiteral("Chapter"));
    for (int i = 1;; ++i) {
        if (mode == QLatin1String("rekey")) {
            // Changes 1, 2 and 3 set alpha, beta and no password, then it starts over. A new child
            // counts from 1 again, so its first change may set the password already in force.
            const QString next = passwords[i % 3];
            db->NewPassword(current, next);
            current = next;
            std::printf("changed %d\n", i);
            std::fflush(stdout);
        } else {
            chapters->AddNew();
            chapters->Fields(QStringLiteral("Name")) = QStringLiteral("Saved %1").arg(i);
            chapters->Update();
            // The row is saved before its number is reported, so a reported number stands for a
            // row the parent must find.
            std::printf("changed %d\n", i);
            std::fflush(stdout);
        }
    }
}

class CrashTest : public AlbumFixture {
protected:
    // Runs this same program again with the filter set to the child's test. The caller owns the
    // process returned, and deleting it also kills a child still running.
    QProcess *startChild(const QString &file, const QString &mode)
    {
        auto *child = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LUMIBOOK_CRASH_ALBUM"), file);
        env.insert(QStringLiteral("LUMIBOOK_CRASH_MODE"), mode);
        child->setProcessEnvironment(env);
        child->start(QCoreApplication::applicationFilePath(), { QStringLiteral("--gtest_filter=CrashChild.Run") });
        EXPECT_TRUE(child->waitForStarted());
        return child;
    }

    // Reads the child's reports until one is `report`.
    static bool waitForReport(QProcess &child, const QByteArray &report)
    {
        // Lines already received are looked at first: when "opening" and "changed 1" arrive
        // together, the second call finds its line here instead of waiting for new data. A child
        // that ends, or is silent for 20 seconds, gives false.
        while (child.canReadLine() || child.waitForReadyRead(20000)) {
            while (child.canReadLine()) {
                if (child.readLine().trimmed() == report) {
                    return true;
                }
            }
        }
        return false;
    }

    // Reads the child's reports until it has made `count` changes; returns the last one reported.
    static int waitForChanges(QProcess &child, int count)
    {
        int reported = 0;
        while (reported < count && child.waitForReadyRead(20000)) {
            // The complete lines at hand are all read, so the result may exceed `count`; it falls
            // short, down to 0, when the child ends or is silent too long.
            while (child.canReadLine()) {
                const QByteArray line = child.readLine().trimmed();
                if (line.startsWith("changed ")) {
                    reported = line.mid(8).toInt();
                }
            }
        }
        return reported;
    }
};

TEST_F(CrashTest, KillingAPasswordChangeLeavesOneWholeAlbum)
{
    const QString file = newAlbumFile();
    {
        auto db = Database::Open(file, {});
        auto chapters = db->OpenRecordset(QStringLiteral("Chapter"));
        chapters->AddNew();
        chapters->Fields(QStringLiteral("Name")) = QStringLiteral("Precious");
        chapters->Update();
    }
    for (int round = 0; round < 6; ++round) {
        std::unique_ptr<QProcess> child(startChild(file, QStringLiteral("rekey")));
        // The rounds wait for 1, 2 and 3 changes in turn, so the kills fall on the way to
        // different passwords: after alpha is set, the next is beta.
        EXPECT_GT(waitForChanges(*child, 1 + round % 3), 0);
        child->kill(); // in the middle of the next change
        child->waitForFinished();
        std::unique_ptr<Database> db;
        for (const QString &p : { QString(), QStringLiteral("alpha"), QStringLiteral("beta") }) {
            try {
                db = Database::Open(file, p);
                break;
            } catch (const EngineError &) {
            }
        }
        ASSERT_TRUE(db) << "round " << round << ": no password opens the album";
        auto chapters = db->OpenRecordset(QStringLiteral("Chapter"));
        chapters->FindFirst(QStringLiteral("[Name]='Precious'"));
        EXPECT_FALSE(chapters->NoMatch()) << "round " << round;
        EXPECT_EQ(QDir(dir.path()).entryList({ QStringLiteral("*.tmp") }, QDir::Files | QDir::Hidden), QStringList())
            << "a stopped change leaves no copy behind once the album is open again";
    }
}

TEST_F(CrashTest, KillingTheUpgradeOfASqlcipher3AlbumLeavesTheOldOrTheNewAlbum)
{
    const QString plain = newAlbumFile(QStringLiteral("plain.alb"));
    {
        auto db = Database::Open(plain, {});
        auto chapters = db->OpenRecordset(QStringLiteral("Chapter"));
        chapters->AddNew();
        chapters->Fields(QStringLiteral("Name")) = QStringLiteral("Precious");
        chapters->Update();
    }
    const QString old = path(QStringLiteral("old.alb"));
    if (!former::encryptWithSqlcipher3(plain, old, QStringLiteral("alpha"))) {
        GTEST_SKIP() << "Debian's sqlcipher is not installed";
    }
    const QString file = path(QStringLiteral("album.alb"));
    // How long an upgrade takes from the child's report that it begins: the kills fall within it.
    qint64 upgradeNs = 0;
    {
        ASSERT_TRUE(QFile::copy(old, file));
        std::unique_ptr<QProcess> child(startChild(file, QStringLiteral("upgrade")));
        ASSERT_TRUE(waitForReport(*child, "opening"));
        QElapsedTimer clock;
        clock.start();
        ASSERT_TRUE(waitForReport(*child, "changed 1"));
        upgradeNs = clock.nsecsElapsed();
        child->waitForFinished();
    }
    QRandomGenerator random(11);
    for (int round = 0; round < 10; ++round) {
        // QFile::copy does not overwrite, and the last round may have left an album already
        // brought up to date, so each round starts from a new copy of the old one.
        QFile::remove(file);
        ASSERT_TRUE(QFile::copy(old, file));
        std::unique_ptr<QProcess> child(startChild(file, QStringLiteral("upgrade")));
        ASSERT_TRUE(waitForReport(*child, "opening"));
        QElapsedTimer delay;
        delay.start();
        // The fraction is below 1: with an upgrade measured at 50 ms, a draw of 0.4 kills at 20
        // ms. The fixed seed gives the same fractions in each run.
        const qint64 killAt = qint64(random.bounded(1.0) * double(upgradeNs));
        while (delay.nsecsElapsed() < killAt) { }
        child->kill();
        child->waitForFinished();
        try {
            auto db = Database::Open(file, QStringLiteral("alpha"));
            auto chapters = db->OpenRecordset(QStringLiteral("Chapter"));
            chapters->FindFirst(QStringLiteral("[Name]='Precious'"));
            EXPECT_FALSE(chapters->NoMatch()) << "round " << round;
        } catch (const EngineError &e) {
            FAIL() << "round " << round << ": " << e.userMessage().toStdString();
        }
        // Names that begin with a dot are listed on Unix only if Hidden is asked for; without it
        // the check would pass whatever was left.
        EXPECT_EQ(QDir(dir.path()).entryList({ QStringLiteral(".album.alb.*") }, QDir::Files | QDir::Hidden), QStringList())
            << "round " << round << ": a stopped upgrade leaves no copy behind once the album is open again";
    }
}

TEST_F(CrashTest, EverySavedRowSurvivesAKill)
{
    const QString file = newAlbumFile();
    std::unique_ptr<QProcess> child(startChild(file, QStringLiteral("rows")));
    const int reported = waitForChanges(*child, 200);
    child->kill();
    child->waitForFinished();
    ASSERT_GT(reported, 0);
    auto db = Database::Open(file, {});
    auto chapters = db->OpenRecordset(QStringLiteral("Chapter"));
    // The child goes on saving until the kill lands, so the album may hold more rows than were
    // reported, not fewer.
    EXPECT_GE(chapters->RecordCount(), reported);
    chapters->FindFirst(QStringLiteral("[Name]='Saved %1'").arg(reported));
    EXPECT_FALSE(chapters->NoMatch());
}

TEST_F(CrashTest, KillingACheckpointLeavesAnAlbumThatOpensWithEveryCommittedRow)
{
    const QString file = newAlbumFile();
    QRandomGenerator random(7);
    int committedRows = 0;
    for (int round = 0; round < 40; ++round) {
        std::unique_ptr<QProcess> child(startChild(file, QStringLiteral("checkpoint")));
        const int committed = waitForChanges(*child, 1);
        ASSERT_GT(committed, 0) << "round " << round;
        // The checkpoint that follows takes a few milliseconds: kill at a different point of it each round.
        QElapsedTimer delay;
        delay.start();
        // Microseconds turned into nanoseconds, from 0 to just under 8 ms: a draw of 2500 waits
        // 2,500,000 ns, or 2.5 ms.
        const qint64 killAt = random.bounded(8000) * 1000;
        while (delay.nsecsElapsed() < killAt) { }
        child->kill();
        child->waitForFinished();
        try {
            auto db = Database::Open(file, {});
            auto paragraphs = db->OpenRecordset(QStringLiteral("Paragraph"));
            sqlite3_stmt *check = db->prepare(QStringLiteral("PRAGMA integrity_check"));
            ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
            EXPECT_EQ(columnValue(check, 0).toString(), QStringLiteral("ok")) << "round " << round;
            sqlite3_finalize(check);
            // The rounds share one album, so the rows add up: two rounds that report one group
            // each promise at least 400. Groups committed but not reported are not counted, hence
            // a lower bound.
            committedRows += committed * kRowsPerGroup;
            EXPECT_GE(paragraphs->RecordCount(), committedRows) << "round " << round;
        } catch (const EngineError &e) {
            FAIL() << "round " << round << ": " << e.userMessage().toStdString();
        }
    }
}
