#include "catalogue/PictureBox.h"

#include "cache/PictureCache.h"
#include "catalogue/BadFileGuard.h"
#include "store/CommonProcedures.h"
#include "store/EngineError.h"

#include <QFileInfo>
#include <QPainter>

PictureBox::PictureBox(QWidget *parent) : QWidget(parent) {}

PictureLoad PictureBox::load(const QString &path, const QRect &box)
{
    QSize shown;
    const qreal ratio = devicePixelRatioF();
    DecodedPicture decoded = decodePicture(path, [&](QSize natural) {
        const QSizeF fitted = GeneralModule::FitPictureSize(QSizeF(natural), box.height(), box.width());
        shown = QSize(qRound(fitted.width()), qRound(fitted.height()));
        return (QSizeF(shown) * ratio).toSize();  // as many pixels as the screen shows
    });
    lastLoad_ = decoded.status;
    naturalSize_ = decoded.naturalSize;
    picture_ = std::move(decoded.image);
    if (!picture_.isNull()) {
        picture_.setDevicePixelRatio(ratio);
    }
    if (lastLoad_ != PictureLoad::Loaded) {
        picture_ = QImage();
        shown = QSize();
    }
    setGeometry(QRect(QPoint(box.x() + (box.width() - shown.width()) / 2, box.y() + (box.height() - shown.height()) / 2),
                      shown));
    update();
    return lastLoad_;
}

void PictureBox::clear()
{
    picture_ = QImage();
    naturalSize_ = QSize();
    update();
}

void PictureBox::setPicture(QImage image, QSize naturalSize)
{
    picture_ = std::move(image);
    picture_.setDevicePixelRatio(devicePixelRatioF());
    naturalSize_ = naturalSize;
    lastLoad_ = PictureLoad::Loaded;
    update();
}

void PictureBox::paintEvent(QPaintEvent *)
{
    if (picture_.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), picture_);
}

PictureLoad showAlbumPicture(PictureBox &control, const QString &file, const QRect &area, QString *loadedFrom)
{
    control.hide();
    if (file.isEmpty()) {
        return PictureLoad::Missing;
    }
    const QString path = GeneralModule::GetBufferedFile(file);  // the cached copy of a CD-ROM picture
    if (!QFileInfo::exists(path)) {
        return PictureLoad::Missing;  // no suspect: nothing is decoded
    }
    PictureLoad loaded = PictureLoad::Unreadable;
    try {
        BadFileGuard guard(file);
        loaded = control.load(path, area);
    } catch (const EngineError &) {
        return PictureLoad::Unreadable;  // the guard could not be written: no decoding without it
    }
    if (loadedFrom) {
        *loadedFrom = path;
    }
    if (loaded == PictureLoad::Loaded) {
        control.show();
    }
    return loaded;
}
