#pragma once

#include "catalogue/BatchedWrites.h"

#include <QString>
#include <QStringList>

namespace GeneralModule {

// The folders the album's pictures come from, in table order: one entry for each run of consecutive rows
// whose folders are the same ignoring letter case, spelled as the run's first row has it.
QStringList OldReferenceFolders();

// "<folder>*.*" for a folder that ends with '/'.
QString OldReferencePattern(const QString &oldFolder);
// The folder list's path followed by "/*.*", or by "*.*" alone when it already ends with '/' (the root).
QString NewReferencePattern(const QString &folderListPath);

// Re-points every picture under `oldFolder` (and its subfolders, as long as the rest of the path has a
// full stop) to `newFolder` + its file name, when an ordinary file exists there. Returns the number of rows
// rewritten. A row whose new path another picture already has keeps its old path and is not counted. The
// paragraphs' links to a re-pointed picture follow it.
qint32 ReloadMovedPictures(const QString &oldFolder, const QString &newFolder, const WriteProgress &progress = {});

} // namespace GeneralModule
