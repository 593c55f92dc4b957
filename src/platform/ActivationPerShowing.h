#pragma once

#include <QEvent>
#include <QObject>
#include <QShowEvent>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs a window's activation once per showing: the window becoming active again after a message box or
// another program is no new opening, so what the user typed or looks at stays. A desktop that keeps the
// focus elsewhere must not leave the window showing what it showed before, so the activation also runs
// once the showing's events are over.
class ActivationPerShowing : public QObject {
public:
    ActivationPerShowing(QWidget &window, std::function<void()> activate)
        : QObject(&window)
        , window_(window)
        , activate_(std::move(activate))
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != &window_) {
            return false;
        }
        if (event->type() == QEvent::Show && !event->spontaneous()) {
            pending_ = true;
            window_.activateWindow();
            QTimer::singleShot(0, this, [this] {
                if (window_.isVisible()) {
                    runPending();
                }
            });
        } else if (event->type() == QEvent::WindowActivate) {
            runPending();
        }
        return false;
    }

private:
    void runPending()
    {
        if (pending_) {
            pending_ = false;
            activate_();
        }
    }

    QWidget &window_;
    std::function<void()> activate_;
    bool pending_ = false;
};
