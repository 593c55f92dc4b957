/*
 * Checks which album opens when a path is given at start or handed over by a second start of the
 * program. Form_Load() with a path opens that album in place of the remembered one. A later
 * hand-over ends in OpenHandedOverAlbum(), which two tests call directly, while HandOverTest goes
 * the whole way with a second process and the SingleInstance signal. There start() has to come
 * before startAgainWith(), since it makes this process the running one.
 */
#include "StartupFixture.h"

#include "platform/SingleInstance.h"
#include "store/AlbumAccess.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

using namespace GeneralModule;

TEST_F(StartupTest, AnAlbumOnTheCommandLineOpensInPlaceOfTheRememberedOne)
{
    const QString remembered = albumWith(QStringLiteral("Remembered.alb"), { QStringLiteral("Old") });
    const QString given = albumWith(QStringLiteral("Given.alb"), { QStringLiteral("New"), QStringLiteral("Newer") });
    // Nothing is expected from this script: the given album has to open without a message.
    ScriptedDialogs script;
    start(remembered, given);
    EXPECT_TRUE(window->albumOpen);
    EXPECT_EQ(dbAlbum->Path(), given);
    EXPECT_EQ(entries(), (QStringList { QStringLiteral("New"), QStringLiteral("Newer") }));
    EXPECT_EQ(GetLastAlbum(), given);
    expectScriptDone(script);
}

TEST_F(StartupTest, AMissingAlbumOnTheCommandLineIsReportedAndNothingElseOpens)
{
    // This album exists and could be opened, so ending without an open album shows that start-up
    // does not fall back to it.
    const QString remembered = albumWith(QStringLiteral("Remembered.alb"), { QStringLiteral("Old") });
    const QString missing = path(QStringLiteral("Gone.alb"));
    ScriptedDialogs script;
    script.expectMessage(QStringLiteral("Could not find file '%1'.").arg(missing));
    start(remembered, missing);
    EXPECT_FALSE(window->albumOpen);
    EXPECT_EQ(GetLastAlbum(), remembered); // a failed open never replaces the remembered album
    expectScriptDone(script);
}

// A real second start of the program, with an album, while this test runs the first.
class HandOverTest : public StartupTest, public ::testing::WithParamInterface<Dialogs::Answer> {
protected:
    void startAgainWith(const QString &album)
    {
        QProcess second;
        // The spy's wait() runs the event loop of this process, so it can accept the album while
        // the second process is still running. A blocking wait on the process would not let it
        // answer.
        QSignalSpy finished(&second, &QProcess::finished);
        second.start(QStringLiteral(LUMIBOOK_BUILD_DIR "/lumibook"), { album });
        ASSERT_TRUE(finished.wait(20000)) << "the second start did not end";
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        // Handing the album over counts as success for the second process, so it ends with 0.
        EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    }
};

TEST_P(HandOverTest, ASecondStartHandsItsAlbumToTheRunningProgramWhichAsksFirst)
{
    const QString current = albumWith(QStringLiteral("Current.alb"), { QStringLiteral("Old") });
    const QString other = albumWith(QStringLiteral("Other.alb"), { QStringLiteral("New") });
    start(current);
    ScriptedDialogs script;
    script.expectMessage(QStringLiteral("Do you want to close Current.alb and open %1?").arg(other), GetParam());
    // Connected before the second start, so that the signal cannot be missed.
    QSignalSpy handedOver(&SingleInstance::ofProgram(), &SingleInstance::albumHandedOver);
    startAgainWith(other);
    // The second process may end before its album is dealt with here, so the checks are repeated
    // until they hold or time runs out.
    QTRY_COMPARE(handedOver.count(), 1);
    QTRY_COMPARE(script.pending(), 0u);
    const bool yes = GetParam() == Dialogs::Answer::Yes;
    EXPECT_TRUE(window->albumOpen);
    EXPECT_EQ(dbAlbum->Path(), yes ? other : current);
    EXPECT_EQ(entries(), QStringList(yes ? QStringLiteral("New") : QStringLiteral("Old")));
    EXPECT_EQ(window->windowTitle(), yes ? QStringLiteral("Other") : QStringLiteral("Current"));
    expectScriptDone(script);
}

// Runs the test once for each answer. The function makes the test names end in Yes and No instead
// of 0 and 1.
INSTANTIATE_TEST_SUITE_P(Answers, HandOverTest, ::testing::Values(Dialogs::Answer::Yes, Dialogs::Answer::No),
    [](const auto &info) { return info.param == Dialogs::Answer::Yes ? "Yes" : "No"; });

TEST_F(StartupTest, AnAlbumHandedOverWithoutAnAlbumOpenOpensWithoutAQuestion)
{
    const QString other = albumWith(QStringLiteral("Other.alb"), { QStringLiteral("New") });
    ScriptedDialogs script;
    start(QString());
    window->OpenHandedOverAlbum(other);
    EXPECT_EQ(dbAlbum->Path(), other);
    EXPECT_EQ(entries(), QStringList(QStringLiteral("New")));
    window->OpenHandedOverAlbum(other); // the album already open: nothing is asked
    EXPECT_EQ(dbAlbum->Path(), other);
    expectScriptDone(script);
}

TEST_F(StartupTest, AnAlbumHandedOverWhileAnotherWindowWorksOnTheAlbumWaits)
{
    const QString current = albumWith(QStringLiteral("Current.alb"), { QStringLiteral("Old") });
    const QString other = albumWith(QStringLiteral("Other.alb"), { QStringLiteral("New") });
    start(current);
    QWidget reading; // stands for the reader, shown in place of the main window
    reading.show();
    // The hidden main window is what tells the program that another window is at work. The
    // hand-over must then leave the album open and the window hidden, and only show the message.
    window->hide();
    ScriptedDialogs script;
    script.expectMessage(
        QStringLiteral("Lumibook cannot open %1 now.\n\nPlease go back to the chapter list first, then open "
                       "the album again.")
            .arg(other));
    window->OpenHandedOverAlbum(other);
    EXPECT_EQ(dbAlbum->Path(), current);
    EXPECT_FALSE(window->isVisible());
    expectScriptDone(script);
}
