#include "catalogue/HeifHelper.h"

#include "catalogue/DecodeBudget.h"
#include "catalogue/HeifDecoder.h"
#include "catalogue/HeifProtocol.h"
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <optional>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace heifprotocol;

namespace {

// Far beyond what the largest photograph takes on a loaded machine, so that only a helper stuck in the
// library is given up.
constexpr int answerTimeoutMs = 60000;

struct Helper {
    pid_t pid;
    int socket;
};

QString helperProgram()
{
    const QString name = QStringLiteral("/lumibook-heif");
    if (QCoreApplication::instance()) {
        // Beside the program in a build tree, in the program's helper folder once installed.
        const QString folder = QCoreApplication::applicationDirPath();
        for (const QString &helper :
            { folder + name, QDir::cleanPath(folder + u'/' + QStringLiteral(LUMIBOOK_HELPERS_FROM_BIN) + name) }) {
            if (QFileInfo(helper).isExecutable()) {
                return helper;
            }
        }
    }
    return GeneralModule::programFolder() + name; // a build tree's tests and benchmarks
}

// A new helper whose standard input and output are one end of a socket pair; nothing when it cannot start.
std::optional<Helper> startHelper()
{
    const QByteArray program = QFile::encodeName(helperProgram());
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    char *arguments[] = { const_cast<char *>(program.constData()), nullptr };
    pid_t pid = -1;
    const int error = ::posix_spawn(&pid, program.constData(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    if (error != 0) {
        ::close(ends[0]);
        static const bool warned = [&] {
            qWarning("lumibook: the HEIF helper %s cannot be started: %s", program.constData(), strerror(error));
            return true;
        }();
        Q_UNUSED(warned);
        return std::nullopt;
    }
    return Helper { pid, ends[0] };
}

// The helpers kept for one kind of work, at most `limit` of them at once.
class HelperPool {
public:
    explicit HelperPool(int limit) : limit_(limit) { }

    // Waits for an idle helper, or starts one while fewer than the limit run; nothing when none can start.
    std::optional<Helper> take()
    {
        {
            QMutexLocker lock(&mutex_);
            while (idle_.empty() && running_ >= limit_) {
                changed_.wait(&mutex_);
            }
            if (!idle_.empty()) {
                const Helper helper = idle_.back();
                idle_.pop_back();
                return helper;
            }
            ++running_;
        }
        const std::optional<Helper> started = startHelper();
        if (!started) {
            QMutexLocker lock(&mutex_);
            --running_;
            changed_.wakeOne();
        }
        return started;
    }
    void giveBack(Helper helper)
    {
        QMutexLocker lock(&mutex_);
        idle_.push_back(helper);
        changed_.wakeOne();
    }
    // Ends a helper that failed (died, answered out of turn or not in time).
    void discard(Helper helper)
    {
        ::kill(helper.pid, SIGKILL);
        ::waitpid(helper.pid, nullptr, 0);
        ::close(helper.socket);
        QMutexLocker lock(&mutex_);
        --running_;
        changed_.wakeOne();
    }

private:
    const int limit_;
    QMutex mutex_;
    QWaitCondition changed_;
    std::vector<Helper> idle_;
    int running_ = 0;
};

// Never destroyed: the threads of a pool may still decode while the program exits; the helpers end when
// their socket closes with the program.
HelperPool &decodeHelpers()
{
    static auto *pool = new HelperPool(qMax(1, QThread::idealThreadCount()));
    return *pool;
}

HelperPool &headerHelpers()
{
    static auto *pool = new HelperPool(2);
    return *pool;
}

// One helper for one picture: given back after a whole conversation, discarded after any other end.
class Lease {
public:
    explicit Lease(HelperPool &pool) : pool_(pool), helper_(pool.take()) { }
    ~Lease()
    {
        if (helper_) {
            done_ ? pool_.giveBack(*helper_) : pool_.discard(*helper_);
        }
    }
    Lease(const Lease &) = delete;
    Lease &operator=(const Lease &) = delete;
    bool started() const { return helper_.has_value(); }
    int socket() const { return helper_->socket; }
    void finish() { done_ = true; }

private:
    HelperPool &pool_;
    std::optional<Helper> helper_;
    bool done_ = false;
};

// The helper's answers to one request, until its Result; a decode's budget share is held until then.
std::optional<DecodedPicture> converse(Lease &helper, Kind request, const QString &path,
    const std::function<QSize(QSize natural)> &shownSize, QSize &natural)
{
    if (!send(helper.socket(), request, QFile::encodeName(path))) {
        return std::nullopt;
    }
    std::optional<BudgetShare> share;
    while (const std::optional<Frame> frame = receive(helper.socket(), answerTimeoutMs)) {
        const bool decoding = request == Kind::Decode;
        if (frame->kind == Kind::Result) {
            return resultOf(frame->body);
        }
        if (decoding && frame->kind == Kind::Natural && natural.isEmpty()) {
            natural = sizeOf(frame->body);
            if (!send(helper.socket(), Kind::Shown, sizeBody(shownSize(natural)))) {
                return std::nullopt;
            }
        } else if (decoding && frame->kind == Kind::Memory && !share) {
            share.emplace(numberOf(frame->body));
            if (!send(helper.socket(), Kind::Go)) {
                return std::nullopt;
            }
        } else {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

DecodedPicture readHere(const QString &path, const std::function<DecodedPicture(QIODevice &)> &read)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? read(file) : DecodedPicture { PictureLoad::Unreadable, {}, {} };
}

DecodedPicture askHelper(HelperPool &pool, Kind request, const QString &path,
    const std::function<QSize(QSize natural)> &shownSize, const std::function<DecodedPicture()> &here)
{
    Lease helper(pool);
    if (!helper.started()) {
        return here();
    }
    QSize natural;
    std::optional<DecodedPicture> answer = converse(helper, request, path, shownSize, natural);
    if (!answer) {
        return DecodedPicture { PictureLoad::Unreadable, {}, natural };
    }
    helper.finish();
    return *answer;
}

} // namespace

DecodedPicture readHeifSizeApart(const QString &path)
{
    return askHelper(headerHelpers(), Kind::ReadSize, path, {},
        [&] { return readHere(path, [](QIODevice &file) { return readHeifSize(file); }); });
}

DecodedPicture decodeHeifApart(const QString &path, const std::function<QSize(QSize natural)> &shownSize)
{
    return askHelper(decodeHelpers(), Kind::Decode, path, shownSize, [&] { return decodeHeifHere(path, shownSize); });
}

DecodedPicture decodeHeifHere(const QString &path, const std::function<QSize(QSize natural)> &shownSize)
{
    return readHere(path, [&](QIODevice &file) {
        std::optional<BudgetShare> share;
        return decodeHeif(file, shownSize, [&](int mb) { share.emplace(mb); });
    });
}
