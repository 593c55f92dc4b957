// Kills a real child process that works on an album (SIGKILL, at random moments of its operations) and checks
// after each kill that the album opens, is sound, holds every change the child had committed and, whatever
// the repair finds, keeps every row in one chain.
#include "CrashJournal.h"
#include "TestSupport.h"

#include "catalogue/PictureLoading.h"
#include "platform/ProgramFolder.h"
#include "platform/ScriptedDialogs.h"
#include "story/AlbumRepair.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>

#include <sqlite3.h>

#include <cstdio>

using namespace GeneralModule;
using namespace crash;

namespace {

constexpr int kKillsPerAlbum = 40; // then a fresh album, so that a long run does not grow one without end
constexpr int kDefaultKills = 54;
constexpr qint64 kMillisecond = 1000000;
constexpr qint64 kOpeningSpan = 20 * kMillisecond; // an opening of a new album, with time to spare

// A time that a few operations of a kind take: the kill falls anywhere in them, between them seldom.
qint64 span(OpKind kind)
{
    switch (kind) {
    case OpKind::Load:
        return 100 * kMillisecond;
    case OpKind::Password:
        return 300 * kMillisecond;
    default:
        return 3 * kMillisecond;
    }
}

QString firstValue(const QString &sql)
{
    sqlite3_stmt *stmt = dbAlbum->prepare(sql);
    const QString value = sqlite3_step(stmt) == SQLITE_ROW ? columnValue(stmt, 0).toString() : QString();
    sqlite3_finalize(stmt);
    return value;
}

std::string lastLines(const QList<QByteArray> &lines, const QByteArray &errors)
{
    return (lines.mid(qMax(0, int(lines.size()) - 5)).join() + "\nstandard error:\n" + errors.right(2000))
        .toStdString();
}

} // namespace

class CrashTest : public AlbumFixture {
protected:
    // Where the kill falls: in operations of `focus` (the child does no others), else anywhere from the start
    // or, `inOpening`, in the album's opening.
    struct Moment {
        std::optional<OpKind> focus;
        bool inOpening = false;
    };

    // Kills the child `kills` times at moments drawn from `seed`, checking the album after each kill.
    void killRepeatedly(quint32 seed, int kills);

    struct Run {
        QList<QByteArray> lines;
        QByteArray errors;
        bool killed = false;
    };

    AlbumState makeAlbum(const QString &file);
    // Runs the child on the album and kills it at a moment drawn for it.
    Run runChild(const QString &file, const AlbumState &start, const Moment &moment);
    // Opens the album with the program's own OpenAlbum, answering its question with `password`; the password
    // the album turned out to have, nullopt when it did not open.
    static std::optional<QString> open(const QString &file, const QString &password, QStringList &asked);
    // Checks the album left by a kill; its state after the repair, nullopt when it does not open.
    std::optional<AlbumState> checkAfterKill(const QString &file, const AlbumState &start, const Journal &journal);

    QRandomGenerator random_;
};

AlbumState CrashTest::makeAlbum(const QString &file)
{
    QDir().mkpath(QFileInfo(file).path());
    QFile::remove(file);
    EXPECT_TRUE(QFile::copy(albumTemplatePath(), file));
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_TRUE(OpenAlbum(file));
    const QVector<qint32> chapters = fixtures::addChapters({ QStringLiteral("Arrival"), QStringLiteral("Été à Paris"),
        QStringLiteral("Nothing yet"), QStringLiteral("Harbour"), QStringLiteral("Ünïcode"), QStringLiteral("Home") });
    for (qint32 chapter : chapters) {
        if (chapter != chapters[2]) {
            fixtures::addParagraphs(chapter,
                { QStringLiteral("One"), QStringLiteral("l'autre"), QString(),
                    QStringLiteral("<[3]> by <[Picture Legend]>"), QStringLiteral("Five") });
        }
    }
    const QString pictures = path(QStringLiteral("start"));
    LoadPictureFiles(pictures, loadFileNames(30));
    QStringList faults;
    const AlbumState state = readAlbum(true, &faults);
    EXPECT_EQ(faults, QStringList());
    CloseAlbum();
    return state;
}

CrashTest::Run CrashTest::runChild(const QString &file, const AlbumState &start, const Moment &moment)
{
    const std::optional<OpKind> &focus = moment.focus;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LUMIBOOK_CRASH_CHILD_ALBUM"), file);
    env.insert(QStringLiteral("LUMIBOOK_CRASH_CHILD_PASSWORD"), start.password);
    env.insert(QStringLiteral("LUMIBOOK_CRASH_CHILD_SEED"), QString::number(random_.generate()));
    env.insert(QStringLiteral("LUMIBOOK_CRASH_CHILD_FOCUS"), focus ? kindName(*focus) : QString());
    env.insert(QStringLiteral("LUMIBOOK_CRASH_CHILD_LOADS"), path(QStringLiteral("loads")));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--gtest_filter=CrashChild.Run") });
    EXPECT_TRUE(child.waitForStarted());
    QElapsedTimer clock;
    clock.start();
    Run run;
    // Without a focus, any moment of the run from the start, the album's opening included; with one, any moment
    // of the few operations that follow the first, which are all of that kind (the first is slower).
    qint64 killAt = focus || moment.inOpening ? -1 : qint64(random_.bounded(400)) * kMillisecond;
    const qint64 giveUpAt = 30000 * kMillisecond;
    while (child.state() == QProcess::Running && (killAt < 0 || clock.nsecsElapsed() < killAt)
        && clock.nsecsElapsed() < giveUpAt) {
        // Reading all the while: a full pipe would stop the child in its journal, not in its work.
        const qint64 left = killAt < 0 ? 100 : (killAt - clock.nsecsElapsed()) / kMillisecond;
        child.waitForReadyRead(int(qMax<qint64>(0, left - 1)));
        while (child.canReadLine()) {
            run.lines.append(child.readLine());
            if (focus && killAt < 0 && run.lines.back().startsWith("@done")) {
                killAt = clock.nsecsElapsed() + qint64(random_.generateDouble() * double(span(*focus)));
            } else if (moment.inOpening && killAt < 0 && run.lines.back().startsWith("@opening")) {
                killAt = clock.nsecsElapsed() + qint64(random_.generateDouble() * double(kOpeningSpan));
            }
        }
    }
    if (child.state() == QProcess::Running) {
        child.kill(); // SIGKILL
        run.killed = true;
    }
    child.waitForFinished();
    while (child.canReadLine()) {
        run.lines.append(child.readLine());
    }
    run.lines.append(child.readAll()); // a line cut short by the kill, if any
    run.errors = child.readAllStandardError();
    return run;
}

std::optional<QString> CrashTest::open(const QString &file, const QString &password, QStringList &asked)
{
    ScriptedDialogs dialogs;
    const QString prompt = QStringLiteral("Please give the password for ") + file;
    if (!password.isEmpty()) {
        dialogs.expectInput(prompt, password);
    }
    dialogs.expectInput(prompt, std::nullopt); // asked again: the password does not fit
    const bool opened = OpenAlbum(file);
    asked += dialogs.asked();
    if (!opened) {
        return std::nullopt;
    }
    return dialogs.asked().isEmpty() ? QString() : password;
}

std::optional<AlbumState> CrashTest::checkAfterKill(
    const QString &file, const AlbumState &start, const Journal &journal)
{
    EXPECT_EQ(journal.errors, QStringList());
    // A kill in a password change leaves the old album or the new one.
    QStringList passwords { committedState(start, journal).password };
    if (journal.pending && journal.pending->kind == OpKind::Password) {
        AlbumState changed;
        apply(changed, *journal.pending);
        passwords.append(changed.password);
    }
    std::optional<QString> opened;
    QStringList asked;
    for (const QString &password : std::as_const(passwords)) {
        if ((opened = open(file, password, asked))) {
            break;
        }
    }
    if (!opened) {
        QStringList files;
        for (const QFileInfo &entry : QDir(QFileInfo(file).path()).entryInfoList(QDir::Files | QDir::Hidden)) {
            files.append(QStringLiteral("%1 (%2 bytes)").arg(entry.fileName()).arg(entry.size()));
        }
        ADD_FAILURE() << "no password opens the album; asked:\n"
                      << asked.join(u'\n').toStdString()
                      << "\nbeside it: " << files.join(QStringLiteral(", ")).toStdString();
        return std::nullopt;
    }
    EXPECT_EQ(
        QDir(QFileInfo(file).path()).entryList({ QStringLiteral(".*") }, QDir::Files | QDir::Hidden), QStringList())
        << "an open album leaves nothing of a stopped password change beside it";

    EXPECT_EQ(firstValue(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));

    QStringList faults;
    AlbumState actual = readAlbum(true, &faults);
    actual.password = *opened;
    // Every chain edit is one transaction: a kill leaves the chains as they were or as they became.
    EXPECT_EQ(faults, QStringList()) << "chains right after the kill";
    EXPECT_EQ(departures(start, journal, actual), QString());

    const QString chapterRows = firstValue(QStringLiteral("SELECT count(*) FROM Chapter"));
    AlbumRepair::RepairAlbum();
    QStringList faultsLeft;
    AlbumState repaired = readAlbum(false, &faultsLeft);
    EXPECT_EQ(faultsLeft, QStringList()) << "chains after the repair";
    EXPECT_TRUE(repaired.texts == actual.texts) << "the repair keeps every paragraph and its text";
    if (faults.isEmpty()) {
        EXPECT_EQ(storyDifferences(actual, repaired), QString()) << "the repair leaves sound chains as they are";
    }
    EXPECT_EQ(firstValue(QStringLiteral("SELECT count(*) FROM Chapter")), chapterRows)
        << "the repair keeps every chapter";
    repaired.pictures = actual.pictures;
    repaired.values = actual.values;
    repaired.password = actual.password;
    CloseAlbum();
    return repaired;
}

void CrashTest::killRepeatedly(quint32 seed, int kills)
{
    std::printf("crash test: seed %u, %d kills (LUMIBOOK_CRASH_SEED=%u LUMIBOOK_CRASH_ROUNDS=%d repeat the choices)\n",
        seed, kills, seed, kills);
    std::fflush(stdout);
    random_.seed(seed);
    QMap<QString, int> killedDuring;
    QString file;
    AlbumState state;
    for (int round = 0; round < kills; ++round) {
        SCOPED_TRACE(QStringLiteral("seed %1, kill %2").arg(seed).arg(round + 1).toStdString());
        if (round % kKillsPerAlbum == 0) {
            file = path(QStringLiteral("album%1/crash.alb").arg(round / kKillsPerAlbum + 1));
            state = makeAlbum(file);
        }
        // Each kind of operation in turn is the one killed, then a moment of the run that may fall anywhere.
        const int target = round % (opKindCount + 1);
        const Moment moment { target < opKindCount ? std::optional(OpKind(target)) : std::nullopt };
        const Run run = runChild(file, state, moment);
        ASSERT_TRUE(run.killed) << "the child stopped by itself:\n" << lastLines(run.lines, run.errors);
        const Journal journal = readJournal(run.lines);
        killedDuring[journal.pending ? kindName(journal.pending->kind)
                : journal.ready      ? QStringLiteral("between operations")
                                     : QStringLiteral("opening")]++;
        const std::optional<AlbumState> next = checkAfterKill(file, state, journal);
        if (!next || testing::Test::HasFailure()) {
            std::printf("journal of the failed kill:\n%s\n", lastLines(run.lines, run.errors).c_str());
            return;
        }
        state = *next;
    }
    QStringList counts;
    for (auto it = killedDuring.cbegin(); it != killedDuring.cend(); ++it) {
        counts.append(QStringLiteral("%1 %2").arg(it.key()).arg(*it));
    }
    std::printf("crash test: killed during %s\n", qPrintable(counts.join(QStringLiteral(", "))));
}

TEST_F(CrashTest, NoKillLosesACommittedChangeOrBreaksAChain)
{
    bool given = false;
    quint32 seed = qEnvironmentVariable("LUMIBOOK_CRASH_SEED").toUInt(&given);
    if (!given) {
        seed = QRandomGenerator::system()->generate();
    }
    const int kills = qEnvironmentVariableIntValue("LUMIBOOK_CRASH_ROUNDS");
    killRepeatedly(seed, kills > 0 ? kills : kDefaultKills);
}

// Kills here once left the rollback journal of the album's switch to WAL beside it, and the album did not open.
TEST_F(CrashTest, KillsInTheFirstOpeningOfANewAlbumLeaveAnAlbumThatOpens)
{
    random_.seed(17);
    const QString file = path(QStringLiteral("new/crash.alb"));
    QDir().mkpath(QFileInfo(file).path());
    ASSERT_TRUE(CreateAlbumFile(file));
    ASSERT_TRUE(OpenAlbum(file));
    QStringList faults;
    const AlbumState empty = readAlbum(true, &faults);
    EXPECT_EQ(faults, QStringList());
    CloseAlbum();
    for (int round = 0; round < 20 && !testing::Test::HasFailure(); ++round) {
        SCOPED_TRACE(QStringLiteral("kill %1").arg(round + 1).toStdString());
        ASSERT_TRUE(CreateAlbumFile(file)); // as "Create a new Album" makes it
        const Run run = runChild(file, empty, { std::nullopt, true });
        ASSERT_TRUE(run.killed) << "the child stopped by itself:\n" << lastLines(run.lines, run.errors);
        EXPECT_TRUE(checkAfterKill(file, empty, readJournal(run.lines)));
    }
}
