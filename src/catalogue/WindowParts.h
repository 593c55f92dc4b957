#pragma once

#include "catalogue/DriveList.h"
#include "catalogue/FolderList.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QWidget>

#include <initializer_list>
#include <utility>

// Makes a control whose object name is its member's name, by which tests and accessibility find it.
template <typename Control, typename... Args> Control *named(const char *name, QWidget *parent, Args &&...args)
{
    auto *control = new Control(std::forward<Args>(args)..., parent);
    control->setObjectName(QLatin1String(name));
    return control;
}

// The buttons at the foot of a window, to the right.
inline QHBoxLayout *buttonRow(std::initializer_list<QPushButton *> buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton *b : buttons) {
        row->addWidget(b);
    }
    return row;
}

// Opens the chosen drive's root in the folder list. A drive that cannot be read changes nothing: the drive
// list goes back to the folder's drive and false is returned.
inline bool openChosenDrive(DriveList *drives, FolderList *folders)
{
    if (folders->setPath(drives->drive())) {
        return true;
    }
    drives->showDriveOf(folders->path());
    return false;
}
