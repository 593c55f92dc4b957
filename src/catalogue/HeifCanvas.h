#pragma once

#include <QtGlobal>

class QIODevice;

// libheif allocates a grid ('grid') or overlay ('iovl') picture at the canvas size its own data declares,
// whatever size the picture's properties give: a file of a few hundred bytes can ask for gigabytes. This
// reads those declared canvases from the file's boxes, without libheif.

// The largest number of pixels that a grid or overlay item of the file declares for its canvas; 0 when
// there is none. The file's position is kept.
quint64 largestDerivedCanvas(QIODevice &file);
