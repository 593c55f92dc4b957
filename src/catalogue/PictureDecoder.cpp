#include "catalogue/PictureDecoder.h"

#include "catalogue/ExifOrientation.h"
#include "catalogue/HeifDecoder.h"

#include <QFileInfo>
#include <QImageReader>

namespace {

PictureLoad failure(const QImageReader &reader, const QString &path)
{
    if (reader.error() == QImageReader::FileNotFoundError && !QFileInfo::exists(path)) {
        return PictureLoad::Missing;
    }
    return PictureLoad::Unreadable;
}

// How the stored pixels are to be turned, and whether Qt's reader leaves that to us: its WebP reader does
// not look at the EXIF orientation.
struct Orientation {
    QImageIOHandler::Transformations transformation = QImageIOHandler::TransformationNone;
    bool ours = false;
};

// Opens the picture and reads its natural size; false (with the status set) when it cannot be read.
bool readHeader(QImageReader &reader, const QString &path, DecodedPicture &result, Orientation &orientation)
{
    reader.setAutoTransform(true);
    if (!reader.canRead()) {
        result.status = failure(reader, path);
        return false;
    }
    const QSize stored = reader.size();
    if (stored.isEmpty()) {
        result.status = PictureLoad::Unreadable;
        return false;
    }
    if (reader.supportsOption(QImageIOHandler::ImageTransformation)) {
        orientation.transformation = reader.transformation();
    } else if (reader.format() == "webp") {
        orientation = { webpTransformation(path), true };
    }
    // The scaled size applies before the orientation is.
    const bool turned = orientation.transformation.testFlag(QImageIOHandler::TransformationRotate90);
    result.naturalSize = turned ? stored.transposed() : stored;
    return true;
}

} // namespace

DecodedPicture readPictureSize(const QString &path)
{
    if (isHeifFile(path)) {
        return readHeifSize(path);
    }
    DecodedPicture result;
    QImageReader reader(path);
    Orientation orientation;
    if (readHeader(reader, path, result, orientation)) {
        result.status = PictureLoad::Loaded;
    }
    return result;
}

DecodedPicture decodePicture(const QString &path, const std::function<QSize(QSize natural)> &shownSize)
{
    if (isHeifFile(path)) {
        return decodeHeif(path, shownSize);
    }
    DecodedPicture result;
    QImageReader reader(path);
    Orientation orientation;
    if (!readHeader(reader, path, result, orientation)) {
        return result;
    }
    const QSize target = shownSize(result.naturalSize).boundedTo(result.naturalSize);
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
        result.status = failure(reader, path);
        return result;
    }
    if (orientation.ours) {
        result.image = transformedPicture(std::move(result.image), orientation.transformation);
    }
    result.status = PictureLoad::Loaded;
    return result;
}
