#pragma once

#include "catalogue/FolderListing.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <functional>

// The matching files of one folder, by name, sorted as the file list sorts them.
struct FolderFiles {
    QString folder;
    QStringList names;
};

// A folder tree's picture files, read off the user-interface thread: it touches no album and no widget.
namespace PictureTree {

// Told the folder about to be read; called on the walking thread.
using ReadingFolder = std::function<void(const QString &folder)>;

// `root` and every folder below it, depth first in name order, each with its files that match `pattern`
// (folders without one are left out). Hidden folders and the folders in `skipped` are never entered; a folder
// reached again through a symbolic link is not read twice, so a link that loops back ends there. Stops early,
// keeping what it has read, once `cancel` is set.
QVector<FolderFiles> walk(const QString &root, const FilePattern &pattern, const QStringList &skipped,
    const std::atomic_bool &cancel, const ReadingFolder &reading = {});

qsizetype fileCount(const QVector<FolderFiles> &folders);

} // namespace PictureTree
