#pragma once

#include "photodata/PhotoData.h"

#include <optional>

namespace GeneralModule {

// The photograph's data read straight from the file's bytes: the EXIF and XMP blocks of a JPEG, PNG, WebP, HEIF
// or TIFF file, and in them only the fields the program uses. Nothing when the file keeps its data in a form
// this reader leaves to the EXIF library (an unknown format, a damaged structure, a packet it cannot parse);
// an empty result for a file without data or that cannot be opened. Any number of threads at once.
std::optional<PhotoData> readEmbeddedPhotoData(const QString &file);

} // namespace GeneralModule
