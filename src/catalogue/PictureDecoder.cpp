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

} // namespace

DecodedPicture decodePicture(const QString &path, const std::function<QSize(QSize natural)> &shownSize)
{
    DecodedPicture result;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    if (!reader.canRead()) {
        result.status = failure(reader, path);
        return result;
    }
    // Qt's BMP reader gives a bitmap stored from its top row down the negative height of its header.
    const QSize reported = reader.size();
    const QSize stored = reported == QSize() ? reported : QSize(qAbs(reported.width()), qAbs(reported.height()));
    if (stored.isEmpty()) {
        result.status = PictureLoad::Unreadable;
        return result;
    }
    // The scaled size applies before the orientation is.
    const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    result.naturalSize = turned ? stored.transposed() : stored;
    QSize target = shownSize(result.naturalSize).boundedTo(result.naturalSize);
    if (target.isEmpty() && !target.isNull()) {
        // A picture far wider than high (or the reverse) fits as a sliver of no height: read it one pixel
        // high, so that a file is never called loaded without being read.
        target = target.expandedTo(QSize(1, 1));
    }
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
    if (result.image.size() != target) {
        // A damaged file may decode to another size than its header gives: it is shown at the size it fits.
        result.image = result.image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    result.status = PictureLoad::Loaded;
    return result;
}
