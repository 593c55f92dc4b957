#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

// A window that is hidden and shown again comes back with the paint it had when it was hidden: the
// updates asked for before the desktop maps it again are dropped, so old labels, combo arrows and
// pictures stay on screen until a resize. Keeps watch over one window and paints it whole at the first
// exposure after each showing.
class FreshPaint : public QObject {
public:
    explicit FreshPaint(QWidget &window)
        : QObject(&window)
        , window_(&window)
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == window_ && event->type() == QEvent::Show) {
            QWindow *handle = window_->windowHandle();
            if (handle && handle != handle_) {
                handle->installEventFilter(this);
                handle_ = handle;
            }
            pending_ = true;
        } else if (watched == handle_ && event->type() == QEvent::Expose && pending_ && handle_->isExposed()) {
            pending_ = false;
            // After the exposure itself has been handled: only a mapped window takes updates.
            QTimer::singleShot(0, window_, [w = window_] {
                if (w) {
                    w->update();
                }
            });
        }
        return false;
    }

private:
    QPointer<QWidget> window_;
    QPointer<QWindow> handle_;
    bool pending_ = false;
};
