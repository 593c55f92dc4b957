#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>
#include <QtEndian>

#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace {

// A path is far shorter; a longer request is no request of ours.
constexpr quint32 maximumPath = 16 * 1024;
constexpr int lengthSize = 4;
constexpr int handOverTimeout = 3000; // ms, for a whole request

// A folder in which only this user can make a file: a folder itself (not a link to one), owned by the
// user, which no one else may read, write or enter.
bool isPrivateFolder(const QString &folder)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()
        && (st.st_mode & 077) == 0;
}

} // namespace

QString SingleInstance::runtimeFolder()
{
    const QString given = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!given.isEmpty() && isPrivateFolder(given)) {
        return given;
    }
    // The temporary folder is shared: a folder of this name that another user made first fails the check.
    const QString own = QDir::tempPath() + QStringLiteral("/lumibook-") + QString::number(::geteuid());
    ::mkdir(QFile::encodeName(own).constData(), 0700);
    return isPrivateFolder(own) ? own : QString();
}

QString SingleInstance::lockPath()
{
    const QString folder = runtimeFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/lumibook.lock");
}

QString SingleInstance::socketPath()
{
    const QString folder = runtimeFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/lumibook.socket");
}

SingleInstance::SingleInstance(QObject *parent)
    : QObject(parent)
{
    const QString lock = lockPath();
    if (lock.isEmpty()) {
        qWarning("Lumibook: no private runtime folder; a later start of the program will run on its own");
        first_ = true;
        return;
    }
    lock_ = std::make_unique<QLockFile>(lock);
    lock_->setStaleLockTime(0); // a lock left by a crashed run is recognised by its dead process
    first_ = lock_->tryLock(0);
    if (!first_) {
        return;
    }
    // Holding the lock, any socket left there belongs to a run that has ended.
    QLocalServer::removeServer(socketPath());
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            // A start that never finishes its request is not waited for.
            QTimer::singleShot(handOverTimeout, socket, [socket] { socket->abort(); });
            readRequest(socket);
        }
    });
    // Without the socket, later starts are only refused, as before.
    server_->listen(socketPath());
}

SingleInstance::~SingleInstance() = default;

SingleInstance &SingleInstance::ofProgram()
{
    static QPointer<SingleInstance> instance;
    if (!instance) {
        instance = new SingleInstance(QCoreApplication::instance());
    }
    return *instance;
}

QByteArray SingleInstance::request(const QString &album)
{
    const QByteArray path = album.toUtf8();
    QByteArray frame(lengthSize, '\0');
    qToBigEndian(quint32(path.size()), frame.data());
    return frame + path;
}

void SingleInstance::readRequest(QLocalSocket *socket)
{
    if (socket->bytesAvailable() < lengthSize) {
        return;
    }
    const QByteArray head = socket->peek(lengthSize);
    const quint32 length = qFromBigEndian<quint32>(head.constData());
    if (length > maximumPath) {
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < lengthSize + qint64(length)) {
        return;
    }
    socket->skip(lengthSize);
    const QString album = QString::fromUtf8(socket->read(length));
    QObject::disconnect(socket, nullptr, this, nullptr); // one request per connection
    socket->disconnectFromServer(); // tells the later start that its request was read
    if (!album.isEmpty() && !QDir::isAbsolutePath(album)) {
        return; // a later start sends full paths; another folder than ours would be meant
    }
    // Answered from the event loop, not from inside the socket's signal: the answer may ask questions.
    QMetaObject::invokeMethod(this, [this, album] { answer(album); }, Qt::QueuedConnection);
}

void SingleInstance::answer(const QString &album)
{
    // Only the latest album waits: a flood of starts asks at most one more question.
    if (!album.isEmpty() || !waiting_) {
        waiting_ = album;
    }
    if (answering_) {
        return;
    }
    answering_ = true;
    while (waiting_) {
        const QString next = *std::exchange(waiting_, std::nullopt);
        emit albumHandedOver(next);
    }
    answering_ = false;
}

bool SingleInstance::handOver(const QString &album)
{
    const QString socketName = socketPath();
    if (socketName.isEmpty()) {
        return false;
    }
    QLocalSocket socket;
    socket.connectToServer(socketName);
    if (!socket.waitForConnected(handOverTimeout)) {
        return false;
    }
    socket.write(request(album));
    const bool written = socket.waitForBytesWritten(handOverTimeout) || socket.bytesToWrite() == 0;
    if (written && socket.state() == QLocalSocket::ConnectedState) {
        socket.waitForDisconnected(handOverTimeout); // the running instance has read the request
    }
    return written;
}
