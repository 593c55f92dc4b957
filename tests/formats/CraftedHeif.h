#pragma once

#include <QByteArray>
#include <QSize>

// Hostile HEIF files, put together box by box around a real HEVC tile of 64 x 64 pixels that libheif's
// encoder makes: each is a few hundred bytes, as files sent to break a decoder are.
namespace photos {

// A grid whose own properties give 64 x 64 pixels and whose data declares a `canvas` for its one tile.
QByteArray heifGridClaiming(QSize canvas);

// A derived picture ('iden') made from an item that is no picture (its EXIF data): libheif 1.15 stops the
// whole process on an assertion when it decodes it.
QByteArray heifDerivedFromExif();

} // namespace photos
