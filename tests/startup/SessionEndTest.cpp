// SIGTERM (a shutdown, a logout) reaching a real program: it saves what is open as Exit does and ends
// normally.
#include "StartupFixture.h"

#include "editor/frmEditParagraph.h"
#include "editor/ParagraphTextBox.h"
#include "platform/ProgramFolder.h"
#include "reader/frmVistamo.h"
#include "platform/SingleInstance.h"
#include "store/AlbumAccess.h"

#include <QListWidget>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <cstdio>

using namespace GeneralModule;

namespace {

// The parent test hands these to its child through the environment. In an ordinary run the album
// variable is not set, and the child test skips itself.
constexpr char childAlbum[] = "LUMIBOOK_SESSION_CHILD_ALBUM";
constexpr char childMode[] = "LUMIBOOK_SESSION_CHILD_MODE"; // "edit" or "read"
// Begins with a space because it is typed right after the paragraph's text, giving "Started before
// and what was typed since".
const QString typed = QStringLiteral(" and what was typed since");

// Needs an open album. A missing paragraph gives a text of its own, so that a failure does not
// look like an empty paragraph.
QString paragraphText(qint32 id)
{
    rsParagraph->FindFirst(QStringLiteral("[Id]=%1").arg(id));
    return rsParagraph->NoMatch() ? QStringLiteral("(no row)") : rsParagraph->Fields(QStringLiteral("Text")).toString();
}

// The program must still be running: processId() is 0 otherwise, and kill() with 0 signals the
// whole process group of the test. A failed ASSERT leaves only this helper, and the calling test
// goes on.
void endWith(QProcess &program, int signal = SIGTERM)
{
    QSignalSpy finished(&program, &QProcess::finished);
    ASSERT_EQ(::kill(pid_t(program.processId()), signal), 0);
    ASSERT_TRUE(finished.wait(20000)) << "the program did not end";
    // A process that dies of SIGTERM or SIGHUP by default is reported as CrashExit, so NormalExit
    // shows that the program handled the signal and left by itself.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "ended by the signal, not by itself";
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
}

} // namespace

class SessionEndTest : public StartupTest {
protected:
    // An album whose one chapter has one paragraph; its Id.
    qint32 albumWithParagraph(const QString &file)
    {
        EXPECT_TRUE(QFile::copy(GeneralModule::albumTemplatePath(), file));
        // QFile::copy takes over the template's permissions; the album has to be writable whatever
        // those are.
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_TRUE(OpenAlbum(file));
        fixtures::addPicture(path(QStringLiteral("p.jpg")));
        const qint32 chapter = fixtures::addChapters({ QStringLiteral("Summer") })[0];
        const qint32 id = fixtures::addParagraphs(chapter, { QStringLiteral("Started before") })[0];
        // An album is used exclusively, so it must be closed here before another process can open
        // it.
        CloseAlbum();
        return id;
    }
};

// The real program with an album, in its event loop, ended by SIGTERM or SIGHUP.
TEST_F(SessionEndTest, TheProgramEndsNormallyOnSigtermAndSighup)
{
    const QString album = path(QStringLiteral("Diary.alb"));
    albumWithParagraph(album);
    for (const int signal : {SIGTERM, SIGHUP}) {
        // A new runtime folder for each signal gives the program a socket of its own, so it cannot
        // find another running instance and hand the album over to it.
        QTemporaryDir runtime;
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), runtime.filePath(QStringLiteral("config")));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(LUMIBOOK_BUILD_DIR "/lumibook"), { album });
        ASSERT_TRUE(program.waitForStarted());
        // Once the program answers a hand-over, it has opened the album and runs its event loop.
        QLocalSocket socket;
        const QString name = runtime.filePath(QStringLiteral("lumibook.socket"));
        // The first attempts may come before the socket exists; each failed one is followed by
        // another until the time is up.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            socket.connectToServer(name);
            return socket.waitForConnected(100);
        }, 20000));
        // An empty path names no album to open, so the request only shows that the program
        // answers. It closes the connection when it is done, which is what the next line waits
        // for.
        socket.write(SingleInstance::request(QString()));
        ASSERT_TRUE(socket.waitForDisconnected(20000));
        endWith(program, signal);
        ASSERT_TRUE(OpenAlbum(album)) << "the program let the album go";
        CloseAlbum();
    }
}

// A child of this test program starts as the program does, reads the chapter or edits its paragraph and
// types; SIGTERM then reaches it.
TEST_F(SessionEndTest, SigtermSavesTheParagraphBeingTypedAndEndsTheReader)
{
    for (const char *mode : {"edit", "read"}) {
        const QString album = path(QStringLiteral("Diary %1.alb").arg(QLatin1String(mode)));
        const qint32 id = albumWithParagraph(album);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(childAlbum), album);
        environment.insert(QString::fromLatin1(childMode), QString::fromLatin1(mode));
        child.setProcessEnvironment(environment);
        // Runs this same executable again with only the child test selected.
        child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--gtest_filter=SessionEndChild.*") });
        ASSERT_TRUE(child.waitForStarted());
        QByteArray output;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            output += child.readAllStandardOutput();
            // Also stops when the child has ended, so a child that fails early does not cost the
            // full 30 seconds.
            return output.contains("@ready") || child.state() != QProcess::Running;
        }, 30000));
        ASSERT_TRUE(output.contains("@ready")) << output.toStdString() << child.readAllStandardError().toStdString();
        endWith(child);
        ASSERT_TRUE(OpenAlbum(album)) << mode;
        // In "edit" mode the typed words must follow the old text; in "read" mode the old text
        // must be unchanged.
        EXPECT_EQ(paragraphText(id), QStringLiteral("Started before") + (qstrcmp(mode, "edit") == 0 ? typed : QString()))
            << mode;
        CloseAlbum();
    }
}

// A plain TEST without the fixture: the child gets its album from its parent and must not set up
// another.
TEST(SessionEndChild, WorksUntilTheSessionEnds)
{
    const QString album = qEnvironmentVariable(childAlbum);
    if (album.isEmpty()) {
        GTEST_SKIP() << "only run by the session end test";
    }
    installParagraphEditor();
    installReader();
    frmOpenChapter window;
    ASSERT_TRUE(window.Form_Load(album));
    window.show();
    if (qEnvironmentVariable(childMode) == u"read") {
        window.lstChapter->setCurrentRow(0);
        window.cmdReadChapter_Click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return readerForm().isVisible() && !window.isVisible(); }));
        std::fputs("@ready\n", stdout);
        // Standard output is a pipe here and is buffered, so without the flush the parent would
        // not see the line while exec() runs.
        std::fflush(stdout);
        QApplication::exec();
        // exec() returns once the signal has ended the event loop; by then the album must already
        // be closed.
        EXPECT_FALSE(albumIsOpen());
        return;
    }
    // The album has a single paragraph, so the first row is the one whose Id the parent holds.
    rsParagraph->MoveFirst();
    editor.CallingForm = &window;
    editor.ChapterId = rsParagraph->Fields(QStringLiteral("Chapter")).toInt();
    editor.ParagraphId = rsParagraph->Fields(QStringLiteral("Id")).toInt();
    showParagraphEditor(); // as the reader opens it, in place of the main window
    window.hide();
    frmEditParagraph &form = paragraphEditorForm();
    // The title shows that the paragraph has been loaded; keys typed before that could be lost to
    // the loading.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.windowTitle().startsWith(QStringLiteral("Edit Paragraph from")); }));
    form.txtParagraph->setFocus();
    form.txtParagraph->moveCursor(QTextCursor::End);
    QTest::keyClicks(form.txtParagraph, typed);
    // Nothing here saves the text. It is only in the text box when the signal comes, so what the
    // parent finds in the album was saved by the ending itself.
    std::fputs("@ready\n", stdout);
    std::fflush(stdout);
    QApplication::exec();
    EXPECT_FALSE(albumIsOpen());
}
