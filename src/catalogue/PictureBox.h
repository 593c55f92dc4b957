#pragma once

#include "catalogue/PictureDecoder.h"

#include <QFuture>
#include <QImage>
#include <QPointer>
#include <QWidget>

template <typename T> class QFutureWatcher;

// A picture control: shows one picture file, decoded at the size it is shown at. It holds its picture
// until it is given another.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr);

    // Decodes `path` to fit in `box` (in the parent's pixels) as FitPicture does — proportions kept,
    // never enlarged — and centres itself in the box. Visibility is the caller's to set, but for a picture
    // shown larger than its cached copy: the copy is shown at once while the file is read.
    PictureLoad load(const QString &path, const QRect &box);
    void clear();
    // A picture decoded elsewhere, at the size this control shows it.
    void setPicture(QImage image, QSize naturalSize);
    // The picture shown now was an early one: the exact picture, the last that `decode` gives, takes its place
    // once decoded, unless this control is given another picture first.
    void showExactLater(const QFuture<DecodedPicture> &decode);
    bool awaitingExact() const { return !exactWatcher_.isNull(); }

    PictureLoad lastLoad() const { return lastLoad_; }
    const QImage &picture() const { return picture_; }
    QSize naturalSize() const { return naturalSize_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void forgetExact();

    QPointer<QFutureWatcher<DecodedPicture>> exactWatcher_;
    QImage picture_;
    QSize naturalSize_;
    PictureLoad lastLoad_ = PictureLoad::Missing;
};

// Shows a picture of the album in `control`: hidden first, decoded under the "BadFile" guard, shown only
// when it could be read. `loadedFrom` receives the path it was read from.
PictureLoad showAlbumPicture(PictureBox &control, const QString &file, const QRect &area, QString *loadedFrom = nullptr);
