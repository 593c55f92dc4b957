/*
 * Makes one JPEG copy of a picture: copySize works out the target size and is handed to the
 * decoder as a callback, and the decoded image is flattened if it has transparency, then encoded.
 */
#include "export/BookPictures.h"

#include "thumbnails/ShownPictures.h"

#include <QImageWriter>
#include <QPainter>

namespace BookPictures {

QSize copySize(QSize natural, int longEdge)
{
    if (longEdge <= 0 || qMax(natural.width(), natural.height()) <= longEdge) {
        return natural;
    }
    // A 10000 x 1 picture at 1600 scales to 1600 x 0; the lower bound of one pixel makes that 1600
    // x 1, since an image without height cannot be written.
    return natural.scaled(longEdge, longEdge, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

Written writeCopy(const QString &source, const QString &target, int longEdge)
{
    const DecodedPicture picture = decodeShownPicture(source, [&](QSize natural) { return copySize(natural, longEdge); });
    if (picture.status != PictureLoad::Loaded || picture.image.isNull()) {
        return Written::Unreadable;
    }
    QImage image = picture.image;
    if (image.hasAlphaChannel()) {
        // JPEG has no transparency: the picture as it shows on a white page.
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter(&flat).drawImage(0, 0, image);
        image = flat;
    }
    QImageWriter writer(target, "jpeg");
    writer.setQuality(Quality);
    return writer.write(image) ? Written::Done : Written::Failed;
}

} // namespace BookPictures
