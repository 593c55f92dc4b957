#include "catalogue/PictureBox.h"

#include "cache/PictureCache.h"
#include "catalogue/BadFileGuard.h"
#include "catalogue/PictureIndex.h"
#include "store/CommonProcedures.h"
#include "store/EngineError.h"
#include "thumbnails/ShownPictures.h"

#include <QFutureWatcher>
#include <QFileInfo>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

PictureBox::PictureBox(QWidget *parent) : QWidget(parent) {}

PictureLoad PictureBox::load(const QString &path, const QRect &box)
{
    forgetExact();
    QSize shown;
    const qreal ratio = devicePixelRatioF();
    const auto place = [&] {
        setGeometry(QRect(
            QPoint(box.x() + (box.width() - shown.width()) / 2, box.y() + (box.height() - shown.height()) / 2), shown));
    };
    // A picture shown larger than its cached copy shows the copy at once, while its file is read.
    bool shownEarly = false;
    EarlyPicture early;
    if (cachedCopies(path)) {
        early = [&](const DecodedPicture &first) {
            picture_ = first.image;
            picture_.setDevicePixelRatio(ratio);
            place();
            show();
            repaint();
            shownEarly = true;
            return true;
        };
    }
    DecodedPicture decoded = decodeShownPicture(
        path,
        [&](QSize natural) {
            const QSizeF fitted = GeneralModule::FitPictureSize(QSizeF(natural), box.height(), box.width());
            shown = QSize(qRound(fitted.width()), qRound(fitted.height()));
            return (QSizeF(shown) * ratio).toSize(); // as many pixels as the screen shows
        },
        early);
    lastLoad_ = decoded.status;
    naturalSize_ = decoded.naturalSize;
    picture_ = std::move(decoded.image);
    if (!picture_.isNull()) {
        picture_.setDevicePixelRatio(ratio);
    }
    if (lastLoad_ != PictureLoad::Loaded) {
        picture_ = QImage();
        shown = QSize();
        if (shownEarly) {
            hide(); // the copy is not left standing for a file that no longer reads
        }
    }
    place();
    update();
    return lastLoad_;
}

void PictureBox::clear()
{
    forgetExact();
    picture_ = QImage();
    naturalSize_ = QSize();
    update();
}

void PictureBox::setPicture(QImage image, QSize naturalSize)
{
    forgetExact();
    picture_ = std::move(image);
    picture_.setDevicePixelRatio(devicePixelRatioF());
    naturalSize_ = naturalSize;
    lastLoad_ = PictureLoad::Loaded;
    update();
}

void PictureBox::showExactLater(const QFuture<DecodedPicture> &decode)
{
    forgetExact();
    auto *watcher = new QFutureWatcher<DecodedPicture>(this);
    exactWatcher_ = watcher;
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        if (exactWatcher_ != watcher) {
            return;
        }
        exactWatcher_.clear();
        const QFuture<DecodedPicture> decoded = watcher->future();
        const DecodedPicture exact = decoded.resultCount() > 1 ? decoded.resultAt(decoded.resultCount() - 1) : DecodedPicture();
        if (exact.status == PictureLoad::Loaded && exact.exact) { // else the early picture stays
            setPicture(exact.image, exact.naturalSize);
        }
    });
    watcher->setFuture(decode);
}

void PictureBox::forgetExact()
{
    if (exactWatcher_) {
        exactWatcher_->deleteLater();
        exactWatcher_.clear();
    }
}

void PictureBox::paintEvent(QPaintEvent *)
{
    if (picture_.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), picture_);
    if (hasFocus()) {
        // A picture that takes the keyboard shows it has it: the style's dotted frame alone is lost on a
        // photograph, so a frame of the selection colour stands under it.
        const int width = qMax(3, qRound(2 * devicePixelRatioF()));
        painter.setPen(QPen(palette().color(QPalette::Highlight), width));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(width / 2.0, width / 2.0, -width / 2.0, -width / 2.0));
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect();
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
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
        control.setAccessibleName(GeneralModule::pictureDescription(file));
        control.show();
    }
    return loaded;
}
