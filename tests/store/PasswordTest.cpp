#include "TestSupport.h"

#include "platform/ScriptedDialogs.h"
#include "store/EngineError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

using namespace GeneralModule;

namespace {
bool plainSqliteFile(const QString &file)
{
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

qint32 addChapter(const QString &name)
{
    rsChapter->AddNew();
    const qint32 id = rsChapter->Fields(QStringLiteral("Id")).toInt();
    rsChapter->Fields(QStringLiteral("Name")) = name;
    rsChapter->Update();
    return id;
}
} // namespace

class PasswordTest : public AlbumFixture {};

TEST_F(PasswordTest, PasswordRoundTripEncryptsTheFileAndIgnoresCase)
{
    const QString file = openNewAlbum();
    addChapter(QStringLiteral("Kept"));
    dbAlbum->NewPassword(QString(), QStringLiteral("Secret"));
    EXPECT_TRUE(albumIsOpen());
    addChapter(QStringLiteral("After"));
    CloseAlbum();
    EXPECT_FALSE(plainSqliteFile(file)) << "an album with a password is encrypted";
    EXPECT_FALSE(QFile(file).readAll().contains("Kept"));

    {
        ScriptedDialogs script;
        script.expectInput(QStringLiteral("Please give the password for ") + file, QStringLiteral("wrong"));
        script.expectInput(QStringLiteral("Please give the password for ") + file, QStringLiteral("sEcReT"));
        ASSERT_TRUE(OpenAlbum(file));
        EXPECT_TRUE(script.lastInputMasked());
        EXPECT_TRUE(script.failures().isEmpty()) << script.failures().join(u'\n').toStdString();
    }
    const qint32 next = addChapter(QStringLiteral("Third"));
    EXPECT_EQ(rsChapter->RecordCount(), 3);
    EXPECT_EQ(next, 3) << "auto-numbers go on after a password change";
    try {
        dbAlbum->NewPassword(QStringLiteral("nope"), QString());
        ADD_FAILURE() << "wrong old password accepted";
    } catch (const EngineError &e) {
        EXPECT_EQ(e.Number(), EngineErrorNumber::WrongPassword);
    }
    dbAlbum->NewPassword(QStringLiteral("SECRET"), QString());
    CloseAlbum();
    EXPECT_TRUE(plainSqliteFile(file)) << "removing the password gives a plain album again";
    ScriptedDialogs none;
    ASSERT_TRUE(OpenAlbum(file));
    EXPECT_EQ(rsChapter->RecordCount(), 3);
    EXPECT_EQ(none.asked().size(), 0);
}

TEST_F(PasswordTest, CancellingThePromptOpensNothingAndSaysNothing)
{
    const QString file = openNewAlbum();
    dbAlbum->NewPassword(QString(), QStringLiteral("abc"));
    CloseAlbum();
    for (const std::optional<QString> &answer : {std::optional<QString>(), std::optional<QString>(QString())}) {
        ScriptedDialogs script;
        script.expectInput(QString(), answer);
        EXPECT_FALSE(OpenAlbum(file));
        EXPECT_FALSE(albumIsOpen());
        EXPECT_EQ(script.asked().size(), 1);
        EXPECT_TRUE(script.failures().isEmpty());
    }
}

// The child side of the crash tests: changes the password, or saves rows, until it is killed.
TEST(CrashChild, Run)
{
    const QString file = qEnvironmentVariable("LUMIBOOK_CRASH_ALBUM");
    const QString mode = qEnvironmentVariable("LUMIBOOK_CRASH_MODE");
    if (file.isEmpty()) {
        GTEST_SKIP() << "only run by the crash tests";
    }
    const QStringList passwords = {QString(), QStringLiteral("alpha"), QStringLiteral("beta")};
    std::unique_ptr<Database> db;
    QString current;
    for (const QString &p : passwords) {
        try {
            db = Database::Open(file, p);
            current = p;
            break;
        } catch (const EngineError &) {
        }
    }
    ASSERT_TRUE(db);
    auto chapters = db->OpenRecordset(QStringLiteral("Chapter"));
    for (int i = 1;; ++i) {
        if (mode == QLatin1String("rekey")) {
            const QString next = passwords[i % 3];
            db->NewPassword(current, next);
            current = next;
            std::printf("changed %d\n", i);
            std::fflush(stdout);
        } else {
            chapters->AddNew();
            chapters->Fields(QStringLiteral("Name")) = QStringLiteral("Saved %1").arg(i);
            chapters->Update();
            std::printf("changed %d\n", i);
            std::fflush(stdout);
        }
    }
}

class CrashTest : public AlbumFixture {
protected:
    QProcess *startChild(const QString &file, const QString &mode)
    {
        auto *child = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LUMIBOOK_CRASH_ALBUM"), file);
        env.insert(QStringLiteral("LUMIBOOK_CRASH_MODE"), mode);
        child->setProcessEnvironment(env);
        child->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=CrashChild.Run")});
        EXPECT_TRUE(child->waitForStarted());
        return child;
    }

    // Reads the child's reports until it has made `count` changes; returns the last one reported.
    static int waitForChanges(QProcess &child, int count)
    {
        int reported = 0;
        while (reported < count && child.waitForReadyRead(20000)) {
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
        EXPECT_GT(waitForChanges(*child, 1 + round % 3), 0);
        child->kill();  // in the middle of the next change
        child->waitForFinished();
        std::unique_ptr<Database> db;
        for (const QString &p : {QString(), QStringLiteral("alpha"), QStringLiteral("beta")}) {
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
        EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden), QStringList())
            << "a stopped change leaves no copy behind once the album is open again";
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
    EXPECT_GE(chapters->RecordCount(), reported);
    chapters->FindFirst(QStringLiteral("[Name]='Saved %1'").arg(reported));
    EXPECT_FALSE(chapters->NoMatch());
}
