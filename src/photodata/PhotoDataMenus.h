#pragma once

#include <QtGlobal>

#include <functional>

class QMenu;
class QWidget;

// What the chapter command needs of the main window's chapter list.
struct ChapterListHooks {
    std::function<qint32()> selectedChapter; // its Id, 0 when none
    std::function<void()> chaptersChanged; // lists the chapters again
};

// The photo-data commands of the main window's menus, enabled while an album is open.
void addPhotoDataMenus(QWidget &window, QMenu &chapter, QMenu &pictures, QMenu &tools, const ChapterListHooks &list);
