/*
 * Keeps reduced JPEG copies of pictures in one folder and serves them while the picture file's
 * size and modification time still match. entries() finds the usable copies, from memory or from
 * the start of each file, picture() reads and verifies one, and keep() queues a new one. Writing,
 * counting the folder and removing the oldest files run on a single low-priority thread and so do
 * not overlap one another, while callers look up and read on their own threads. mutex_ guards the
 * remembered listings, sizes and counters and is not held during file access.
 */
#include "thumbnails/ThumbnailCache.h"

#include "catalogue/JpegDecoder.h"

#include <QBuffer>
#include <QColorSpace>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace {

// The first segment of an entry: SOI, then a comment segment holding the record below.
constexpr char magic[8] = { 'L', 'B', 'T', 'H', 'U', 'M', 'B', '1' };
// 8 bytes of magic and 40 of fields: size 8, modification time 8, four picture sides of 4 each,
// length 4 and checksum 4. A change of layout has to be made in readRecord and recordBytesOf
// alike.
constexpr int recordBytes = 48;
// 2 bytes for SOI, 4 for the comment's marker and length, 48 for the record: 54 in all.
constexpr int prefixBytes = 2 + 4 + recordBytes;
// picture() reads an entry whole, so a larger file is turned away before memory is taken for it.
constexpr qint64 largestEntry = 8 * 1024 * 1024;
// Each waiting write holds a picture in memory; beyond this number keep() drops the request.
constexpr int mostPendingWrites = 64;
// A use refreshes an entry's place in the order of removal when its last refresh is older than this, so that
// a screen seen again does not write to the disk at every showing.
constexpr qint64 refreshAfterSeconds = 10 * 60;
// Marks a file still being written, and lets countFolder recognise one that was left over.
const char temporaryMark[] = ".tmp.";

// size and modifiedNs are those of the picture file the copy was made from, while length is that
// of the entry file and checksum covers the bytes after the prefix.
struct Record {
    qint64 size = 0;
    qint64 modifiedNs = 0;
    QSize natural;
    QSize copy;
    quint32 length = 0;
    quint32 checksum = 0;
};

std::optional<Record> readRecord(const char *data, qint64 available)
{
    // The segment length counts its own two bytes, hence 2 + 48 = 50. Data that does not start
    // exactly like an entry is refused before its fields are read.
    if (available < prefixBytes || uchar(data[0]) != 0xff || uchar(data[1]) != 0xd8 || uchar(data[2]) != 0xff
        || uchar(data[3]) != 0xfe || qFromBigEndian<quint16>(data + 4) != 2 + recordBytes
        || std::memcmp(data + 6, magic, sizeof magic) != 0) {
        return std::nullopt;
    }
    const char *p = data + 6 + sizeof magic;
    Record r;
    r.size = qFromLittleEndian<qint64>(p);
    r.modifiedNs = qFromLittleEndian<qint64>(p + 8);
    r.natural = QSize(qFromLittleEndian<qint32>(p + 16), qFromLittleEndian<qint32>(p + 20));
    r.copy = QSize(qFromLittleEndian<qint32>(p + 24), qFromLittleEndian<qint32>(p + 28));
    r.length = qFromLittleEndian<quint32>(p + 32);
    r.checksum = qFromLittleEndian<quint32>(p + 36);
    // A copy is no larger than its picture in either direction; a record that says otherwise is
    // taken as damaged.
    if (r.natural.isEmpty() || r.copy.isEmpty() || r.copy.width() > r.natural.width()
        || r.copy.height() > r.natural.height()) {
        return std::nullopt;
    }
    return r;
}

QByteArray recordBytesOf(const Record &r)
{
    QByteArray out(prefixBytes, '\0');
    char *p = out.data();
    p[0] = char(0xff);
    p[1] = char(0xd8);
    p[2] = char(0xff);
    p[3] = char(0xfe);
    // JPEG wants its segment length big-endian, while the record's own numbers are little-endian.
    qToBigEndian<quint16>(2 + recordBytes, p + 4);
    std::memcpy(p + 6, magic, sizeof magic);
    p += 6 + sizeof magic;
    qToLittleEndian<qint64>(r.size, p);
    qToLittleEndian<qint64>(r.modifiedNs, p + 8);
    qToLittleEndian<qint32>(r.natural.width(), p + 16);
    qToLittleEndian<qint32>(r.natural.height(), p + 20);
    qToLittleEndian<qint32>(r.copy.width(), p + 24);
    qToLittleEndian<qint32>(r.copy.height(), p + 28);
    qToLittleEndian<quint32>(r.length, p + 32);
    qToLittleEndian<quint32>(r.checksum, p + 36);
    return out;
}

quint32 checksumOf(const char *data, qint64 size)
{
    return quint32(crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef *>(data), uInt(size)));
}

// An entry's file, opened without following a link; -1 unless it is a plain file of the user's.
int openEntry(int folder, const QByteArray &name, struct stat &info)
{
    // O_NONBLOCK keeps the open from waiting on a pipe of that name. The checks that follow look
    // at the open descriptor, so they hold for the very file that is read.
    const int fd = ::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return -1;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Succeeds only with all `size` bytes: a short read goes on from where it stopped, an interrupted
// one is repeated, and an early end of file counts as failure.
bool readAll(int fd, char *data, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t got = ::pread(fd, data + done, size_t(size - done), done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        done += got;
    }
    return true;
}

bool writeAll(int fd, const QByteArray &data)
{
    qint64 done = 0;
    while (done < data.size()) {
        // write may take only a part of the data; the rest follows in the next round.
        const ssize_t put = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return false;
        }
        done += put;
    }
    return true;
}

bool isEntryName(const QByteArray &name)
{
    // mid(40) is empty for a shorter name, so the suffix test fails before begin() + 40 could
    // point past the end. The suffixes have to match the sides that entryName writes, or entries
    // go uncounted.
    const QByteArray suffix = name.mid(40);
    return (suffix == "-256.jpg" || suffix == "-512.jpg" || suffix == "-1.jpg")
        && std::all_of(name.begin(), name.begin() + 40, [](char c) { return std::isxdigit(uchar(c)); });
}

// Owns the installed cache, while `current` holds the plain pointer that readers load without a
// lock.
std::unique_ptr<ThumbnailCache> &installed()
{
    static std::unique_ptr<ThumbnailCache> cache;
    return cache;
}

std::atomic<ThumbnailCache *> current { nullptr };

} // namespace

QString ThumbnailCache::userFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (base.isEmpty()) {
        base = QDir::homePath() + QStringLiteral("/.cache");
    }
    return base + QStringLiteral("/Lumibook");
}

std::unique_ptr<ThumbnailCache> ThumbnailCache::open(const QString &folder, qint64 limitBytes)
{
    const QByteArray path = QFile::encodeName(QDir::cleanPath(folder));
    QDir().mkpath(QFileInfo(folder).absolutePath());
    // A folder that exists already is accepted here and judged by the checks that follow.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        return nullptr;
    }
    // Opened once, without following a link: every file is then reached through this very folder.
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    // The folder must be the user's own and not writable by others: mode 0775 is refused. Mode
    // 0755 passes and, as 0755 & 077 leaves 055, is then narrowed to 0700.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()
        || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        ::close(fd);
        return nullptr;
    }
    if ((info.st_mode & 077) != 0) {
        ::fchmod(fd, 0700); // what is shown to the user stays the user's to see
    }
    // The cache owns the descriptor from here on and closes it in its destructor.
    return std::unique_ptr<ThumbnailCache>(new ThumbnailCache(QString::fromLocal8Bit(path), fd, limitBytes));
}

ThumbnailCache::ThumbnailCache(QString folder, int folderFd, qint64 limitBytes)
    : folder_(std::move(folder))
    , folderFd_(folderFd)
    , limit_(limitBytes)
{
    // One thread keeps the tasks in order: the count is queued first, so it is over before a write
    // begins.
    writer_.setMaxThreadCount(1);
    writer_.setThreadPriority(QThread::LowPriority);
    writer_.start([this] { countFolder(); }); // and removes what kills left behind
}

ThumbnailCache::~ThumbnailCache()
{
    // The queued tasks use folderFd_ and the members, so they must end before the descriptor is
    // closed.
    writer_.waitForDone();
    ::close(folderFd_);
}

std::optional<ThumbnailCache::Key> ThumbnailCache::keyOf(const QString &path)
{
    // Cleaned, so that spellings such as /a/../b.jpg and /b.jpg share their entries.
    const QString absolute = QDir::isAbsolutePath(path) ? QDir::cleanPath(path) : QFileInfo(path).absoluteFilePath();
    struct stat info {};
    // stat follows a link, so a linked picture is known by the size and time of its target.
    if (::stat(QFile::encodeName(absolute).constData(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    // Seconds and nanoseconds in one number: 5 s and 20 ns give 5000000020, so that two changes
    // within one second can be told apart.
    return Key { absolute, qint64(info.st_size), qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec };
}

// The name depends on the path and the side alone, so a new copy of a changed picture replaces the
// old one of that side instead of adding to it. SHA-1 in hex gives the 40 characters that
// isEntryName expects.
QString ThumbnailCache::entryName(const QString &path, int side)
{
    return QString::fromLatin1(QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex())
        + QStringLiteral("-%1.jpg").arg(side);
}

QString ThumbnailCache::entryFile(const QString &path, int side) const
{
    return folder_ + u'/' + entryName(path, side);
}

QList<ThumbnailCache::Entry> ThumbnailCache::entries(const Key &key)
{
    {
        const QMutexLocker lock(&mutex_);
        const auto known = known_.constFind(key.path);
        // A remembered list counts only for the same size and time. An empty one counts too, which
        // spares a picture without copies from being looked for in the folder again.
        if (known != known_.cend() && known->size == key.size && known->modifiedNs == key.modifiedNs) {
            return known->entries;
        }
    }
    QList<Entry> found;
    for (const int side : { smallSide, lastShown, largeSide }) {
        const QString name = entryName(key.path, side);
        struct stat info {};
        const int fd = openEntry(folderFd_, QFile::encodeName(name), info);
        if (fd < 0) {
            continue;
        }
        // The prefix is enough to judge an entry here: the recorded length set against the size on
        // disk reveals a file cut short, and the checksum over the rest is left to picture().
        char head[prefixBytes];
        const bool read = info.st_size >= prefixBytes && readAll(fd, head, prefixBytes);
        ::close(fd);
        const auto record = read ? readRecord(head, prefixBytes) : std::nullopt;
        if (!record || record->length != quint64(info.st_size) || record->size != key.size
            || record->modifiedNs != key.modifiedNs) {
            removeEntry(name, key.path); // torn, damaged, or of the file before it changed
            continue;
        }
        found.append({ side, record->natural, record->copy });
    }
    // Smallest area first: decodeShownPicture relies on this order to try small copies before
    // large ones and to take the last as the largest.
    std::stable_sort(found.begin(), found.end(), [](const Entry &a, const Entry &b) {
        return qint64(a.copy.width()) * a.copy.height() < qint64(b.copy.width()) * b.copy.height();
    });
    remember(key, found);
    return found;
}

// Checks the entry from scratch, since it may have been replaced or removed after it was listed. A
// null image tells the caller to look elsewhere; an entry that fails a check is deleted, so that
// it is not tried again.
QImage ThumbnailCache::picture(const Key &key, const Entry &entry, QSize target)
{
    const QString name = entryName(key.path, entry.side);
    struct stat info {};
    const int fd = openEntry(folderFd_, QFile::encodeName(name), info);
    if (fd < 0) {
        return {};
    }
    QByteArray data;
    // A file too short or too large leaves `data` empty and is then turned down by readRecord, as
    // is one whose read failed.
    if (info.st_size >= prefixBytes && info.st_size <= largestEntry) {
        data.resize(qsizetype(info.st_size));
        if (!readAll(fd, data.data(), data.size())) {
            data.clear();
        }
    }
    // The entry's modification time serves as its time of last use, by which evictIfOver sorts.
    if (!data.isEmpty() && ::time(nullptr) - info.st_mtim.tv_sec > refreshAfterSeconds) {
        ::futimens(fd, nullptr); // used now: the last to be removed
    }
    ::close(fd);
    const auto record = readRecord(data.constData(), data.size());
    // The order matters: the checksum is worked out only once readRecord has found a full prefix,
    // so the size passed to it is not negative.
    if (!record || record->length != quint64(data.size()) || record->size != key.size
        || record->modifiedNs != key.modifiedNs || record->copy != entry.copy
        || record->checksum != checksumOf(data.constData() + prefixBytes, data.size() - prefixBytes)) {
        removeEntry(name, key.path);
        return {};
    }
    // The whole file is handed over, record included: to a JPEG decoder the record is a comment.
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    // Each side is capped at the copy's, so nothing is scaled up: a target of 300 x 150 from a
    // copy of 256 x 192 gives 256 x 150.
    const QSize size = target.boundedTo(entry.copy);
    DecodedPicture decoded = decodeJpeg(buffer, [size](QSize) { return size; });
    if (decoded.status != PictureLoad::Loaded || decoded.image.size() != size) {
        removeEntry(name, key.path);
        return {};
    }
    const QMutexLocker lock(&mutex_);
    ++served_;
    return std::move(decoded.image);
}

void ThumbnailCache::keep(const Key &key, QImage shown, QSize natural)
{
    // JPEG has no alpha channel, so a transparent picture would come back changed.
    if (shown.isNull() || shown.hasAlphaChannel() || natural.isEmpty()) {
        return;
    }
    {
        const QMutexLocker lock(&mutex_);
        if (pendingWrites_ >= mostPendingWrites) {
            return; // kept at a later showing
        }
        ++pendingWrites_;
    }
    // The lock is taken only after write(), which locks mutex_ itself.
    writer_.start([this, key, shown = std::move(shown), natural] {
        write(key, shown, natural);
        const QMutexLocker lock(&mutex_);
        --pendingWrites_;
    });
}

void ThumbnailCache::waitForWrites()
{
    // This waits for the count of the folder as well, which runs on the same thread.
    writer_.waitForDone();
}

void ThumbnailCache::write(const Key &key, const QImage &shown, QSize natural)
{
    const int longSide = qMax(shown.width(), shown.height());
    // The longer side picks the slot; a picture above largeSide is first scaled down to it,
    // keeping its proportions.
    const int sizeClass = longSide <= smallSide ? smallSide : largeSide;
    QImage copy = longSide > largeSide ? shown.scaled(largeSide, largeSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                       : shown;
    int side = sizeClass;
    for (const Entry &e : entries(key)) {
        if (e.copy == copy.size()) {
            return; // there already
        }
        // A class has one slot, and an entry there that is at least as large in both directions is
        // worth keeping. If 256 x 192 holds the slot and 200 x 150 of the same class arrives, the
        // new copy goes to lastShown; the other way round, the larger replaces the smaller.
        if (e.side == sizeClass && e.copy.width() >= copy.width() && e.copy.height() >= copy.height()) {
            side = lastShown;
        }
    }
    if (copy.format() != QImage::Format_RGB32 && copy.format() != QImage::Format_Grayscale8) {
        copy = copy.convertToFormat(QImage::Format_RGB32);
    }
    copy.setColorSpace(QColorSpace()); // its pixels are sRGB already: no profile to read back
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(quality);
        writer.setOptimizedWrite(true);
        if (!writer.write(copy) || jpeg.size() < 4) {
            return;
        }
    }
    const QByteArray body = jpeg.mid(2); // after its SOI
    // An encoded JPEG of 20002 bytes leaves a body of 20000 and a recorded length of 20054.
    Record record { key.size, key.modifiedNs, natural, copy.size(), quint32(prefixBytes + body.size()),
        checksumOf(body.constData(), body.size()) };
    const QByteArray file = recordBytesOf(record) + body;

    const QString name = entryName(key.path, side);
    const QByteArray finalName = QFile::encodeName(name);
    // Written under a temporary name and then renamed, so that a reader opens either the old entry
    // or the complete new one. The random part and O_EXCL keep two writers off the same temporary
    // file.
    const QByteArray temporary
        = finalName + temporaryMark + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    const int fd = ::openat(folderFd_, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return;
    }
    const bool written = writeAll(fd, file);
    // No fsync: a file torn by a crash is known by its length and checksum, and the cache holds only copies.
    if (::close(fd) != 0 || !written || ::renameat(folderFd_, temporary.constData(), folderFd_, finalName.constData()) != 0) {
        ::unlinkat(folderFd_, temporary.constData(), 0);
        return;
    }
    {
        const QMutexLocker lock(&mutex_);
        // Sizes are not tracked until countFolder has set total_. An entry of 10000 bytes replaced
        // by one of 12000 adds 2000; a new one adds its whole size.
        if (total_) {
            *total_ += file.size() - sizes_.value(name, 0);
            sizes_.insert(name, file.size());
        }
    }
    // The remembered list predates this write and has to be amended, or the new copy would not be
    // found. The former entry of the same side goes out first.
    QList<Entry> now = entries(key);
    now.removeIf([side](const Entry &e) { return e.side == side; });
    now.append({ side, natural, copy.size() });
    std::stable_sort(now.begin(), now.end(), [](const Entry &a, const Entry &b) {
        return qint64(a.copy.width()) * a.copy.height() < qint64(b.copy.width()) * b.copy.height();
    });
    remember(key, now);
    evictIfOver();
}

void ThumbnailCache::countFolder()
{
    // closedir closes the descriptor it works on, so it gets a duplicate and folderFd_ stays open.
    // The duplicate shares the read position, which is why the listing is rewound before use.
    const int fd = ::dup(folderFd_);
    DIR *dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!dir) {
        if (fd >= 0) {
            ::close(fd);
        }
        // total_ stays without a value, so no entry is evicted and totalBytes() goes on giving -1.
        return;
    }
    ::rewinddir(dir);
    QHash<QString, qint64> sizes;
    qint64 total = 0;
    while (const dirent *e = ::readdir(dir)) {
        const QByteArray name(e->d_name);
        if (name == "." || name == "..") {
            continue;
        }
        struct stat info {};
        if (::fstatat(folderFd_, e->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
            continue;
        }
        // The count runs ahead of this cache's own writes, so a temporary file met here is not one
        // that this cache is still writing.
        if (name.contains(temporaryMark) || S_ISLNK(info.st_mode)) {
            ::unlinkat(folderFd_, e->d_name, 0); // left by a kill, or planted: never read
            continue;
        }
        // Files with other names are neither counted nor removed.
        if (S_ISREG(info.st_mode) && isEntryName(name)) {
            sizes.insert(QFile::decodeName(name), qint64(info.st_size));
            total += info.st_size;
        }
    }
    ::closedir(dir);
    {
        const QMutexLocker lock(&mutex_);
        sizes_ = std::move(sizes);
        total_ = total;
    }
    evictIfOver();
}

void ThumbnailCache::removeEntry(const QString &name, const QString &path)
{
    ::unlinkat(folderFd_, QFile::encodeName(name).constData(), 0);
    // Taken here, so callers must not hold mutex_ themselves.
    const QMutexLocker lock(&mutex_);
    if (path.isEmpty()) {
        known_.clear(); // whose entry it was is not known here
    } else {
        known_.remove(path);
    }
    // take() gives 0 for a name that is not counted, so removing an entry twice does not lower the
    // total twice.
    if (total_) {
        *total_ -= sizes_.take(name);
    }
}

void ThumbnailCache::remember(const Key &key, const QList<Entry> &entries)
{
    constexpr int mostRemembered = 50000; // a few megabytes
    const QMutexLocker lock(&mutex_);
    // Forgetting everything costs no more than reading the entries' headers again.
    if (known_.size() >= mostRemembered) {
        known_.clear();
    }
    known_.insert(key.path, { key.size, key.modifiedNs, entries });
}

void ThumbnailCache::evictIfOver()
{
    struct Used {
        QString name;
        qint64 size;
        qint64 usedNs;
    };
    // Names and sizes are copied under the lock, so that the file times can be read without it.
    std::vector<Used> all;
    {
        const QMutexLocker lock(&mutex_);
        if (!total_ || *total_ <= limit_) {
            return;
        }
        for (auto it = sizes_.cbegin(); it != sizes_.cend(); ++it) {
            all.push_back({ it.key(), it.value(), 0 });
        }
    }
    for (Used &u : all) {
        struct stat info {};
        // A file already gone keeps the time 0 and sorts first; removing it then just takes its
        // size off the total.
        if (::fstatat(folderFd_, QFile::encodeName(u.name).constData(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
            u.usedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
        }
    }
    std::sort(all.begin(), all.end(), [](const Used &a, const Used &b) { return a.usedNs < b.usedNs; });
    // Down to nine tenths, so that the folder is not listed again at every write once it is full.
    const qint64 goal = limit_ / 10 * 9;
    for (const Used &u : all) {
        {
            // The total is read anew before each removal, since callers' threads can remove
            // entries in the meantime.
            const QMutexLocker lock(&mutex_);
            if (*total_ <= goal) {
                return;
            }
        }
        removeEntry(u.name, {});
    }
}

qint64 ThumbnailCache::totalBytes()
{
    const QMutexLocker lock(&mutex_);
    // -1 says that the folder has not been counted.
    return total_.value_or(-1);
}

int ThumbnailCache::served() const
{
    const QMutexLocker lock(&mutex_);
    return served_;
}

ThumbnailCache *thumbnailCache()
{
    // Pairs with the release in installThumbnailCache, so a thread that sees the pointer also sees
    // the finished cache behind it.
    return current.load(std::memory_order_acquire);
}

void installThumbnailCache(std::unique_ptr<ThumbnailCache> cache)
{
    // The new pointer goes out before the old cache is destroyed, which waits for its queued
    // writes. Code that loaded the old pointer must be done with it by then. A null cache leaves
    // none installed.
    current.store(cache.get(), std::memory_order_release);
    installed() = std::move(cache);
}
