#pragma once

#include "photodata/PhotoData.h"

#include <array>
#include <map>
#include <optional>
#include <string_view>

// What both readers of a photograph's data (ours and the EXIF library) find, made sense of the same way.
namespace GeneralModule {

// The EXIF fields that matter, as the data holds them. A field found again replaces the one found before.
struct ExifFields {
    QString taken, takenOffset; // DateTimeOriginal and OffsetTimeOriginal
    QString changed, changedOffset; // DateTime and OffsetTime, for a camera that gives no original date
    QString make, model;
    std::optional<double> latitude, longitude; // unsigned degrees
    QString latitudeRef, longitudeRef; // "N"/"S", "E"/"W"

    // Degrees, minutes and seconds; none when one is missing or the sum is no number.
    static std::optional<double> degrees(const std::array<std::optional<double>, 3> &parts);
    void giveTo(PhotoData &data) const;
};

// The XMP properties that matter, taken one value at a time under the EXIF library's keys.
class XmpFields {
public:
    void take(std::string_view key, const QString &value);
    // After the EXIF data: the date only when the EXIF gave none; the people of the face regions first, then
    // those of the Microsoft regions, then the persons listed.
    void giveTo(PhotoData &data) const;

private:
    QStringList keywords_;
    QStringList regionPeople_; // Microsoft Photo regions
    QStringList persons_; // IPTC PersonInImage
    std::map<int, std::pair<QString, QString>> faces_; // MWG region index -> name, type
    QString taken_;
};

} // namespace GeneralModule
