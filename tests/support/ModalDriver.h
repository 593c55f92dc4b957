#pragma once

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// Works a modal window opened by exec() from its Show event, so that the real modal path runs. A window
// the work leaves open is rejected, so that a failing test never hangs in exec().
class ModalDriver : public QObject {
public:
    ModalDriver(const QString &objectName, std::function<void(QDialog &)> work)
        : name_(objectName), work_(std::move(work))
    {
        qApp->installEventFilter(this);
    }
    ~ModalDriver() override { qApp->removeEventFilter(this); }

    int runs() const { return runs_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == name_) {
            if (auto *dialog = qobject_cast<QDialog *>(watched)) {
                QPointer<QDialog> target(dialog);
                QTimer::singleShot(0, this, [this, target] {
                    if (!target) {
                        return;
                    }
                    ++runs_;
                    work_(*target);
                    if (target && target->isVisible()) {
                        ADD_FAILURE() << name_.toStdString() << " was left open";
                        target->reject();
                    }
                });
            }
        }
        return false;
    }

private:
    QString name_;
    std::function<void(QDialog &)> work_;
    int runs_ = 0;
};
