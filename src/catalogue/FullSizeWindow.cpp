#include "catalogue/FullSizeWindow.h"

#include "platform/FreshPaint.h"
#include "platform/WindowPlacement.h"
#include "store/AlbumAccess.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>

FullSizeWindow::FullSizeWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        resize(screen->availableGeometry().size() * 2 / 3);
    }
    new FreshPaint(*this);
}

void FullSizeWindow::Form_Deactivate()
{
    GeneralModule::recordSharedPosition(*this);
}

bool FullSizeWindow::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        if (activationPending_) {
            activationPending_ = false;
            Form_Activate();
        }
        break;
    case QEvent::WindowDeactivate:
        Form_Deactivate();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void FullSizeWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous()) {
        activationPending_ = true;
        activateWindow();
        // A desktop that keeps the focus elsewhere must not leave the window showing what it showed before.
        QTimer::singleShot(0, this, [this] {
            if (activationPending_ && isVisible()) {
                activationPending_ = false;
                Form_Activate();
            }
        });
    }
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
    event->ignore();
    leaveWindow();
}

void FullSizeWindow::keyPressEvent(QKeyEvent *event)
{
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (plain && (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Q)) {
        leaveWindow();
    }
    event->accept();
}
