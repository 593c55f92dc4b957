/*
 * Turns window events into calls of the form handlers: activation through a callback given to
 * ActivationPerShowing, deactivation from event(), and resizing once the base class has handled
 * it. A close request and the Escape and Q keys lead to leaveWindow, which subclasses supply.
 */
#include "catalogue/FullSizeWindow.h"

#include "platform/ActivationPerShowing.h"
#include "platform/FreshPaint.h"
#include "platform/WindowPlacement.h"
#include "store/AlbumAccess.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

FullSizeWindow::FullSizeWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        resize(screen->availableGeometry().size() * 2 / 3);
    }
    new FreshPaint(*this);
    new ActivationPerShowing(*this, [this] { Form_Activate(); });
}

void FullSizeWindow::Form_Deactivate()
{
    GeneralModule::recordSharedPosition(*this);
}

bool FullSizeWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowDeactivate) {
        Form_Deactivate();
    }
    return QWidget::event(event);
}

void FullSizeWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void FullSizeWindow::closeEvent(QCloseEvent *event)
{
    // The program ends: what the window held was saved before the album closed.
    if (QCoreApplication::closingDown() || !GeneralModule::albumIsOpen()) {
        event->accept();
        return;
    }
    // Refusing the event keeps Qt from closing the window itself; leaveWindow alone decides what
    // happens to it.
    event->ignore();
    leaveWindow();
}

void FullSizeWindow::keyPressEvent(QKeyEvent *event)
{
    // Shift is not among the tested modifiers, so Shift+Q leaves the window while Ctrl+Q does not.
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (plain && (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Q)) {
        leaveWindow();
    }
    event->accept();
}
