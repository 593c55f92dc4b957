#pragma once

#include <QLockFile>
#include <QObject>

#include <memory>

class QLocalServer;
class QLocalSocket;

// Refuses a second running instance: a lock file in the user's runtime folder, held for the whole run. The
// instance that holds it listens on a local socket beside it, through which a later start hands over the
// album it was asked to open.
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
    static QString lockPath();
    static QString socketPath();

signals:
    // A later start asked for `album`, or only to be seen when it is empty.
    void albumHandedOver(const QString &album);

private:
    void readRequest(QLocalSocket *socket);

    std::unique_ptr<QLockFile> lock_;
    QLocalServer *server_ = nullptr;
    bool first_ = false;
};
