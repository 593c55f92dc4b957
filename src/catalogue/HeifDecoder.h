#pragma once

#include "catalogue/PictureDecoder.h"

// HEIF pictures (HEIC from phones, and AVIF), which Qt reads through no plugin of its own, decoded by libheif.
// The rotation and mirroring that the file records are applied; the EXIF orientation that phones also write
// repeats them and is left alone.

// libheif runs in this process only in the HEIF helper (HeifHelper.h), where a fault of the library on a
// damaged file ends the helper and not the program, and in the fuzz build. The pictures are read from an
// open file, which must outlive the call.

class QIODevice;

// True when the file's first bytes are those of a HEIF file, whatever its name; reads nothing away.
bool isHeifFile(QIODevice &file);

DecodedPicture readHeifSize(QIODevice &file);

// Uses the file's own thumbnail when that is large enough for the shown size. Before libheif decodes, `reserve`
// gets the memory in MB that the decode will hold at its peak, and may wait until it can be spared; a decode
// that would take more than pictureMemoryLimitMB is not started and the picture is unreadable.
DecodedPicture decodeHeif(QIODevice &file, const std::function<QSize(QSize natural)> &shownSize,
    const std::function<void(int mb)> &reserve);
