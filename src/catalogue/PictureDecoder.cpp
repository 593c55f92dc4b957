#include "catalogue/PictureDecoder.h"

#include "catalogue/ColourProfile.h"
#include "catalogue/ExifOrientation.h"
#include "catalogue/HeifDecoder.h"
#include "catalogue/HeifHelper.h"
#include "catalogue/JpegDecoder.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace {

// The picture file, opened once for all that is read of it.
struct OpenedPicture {
    explicit OpenedPicture(const QString &path)
        : file(path)
    {
        if (!file.open(QIODevice::ReadOnly)) {
            status = QFileInfo::exists(path) ? PictureLoad::Unreadable : PictureLoad::Missing;
        }
    }
    bool isOpen() const { return file.isOpen(); }
    QFile file;
    PictureLoad status = PictureLoad::Loaded;
};

// How the stored pixels are to be turned, and whether Qt's reader leaves that to us: its WebP and PNG
// readers do not look at the EXIF orientation.
struct Orientation {
    QImageIOHandler::Transformations transformation = QImageIOHandler::TransformationNone;
    bool ours = false;
};

// Reads the natural size; false (with the status set) when the picture cannot be read.
bool readHeader(QImageReader &reader, const QString &path, DecodedPicture &result, Orientation &orientation)
{
    reader.setAutoTransform(true);
    // Qt's BMP reader gives a bitmap stored from its top row down the negative height of its header.
    const QSize reported = reader.canRead() ? reader.size() : QSize();
    const QSize stored
        = reported.isValid() || reported == QSize() ? reported : QSize(qAbs(reported.width()), qAbs(reported.height()));
    if (stored.isEmpty()) {
        result.status = PictureLoad::Unreadable;
        return false;
    }
    if (reader.supportsOption(QImageIOHandler::ImageTransformation)) {
        orientation.transformation = reader.transformation();
    } else if (const auto read
        = reader.device()->isSequential() ? std::nullopt : containerTransformation(reader.format(), path)) {
        orientation = { *read, true };
    }
    // The scaled size applies before the orientation is.
    const bool turned = orientation.transformation.testFlag(QImageIOHandler::TransformationRotate90);
    result.naturalSize = turned ? stored.transposed() : stored;
    return true;
}

} // namespace

QSize sizeToDecode(QSize natural, const std::function<QSize(QSize natural)> &shownSize)
{
    const QSize target = shownSize(natural).boundedTo(natural);
    // A picture far wider than high (or the reverse) fits as a sliver of no height: read it one pixel high, so
    // that a file is never called loaded without being read.
    return target.isEmpty() && !target.isNull() ? target.expandedTo(QSize(1, 1)) : target;
}

DecodedPicture readPictureSize(const QString &path)
{
    OpenedPicture picture(path);
    if (!picture.isOpen()) {
        return DecodedPicture { picture.status, {}, {} };
    }
    if (isHeifFile(picture.file)) {
        return readHeifSizeApart(path);
    }
    if (isJpegFile(picture.file)) {
        return readJpegSize(picture.file);
    }
    DecodedPicture result;
    // Without a format, Qt takes the file's suffix as a hint and falls back on the content.
    QImageReader reader(&picture.file);
    Orientation orientation;
    if (readHeader(reader, path, result, orientation)) {
        result.status = PictureLoad::Loaded;
    }
    return result;
}

DecodedPicture decodePicture(
    const QString &path, const std::function<QSize(QSize natural)> &shownSize, const EarlyPicture &early)
{
    OpenedPicture picture(path);
    if (!picture.isOpen()) {
        return DecodedPicture { picture.status, {}, {} };
    }
    if (isHeifFile(picture.file)) {
        return decodeHeifApart(path, shownSize);
    }
    if (isJpegFile(picture.file)) {
        return decodeJpeg(picture.file, shownSize, early);
    }
    DecodedPicture result;
    // Without a format, Qt takes the file's suffix as a hint and falls back on the content.
    QImageReader reader(&picture.file);
    Orientation orientation;
    if (!readHeader(reader, path, result, orientation)) {
        return result;
    }
    const QSize target = sizeToDecode(result.naturalSize, shownSize);
    if (target.isEmpty()) {
        result.status = PictureLoad::Loaded; // no room to show it: nothing to decode
        return result;
    }
    if (target != result.naturalSize) {
        const bool turned = orientation.transformation.testFlag(QImageIOHandler::TransformationRotate90);
        reader.setScaledSize(turned ? target.transposed() : target);
    }
    if (!reader.read(&result.image)) {
        result.image = QImage();
        result.status = PictureLoad::Unreadable;
        return result;
    }
    const QColorSpace space = result.image.colorSpace(); // the reader's, from the file's profile
    if (orientation.ours) {
        result.image = transformedPicture(std::move(result.image), orientation.transformation);
    }
    if (result.image.size() != target) {
        // A damaged file may decode to another size than its header gives: it is shown at the size it fits.
        result.image = result.image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    result.image = inSrgb(std::move(result.image), space);
    result.status = PictureLoad::Loaded;
    return result;
}
