#include "catalogue/ExifOrientation.h"

#include <QFile>
#include <QTransform>
#include <QtEndian>

namespace {

constexpr quint16 orientationTag = 0x0112;
constexpr quint16 shortType = 3;
constexpr qint64 largestExifRead = 1 << 20; // IFD0 comes first in practice; a big thumbnail may follow it

QImageIOHandler::Transformations fromExifValue(quint16 value)
{
    switch (value) {
    case 2:
        return QImageIOHandler::TransformationMirror;
    case 3:
        return QImageIOHandler::TransformationRotate180;
    case 4:
        return QImageIOHandler::TransformationFlip;
    case 5:
        return QImageIOHandler::TransformationFlipAndRotate90;
    case 6:
        return QImageIOHandler::TransformationRotate90;
    case 7:
        return QImageIOHandler::TransformationMirrorAndRotate90;
    case 8:
        return QImageIOHandler::TransformationRotate270;
    default:
        return QImageIOHandler::TransformationNone;
    }
}

quint32 le32(const char *p)
{
    return qFromLittleEndian<quint32>(p);
}

quint32 be32(const char *p)
{
    return qFromBigEndian<quint32>(p);
}

} // namespace

QImageIOHandler::Transformations exifTransformation(const QByteArray &exif)
{
    QByteArrayView tiff(exif);
    if (tiff.startsWith(QByteArrayView("Exif\0\0", 6))) {
        tiff = tiff.sliced(6);
    }
    if (tiff.size() < 8) {
        return QImageIOHandler::TransformationNone;
    }
    const bool little = tiff.startsWith("II");
    if (!little && !tiff.startsWith("MM")) {
        return QImageIOHandler::TransformationNone;
    }
    const auto u16 = [&](qsizetype at) {
        return little ? qFromLittleEndian<quint16>(tiff.data() + at) : qFromBigEndian<quint16>(tiff.data() + at);
    };
    const auto u32 = [&](qsizetype at) {
        return little ? qFromLittleEndian<quint32>(tiff.data() + at) : qFromBigEndian<quint32>(tiff.data() + at);
    };
    if (u16(2) != 42) {
        return QImageIOHandler::TransformationNone;
    }
    const qint64 ifd = u32(4);
    if (ifd + 2 > tiff.size()) {
        return QImageIOHandler::TransformationNone;
    }
    const int entries = u16(ifd);
    for (int i = 0; i < entries; ++i) {
        const qint64 entry = ifd + 2 + 12 * qint64(i);
        if (entry + 12 > tiff.size()) {
            break;
        }
        if (u16(entry) == orientationTag && u16(entry + 2) == shortType && u32(entry + 4) >= 1) {
            return fromExifValue(u16(entry + 8));
        }
    }
    return QImageIOHandler::TransformationNone;
}

QImageIOHandler::Transformations webpTransformation(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QImageIOHandler::TransformationNone;
    }
    const QByteArray head = file.read(30); // RIFF header and a whole VP8X chunk
    constexpr char exifFlag = 0x08;
    if (head.size() < 30 || !head.startsWith("RIFF") || head.mid(8, 8) != "WEBPVP8X" || !(head[20] & exifFlag)) {
        return QImageIOHandler::TransformationNone;
    }
    const qint64 end = qMin<qint64>(8 + qint64(le32(head.constData() + 4)), file.size());
    qint64 at = 12;
    while (at + 8 <= end) {
        file.seek(at);
        const QByteArray chunk = file.read(8);
        if (chunk.size() < 8) {
            break;
        }
        const qint64 size = le32(chunk.constData() + 4);
        if (chunk.startsWith("EXIF")) {
            return exifTransformation(file.read(qMin(size, largestExifRead)));
        }
        at += 8 + size + (size & 1);
    }
    return QImageIOHandler::TransformationNone;
}

QImageIOHandler::Transformations pngTransformation(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.read(8) != QByteArrayView("\x89PNG\r\n\x1a\n", 8)) {
        return QImageIOHandler::TransformationNone;
    }
    // Chunk headers only, up to the end: writers put eXIf before the pixels or, some of them, after.
    qint64 at = 8;
    while (at + 8 <= file.size()) {
        file.seek(at);
        const QByteArray chunk = file.read(8);
        if (chunk.size() < 8) {
            break;
        }
        const qint64 size = be32(chunk.constData());
        const QByteArrayView type = QByteArrayView(chunk).sliced(4);
        if (type == "eXIf") {
            return exifTransformation(file.read(qMin(size, largestExifRead)));
        }
        if (type == "IEND") {
            break;
        }
        at += 12 + size; // length, type, data and CRC
    }
    return QImageIOHandler::TransformationNone;
}

std::optional<QImageIOHandler::Transformations> containerTransformation(const QByteArray &format, const QString &path)
{
    if (format == "webp") {
        return webpTransformation(path);
    }
    if (format == "png") {
        return pngTransformation(path);
    }
    return std::nullopt;
}

QImage transformedPicture(QImage image, QImageIOHandler::Transformations transformation)
{
    if (transformation & (QImageIOHandler::TransformationMirror | QImageIOHandler::TransformationFlip)) {
        image = std::move(image).mirrored(transformation.testFlag(QImageIOHandler::TransformationMirror),
            transformation.testFlag(QImageIOHandler::TransformationFlip));
    }
    if (transformation.testFlag(QImageIOHandler::TransformationRotate90)) {
        image = image.transformed(QTransform().rotate(90));
    }
    return image;
}
