// The names a screen reader hears, through the desktop's accessibility bus (AT-SPI) as Orca reads them: the
// real program on a virtual X display, its tree read over D-Bus.
#include "TestSupport.h"

#include "store/AlbumAccess.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The address of one accessible object: the bus name of the process that owns it and the object's
// path there. A path means nothing without its service, so the two travel together.
struct Node {
    QString service;
    QString path;
};

// Blocks for up to five seconds. An error, a time-out or an empty reply gives no children, so an
// object that disappears during the walk ends its branch and does not fail the test.
QList<Node> childrenOf(QDBusConnection &bus, const Node &node)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        node.service, node.path, QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("GetChildren"));
    const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
    QList<Node> children;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return children;
    }
    // The reply is an array of structures, each a service and an object path. It is unpacked by
    // hand, and the begin and end calls must follow that nesting exactly.
    const QDBusArgument list = reply.arguments().first().value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        Node child;
        QDBusObjectPath path;
        list.beginStructure();
        // D-Bus keeps object paths and strings as different types, so the path is read into a
        // QDBusObjectPath and turned into text afterwards.
        list >> child.service >> path;
        list.endStructure();
        child.path = path.path();
        children.append(child);
    }
    list.endArray();
    return children;
}

// Reads the Name property through the standard Properties interface. Get wraps its value in a
// variant, hence the two steps to unwrap it. A failed call gives an empty string, the same as an
// object without a name.
QString nameOf(QDBusConnection &bus, const Node &node)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        node.service, node.path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call << QStringLiteral("org.a11y.atspi.Accessible") << QStringLiteral("Name");
    const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return {};
    }
    return reply.arguments().first().value<QDBusVariant>().variant().toString();
}

// Every name in the tree under `node`.
void collectNames(QDBusConnection &bus, const Node &node, QStringList &names, int depth = 0)
{
    // The root is depth 0, so objects down to depth 12 are read. The bound ends the walk even if
    // the tree leads back into itself, and limits the blocking calls, two for each object read.
    if (depth > 12) {
        return;
    }
    names.append(nameOf(bus, node));
    for (const Node &child : childrenOf(bus, node)) {
        collectNames(bus, child, names, depth + 1);
    }
}

// A process of the test's own, ended with the test.
std::unique_ptr<QProcess> startProcess(const QString &program, const QStringList &arguments,
    const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    auto process = std::make_unique<QProcess>();
    // The environment has to be set before start, as a running process does not see later changes.
    // The function returns without waiting, so a program that cannot start shows up later, for the
    // two servers as an empty firstLine.
    process->setProcessEnvironment(environment);
    process->start(program, arguments);
    return process;
}

// Runs the event loop for up to ten seconds until a whole line has come or the process has ended.
// The servers print their address or display number once they have it, so a line also tells that
// they can be used. An empty result means failure.
QString firstLine(QProcess &process)
{
    if (!QTest::qWaitFor([&] { return process.canReadLine() || process.state() == QProcess::NotRunning; }, 10000)) {
        return {};
    }
    return QString::fromUtf8(process.readLine()).trimmed();
}

// Asks the process to end and kills it if it has not done so after five seconds. A null pointer is
// accepted, as when the test was skipped before anything was started.
void stop(std::unique_ptr<QProcess> &process)
{
    if (process && process->state() != QProcess::NotRunning) {
        process->terminate();
        if (!process->waitForFinished(5000)) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
}

class AtSpiTest : public AlbumFixture {
protected:
    void TearDown() override
    {
        // The program goes first because it is a client of both the display and the session bus.
        // The album fixture is torn down last, when the program no longer has the album open.
        stop(program);
        stop(display);
        stop(session);
        AlbumFixture::TearDown();
    }

    // The processes belong to the fixture and not to the test body, so TearDown can stop them even
    // when an ASSERT leaves the test early.
    std::unique_ptr<QProcess> session;
    std::unique_ptr<QProcess> display;
    std::unique_ptr<QProcess> program;
};

TEST_F(AtSpiTest, TheMainWindowIsNamedOnTheAccessibilityBus)
{
    const QString launcher = QStringLiteral("/usr/libexec/at-spi-bus-launcher");
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (!QFileInfo::exists(launcher) || xvfb.isEmpty() || daemon.isEmpty()) {
        GTEST_SKIP() << "AT-SPI (at-spi2-core), Xvfb or dbus-daemon is missing";
    }
    const QString album = openNewAlbum(QStringLiteral("Heard.alb"));
    fixtures::addPicture(path(QStringLiteral("p.jpg")));
    fixtures::addChapters({ QStringLiteral("Spring") });
    // Closed here so that the program opens a finished album that this process no longer holds.
    GeneralModule::CloseAlbum();

    QTemporaryDir runtime;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Runtime, settings and cache folders of its own keep the program and the buses apart from the
    // desktop session and the user's settings.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), runtime.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), runtime.filePath(QStringLiteral("cache")));
    // The address is written to descriptor 1, the standard output that firstLine reads. With
    // --nofork the daemon stays the started process, so stop can end it.
    session = startProcess(daemon, { QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1") },
        environment);
    const QString sessionAddress = firstLine(*session);
    ASSERT_FALSE(sessionAddress.isEmpty()) << "no session bus";
    // With -displayfd the server picks a free display and writes its number to standard output. A
    // number such as 99 becomes ":99" in DISPLAY below.
    display = startProcess(xvfb, { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                     QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                                     QStringLiteral("1280x1024x24") });
    const QString displayNumber = firstLine(*display);
    ASSERT_FALSE(displayNumber.isEmpty()) << "no X display";

    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), sessionAddress);
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + displayNumber);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Makes Qt publish its accessible tree without waiting for a screen reader to announce itself.
    // The xcb platform is set above so that a platform inherited from the test's environment does
    // not apply.
    environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    program = startProcess(QStringLiteral(LUMIBOOK_BUILD_DIR "/lumibook"), { album }, environment);

    QDBusConnection sessionBus = QDBusConnection::connectToBus(sessionAddress, QStringLiteral("atspi-test-session"));
    ASSERT_TRUE(sessionBus.isConnected());
    QString a11yAddress;
    // The accessibility bus is separate from the session bus, which only tells its address. The
    // service that answers is started on demand, so the call is repeated until it gives an
    // address.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QDBusMessage reply = sessionBus.call(QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"),
                QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")));
            if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
                a11yAddress = reply.arguments().first().toString();
            }
            return !a11yAddress.isEmpty();
        },
        20000));
    QDBusConnection a11y = QDBusConnection::connectToBus(a11yAddress, QStringLiteral("atspi-test-a11y"));
    ASSERT_TRUE(a11y.isConnected());

    // The program's tree, once its main window shows the chapter.
    QStringList names;
    const bool heard = QTest::qWaitFor(
        [&] {
            // Each attempt reads the tree afresh, so names from a half-built window do not count
            // towards the result.
            names.clear();
            const QDBusReply<QStringList> buses = a11y.interface()->registeredServiceNames();
            for (const QString &service : buses.value()) {
                const Node root { service, QStringLiteral("/org/a11y/atspi/accessible/root") };
                // Unique names begin with a colon. Leaving out the well-known names avoids reading
                // the same connection twice, and the root's name picks out the program among the
                // other clients.
                if (service.startsWith(u':') && nameOf(a11y, root) == QLatin1String("Lumibook")) {
                    collectNames(a11y, root, names);
                }
            }
            return names.contains(QStringLiteral("Chapters"));
        },
        30000);
    // Both connections are dropped before the assertion, so a failure does not leave them
    // registered under these names.
    QDBusConnection::disconnectFromBus(QStringLiteral("atspi-test-a11y"));
    QDBusConnection::disconnectFromBus(QStringLiteral("atspi-test-session"));
    ASSERT_TRUE(heard) << names.join(QStringLiteral(" | ")).toStdString();
    for (const QString &name : { QStringLiteral("Read Chapter"), QStringLiteral("Exit"), QStringLiteral("Album"),
             QStringLiteral("Spring") }) {
        EXPECT_TRUE(names.contains(name)) << name.toStdString() << " in " << names.join(QStringLiteral(" | ")).toStdString();
    }
}

} // namespace
