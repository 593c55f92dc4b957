/*
 * Turns frames and their bodies into bytes on a descriptor and back. Both directions go through
 * loops that move a whole buffer or fail, so a frame counts only when all of it has passed; after
 * a failure the stream may stand in the middle of a frame and cannot be taken up again. Bodies are
 * plain runs of qint32 in memory order, so each packing function and the one that unpacks it must
 * keep the same fields in the same order.
 */
#include "catalogue/HeifProtocol.h"

#include <QElapsedTimer>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace heifprotocol {

namespace {

// No frame is larger than the largest picture a decode may make, with room for its header.
constexpr qint64 largestBody = qint64(pictureMemoryLimitMB) * 1024 * 1024 + 4096;
// The fixed fields in front of a Result's pixels: status, natural size, image size, format, bytes a line.
constexpr int resultHeader = 7 * 4;

// Loops because one call may take only part of the data; false means that an unknown part of it
// may already be sent.
bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        // A socket's peer that died must not kill the program with SIGPIPE.
        ssize_t written = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        // Standard output may be a pipe instead of a socket. There write() is used, which has no
        // MSG_NOSIGNAL, so the process must ignore SIGPIPE itself, as the helper's main does.
        if (written < 0 && errno == ENOTSOCK) {
            written = ::write(fd, data, size_t(size));
        }
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

// Reads the whole of `size` in one call whenever it comes in time (a stream socket may otherwise hand a large
// picture over in pieces of any size), within what is left of `timeoutMs` (-1: for ever).
bool readAll(int fd, char *data, qint64 size, const QElapsedTimer &clock, int timeoutMs)
{
    while (size > 0) {
        if (timeoutMs >= 0) {
            // The clock was started once in receive(), so header and body share one limit. Nothing
            // left must return here, since a zero timeout would tell the socket to wait for ever.
            // With 1500 ms left the wait is 1 s and 500000 µs.
            const qint64 left = timeoutMs - clock.elapsed();
            if (left <= 0) {
                return false;
            }
            const timeval wait { time_t(left / 1000), suseconds_t(left % 1000 * 1000) };
            ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        }
        ssize_t got = ::recv(fd, data, size_t(size), MSG_WAITALL);
        if (got < 0 && errno == ENOTSOCK) {
            got = ::read(fd, data, size_t(size));
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // Zero is the end of the stream; a negative result here includes a receive timeout that
        // ran out.
        if (got <= 0) {
            return false;
        }
        data += got;
        size -= got;
    }
    return true;
}

} // namespace

bool send(int fd, Kind kind, const QByteArray &body, QByteArrayView tail)
{
    // The length covers body and tail together, so the receiver sees one body, while pixels passed
    // as the tail need no copy to join them to their header.
    const quint32 length = quint32(body.size() + tail.size());
    char header[5];
    header[0] = char(kind);
    std::memcpy(header + 1, &length, 4);
    return writeAll(fd, header, 5) && writeAll(fd, body.constData(), body.size())
        && writeAll(fd, tail.data(), tail.size());
}

std::optional<Frame> receive(int fd, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    char header[5];
    if (!readAll(fd, header, 5, clock, timeoutMs)) {
        return std::nullopt;
    }
    quint32 length = 0;
    std::memcpy(&length, header + 1, 4);
    // Checked before the allocation, so that a stream out of step cannot ask for up to 4 GB.
    if (length > largestBody) {
        return std::nullopt;
    }
    // The kind is taken as it comes; callers compare it with what they expect.
    Frame frame { Kind(header[0]), QByteArray(qsizetype(length), Qt::Uninitialized) };
    if (!readAll(fd, frame.body.data(), length, clock, timeoutMs)) {
        return std::nullopt;
    }
    return frame;
}

QByteArray sizeBody(QSize size)
{
    const qint32 fields[] = { size.width(), size.height() };
    return QByteArray(reinterpret_cast<const char *>(fields), sizeof fields);
}

QSize sizeOf(const QByteArray &body)
{
    // A body of the wrong length leaves both fields 0, giving a 0 by 0 size.
    qint32 fields[2] = {};
    if (body.size() == sizeof fields) {
        std::memcpy(fields, body.constData(), sizeof fields);
    }
    return { fields[0], fields[1] };
}

QByteArray numberBody(int number)
{
    const qint32 field = number;
    return QByteArray(reinterpret_cast<const char *>(&field), sizeof field);
}

int numberOf(const QByteArray &body)
{
    qint32 field = 0;
    if (body.size() == sizeof field) {
        std::memcpy(&field, body.constData(), sizeof field);
    }
    return field;
}

bool sendResult(int fd, const DecodedPicture &picture)
{
    const QImage &image = picture.image;
    const qint32 fields[] = { qint32(picture.status), picture.naturalSize.width(), picture.naturalSize.height(),
        image.width(), image.height(), qint32(image.format()), qint32(image.bytesPerLine()) };
    static_assert(sizeof fields == resultHeader);
    // A null image sends its fields with an empty tail; resultOf() takes the width of 0 as no
    // picture.
    return send(fd, Kind::Result, QByteArray(reinterpret_cast<const char *>(fields), sizeof fields),
        QByteArrayView(reinterpret_cast<const char *>(image.constBits()), image.isNull() ? 0 : image.sizeInBytes()));
}

std::optional<DecodedPicture> resultOf(const QByteArray &body)
{
    qint32 fields[7] = {};
    if (body.size() < resultHeader) {
        return std::nullopt;
    }
    std::memcpy(fields, body.constData(), resultHeader);
    const auto [status, naturalWidth, naturalHeight, width, height, format, bytesPerLine] = fields;
    // QImage will trust these numbers, so they must agree with the body first. A picture 100 wide
    // and 50 high at 32 bits needs lines of at least 400 bytes, and at exactly 400 a body of 28 +
    // 20000. The products are made in 64 bits so that they cannot overflow.
    if (status < int(PictureLoad::Loaded) || status > int(PictureLoad::Unreadable)
        || (width > 0 && (height <= 0 || format <= QImage::Format_Invalid || format >= QImage::NImageFormats
                || qint64(bytesPerLine) * 8
                    < qint64(width) * QImage::toPixelFormat(QImage::Format(format)).bitsPerPixel()
                || qint64(bytesPerLine) * height != body.size() - resultHeader))) {
        return std::nullopt;
    }
    DecodedPicture picture { PictureLoad(status), {}, QSize(naturalWidth, naturalHeight) };
    if (width > 0) {
        // The image keeps its own reference to the body, whose bytes it shows.
        auto *pixels = new QByteArray(body);
        // The heap copy shares the frame's bytes and is deleted by the clean-up function when the
        // last image using them goes. Since the data is passed as const, a write to the image
        // makes it detach first.
        picture.image = QImage(reinterpret_cast<const uchar *>(pixels->constData()) + resultHeader, width, height,
            bytesPerLine, QImage::Format(format), [](void *kept) { delete static_cast<QByteArray *>(kept); }, pixels);
    }
    return picture;
}

} // namespace heifprotocol
