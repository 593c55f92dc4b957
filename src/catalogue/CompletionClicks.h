#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

// A completion list that a click outside closes without taking the click: the click goes where it was
// aimed (the next box, a button), so that what is typed next lands there too. Qt's list eats that click.
class CompletionClicks : public QObject {
public:
    explicit CompletionClicks(QCompleter *completer)
        : QObject(completer)
        , popup_(completer->popup())
    {
        // Seen before the completer's own filter on the list, and also where the list does not hold the mouse
        // (some platforms), so that the click reaches the other widget itself.
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Widgets only: the press passes the window first, on its way to them.
        if (event->type() != QEvent::MouseButtonPress || !popup_ || !popup_->isVisible() || !watched->isWidgetType()) {
            return false;
        }
        auto *press = static_cast<QMouseEvent *>(event);
        const QPoint global = press->globalPosition().toPoint();
        if (popup_->rect().contains(popup_->mapFromGlobal(global))) {
            return false;
        }
        popup_->hide();
        // Where the list holds the mouse the press comes to it; elsewhere it is on its way to the widget aimed
        // at, but closing the list gives the focus back to the box, so the click is given again after.
        QWidget *aimed = watched == popup_ ? QApplication::widgetAt(global) : static_cast<QWidget *>(watched);
        if (aimed && aimed->window() != popup_->window()) {
            // After the list has closed and handed the focus back, which it does in turn.
            QTimer::singleShot(0, aimed, [aimed, global = press->globalPosition(), button = press->button(),
                                             buttons = press->buttons(), modifiers = press->modifiers()] {
                click(aimed, global, button, buttons, modifiers);
            });
        }
        return true;
    }

private:
    // The whole click is given to `aimed`, with the focus a click gives: where the list held the mouse, the
    // release does not come.
    static void click(QWidget *aimed, QPointF global, Qt::MouseButton button, Qt::MouseButtons buttons,
        Qt::KeyboardModifiers modifiers)
    {
        if (!aimed->window()->isActiveWindow()) {
            aimed->window()->activateWindow(); // where closing the list left no window active
        }
        for (QWidget *w = aimed; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
            if (w->focusPolicy() & Qt::ClickFocus) {
                w->setFocus(Qt::MouseFocusReason);
                break;
            }
        }
        const QPointF local = aimed->mapFromGlobal(global);
        QMouseEvent down(QEvent::MouseButtonPress, local, global, button, buttons, modifiers);
        QApplication::sendEvent(aimed, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, local, global, button, buttons & ~button, modifiers);
        QApplication::sendEvent(aimed, &up);
    }

    QPointer<QAbstractItemView> popup_;
};
