/*
 * Turns SIGTERM and SIGHUP into a Qt signal: the handler writes to a pipe, and a socket notifier
 * on its read end emits requested() from the event loop.
 */
#include "platform/SessionEnd.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int requestPipe[2] = {-1, -1};

void onSignal(int)
{
    // write() may change errno under the code that was interrupted.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(requestPipe[1], &byte, 1); // a full pipe has a request already
    errno = saved;
}

} // namespace

SessionEnd::SessionEnd(QObject *parent)
    : QObject(parent)
{
    if (::pipe2(requestPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("Lumibook: no pipe for the end of the session; SIGTERM ends the program without saving");
        return;
    }
    notifier_ = new QSocketNotifier(requestPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        notifier_->setEnabled(false); // one request is enough; a later signal finds the work under way
        char bytes[16];
        // Empties the pipe; being non-blocking, it ends the loop once nothing is left.
        while (::read(requestPipe[0], bytes, sizeof bytes) > 0) {
        }
        emit requested();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGHUP}) {
        ::sigaction(signal, &action, nullptr);
    }
}

SessionEnd::~SessionEnd()
{
    // The default actions return before the pipe closes, so that no handler writes to a closed
    // descriptor.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGTERM, SIGHUP}) {
        ::sigaction(signal, &action, nullptr);
    }
    if (notifier_) {
        ::close(requestPipe[0]);
        ::close(requestPipe[1]);
    }
}

SessionEnd &SessionEnd::ofProgram()
{
    // Becomes null when the application deletes its child, so a later call creates a new one.
    static QPointer<SessionEnd> instance;
    if (!instance) {
        instance = new SessionEnd(QCoreApplication::instance());
    }
    return *instance;
}
