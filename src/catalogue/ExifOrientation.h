#pragma once

#include <QByteArray>
#include <QImage>
#include <QImageIOHandler>
#include <QString>

#include <optional>

// The transformation that an EXIF Orientation tag asks for, read from EXIF data in its TIFF layout (with or
// without the "Exif\0\0" prefix of a JPEG segment); none when the data holds no valid tag.
QImageIOHandler::Transformations exifTransformation(const QByteArray &exif);

// The orientation of a file whose format's reader in Qt leaves the EXIF orientation aside (WebP, PNG), read
// from the EXIF chunk of the file; nullopt for the formats whose reader turns the picture itself.
std::optional<QImageIOHandler::Transformations> containerTransformation(const QByteArray &format, const QString &path);

// Applies a transformation the way Qt's own readers do: mirror and flip first, then a quarter turn clockwise.
QImage transformedPicture(QImage image, QImageIOHandler::Transformations transformation);
