#pragma once

#include <QObject>

class QSocketNotifier;

// The requests to end that come from outside the program: SIGTERM (shutdown, a kill) and SIGHUP (the
// terminal or the session went away). The signal handler only writes a byte into a pipe; the request
// reaches the program as a Qt signal from its event loop, where it may save.
class SessionEnd : public QObject {
    Q_OBJECT
public:
    // The program's own: the handlers are installed at the first call.
    static SessionEnd &ofProgram();
    ~SessionEnd() override;

signals:
    // Emitted once, for the first request.
    void requested();

private:
    explicit SessionEnd(QObject *parent);
    QSocketNotifier *notifier_ = nullptr;
};
