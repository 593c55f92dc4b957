/*
 * Shows a folder's place in the tree as a flat, indented list and lets the user move through it.
 * Double click and Enter both pass the path stored with an entry to setPath, which checks it,
 * stores its cleaned form and has refresh rebuild the list from path_. The signal goes out last,
 * so a receiver already finds the new path and entries in place.
 */
#include "catalogue/FolderList.h"

#include "catalogue/FolderListing.h"

#include <QDir>
#include <QKeyEvent>
#include <QStyle>

FolderList::FolderList(QWidget *parent)
    : QListWidget(parent)
{
    setAccessibleName(tr("Folders"));
    path_ = GeneralModule::folderListPath(QDir::currentPath());
    refresh();
    connect(this, &QListWidget::itemDoubleClicked, this,
        [this](QListWidgetItem *item) { setPath(item->data(PathRole).toString()); });
}

bool FolderList::setPath(const QString &folder)
{
    if (!GeneralModule::isReadableFolder(folder)) {
        return false;
    }
    const QString path = GeneralModule::folderListPath(folder);
    // Choosing the same folder again lists it anew but emits nothing.
    const bool changed = path != path_;
    path_ = path;
    refresh();
    if (changed) {
        emit pathChanged(path_);
    }
    return true;
}

// For "/home/photos" the entries are "/", "home" and "photos" at depths 0, 1 and 2, then the
// subfolders at depth 3. For the root, parts is empty and "/" itself stays current.
void FolderList::refresh()
{
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirIcon);
    const QStringList parts = path_.split(u'/', Qt::SkipEmptyParts);
    QString ancestor = QStringLiteral("/");
    const auto add = [this](const QString &text, const QString &path, const QIcon &icon, int depth) {
        auto *item = new QListWidgetItem(icon, QString(depth * 2, u' ') + text, this);
        item->setData(PathRole, path);
        return item;
    };
    QListWidgetItem *current = add(QStringLiteral("/"), ancestor, open, 0);
    for (int i = 0; i < parts.size(); ++i) {
        ancestor = GeneralModule::joinPath(ancestor, parts[i]);
        current = add(parts[i], ancestor, open, i + 1);
    }
    for (const QString &name : GeneralModule::listSubfolders(path_)) {
        add(name, GeneralModule::joinPath(path_, name), closed, int(parts.size()) + 1);
    }
    setCurrentItem(current);
}

void FolderList::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (QListWidgetItem *item = currentItem()) {
            setPath(item->data(PathRole).toString());
        }
        event->accept(); // the list view would pass it on to the window's default button
        return;
    }
    QListWidget::keyPressEvent(event);
}
