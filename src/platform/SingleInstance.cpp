#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>

namespace {

// A path is far shorter; a longer request is no request of ours.
constexpr qint64 maximumRequest = 64 * 1024;
constexpr int handOverTimeout = 3000; // ms

QString runtimeFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return folder.isEmpty() ? QDir::tempPath() : folder;
}

} // namespace

QString SingleInstance::lockPath()
{
    return runtimeFolder() + QStringLiteral("/lumibook.lock");
}

QString SingleInstance::socketPath()
{
    return runtimeFolder() + QStringLiteral("/lumibook.socket");
}

SingleInstance::SingleInstance(QObject *parent)
    : QObject(parent)
    , lock_(std::make_unique<QLockFile>(lockPath()))
{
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

void SingleInstance::readRequest(QLocalSocket *socket)
{
    if (socket->bytesAvailable() > maximumRequest) {
        socket->abort();
        return;
    }
    if (!socket->canReadLine()) {
        return;
    }
    QByteArray line = socket->readLine();
    line.chop(1);
    const QString album = QString::fromUtf8(line);
    socket->disconnectFromServer(); // tells the later start that its request was read
    // Answered from the event loop, not from inside the socket's signal: the answer may ask questions.
    QMetaObject::invokeMethod(
        this, [this, album] { emit albumHandedOver(album); }, Qt::QueuedConnection);
}

bool SingleInstance::handOver(const QString &album)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(handOverTimeout)) {
        return false;
    }
    socket.write(album.toUtf8() + '\n');
    const bool written = socket.waitForBytesWritten(handOverTimeout) || socket.bytesToWrite() == 0;
    if (written && socket.state() == QLocalSocket::ConnectedState) {
        socket.waitForDisconnected(handOverTimeout); // the running instance has read the request
    }
    return written;
}
