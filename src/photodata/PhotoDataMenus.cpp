/*
 * Adds the photo-data commands to menus the caller owns, each opening a modal dialog over the main
 * window. Only the chapter command talks back, through the hooks: it asks for the selected chapter
 * and reports when chapters were written.
 */
#include "photodata/PhotoDataMenus.h"

#include "photodata/frmFillPhotoData.h"
#include "photodata/frmPhotoData.h"
#include "photodata/frmSuggestChapters.h"
#include "store/AlbumAccess.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

namespace {

QAction *albumCommand(QMenu &menu, const char *name, const QString &caption)
{
    QAction *action = menu.addAction(caption);
    action->setObjectName(QLatin1String(name));
    // The album is checked each time the menu is about to open, so opening or closing one needs no
    // call here.
    QObject::connect(
        &menu, &QMenu::aboutToShow, action, [action] { action->setEnabled(GeneralModule::albumIsOpen()); });
    return action;
}

} // namespace

void addPhotoDataMenus(QWidget &window, QMenu &chapter, QMenu &pictures, QMenu &tools, const ChapterListHooks &list)
{
    chapter.addSeparator();
    QAction *suggest = albumCommand(chapter, "mnuSuggestChapters",
        QCoreApplication::translate("PhotoDataMenus", "&Suggest Chapters from Pictures..."));
    // The hooks are copied because the command runs long after this function has returned; with
    // the window as context, the connection ends when the window does.
    QObject::connect(suggest, &QAction::triggered, &window, [&window, list] {
        frmSuggestChapters form(&window);
        // Asked at the moment of the command, so the selection is the current one.
        form.AfterChapter = list.selectedChapter();
        if (form.exec() == QDialog::Accepted) {
            list.chaptersChanged();
        }
    });
    pictures.addSeparator();
    QAction *fill = albumCommand(pictures, "mnuFillFromPhotoData",
        QCoreApplication::translate("PhotoDataMenus", "Fill C&haracteristics from Photo Data"));
    QObject::connect(fill, &QAction::triggered, &window, [&window] {
        frmFillPhotoData form(&window);
        form.exec();
    });
    QAction *mapping
        = albumCommand(tools, "mnuPhotoData", QCoreApplication::translate("PhotoDataMenus", "P&hoto Data..."));
    QObject::connect(mapping, &QAction::triggered, &window, [&window] {
        frmPhotoData form(&window);
        form.exec();
    });
}
