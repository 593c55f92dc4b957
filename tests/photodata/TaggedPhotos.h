#pragma once

#include "photodata/PhotoData.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

// Real photographs of every supported format, given their EXIF and XMP data by exiftool as other programs
// write it.
namespace photos {

struct PhotoTags {
    QString taken; // "yyyy:MM:dd HH:mm:ss"
    QString offset; // "+01:00", or empty for none
    std::optional<GeneralModule::GeoPosition> where;
    QString make;
    QString model;
    int orientation = 1;
    QStringList keywords;
    QStringList faces; // MWG face regions
    QStringList persons; // IPTC persons shown
    QStringList mpPeople; // Microsoft Photo regions
    QString byteOrder; // of the EXIF data: "II" or "MM"; empty for exiftool's own
};

struct TaggedPhoto {
    QString file; // its suffix tells the format: jpg, heic, avif, webp, tif, png
    PhotoTags tags;
};

// A phone's photograph in Lisbon with every tag the program reads: dated with its offset, placed, turned,
// with keywords, a face, a person and a Microsoft region.
PhotoTags lisbonTags();

// Writes a small picture of each file's format and gives it its tags; one exiftool run for all.
bool writeTaggedPhotos(const QVector<TaggedPhoto> &photos);

} // namespace photos
