#pragma once

#include "platform/Volumes.h"

#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>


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
