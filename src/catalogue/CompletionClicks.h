#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QMouseEvent>
#include <QPointer>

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
        if (watched != popup_) {
            // The list did not hold the mouse: the press is on its way to the widget aimed at, in a window that
            // closing the list may have left inactive.
            QWidget *aimed = static_cast<QWidget *>(watched);
            if (!aimed->window()->isActiveWindow()) {
                aimed->window()->activateWindow();
            }
            return false;
        }
        QWidget *aimed = QApplication::widgetAt(global);
        if (aimed && aimed->window() != popup_->window()) {
            click(aimed, *press);
        }
        return true;
    }

private:
    // The list held the mouse, so the release will not come: the whole click is given to `aimed`, with the
    // focus a click gives.
    static void click(QWidget *aimed, const QMouseEvent &press)
    {
        for (QWidget *w = aimed; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
            if (w->focusPolicy() & Qt::ClickFocus) {
                w->setFocus(Qt::MouseFocusReason);
                break;
            }
        }
        const QPointF global = press.globalPosition();
        const QPointF local = aimed->mapFromGlobal(global);
        QMouseEvent down(QEvent::MouseButtonPress, local, global, press.button(), press.buttons(), press.modifiers());
        QApplication::sendEvent(aimed, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, local, global, press.button(), press.buttons() & ~press.button(),
            press.modifiers());
        QApplication::sendEvent(aimed, &up);
    }

    QPointer<QAbstractItemView> popup_;
};
