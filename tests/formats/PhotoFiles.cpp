/*
 * Makes the test pictures, writes them in each format with an orientation for the reader to apply,
 * and compares what comes back. A picture of four coloured quarters goes through one of the
 * writers, and the decoded result is sampled and matched against the expected colours. JPEG, WebP
 * and PNG are encoded in memory by Qt and then cut open to insert an EXIF block; TIFF leaves the
 * turn to Qt's writer, and HEIC and AVIF go through libheif. The pixels are stored as given, never
 * turned here. Writers report failure by returning false.
 */
#include "PhotoFiles.h"

#include "BrokenPictures.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QtEndian>

#include <memory>

namespace photos {

// The right and lower quarters take the odd pixel, so the whole image is painted: a width of 5
// splits into 2 and 3.
QImage quarters(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    const int w = size.width() / 2;
    const int h = size.height() / 2;
    QPainter painter(&image);
    painter.fillRect(0, 0, w, h, Qt::red);
    painter.fillRect(w, 0, size.width() - w, h, Qt::green);
    painter.fillRect(0, h, w, size.height() - h, Qt::blue);
    painter.fillRect(w, h, size.width() - w, size.height() - h, Qt::yellow);
    return image;
}

// Samples the middle of each quarter, far from the edges where scaling and lossy compression mix
// colours: at 320 wide, columns 80 and 240.
Quarters quartersOf(const QImage &image)
{
    const int w = image.width();
    const int h = image.height();
    return { image.pixelColor(w / 4, h / 4), image.pixelColor(3 * w / 4, h / 4), image.pixelColor(w / 4, 3 * h / 4),
        image.pixelColor(3 * w / 4, 3 * h / 4) };
}

bool sameQuarters(const Quarters &a, const Quarters &b)
{
    // The limit is on the sum over three channels. Compression may shift a colour a little, while
    // even red and yellow lie 255 apart.
    const auto near = [](QColor x, QColor y) {
        return qAbs(x.red() - y.red()) + qAbs(x.green() - y.green()) + qAbs(x.blue() - y.blue()) < 90;
    };
    return near(a.topLeft, b.topLeft) && near(a.topRight, b.topRight) && near(a.bottomLeft, b.bottomLeft)
        && near(a.bottomRight, b.bottomRight);
}

Quarters turnedClockwise()
{
    // In the order top left, top right, bottom left, bottom right: the blue bottom left moves to
    // the top left, the red top left to the top right.
    return { Qt::blue, Qt::red, Qt::yellow, Qt::green };
}

QByteArray exifOrientation(int orientation, bool littleEndian)
{
    // 8 bytes of header, 2 for the entry count, 12 for the entry and 4 for the next offset.
    QByteArray tiff(26, '\0');
    char *p = tiff.data();
    const auto u16 = [&](int at, quint16 v) { littleEndian ? qToLittleEndian(v, p + at) : qToBigEndian(v, p + at); };
    const auto u32 = [&](int at, quint32 v) { littleEndian ? qToLittleEndian(v, p + at) : qToBigEndian(v, p + at); };
    tiff[0] = tiff[1] = littleEndian ? 'I' : 'M';
    u16(2, 42);
    u32(4, 8); // IFD0 right after the header
    u16(8, 1); // one entry
    u16(10, 0x0112); // Orientation
    u16(12, 3); // SHORT
    u32(14, 1);
    // A SHORT sits at the start of its four-byte value field in either byte order, so it is
    // written as 16 bits: big-endian 6 gives 00 06 00 00.
    u16(18, quint16(orientation));
    u32(22, 0); // no next IFD
    return tiff;
}

namespace {

QByteArray encoded(const QImage &image, const char *format, int quality = -1, bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

bool writeFile(const QString &file, const QByteArray &bytes)
{
    QFile out(file);
    // Empty bytes mean the encoding failed, and are refused before the file is opened.
    return !bytes.isEmpty() && out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

// Keeps the lowest bytes, four at most: le(319, 3) gives 3F 01 00.
QByteArray le(quint32 value, int bytes)
{
    QByteArray out(4, '\0');
    qToLittleEndian(value, out.data());
    return out.left(bytes);
}

// RIFF chunks start at even offsets, so odd data gets a zero byte that the stored size does not
// count.
QByteArray riffChunk(const char *fourcc, const QByteArray &data)
{
    return QByteArray(fourcc, 4) + le(quint32(data.size()), 4) + data + (data.size() % 2 ? QByteArray(1, '\0') : "");
}

} // namespace

bool writeJpeg(const QString &file, const QImage &image, int orientation, bool progressive)
{
    const QByteArray jpeg = encoded(image, "jpeg", 95, progressive);
    const QByteArray app1 = QByteArray("Exif\0\0", 6) + exifOrientation(orientation, true);
    QByteArray segment("\xFF\xE1", 2);
    // The segment length is big-endian and counts its own two bytes: 6 + 26 + 2 = 34. The segment
    // goes right behind the two-byte start marker.
    segment.append(char((app1.size() + 2) >> 8)).append(char((app1.size() + 2) & 0xFF)).append(app1);
    return jpeg.startsWith("\xFF\xD8") && writeFile(file, jpeg.left(2) + segment + jpeg.mid(2));
}

bool writeWebp(const QString &file, const QImage &image, int orientation)
{
    const QByteArray simple = encoded(image, "webp", 100);
    // Only a simple WebP can be wrapped; one that already has a VP8X header would end up with two.
    if (!simple.startsWith("RIFF") || simple.mid(8, 4) != "WEBP" || simple.mid(12, 4) == "VP8X") {
        return false;
    }
    constexpr char exifFlag = 0x08;
    // Ten bytes: flags, three reserved, then width and height each less one in 24 bits, so 320 x
    // 192 is stored as 319 and 191.
    const QByteArray vp8x = QByteArray(1, exifFlag) + QByteArray(3, '\0') + le(quint32(image.width() - 1), 3)
        + le(quint32(image.height() - 1), 3);
    const QByteArray body
        = "WEBP" + riffChunk("VP8X", vp8x) + simple.mid(12) + riffChunk("EXIF", exifOrientation(orientation, false));
    // The RIFF size counts from "WEBP" onwards, leaving out the first eight bytes.
    return writeFile(file, "RIFF" + le(quint32(body.size()), 4) + body);
}

namespace {

// The length covers the data alone, the checksum the type and the data.
QByteArray pngChunk(const char *type, const QByteArray &data)
{
    QByteArray length(4, '\0');
    qToBigEndian(quint32(data.size()), length.data());
    const QByteArray typed = QByteArray(type, 4) + data;
    QByteArray crc(4, '\0');
    qToBigEndian(brokenpictures::crc32(typed), crc.data());
    return length + typed + crc;
}

} // namespace

bool writePng(const QString &file, const QImage &image, int orientation, bool exifAfterPixels)
{
    const QByteArray png = encoded(image, "png");
    // A chunk begins with its length, four bytes before the type. A type that is not found gives
    // -5, which the check below rejects.
    const qsizetype pixels = png.indexOf("IDAT") - 4;
    const qsizetype end = png.lastIndexOf("IEND") - 4;
    if (!png.startsWith("\x89PNG") || pixels < 8 || end < pixels) {
        return false;
    }
    const QByteArray exif = pngChunk("eXIf", exifOrientation(orientation, true));
    // Either before the first pixel chunk or just before IEND, where a reader meets the
    // orientation only after the pixels.
    const qsizetype at = exifAfterPixels ? end : pixels;
    return writeFile(file, png.left(at) + exif + png.mid(at));
}

bool writeTiffTurned(const QString &file, const QImage &image)
{
    QImageWriter writer(file, "tiff");
    writer.setTransformation(QImageIOHandler::TransformationRotate90);
    return writer.write(image);
}

namespace {

using Context = std::unique_ptr<heif_context, decltype(&heif_context_free)>;
using Encoder = std::unique_ptr<heif_encoder, decltype(&heif_encoder_release)>;
using Handle = std::unique_ptr<heif_image_handle, decltype(&heif_image_handle_release)>;
using Options = std::unique_ptr<heif_encoding_options, decltype(&heif_encoding_options_free)>;

} // namespace

HeifImage heifImage(const QImage &source)
{
    const QImage rgb = source.convertToFormat(QImage::Format_RGB888);
    heif_image *image = nullptr;
    heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image);
    HeifImage owned(image, heif_image_release);
    heif_image_add_plane(image, heif_channel_interleaved, rgb.width(), rgb.height(), 8);
    int stride = 0;
    uint8_t *plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < rgb.height(); ++y) {
        // Copied row by row, because libheif may pad its rows beyond three bytes a pixel.
        memcpy(plane + y * stride, rgb.constScanLine(y), size_t(rgb.width()) * 3);
    }
    if (source.colorSpace().isValid()) {
        const QByteArray profile = source.colorSpace().iccProfile();
        heif_image_set_raw_color_profile(image, "prof", profile.constData(), size_t(profile.size()));
    }
    return owned;
}

// Nothing reaches the disk before the last call, so an earlier failure leaves no file. The
// thumbnail is a separate picture, which lets a test see which of the two was decoded; a null one
// is left out.
bool writeHeif(const QString &file, const QImage &image, heif_orientation orientation,
    heif_compression_format compression, const QImage &thumbnail, int thumbnailBox)
{
    Context context(heif_context_alloc(), heif_context_free);
    heif_encoder *encoder = nullptr;
    if (heif_context_get_encoder_for_format(context.get(), compression, &encoder).code != heif_error_Ok) {
        return false;
    }
    Encoder ownedEncoder(encoder, heif_encoder_release);
    heif_encoder_set_lossy_quality(encoder, 90);
    if (compression == heif_compression_HEVC) {
        heif_encoder_set_parameter(encoder, "preset", "ultrafast"); // flat pictures need no slower search
    }
    Options options(heif_encoding_options_alloc(), heif_encoding_options_free);
    options->image_orientation = orientation;
    heif_image_handle *handle = nullptr;
    if (heif_context_encode_image(context.get(), heifImage(image).get(), encoder, options.get(), &handle).code
        != heif_error_Ok) {
        return false;
    }
    const Handle primary(handle, heif_image_handle_release);
    // The EXIF block repeats the turn given in the options; heif_orientation uses the EXIF
    // numbers, so 90 degrees clockwise is 6 in both.
    const QByteArray exif = exifOrientation(orientation, false);
    if (heif_context_add_exif_metadata(context.get(), handle, exif.constData(), int(exif.size())).code
        != heif_error_Ok) {
        return false;
    }
    if (!thumbnail.isNull()) {
        heif_image_handle *small = nullptr;
        // libheif can report success without making a thumbnail, so a null handle counts as
        // failure too.
        if (heif_context_encode_thumbnail(
                context.get(), heifImage(thumbnail).get(), handle, encoder, options.get(), thumbnailBox, &small)
                    .code
                != heif_error_Ok
            || !small) {
            return false;
        }
        heif_image_handle_release(small);
    }
    return heif_context_write_to_file(context.get(), QFile::encodeName(file).constData()).code == heif_error_Ok;
}

} // namespace photos
