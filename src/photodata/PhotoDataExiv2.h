#pragma once

#include "photodata/PhotoData.h"

namespace GeneralModule {

// The photograph's data as the EXIF library (and libheif, for the HEIF items it misses) reads it: the answer
// for the files our own reader leaves aside. Safe to call from several threads at once, though its XMP
// toolkit lets one of them in at a time.
PhotoData readPhotoDataWithExiv2(const QString &file);

} // namespace GeneralModule
