#include "reader/PictureScreen.h"

#include "catalogue/PictureBox.h"
#include "platform/ActivationPerShowing.h"
#include "platform/WindowScale.h"
#include "reader/ReaderLegend.h"

#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QMouseEvent>

PictureScreen::PictureScreen(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    new ActivationPerShowing(*this, [this] { Form_Activate(); });
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(12);
    setFont(font);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    for (int i = 0; i < PictureCount; ++i) {
        auto *box = new PictureBox(this);
        box->setObjectName(QStringLiteral("imgImage_%1").arg(i));
        box->setToolTip(tr("Click to edit image"));
        box->setMouseTracking(true);
        box->installEventFilter(this);
        box->hide();
        imgImage[i] = box;
    }
    imgFullSize = new PictureBox(this);
    imgFullSize->setObjectName(QStringLiteral("imgFullSize"));
    imgFullSize->installEventFilter(this);
    imgFullSize->hide();
    legend_ = new ReaderLegend(this);
    lblLegend = legend_->text();
    lblLegend->installEventFilter(this);
}

void PictureScreen::showTaggedPictures()
{
    for (int i = 0; i < PictureCount; ++i) {
        imgImage[i]->setVisible(!tag[i].isEmpty() && place[i].has_value());
    }
    lblLegend->show();
}

void PictureScreen::hidePictures()
{
    for (PictureBox *box : imgImage) {
        box->hide();
    }
    lblLegend->hide();
}

void PictureScreen::setLegend(const QString &text)
{
    legend_->setText(text);
}

void PictureScreen::setLegendNote(const QString &note)
{
    legend_->setNote(note);
}

void PictureScreen::setLegendGeometry(const QRect &rect)
{
    legend_->setGeometry(rect);
}

void PictureScreen::setLegendClickable(bool clickable)
{
    legendClickable_ = clickable;
    lblLegend->setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void PictureScreen::setPictureToolTips(const QString &tip)
{
    for (PictureBox *box : imgImage) {
        box->setToolTip(tip);
    }
}

void PictureScreen::applyPlaces()
{
    const WindowScale s(size());
    for (int i = 0; i < PictureCount; ++i) {
        if (place[i]) {
            const QRectF &r = place[i]->rect;
            imgImage[i]->setGeometry(s.sizedRect(r.left(), r.top(), r.width(), r.height()));
        }
    }
}

void PictureScreen::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous()) {
        emit hidden();
    }
}

void PictureScreen::mouseMoveEvent(QMouseEvent *event)
{
    emit pictureHovered(-1);
    QWidget::mouseMoveEvent(event);
}

bool PictureScreen::eventFilter(QObject *watched, QEvent *event)
{
    const auto button = [event] { return static_cast<QMouseEvent *>(event)->button(); };
    if (watched == lblLegend) {
        if (event->type() == QEvent::MouseButtonRelease && legendClickable_
            && lblLegend->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
            emit legendClicked();
            return true;
        }
        return false;
    }
    if (watched == imgFullSize) {
        if (event->type() == QEvent::MouseButtonPress) {
            emit fullSizeMouseDown(button());
            return true;
        }
        return false;
    }
    for (int i = 0; i < PictureCount; ++i) {
        if (watched != imgImage[i]) {
            continue;
        }
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            emit imageMouseDown(i, button());
            return true;
        case QEvent::MouseMove:
            emit pictureHovered(i);
            return true; // not on to the window's background
        case QEvent::Enter:
            emit pictureHovered(i);
            break;
        case QEvent::Leave:
            emit pictureHovered(-1);
            break;
        default:
            break;
        }
    }
    return false;
}
