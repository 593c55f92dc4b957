/*
 * Builds the controls a reader window shows and turns mouse and key events on them into signals
 * that carry a picture's index or a mouse button. The constructor installs this window as event
 * filter on the pictures, the enlarged picture and the legend label, so eventFilter sees their
 * events before they do. What appears is decided by two shared arrays: tag holds the paths and
 * place the grid positions. Code that changes place has to call applyPlaces() before the controls
 * move, and showing them is a separate step.
 */
#include "reader/PictureScreen.h"

#include "catalogue/PictureBox.h"
#include "platform/ActivationPerShowing.h"
#include "platform/WindowScale.h"
#include "reader/ReaderLegend.h"

#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

PictureScreen::PictureScreen(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    // Form_Activate is pure virtual in this class, so the lambda must not run before the derived
    // object is constructed.
    new ActivationPerShowing(*this, [this] { Form_Activate(); });
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(12);
    setFont(font);
    // Without tracking, Qt reports moves only while a button is held, and hovering would go
    // unnoticed.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    for (int i = 0; i < PictureCount; ++i) {
        auto *box = new PictureBox(this);
        box->setObjectName(QStringLiteral("imgImage_%1").arg(i));
        box->setToolTip(tr("Click to edit image"));
        box->setMouseTracking(true);
        box->setFocusPolicy(Qt::TabFocus); // a click keeps opening the indexing window, as before
        box->installEventFilter(this);
        box->hide();
        // Chains each control to the one before it: 0 to 1, 1 to 2, up to 20. The first has no
        // predecessor.
        if (i > 0) {
            setTabOrder(imgImage[i - 1], box); // controls are placed in reading order
        }
        imgImage[i] = box;
    }
    imgFullSize = new PictureBox(this);
    imgFullSize->setObjectName(QStringLiteral("imgFullSize"));
    imgFullSize->installEventFilter(this);
    imgFullSize->hide();
    legend_ = new ReaderLegend(this);
    lblLegend = legend_->text();
    lblLegend->installEventFilter(this);
    setFocus(); // on opening the window holds the keys, not its first picture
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

// A control without a place keeps its old geometry; showTaggedPictures() leaves it hidden, so the
// stale position is not seen.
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
    // Spontaneous hide events come from the window system, as when the user minimizes the window;
    // hidden() is for a hide made by the program.
    if (!event->spontaneous()) {
        emit hidden();
    }
}

void PictureScreen::mouseMoveEvent(QMouseEvent *event)
{
    // Moves over the grid's pictures end in eventFilter, so one that arrives here means that the
    // pointer has left them.
    emit pictureHovered(-1);
    QWidget::mouseMoveEvent(event);
}

namespace {

// The keys that act on a focused picture as a click does.
std::optional<Qt::MouseButton> keyAsClick(const QKeyEvent &key)
{
    // Enter on the number pad carries KeypadModifier; unless it is masked out, the comparison with
    // NoModifier would refuse that key.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        return modifiers == Qt::NoModifier ? std::optional(Qt::LeftButton) : std::nullopt;
    case Qt::Key_Menu:
        // Accepted with whatever modifiers are held, unlike the keys above and Shift+F10.
        return Qt::RightButton;
    case Qt::Key_F10:
        return modifiers == Qt::ShiftModifier ? std::optional(Qt::RightButton) : std::nullopt;
    default:
        return std::nullopt;
    }
}

} // namespace

int PictureScreen::focusedPicture() const
{
    for (int i = 0; i < PictureCount; ++i) {
        if (imgImage[i]->hasFocus() && imgImage[i]->isVisible()) {
            return i;
        }
    }
    return -1;
}

bool PictureScreen::eventFilter(QObject *watched, QEvent *event)
{
    // The cast holds for mouse events alone, so call this only after the event's type has been
    // checked.
    const auto button = [event] { return static_cast<QMouseEvent *>(event)->button(); };
    if (watched == lblLegend) {
        // Qt keeps sending mouse events to the label pressed until the button is released, even
        // outside it. The position test lets the user cancel a click by dragging off the legend.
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
        case QEvent::KeyPress:
            // With Ctrl+Return, for example, keyAsClick gives nothing and the key goes on
            // unconsumed.
            if (const auto click = keyAsClick(*static_cast<QKeyEvent *>(event))) {
                emit imageMouseDown(i, *click);
                return true;
            }
            break; // every other key on to the window's own handling
        case QEvent::MouseMove:
            emit pictureHovered(i);
            return true; // not on to the window's background
        case QEvent::Enter:
            emit pictureHovered(i);
            break;
        case QEvent::Leave:
            // Going from picture 3 straight to 4 gives -1 and then 4, so receivers must expect a
            // brief "none" between neighbours.
            emit pictureHovered(-1);
            break;
        default:
            break;
        }
    }
    return false;
}
