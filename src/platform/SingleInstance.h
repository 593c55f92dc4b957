#pragma once

#include <QLockFile>
#include <QObject>

#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;

// Refuses a second running instance: a lock file in the user's private runtime folder, held for the whole
// run. The instance that holds it listens on a local socket beside it, through which a later start hands
// over the album it was asked to open. Without a private runtime folder there is neither: each start runs
// on its own rather than through a path that another user could have made first.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QObject *parent = nullptr);
    ~SingleInstance() override;
    bool isFirst() const { return first_; }

    // The program's own instance: created at the first call and ended with the application.
    static SingleInstance &ofProgram();
    // From a later start: hands `album` (empty: nothing to open) to the running instance. False when no
    // running instance listens.
    static bool handOver(const QString &album);
    // A request as it travels: the length of the path in UTF-8 (4 bytes, most significant first), then the path.
    static QByteArray request(const QString &album);
    // Empty when there is no private runtime folder.
    static QString lockPath();
    static QString socketPath();

signals:
    // A later start asked for `album`, or only to be seen when it is empty. Emitted for one request at a
    // time: a request that comes while one is answered (its questions run the event loop) waits for it.
    void albumHandedOver(const QString &album);

private:
    // The folder of the lock and the socket: $XDG_RUNTIME_DIR, else a folder of the user's own in the
    // temporary folder, each used only when it is a real folder owned by the user that no one else may
    // enter. Empty when there is none.
    static QString runtimeFolder();
    void readRequest(QLocalSocket *socket);
    void answer(const QString &album);

    std::unique_ptr<QLockFile> lock_;
    QLocalServer *server_ = nullptr;
    bool first_ = false;
    bool answering_ = false;
    std::optional<QString> waiting_;
};
