#pragma once

#include "catalogue/BatchedWrites.h"

#include <QString>
#include <QStringList>

namespace GeneralModule {

// Adds a picture row ("-" for each characteristic, an empty legend) for each named file of `folder` that
// the album does not hold yet, in the order given; returns the number of rows added. A file whose look-up
// or row fails is skipped and not counted.
qint32 LoadPictureFiles(const QString &folder, const QStringList &fileNames, const WriteProgress &progress = {});

} // namespace GeneralModule
