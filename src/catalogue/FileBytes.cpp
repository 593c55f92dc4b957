#include "catalogue/FileBytes.h"

#include <QFile>
#include <QIODevice>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 headRead = 16 * 1024; // a JPEG's EXIF and XMP segments, a HEIF's meta box, in most files
constexpr qint64 farRead = 4 * 1024; // the chunk or box headers that follow the one asked for

} // namespace

FileBytes::FileBytes(QIODevice &device)
    : device_(&device)
    , size_(device.size())
{
}

FileBytes::FileBytes(const QString &path)
{
    // Opened by hand: for the thousands of small reads of a folder's loading, a file object costs more than
    // the reading. Only a regular file is opened: opening a pipe, even without waiting, lets its writer go on.
    const QByteArray name = QFile::encodeName(path);
    struct stat status;
    if (::stat(name.constData(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return;
    }
    descriptor_ = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor_ >= 0 && ::fstat(descriptor_, &status) == 0 && S_ISREG(status.st_mode)) {
        size_ = status.st_size;
    }
}

FileBytes::~FileBytes()
{
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

FileBytes::FileBytes(QByteArray bytes)
    : size_(bytes.size())
{
    chunks_.push_back({ 0, std::move(bytes) });
}

QByteArrayView FileBytes::read(qint64 at, qint64 length)
{
    if (at < 0 || length <= 0 || at >= size_) {
        return {};
    }
    length = qMin(length, size_ - at);
    for (const Chunk &chunk : chunks_) {
        if (at >= chunk.at && at + length <= chunk.at + chunk.bytes.size()) {
            return QByteArrayView(chunk.bytes).sliced(at - chunk.at, length);
        }
    }
    const qint64 wanted = qMin(qMax(length, at == 0 ? headRead : farRead), size_ - at);
    if (device_) {
        if (!device_->seek(at)) {
            return {};
        }
        chunks_.push_back({ at, device_->read(wanted) });
    } else if (descriptor_ >= 0) {
        QByteArray bytes(wanted, Qt::Uninitialized);
        const ssize_t got = ::pread(descriptor_, bytes.data(), std::size_t(wanted), off_t(at));
        bytes.resize(got > 0 ? qsizetype(got) : 0);
        chunks_.push_back({ at, std::move(bytes) });
    } else {
        return {};
    }
    const QByteArray &bytes = chunks_.back().bytes;
    return QByteArrayView(bytes).first(qMin<qint64>(length, bytes.size()));
}
