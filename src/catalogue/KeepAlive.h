#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

// Lets a long loop on the user-interface thread show its progress and answer the desktop now and then,
// without taking user input meanwhile unless asked to (a loop that offers Cancel).
class KeepAlive {
public:
    // True at the first call, then about every tenth of a second: time to show the progress, then call
    // breathe().
    bool due() const { return !timer_.isValid() || timer_.elapsed() >= kIntervalMs; }
    void breathe(QEventLoop::ProcessEventsFlags flags = QEventLoop::ExcludeUserInputEvents)
    {
        QCoreApplication::processEvents(flags);
        timer_.restart();
    }

private:
    static constexpr qint64 kIntervalMs = 100;
    QElapsedTimer timer_;
};
