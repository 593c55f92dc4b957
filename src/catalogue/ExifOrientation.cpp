/*
 * Finds how a picture must be turned and turns it. exifTransformation walks the first TIFF
 * directory for the orientation tag and maps its value to Qt's flags. containerTransformation
 * feeds it the EXIF block of a WebP or PNG file, and transformedPicture applies the resulting
 * flags to the pixels.
 */
#include "catalogue/ExifOrientation.h"

#include "catalogue/FileBytes.h"
#include "catalogue/MetadataBlocks.h"
#include "catalogue/TiffLayout.h"

#include <QTransform>

namespace {

constexpr quint16 orientationTag = 0x0112;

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

} // namespace

QImageIOHandler::Transformations exifTransformation(const QByteArray &exif)
{
    FileBytes bytes(exif);
    TiffLayout tiff(bytes, tiffOriginOf(exif));
    const int entries = tiff.entryCount(tiff.firstDirectory());
    for (int i = 0; i < entries; ++i) {
        const auto entry = tiff.entry(tiff.firstDirectory(), i);
        // Type 3 is the TIFF 16-bit integer; an entry of another type is passed over. The first
        // match decides, and an unreadable value counts as 1, which means no change.
        if (entry && entry->tag == orientationTag && entry->type == 3) {
            return fromExifValue(quint16(tiff.number(*entry).value_or(1)));
        }
    }
    return QImageIOHandler::TransformationNone;
}

std::optional<QImageIOHandler::Transformations> containerTransformation(const QByteArray &format, const QString &path)
{
    if (format != "webp" && format != "png") {
        return std::nullopt;
    }
    FileBytes bytes(path);
    return exifTransformation(readMetadataBlocks(bytes).exif);
}

QImage transformedPicture(QImage image, QImageIOHandler::Transformations transformation)
{
    // Qt's half turn is mirror and flip together, so value 8 (270 degrees) passes through both
    // steps: half a turn here, then the quarter turn below. Value 6 skips this step.
    if (transformation & (QImageIOHandler::TransformationMirror | QImageIOHandler::TransformationFlip)) {
        image = std::move(image).mirrored(transformation.testFlag(QImageIOHandler::TransformationMirror),
            transformation.testFlag(QImageIOHandler::TransformationFlip));
    }
    if (transformation.testFlag(QImageIOHandler::TransformationRotate90)) {
        image = image.transformed(QTransform().rotate(90));
    }
    return image;
}
