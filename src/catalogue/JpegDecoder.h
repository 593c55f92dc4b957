#pragma once

#include "catalogue/PictureDecoder.h"

// JPEG photographs, decoded by libjpeg-turbo straight at the scale of the shown size (its DCT scaling) and
// then reduced to that size, turned as their EXIF orientation says. Large decodes hold a share of the
// budget of memory they all share.

// The pictures are read from an open file, which must outlive the call.

class QIODevice;

// True when the file's first bytes are those of a JPEG file, whatever its name; reads nothing away.
bool isJpegFile(QIODevice &file);

DecodedPicture readJpegSize(QIODevice &file);

// A progressive JPEG shown at an eighth of its size or less is read from its DC scans alone: `early`, when
// given, gets the picture from the first of them (not exact) before the rest are read.
DecodedPicture decodeJpeg(
    QIODevice &file, const std::function<QSize(QSize natural)> &shownSize, const EarlyPicture &early = {});
