#pragma once

class QMenu;
class QWidget;

// The photo-data commands of the main window's menus, enabled while an album is open.
void addPhotoDataMenus(QWidget &window, QMenu &pictures, QMenu &tools);
