#pragma once

#include "catalogue/BatchedWrites.h"
#include "catalogue/PictureTree.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <atomic>

namespace GeneralModule {

// Adds a picture row ("-" for each characteristic, an empty legend) for each named file of `folder` that
// the album does not hold yet, in the order given; returns the number of rows added. A file whose look-up
// or row fails is skipped and not counted.
qint32 LoadPictureFiles(const QString &folder, const QStringList &fileNames, const WriteProgress &progress = {});
// The same for the files of several folders, in the order given, as one load: the progress counts through
// them all. Once `cancel` is set no further file is taken; those added so far are kept.
qint32 LoadPictureFiles(
    const QVector<FolderFiles> &folders, const WriteProgress &progress = {}, const std::atomic_bool *cancel = nullptr);

} // namespace GeneralModule
