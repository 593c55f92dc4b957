#pragma once

#include "catalogue/PictureDecoder.h"

// HEIF pictures (HEIC from phones, and AVIF), which Qt reads through no plugin of its own, decoded by libheif.
// The rotation and mirroring that the file records are applied; the EXIF orientation that phones also write
// repeats them and is left alone.

// The pictures are read from an open file, which must outlive the call.

class QIODevice;

// True when the file's first bytes are those of a HEIF file, whatever its name; reads nothing away.
bool isHeifFile(QIODevice &file);

DecodedPicture readHeifSize(QIODevice &file);

// Uses the file's own thumbnail when that is large enough for the shown size.
DecodedPicture decodeHeif(QIODevice &file, const std::function<QSize(QSize natural)> &shownSize);
