/*
 * Follows an album's path into the program: given on the command line, handed over by a second
 * start, or passed straight to OpenHandedOverAlbum. The tests of the window run in this process
 * and queue the messages they expect, with the answers, in a ScriptedDialogs before the step that
 * brings them up; expectScriptDone then closes the account. Others run the built program from
 * LUMIBOOK_BUILD_DIR and look at its exit code and output, so that program has to be built first.
 * The last test calls readCommandLine alone.
 */
#include "StartupFixture.h"

#include "platform/SingleInstance.h"
#include "shell/CommandLine.h"
#include "store/AlbumAccess.h"

#include <QDir>

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

using namespace GeneralModule;

TEST_F(StartupTest, AnAlbumOnTheCommandLineOpensInPlaceOfTheRememberedOne)
{
    const QString remembered = albumWith(QStringLiteral("Remembered.alb"), { QStringLiteral("Old") });
    // The two albums hold different entries, one against two, so entries() shows which of them was
    // really opened.
    const QString given = albumWith(QStringLiteral("Given.alb"), { QStringLiteral("New"), QStringLiteral("Newer") });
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
    const QString remembered = albumWith(QStringLiteral("Remembered.alb"), { QStringLiteral("Old") });
    const QString missing = path(QStringLiteral("Gone.alb"));
    ScriptedDialogs script;
    // Queued before start(), because the message comes up during the start itself.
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
        // The spy waits in an event loop, which keeps this process, the first program, able to
        // take the album from the second. QProcess::waitForFinished would block it. The spy is
        // made before start() so that the signal cannot be missed.
        QSignalSpy finished(&second, &QProcess::finished);
        second.start(QStringLiteral(LUMIBOOK_BUILD_DIR "/lumibook"), { album });
        // Also fails when the program could not be started, as finished is then never emitted. The
        // ASSERT ends this helper only, and the calling test goes on.
        ASSERT_TRUE(finished.wait(20000)) << "the second start did not end";
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    }
};

TEST_P(HandOverTest, ASecondStartHandsItsAlbumToTheRunningProgramWhichAsksFirst)
{
    const QString current = albumWith(QStringLiteral("Current.alb"), { QStringLiteral("Old") });
    const QString other = albumWith(QStringLiteral("Other.alb"), { QStringLiteral("New") });
    start(current);
    ScriptedDialogs script;
    // The question names the open album by its file name and the new one by its full path. The
    // test runs once for each answer.
    script.expectMessage(QStringLiteral("Do you want to close Current.alb and open %1?").arg(other), GetParam());
    // Set up before the second start, so that a hand-over arriving while that process still runs
    // is counted.
    QSignalSpy handedOver(&SingleInstance::ofProgram(), &SingleInstance::albumHandedOver);
    startAgainWith(other);
    ASSERT_TRUE(QTest::qWaitFor([&] { return handedOver.count() == 1; }, 20000));
    // The signal says only that the path has arrived. The question may come later, so the event
    // loop runs on until the script has no message left.
    ASSERT_TRUE(QTest::qWaitFor([&] { return script.pending() == 0u; }, 20000));
    // With Yes the album, its entry and the title all change to Other; with No all three stay with
    // Current. An album is open either way.
    const bool yes = GetParam() == Dialogs::Answer::Yes;
    EXPECT_TRUE(window->albumOpen);
    EXPECT_EQ(dbAlbum->Path(), yes ? other : current);
    EXPECT_EQ(entries(), QStringList(yes ? QStringLiteral("New") : QStringLiteral("Old")));
    EXPECT_EQ(window->windowTitle(), (yes ? QStringLiteral("Other") : QStringLiteral("Current")) + QStringLiteral(" \u2014 Lumibook"));
    expectScriptDone(script);
}

// The lambda turns the answer into the end of the test's name, so a failure reads ".../Yes" or
// ".../No" instead of a bare index.
INSTANTIATE_TEST_SUITE_P(Answers, HandOverTest, ::testing::Values(Dialogs::Answer::Yes, Dialogs::Answer::No),
    [](const auto &info) { return info.param == Dialogs::Answer::Yes ? "Yes" : "No"; });

TEST_F(StartupTest, AnAlbumHandedOverWithoutAnAlbumOpenOpensWithoutAQuestion)
{
    const QString other = albumWith(QStringLiteral("Other.alb"), { QStringLiteral("New") });
    ScriptedDialogs script;
    start(QString());
    // Called directly, so this covers the window's part of a hand-over without a second process.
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
    // With the main window hidden and another one visible, the program looks as it does while an
    // album is being read.
    window->hide();
    ScriptedDialogs script;
    script.expectMessage(
        QStringLiteral("Lumibook cannot open %1 now.\n\nPlease go back to the chapter list first, then open "
                       "the album again.")
            .arg(other));
    window->OpenHandedOverAlbum(other);
    EXPECT_EQ(dbAlbum->Path(), current);
    // The refusal must not bring the main window back beside the one in use.
    EXPECT_FALSE(window->isVisible());
    expectScriptDone(script);
}

TEST_F(StartupTest, AHandedOverFileThatIsNoAlbumLeavesTheOpenAlbumOpen)
{
    const QString current = albumWith(QStringLiteral("Current.alb"), { QStringLiteral("Old") });
    const QString notes = path(QStringLiteral("notes.alb"));
    {
        // The inner block closes the file, so its content is on disk before the program reads it.
        QFile f(notes);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not an album\n");
    }
    start(current);
    ScriptedDialogs script;
    // The order matters: the question comes first, and only after the Yes is the file found to be
    // no album. The checks below therefore cover a failure after the user agreed to close the
    // current album.
    script.expectMessage(QStringLiteral("Do you want to close Current.alb and open %1?").arg(notes), Dialogs::Answer::Yes);
    script.expectMessage(notes + QStringLiteral(" is not a Lumibook album."));
    window->OpenHandedOverAlbum(notes);
    expectScriptDone(script);
    EXPECT_TRUE(window->albumOpen);
    // ASSERT, so that dbAlbum is not used below when no album is open.
    ASSERT_TRUE(albumIsOpen());
    EXPECT_EQ(dbAlbum->Path(), current);
    EXPECT_EQ(entries(), QStringList(QStringLiteral("Old")));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Current \u2014 Lumibook"));
}

// The program started where no display can be reached: what it is asked on the command line is answered
// all the same, before any window.
TEST(CommandLine, IsAnsweredOnATerminalWithoutADisplay)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Neither a.alb nor b.alb is ever created; two albums are refused for their number alone.
    const QString album = folder.filePath(QStringLiteral("a.alb"));
    // One run of the program. Empty output means that the standard output must be empty, which is
    // checked separately. Empty errors checks nothing, since every string contains the empty one.
    struct Case {
        QStringList arguments;
        int exitCode;
        QString output; // found in the standard output
        QString errors; // found in the standard error
    };
    const QString usage = QStringLiteral("[options] [album]");
    // Answers to a question end with 0 and go to the standard output; refusals end with 2 and go
    // to the standard error. A folder is tried both as a path and as a file URL, and the web
    // address ends in .alb to show that the ending alone is not enough.
    const QList<Case> cases = {
        {{QStringLiteral("--help")}, 0, usage, {}},
        {{QStringLiteral("-h")}, 0, QStringLiteral("The album to open (.alb)"), {}},
        {{QStringLiteral("--version")}, 0, QStringLiteral("Lumibook 1.0.0\n"), {}},
        {{QStringLiteral("-v")}, 0, QStringLiteral(", SQLite 3."), {}}, // and the engine's versions
        {{album, folder.filePath(QStringLiteral("b.alb"))}, 2, {}, QStringLiteral("one album at a time")},
        {{album, QStringLiteral("b.alb")}, 2, {}, usage},
        {{QStringLiteral("--no-such-option")}, 2, {}, QStringLiteral("Unknown option 'no-such-option'.")},
        {{QStringLiteral("http://example.org/Diary.alb")}, 2, {},
         QStringLiteral("http://example.org/Diary.alb is not a file on this computer")},
        {{folder.path()}, 2, {}, folder.path() + QStringLiteral(" is a folder; give the album file (.alb) to open.")},
        {{QUrl::fromLocalFile(folder.path()).toString()}, 2, {}, folder.path() + QStringLiteral(" is a folder")},
    };
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Both are removed, so that neither an X11 nor a Wayland session of the machine running the
    // tests can be reached.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")); // which needs a display
    for (const Case &c : cases) {
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(LUMIBOOK_BUILD_DIR "/lumibook"), c.arguments);
        ASSERT_TRUE(program.waitForFinished(20000)) << c.arguments.join(u' ').toStdString();
        const QString output = QString::fromLocal8Bit(program.readAllStandardOutput());
        const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
        // Carries the arguments and both outputs, because a failure inside the loop would not
        // otherwise tell which case it was.
        const std::string what = c.arguments.join(u' ').toStdString() + "\nout: " + output.toStdString() + "\nerr: "
            + errors.toStdString();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << what;
        EXPECT_EQ(program.exitCode(), c.exitCode) << what;
        EXPECT_TRUE(output.contains(c.output)) << what;
        EXPECT_TRUE(errors.contains(c.errors)) << what;
        // The other half of the output check: contains() accepts any text when c.output is empty,
        // so this line catches a refusal that also writes to the standard output.
        EXPECT_EQ(c.output.isEmpty(), output.isEmpty()) << what;
    }
}

// Read before any window, the answers still come in the user's language.
TEST(CommandLine, AnswersInTheUsersLanguage)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("LC_ALL"));
    environment.remove(QStringLiteral("LC_MESSAGES"));
    // French can only come from here: LANG names no language, and the variables that would
    // override it are removed.
    environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("fr"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(LUMIBOOK_BUILD_DIR "/lumibook"), {QStringLiteral("--help")});
    ASSERT_TRUE(program.waitForFinished(20000));
    // The child runs with a UTF-8 locale, so its output is decoded as UTF-8 and not in the
    // encoding of this process.
    const QString output = QString::fromUtf8(program.readAllStandardOutput());
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(output.contains(QStringLiteral("Fait de vos images une histoire illustrée."))) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("L’album à ouvrir (.alb)"))) << output.toStdString();
}

TEST(CommandLine, NamesTheAlbumByItsFullPath)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString previous = QDir::currentPath();
    // The bare file name is resolved against the current folder. That folder belongs to the whole
    // process, so it is put back at the end; the checks in between are EXPECTs, which do not leave
    // the test early.
    QDir::setCurrent(folder.path());
    const QString album = folder.filePath(QStringLiteral("Été 2024.alb"));
    const QString program = QStringLiteral("lumibook");
    // The same album as a bare name, a file URL and a full path, then behind two options of the
    // window system.
    for (const QString &argument : {QStringLiteral("Été 2024.alb"), QUrl::fromLocalFile(album).toString(), album,
                                    QStringLiteral("-platform"), QStringLiteral("-style")}) {
        QStringList arguments{program, argument};
        if (argument.startsWith(u'-')) {
            // The arguments become "-platform value" and the album's name. If "value" were not
            // taken as part of the option, it would count as a second album.
            arguments << QStringLiteral("value") << QStringLiteral("Été 2024.alb"); // the window system's options pass
        }
        const CommandLine command = readCommandLine(arguments);
        EXPECT_FALSE(command.exitCode) << argument.toStdString() << command.errors.toStdString();
        EXPECT_EQ(command.album, album) << argument.toStdString();
    }
    // The program's name alone is not mistaken for an album.
    EXPECT_EQ(readCommandLine({program}).album, QString());
    QDir::setCurrent(previous);
}
