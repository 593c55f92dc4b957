#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// What a photograph says of itself in its EXIF and XMP data.
namespace GeneralModule {

struct GeoPosition {
    double latitude = 0; // degrees, north positive
    double longitude = 0; // degrees, east positive
};

struct PhotoData {
    QDateTime taken; // when the picture was taken, invalid when unknown
    bool takenWithOffset = false; // `taken` carries the camera's offset from UTC; else it is the camera's clock
    std::optional<GeoPosition> position;
    QString make;
    QString model;
    QStringList keywords; // dc:subject, in their order
    QStringList people; // the names of the people regions and the persons shown

    QString camera() const; // make and model, the make once
    bool isEmpty() const;
};

// Reads the data of a JPEG, HEIC/HEIF, AVIF, WebP, TIFF or PNG file, with our own reader where it answers and
// the EXIF library where it does not; an empty result for a file without data, or one that cannot be read.
// Safe to call from several threads at once.
PhotoData readPhotoData(const QString &file);

} // namespace GeneralModule
