#include "export/BookExport.h"

#include "export/BookHtml.h"
#include "platform/Random.h"
#include "store/EngineError.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTimer>
#include <QtConcurrent>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <numeric>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

constexpr int kPlanningSliceMs = 50; // then the event loop runs, so that Cancel is pressed at once

bool writeText(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) >= 0 && file.flush();
}

// A staging folder is named ".<the chosen folder's name>-export-" beside it, or ".lumibook-export-" inside it,
// and six letters or digits. While its export runs the export holds a lock on it; the lock goes with the
// process, so one of these whose lock can be taken was left by an export that was killed.
constexpr int kSuffixLength = 6;
const QString kInsidePrefix = QStringLiteral(".lumibook-export-");

QString besidePrefix(const QFileInfo &folder)
{
    return u'.' + folder.fileName() + QStringLiteral("-export-");
}

bool isStagingName(const QString &name, const QString &prefix)
{
    if (name.size() != prefix.size() + kSuffixLength || !name.startsWith(prefix)) {
        return false;
    }
    for (const QChar c : QStringView(name).sliced(prefix.size())) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))) {
            return false;
        }
    }
    return true;
}

int openFolder(const QString &path)
{
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// The folder open as `fd` is still the one at `path` (not removed nor replaced meanwhile).
bool stillAt(int fd, const QString &path)
{
    struct stat opened { };
    struct stat named { };
    return ::fstat(fd, &opened) == 0 && ::lstat(QFile::encodeName(path).constData(), &named) == 0
        && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// The locked folder when `name` in `parent` is a staging folder left by a killed export, else -1.
int takeLeftOver(const QString &parent, const QString &name, const QString &prefix)
{
    if (!isStagingName(name, prefix)) {
        return -1;
    }
    const QString path = parent + u'/' + name;
    const int fd = openFolder(path);
    if (fd < 0) {
        return -1;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && stillAt(fd, path)) {
        return fd;
    }
    ::close(fd);
    return -1;
}

// Where the book is moved into the folder entry by entry, the staging folder first lists what it moves, so
// that what a kill meanwhile left in the folder is known for ours: one line per entry, its device, inode and
// name as they were in the staging folder (a rename keeps them).
const QString kMoveJournal = QStringLiteral(".moving");

struct MovedEntry {
    QString name;
    quint64 device = 0;
    quint64 inode = 0;
};

bool writeMoveJournal(const QString &staging, const QStringList &names)
{
    QByteArray lines;
    for (const QString &name : names) {
        struct stat st { };
        if (::lstat(QFile::encodeName(staging + u'/' + name).constData(), &st) != 0) {
            return false;
        }
        lines += QByteArray::number(quint64(st.st_dev)) + ' ' + QByteArray::number(quint64(st.st_ino)) + ' '
            + name.toUtf8() + '\n';
    }
    QFile journal(staging + u'/' + kMoveJournal);
    return journal.open(QIODevice::WriteOnly | QIODevice::Truncate) && journal.write(lines) == lines.size()
        && journal.flush() && ::fsync(journal.handle()) == 0;
}

QVector<MovedEntry> readMoveJournal(const QString &staging)
{
    QFile journal(staging + u'/' + kMoveJournal);
    QVector<MovedEntry> entries;
    if (!journal.open(QIODevice::ReadOnly)) {
        return entries;
    }
    for (const QByteArray &line : journal.readAll().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() < 3) {
            continue;
        }
        const QString name = QString::fromUtf8(line.mid(parts[0].size() + parts[1].size() + 2));
        if (!name.isEmpty() && !name.contains(u'/') && name != QLatin1String("..")) {
            entries.append({ name, parts[0].toULongLong(), parts[1].toULongLong() });
        }
    }
    return entries;
}

// The entries of `folder` that a killed export was moving into it from `staging`: still the very files.
QStringList movedInto(const QString &folder, const QString &staging)
{
    QStringList names;
    for (const MovedEntry &entry : readMoveJournal(staging)) {
        struct stat st { };
        if (::lstat(QFile::encodeName(folder + u'/' + entry.name).constData(), &st) == 0
            && quint64(st.st_dev) == entry.device && quint64(st.st_ino) == entry.inode) {
            names.append(entry.name);
        }
    }
    return names;
}

// Calls `found` with each staging folder in `parent` left by a killed export, locked meanwhile.
void forEachLeftOver(const QString &parent, const QString &prefix, const std::function<void(const QString &)> &found)
{
    const QDir dir(parent);
    for (const QString &name : dir.entryList(QDir::Dirs | QDir::NoSymLinks | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const int fd = takeLeftOver(parent, name, prefix);
        if (fd >= 0) {
            found(dir.filePath(name));
            ::close(fd);
        }
    }
}

// What killed exports into `folder` left, beside it and inside it; with `remove`, the entries they had moved
// into it go back first, then all of it goes.
QStringList leftOversOf(const QString &folder, const QString &besidePrefix, bool remove)
{
    QStringList inFolder;
    const auto each = [&](const QString &staging) {
        const QStringList moved = movedInto(folder, staging);
        inFolder += moved;
        if (remove) {
            for (const QString &name : moved) {
                std::rename(QFile::encodeName(folder + u'/' + name).constData(),
                    QFile::encodeName(staging + u'/' + name).constData());
            }
            QDir(staging).removeRecursively();
        }
    };
    const QFileInfo info(folder);
    if (!info.fileName().isEmpty()) {
        forEachLeftOver(info.absolutePath(), besidePrefix, each);
    }
    forEachLeftOver(folder, kInsidePrefix, [&](const QString &staging) {
        inFolder.append(QFileInfo(staging).fileName());
        each(staging);
    });
    return inFolder;
}

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

bool sameFileSystem(const QString &a, const QString &b)
{
    struct stat first { };
    struct stat second { };
    return ::stat(QFile::encodeName(a).constData(), &first) == 0
        && ::stat(QFile::encodeName(b).constData(), &second) == 0 && first.st_dev == second.st_dev;
}

// A POSIX access or default ACL, which a folder made anew would not have.
bool hasAcl(const QByteArray &path)
{
    return ::lgetxattr(path.constData(), "system.posix_acl_access", nullptr, 0) >= 0
        || ::lgetxattr(path.constData(), "system.posix_acl_default", nullptr, 0) >= 0;
}

} // namespace

struct BookExport::Staging {
    QString path;
    int fd = -1;
    bool inside = false;
    bool replacedFolder = false;

    ~Staging()
    {
        if (!replacedFolder) {
            QDir(path).removeRecursively(); // what is left of it, under the lock
        }
        ::close(fd);
    }

    static std::unique_ptr<Staging> make(const QString &parent, const QString &prefix, bool inside)
    {
        static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        for (int attempt = 0; attempt < 100; ++attempt) {
            QString path = parent + u'/' + prefix;
            for (int i = 0; i < kSuffixLength; ++i) {
                path += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
            }
            if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0) {
                if (errno == EEXIST) {
                    continue;
                }
                return nullptr;
            }
            const int fd = openFolder(path);
            if (fd < 0) {
                if (errno == ENOENT) {
                    continue; // another export took it for a left-over between the two steps
                }
                ::rmdir(QFile::encodeName(path).constData());
                return nullptr;
            }
            // Where locks cannot be taken no export removes a left-over, so it goes unlocked.
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0 ? stillAt(fd, path) : errno != EWOULDBLOCK) {
                auto staging = std::make_unique<Staging>();
                staging->path = std::move(path);
                staging->fd = fd;
                staging->inside = inside;
                return staging;
            }
            ::close(fd);
        }
        return nullptr;
    }

    // Beside the chosen folder; inside it when its parent cannot be written (the root of a stick) or lies on
    // another file system (a mount point), as nothing could be moved from there in one step.
    static std::unique_ptr<Staging> makeFor(const QString &folder)
    {
        const QFileInfo info(folder);
        if (!info.fileName().isEmpty() && sameFileSystem(info.absolutePath(), folder)) {
            if (auto beside = make(info.absolutePath(), besidePrefix(info), false)) {
                return beside;
            }
        }
        return make(folder, kInsidePrefix, true);
    }

    enum class Replaced { Done, NotEmpty, Impossible };

    // The staging folder takes the chosen folder's place in one rename, which replaces an empty folder, so a
    // kill leaves either the empty folder or the whole book. Only for a folder of ours that the staging folder
    // can be made like (a link, another owner or an ACL could not be kept).
    Replaced replace(const QString &folder)
    {
        const QByteArray target = QFile::encodeName(folder);
        struct stat chosen { };
        struct stat own { };
        if (inside || ::lstat(target.constData(), &chosen) != 0 || !S_ISDIR(chosen.st_mode)
            || chosen.st_uid != ::geteuid() || hasAcl(target) || ::fstat(fd, &own) != 0) {
            return Replaced::Impossible;
        }
        if (own.st_gid != chosen.st_gid && ::fchown(fd, uid_t(-1), chosen.st_gid) != 0) {
            return Replaced::Impossible;
        }
        if (::fchmod(fd, chosen.st_mode & 07777) != 0) {
            return Replaced::Impossible;
        }
        if (std::rename(QFile::encodeName(path).constData(), target.constData()) == 0) {
            replacedFolder = true;
            return Replaced::Done;
        }
        const int error = errno;
        ::fchmod(fd, 0700); // for the entries to be moved out of it or removed
        return error == ENOTEMPTY || error == EEXIST ? Replaced::NotEmpty : Replaced::Impossible;
    }
};

bool BookExport::isEmptyFolder(const QString &folder)
{
    const QString clean = QDir::cleanPath(folder);
    if (!QDir(clean).exists()) {
        return false;
    }
    const QStringList leftOver = leftOversOf(clean, besidePrefix(QFileInfo(clean)), false);
    const QStringList entries = entriesOf(clean);
    return std::all_of(entries.begin(), entries.end(), [&](const QString &name) { return leftOver.contains(name); });
}

QString BookExport::notEmptyMessage(const QString &folder)
{
    return tr("The folder %1 is not empty.").arg(QDir::toNativeSeparators(folder)) + u'\n'
        + tr("Please choose an empty folder for the book.");
}

BookExport::BookExport(QString title, QVector<qint32> chapterIds, QString folder, int longEdge)
    : title_(std::move(title))
    , chapterIds_(std::move(chapterIds))
    , folder_(QDir::cleanPath(folder))
    , longEdge_(longEdge)
{
    connect(&watcher_, &QFutureWatcherBase::progressValueChanged, this,
        [this](int done) { emit picturesWritten(done, int(written_.size())); });
    connect(&watcher_, &QFutureWatcherBase::finished, this, &BookExport::picturesDone);
}

BookExport::~BookExport()
{
    // The workers write into the staging folder: they end before it is removed.
    watcher_.cancel();
    watcher_.waitForFinished();
}

QStringList BookExport::leftOut() const
{
    return planner_ ? planner_->plan().leftOut + unreadable_ : unreadable_;
}

const BookPlan &BookExport::plan() const
{
    static const BookPlan none;
    return planner_ ? planner_->plan() : none;
}

void BookExport::start()
{
    if (!QDir(folder_).exists()) {
        finish(Outcome::Failed, tr("The folder %1 does not exist.").arg(QDir::toNativeSeparators(folder_)));
        return;
    }
    // Only what an export that was killed left here: the folder's own entries are never touched.
    leftOversOf(folder_, besidePrefix(QFileInfo(folder_)), true);
    if (!entriesOf(folder_).isEmpty()) {
        finish(Outcome::Failed, notEmptyMessage(folder_));
        return;
    }
    staging_ = Staging::makeFor(folder_);
    if (!staging_ || !QDir(staging_->path).mkdir(QLatin1String(BookHtml::PictureFolder))) {
        finish(Outcome::Failed,
            tr("The book cannot be written in %1.").arg(QDir::toNativeSeparators(folder_)));
        return;
    }
    randomState_ = GeneralModule::randomState();
    try {
        planner_.emplace(title_, chapterIds_);
    } catch (const EngineError &e) {
        finish(Outcome::Failed, e.userMessage());
        return;
    }
    QTimer::singleShot(0, this, &BookExport::planSome);
}

void BookExport::cancel()
{
    cancelled_ = true;
    watcher_.cancel();
}

void BookExport::planSome()
{
    QElapsedTimer slice;
    slice.start();
    try {
        while (!cancelled_ && planner_->planNext()) {
            emit planning(planner_->paragraphsPlanned(), planner_->paragraphCount());
            if (slice.elapsed() >= kPlanningSliceMs) {
                QTimer::singleShot(0, this, &BookExport::planSome);
                return;
            }
        }
    } catch (const EngineError &e) {
        finish(Outcome::Failed, e.userMessage());
        return;
    }
    if (cancelled_) {
        finish(Outcome::Cancelled);
        return;
    }
    writePictures();
}

void BookExport::writePictures()
{
    const BookPlan *plan = &planner_->plan();
    const int total = int(plan->pictures.size());
    written_.fill(false, total);
    emit picturesWritten(0, total);
    if (cancelled_) {
        finish(Outcome::Cancelled);
        return;
    }
    if (total == 0) {
        picturesDone();
        return;
    }
    QVector<int> pictures(total);
    std::iota(pictures.begin(), pictures.end(), 0);
    const QString folder = staging_->path + u'/' + QLatin1String(BookHtml::PictureFolder) + u'/';
    const int longEdge = longEdge_;
    watcher_.setFuture(QtConcurrent::mapped(std::move(pictures), [plan, folder, longEdge](int i) {
        const BookPicture &p = plan->pictures[i];
        return BookPictures::writeCopy(p.source, folder + p.name, longEdge);
    }));
}

void BookExport::picturesDone()
{
    if (cancelled_) {
        watcher_.waitForFinished();
        finish(Outcome::Cancelled);
        return;
    }
    const BookPlan &plan = planner_->plan();
    const QFuture<BookPictures::Written> future = watcher_.future();
    for (int i = 0; i < written_.size(); ++i) {
        switch (future.resultAt(i)) {
        case BookPictures::Written::Done:
            written_[i] = true;
            break;
        case BookPictures::Written::Unreadable:
            unreadable_.append(plan.pictures[i].file);
            break;
        case BookPictures::Written::Failed:
            finish(Outcome::Failed,
                tr("The picture %1 could not be written into the book.")
                    .arg(QDir::toNativeSeparators(plan.pictures[i].file)));
            return;
        }
    }
    writePages();
}

void BookExport::writePages()
{
    const BookPlan &plan = planner_->plan();
    const QString folder = staging_->path + u'/';
    bool ok = writeText(folder + QStringLiteral("style.css"), BookHtml::styleSheet())
        && writeText(folder + QStringLiteral("index.html"), BookHtml::indexPage(plan, written_, longEdge_));
    for (int c = 0; ok && c < plan.chapters.size(); ++c) {
        ok = writeText(folder + plan.chapters[c].page, BookHtml::chapterPage(plan, c, written_, longEdge_));
    }
    if (!ok) {
        finish(Outcome::Failed,
            tr("The pages of the book cannot be written in %1.").arg(QDir::toNativeSeparators(folder_)));
        return;
    }
    moveIn();
}

void BookExport::moveIn()
{
    // Something may have come into the folder meanwhile: a book is never written over it.
    QStringList present = entriesOf(folder_);
    if (staging_->inside) {
        present.removeOne(QFileInfo(staging_->path).fileName());
    }
    if (!present.isEmpty()) {
        finish(Outcome::Failed, notEmptyMessage(folder_));
        return;
    }
    switch (staging_->replace(folder_)) {
    case Staging::Replaced::Done:
        finish(Outcome::Done);
        return;
    case Staging::Replaced::NotEmpty:
        finish(Outcome::Failed, notEmptyMessage(folder_));
        return;
    case Staging::Replaced::Impossible:
        break;
    }
    if (!moveItemByItem()) {
        finish(Outcome::Failed,
            tr("The book cannot be moved into %1.").arg(QDir::toNativeSeparators(folder_)));
        return;
    }
    finish(Outcome::Done);
}

// Where the folder cannot be replaced; what was moved goes back when one entry cannot be.
bool BookExport::moveItemByItem()
{
    const QDir staging(staging_->path);
    QStringList names = staging.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    names.removeOne(kMoveJournal);
    if (!writeMoveJournal(staging_->path, names)) {
        return false;
    }
    QDir dir;
    QStringList moved;
    for (const QString &name : std::as_const(names)) {
        if (!dir.rename(staging.filePath(name), folder_ + u'/' + name)) {
            for (const QString &back : moved) {
                dir.rename(folder_ + u'/' + back, staging.filePath(back));
            }
            return false;
        }
        moved.append(name);
    }
    return true;
}

void BookExport::finish(Outcome outcome, const QString &error)
{
    if (!randomState_.isEmpty()) {
        GeneralModule::setRandomState(randomState_); // the reader draws the numbers it would have drawn
    }
    staging_.reset(); // what is left of it
    outcome_ = outcome;
    error_ = error;
    emit finished();
}
