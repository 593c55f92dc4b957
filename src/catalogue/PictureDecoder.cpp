#include "catalogue/PictureDecoder.h"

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

// Opens the picture and reads its natural size; false (with the status set) when it cannot be read.
bool readHeader(QImageReader &reader, const QString &path, DecodedPicture &result, bool &turned)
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
    // The scaled size applies before the orientation is.
    turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    result.naturalSize = turned ? stored.transposed() : stored;
    return true;
}

} // namespace

DecodedPicture readPictureSize(const QString &path)
{
    DecodedPicture result;
    QImageReader reader(path);
    bool turned = false;
    if (readHeader(reader, path, result, turned)) {
        result.status = PictureLoad::Loaded;
    }
    return result;
}

DecodedPicture decodePicture(const QString &path, const std::function<QSize(QSize natural)> &shownSize)
{
    DecodedPicture result;
    QImageReader reader(path);
    bool turned = false;
    if (!readHeader(reader, path, result, turned)) {
        return result;
    }
    const QSize target = shownSize(result.naturalSize).boundedTo(result.naturalSize);
    if (target.isEmpty()) {
        result.status = PictureLoad::Loaded;  // no room to show it: nothing to decode
        return result;
    }
    if (target != result.naturalSize) {
        reader.setScaledSize(turned ? target.transposed() : target);
    }
    if (!reader.read(&result.image)) {
        result.image = QImage();
        result.status = failure(reader, path);
        return result;
    }
    result.status = PictureLoad::Loaded;
    return result;
}
