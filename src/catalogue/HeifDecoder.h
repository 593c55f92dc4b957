#pragma once

#include "catalogue/PictureDecoder.h"

// HEIF pictures (HEIC from phones, and AVIF), which Qt reads through no plugin of its own, decoded by libheif.
// The rotation and mirroring that the file records are applied; the EXIF orientation that phones also write
// repeats them and is left alone.

// True when the file's first bytes are those of a HEIF file, whatever its name.
bool isHeifFile(const QString &path);

DecodedPicture readHeifSize(const QString &path);

// Uses the file's own thumbnail when that is large enough for the shown size.
DecodedPicture decodeHeif(const QString &path, const std::function<QSize(QSize natural)> &shownSize);
