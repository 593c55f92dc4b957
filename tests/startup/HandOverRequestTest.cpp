#include "StartupFixture.h"

#include "platform/SingleInstance.h"
#include "store/AlbumAccess.h"

#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace GeneralModule;

namespace {

// Messages that, as a real message box does, run the event loop while they are up: until `until` holds.
class WaitingDialogs : public ScriptedDialogs {
public:
    std::function<bool()> until;
    int depth = 0;
    int deepest = 0;

    Answer message(const QString &text, Buttons buttons, Icon icon, std::optional<Answer> defaultButton) override
    {
        deepest = std::max(deepest, ++depth);
        EXPECT_TRUE(QTest::qWaitFor(until, 20000));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        const Answer answer = ScriptedDialogs::message(text, buttons, icon, defaultButton);
        --depth;
        return answer;
    }
};

// A later start that speaks to the running program itself, byte by byte.
std::unique_ptr<QLocalSocket> rawStart(const QByteArray &bytes)
{
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(SingleInstance::socketPath());
    EXPECT_TRUE(socket->waitForConnected(5000));
    socket->write(bytes);
    socket->flush();
    return socket;
}

bool allDisconnected(const std::vector<std::unique_ptr<QLocalSocket>> &sockets)
{
    return std::all_of(sockets.begin(), sockets.end(),
                       [](const auto &s) { return s->state() == QLocalSocket::UnconnectedState; });
}

} // namespace

TEST_F(StartupTest, APathWithALineBreakIsHandedOverWhole)
{
    const QString current = albumWith(QStringLiteral("Current.alb"), { QStringLiteral("Old") });
    const QString other = albumWith(QStringLiteral("Two\nlines.alb"), { QStringLiteral("New") });
    QFile::remove(path(QStringLiteral("Two"))); // what the path cut at its line break would name
    start(current);
    ScriptedDialogs script;
    script.expectMessage(QStringLiteral("Do you want to close Current.alb and open %1?").arg(other), Dialogs::Answer::Yes);
    QSignalSpy handedOver(&SingleInstance::ofProgram(), &SingleInstance::albumHandedOver);
    QProcess second;
    QSignalSpy finished(&second, &QProcess::finished);
    second.start(QStringLiteral(LUMIBOOK_BUILD_DIR "/lumibook"), { other });
    ASSERT_TRUE(finished.wait(20000)); // the running program reads the request meanwhile
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return handedOver.count() == 1; }, 20000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return script.pending() == 0u; }, 20000));
    EXPECT_EQ(handedOver.first().first().toString(), other);
    EXPECT_EQ(dbAlbum->Path(), other);
    EXPECT_EQ(entries(), QStringList(QStringLiteral("New")));
    expectScriptDone(script);
}

// Requests that are no requests, or never end, are ended by the running program, which goes on listening.
TEST_F(StartupTest, AHandOverThatIsTooLongOrNeverEndsIsClosed)
{
    const QString current = albumWith(QStringLiteral("Current.alb"), { QStringLiteral("Old") });
    const QString other = albumWith(QStringLiteral("Other.alb"), { QStringLiteral("New") });
    start(current);
    QSignalSpy handedOver(&SingleInstance::ofProgram(), &SingleInstance::albumHandedOver);
    const QByteArray cut = SingleInstance::request(other).left(10);
    std::vector<std::unique_ptr<QLocalSocket>> starts;
    starts.push_back(rawStart(QByteArray(65000, 'a'))); // no line break, no length
    starts.push_back(rawStart(QByteArray("\xff\xff\xff\xff", 4) + "/a.alb")); // 4 GB announced
    starts.push_back(rawStart(cut)); // the rest never comes
    starts.push_back(rawStart(QByteArray())); // nothing at all
    starts.push_back(rawStart(other.toUtf8() + '\n')); // a line, as older versions sent it
    ASSERT_TRUE(QTest::qWaitFor([&] { return allDisconnected(starts); }, 20000));
    EXPECT_EQ(handedOver.count(), 0);
    EXPECT_EQ(dbAlbum->Path(), current);

    ScriptedDialogs script;
    script.expectMessage(QStringLiteral("Do you want to close Current.alb and open %1?").arg(other), Dialogs::Answer::No);
    starts.push_back(rawStart(SingleInstance::request(other)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return handedOver.count() == 1; }, 20000));
    EXPECT_EQ(handedOver.first().first().toString(), other);
    ASSERT_TRUE(QTest::qWaitFor([&] { return script.pending() == 0u; }, 20000));
    expectScriptDone(script);
}

// Many starts at once while the program asks a question: one question at a time, never one inside another.
TEST_F(StartupTest, HandOversWhileAQuestionIsUpAreAnsweredOneAtATime)
{
    const QString current = albumWith(QStringLiteral("Current.alb"), { QStringLiteral("Old") });
    start(current);
    QWidget reading; // stands for the reader, shown in place of the main window
    reading.show();
    window->hide();
    constexpr int starts = 25; // the running program takes in 30 at a time while this thread waits
    std::vector<std::unique_ptr<QLocalSocket>> sockets;
    WaitingDialogs dialogs;
    dialogs.until = [&] { return sockets.size() == starts && allDisconnected(sockets); };
    for (int i = 0; i < starts; ++i) {
        dialogs.expectMessage(QString());
    }
    QSignalSpy handedOver(&SingleInstance::ofProgram(), &SingleInstance::albumHandedOver);
    for (int i = 0; i < starts; ++i) {
        sockets.push_back(rawStart(SingleInstance::request(path(QStringLiteral("Album %1.alb").arg(i)))));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.until() && dialogs.depth == 0 && handedOver.count() > 0; }, 20000));
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.deepest, 1);
    EXPECT_LT(handedOver.count(), starts) << "the requests that waited together are answered once";
    EXPECT_EQ(dialogs.asked().size(), handedOver.count());
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    EXPECT_EQ(dbAlbum->Path(), current);
}
