#include "catalogue/FileBytes.h"

#include <QIODevice>

namespace {

constexpr qint64 headRead = 16 * 1024; // a JPEG's EXIF and XMP segments, a HEIF's meta box, in most files
constexpr qint64 farRead = 4 * 1024; // the chunk or box headers that follow the one asked for

} // namespace

FileBytes::FileBytes(QIODevice &device)
    : device_(&device)
    , size_(device.size())
{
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
    if (!device_ || !device_->seek(at)) {
        return {};
    }
    const qint64 wanted = qMin(qMax(length, at == 0 ? headRead : farRead), size_ - at);
    chunks_.push_back({ at, device_->read(wanted) });
    const QByteArray &bytes = chunks_.back().bytes;
    return QByteArrayView(bytes).first(qMin<qint64>(length, bytes.size()));
}
