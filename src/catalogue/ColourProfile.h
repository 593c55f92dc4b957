#pragma once

#include <QByteArray>
#include <QColorSpace>
#include <QImage>

// The picture's pixels brought from `space` into sRGB, the colours the screen paints; a picture with no
// colour space, one already in sRGB, or one Qt cannot convert (a greyscale picture) is returned as it is.
QImage inSrgb(QImage image, const QColorSpace &space);

// The same, from an embedded ICC profile; a profile Qt cannot read leaves the picture as it is.
QImage inSrgb(QImage image, const QByteArray &iccProfile);
