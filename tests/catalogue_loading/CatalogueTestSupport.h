#pragma once

#include "platform/Volumes.h"

#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

// Declares the given folders the mounted volumes (and one of them the CD-ROM) while it lives.
class TestVolumes : public Volumes {
public:
    explicit TestVolumes(QStringList roots, QString optical = {})
        : roots_(std::move(roots))
        , optical_(std::move(optical))
    {
        previous_ = GeneralModule::setVolumes(this);
    }
    ~TestVolumes() override { GeneralModule::setVolumes(previous_); }
    QStringList roots() const override { return roots_; }
    QString opticalRoot() const override { return optical_; }

private:
    QStringList roots_;
    QString optical_;
    const Volumes *previous_ = nullptr;
};

// Works the modal window of type Window once exec() has shown it; `work` must close it.
template <typename Window> void whenShown(std::function<void(Window &)> work)
{
    QTimer::singleShot(0, [work] {
        auto *window = qobject_cast<Window *>(QApplication::activeModalWidget());
        if (!window) {
            ADD_FAILURE() << "no modal " << Window::staticMetaObject.className() << " shown";
            if (QWidget *other = QApplication::activeModalWidget()) {
                other->close();
            }
            return;
        }
        work(*window);
    });
}
