#pragma once

#include <QImage>

#include <functional>

class QIODevice;

// A progressive JPEG shown at an eighth of its size or less needs only the DC coefficient of each block (the
// block's mean), and its DC scans come first in the file. Reading only them, and stepping over the AC scans
// without decoding them, gives the picture at an eighth of its size in a few megabytes, where a full decode
// holds every coefficient of the picture (three bytes a pixel).
//
// Reads the file from its start. Once each component's first DC scan is in, `firstScans` gets the picture as
// those scans give it (the last bits of each mean still missing), unless they are already complete, and says
// whether to read on. Returns the picture from every bit of the means, in the stored orientation, 8-bit
// greyscale or YCbCr only; a null picture when the file holds no such picture, ends before the first DC scan
// of each component, or is not read on.
QImage readDcPicture(QIODevice &file, const std::function<bool(QImage)> &firstScans);
