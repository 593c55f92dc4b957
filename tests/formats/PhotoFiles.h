#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

#include <libheif/heif.h>

#include <memory>
#include <ostream>

// Real picture files of today's formats, written as phones and cameras write them: the pixels as the sensor
// took them and the orientation recorded beside them.
namespace photos {

// Four coloured quarters, so that any turn or mirror shows: red top left, green top right, blue bottom left,
// yellow bottom right.
QImage quarters(QSize size);
// The colours of the four quarters of a decoded picture, sampled at their centres.
struct Quarters {
    QColor topLeft, topRight, bottomLeft, bottomRight;
};
Quarters quartersOf(const QImage &image);
// True when each quarter lies within a small distance of the expected colour (lossy formats shift colours).
bool sameQuarters(const Quarters &a, const Quarters &b);
// How `quarters` looks once turned a quarter clockwise, as a phone held upright shows it.
Quarters turnedClockwise();

// EXIF data in its TIFF layout, holding only the Orientation tag (1 to 8).
QByteArray exifOrientation(int orientation, bool littleEndian);

// A JPEG with an EXIF segment carrying `orientation`, sequential or progressive.
bool writeJpeg(const QString &file, const QImage &image, int orientation, bool progressive = false);
// An extended WebP file with an EXIF chunk carrying `orientation`.
bool writeWebp(const QString &file, const QImage &image, int orientation);
// A PNG with an eXIf chunk carrying `orientation`, before its pixels or, as some writers put it, after them.
bool writePng(const QString &file, const QImage &image, int orientation, bool exifAfterPixels = false);
// A TIFF whose Orientation tag asks for a quarter turn clockwise.
bool writeTiffTurned(const QString &file, const QImage &image);
// The picture as libheif's encoders take it, with the ICC profile of its colour space if it has one.
using HeifImage = std::unique_ptr<heif_image, decltype(&heif_image_release)>;
HeifImage heifImage(const QImage &source);

// A HEIF file (HEVC for HEIC, AV1 for AVIF) whose irot box turns the picture, with the same orientation in its
// EXIF as phones write it, and, when `thumbnail` is given, that picture as its thumbnail within `thumbnailBox`.
bool writeHeif(const QString &file, const QImage &image, heif_orientation orientation,
    heif_compression_format compression = heif_compression_HEVC, const QImage &thumbnail = {}, int thumbnailBox = 0);

} // namespace photos

inline void PrintTo(const QSize &s, std::ostream *os)
{
    *os << s.width() << " x " << s.height();
}
