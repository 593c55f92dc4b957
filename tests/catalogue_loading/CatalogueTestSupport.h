#pragma once

#include "catalogue/DriveList.h"
#include "catalogue/FolderList.h"
#include "platform/Volumes.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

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

// Enter in a window's drive and folder lists: the folder list opens `subfolder` (the entry chosen with the
// arrow keys) and nothing else happens, above all no button of the window is pressed.
inline void expectEnterOnlyOpens(QDialog &window, DriveList &drives, FolderList &folders, const QString &subfolder)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    std::vector<std::pair<QString, std::unique_ptr<QSignalSpy>>> pressed;
    for (QPushButton *button : window.findChildren<QPushButton *>()) {
        pressed.emplace_back(button->objectName(), std::make_unique<QSignalSpy>(button, &QPushButton::clicked));
    }
    const QString from = folders.path();
    folders.setFocus();
    QTest::keyClick(&folders, Qt::Key_End); // the last subfolder
    ASSERT_EQ(folders.currentItem()->data(FolderList::PathRole).toString(), subfolder);
    QTest::keyClick(&folders, Qt::Key_Return);
    EXPECT_EQ(folders.path(), subfolder);
    drives.setFocus();
    QTest::keyClick(&drives, Qt::Key_Enter);
    EXPECT_EQ(folders.path(), subfolder) << "from " << from.toStdString();
    EXPECT_TRUE(window.isVisible()) << window.objectName().toStdString();
    for (const auto &[name, spy] : pressed) {
        EXPECT_EQ(spy->count(), 0) << name.toStdString();
    }
}
