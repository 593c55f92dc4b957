#include "photodata/PhotoDataFields.h"

#include <QTimeZone>

#include <cmath>
#include <string>

namespace GeneralModule {

namespace {

// The number of `count` digits at `at`, or -1.
int digits(const QString &text, qsizetype at, int count)
{
    int n = 0;
    for (int i = 0; i < count; ++i) {
        if (at + i >= text.size() || !text.at(at + i).isDigit()) {
            return -1;
        }
        n = n * 10 + text.at(at + i).digitValue();
    }
    return n;
}

// "2024:05:12 14:03:27" with an offset "+01:00" (EXIF), or an ISO 8601 date with or without offset (XMP).
// Read by hand: Qt's parsing by format costs more than reading the file's data.
QDateTime parseTaken(const QString &value, const QString &offset, bool &withOffset)
{
    withOffset = false;
    const bool exifForm = value.size() >= 19 && value.at(4) == u':' && value.at(7) == u':';
    if (!exifForm) {
        const QDateTime taken = QDateTime::fromString(value, Qt::ISODate);
        withOffset = taken.isValid() && taken.timeSpec() == Qt::OffsetFromUTC;
        return taken;
    }
    const QDate date(digits(value, 0, 4), digits(value, 5, 2), digits(value, 8, 2));
    const QTime time(digits(value, 11, 2), digits(value, 14, 2), digits(value, 17, 2));
    if (!date.isValid() || !time.isValid()) {
        return {};
    }
    const int hours = digits(offset, 1, 2);
    const int minutes = digits(offset, 4, 2);
    if (offset.size() == 6 && (offset.at(0) == u'+' || offset.at(0) == u'-') && offset.at(3) == u':' && hours >= 0
        && minutes >= 0) {
        withOffset = true;
        const int seconds = (hours * 60 + minutes) * 60;
        return QDateTime(date, time, Qt::OffsetFromUTC, offset.at(0) == u'-' ? -seconds : seconds);
    }
    // The camera's clock, taken in the system's zone as a local time is, but through the zone: a local time
    // takes the C library's one lock, and a look at the zone's file, each time it is made, and the readers
    // of a folder's photographs make them on every core.
    static const QTimeZone zone = QTimeZone::systemTimeZone();
    return zone.isValid() ? QDateTime(date, time, zone) : QDateTime(date, time);
}

void appendOnce(QStringList &list, const QString &value)
{
    if (!value.isEmpty() && !list.contains(value, Qt::CaseInsensitive)) {
        list.append(value);
    }
}

} // namespace

std::optional<double> ExifFields::degrees(const std::array<std::optional<double>, 3> &parts)
{
    if (!parts[0] || !parts[1] || !parts[2]) {
        return std::nullopt;
    }
    const double sum = *parts[0] + *parts[1] / 60 + *parts[2] / 3600;
    return std::isfinite(sum) ? std::optional<double>(sum) : std::nullopt;
}

void ExifFields::giveTo(PhotoData &data) const
{
    data.make = make.trimmed();
    data.model = model.trimmed();
    const bool original = !taken.trimmed().isEmpty();
    const QString when = (original ? taken : changed).trimmed();
    if (!when.isEmpty()) {
        data.taken = parseTaken(when, (original ? takenOffset : changedOffset).trimmed(), data.takenWithOffset);
    }
    if (latitude && longitude) {
        const double lat = latitudeRef.startsWith(u'S') ? -*latitude : *latitude;
        const double lon = longitudeRef.startsWith(u'W') ? -*longitude : *longitude;
        if (std::abs(lat) <= 90 && std::abs(lon) <= 180) {
            data.position = GeoPosition { lat, lon };
        }
    }
}

void XmpFields::take(std::string_view key, const QString &value)
{
    // Region lists: MWG ("mwg-rs:RegionList[n]/mwg-rs:Name" with its Type) and Microsoft Photo
    // ("MPRI:Regions[n]/MPReg:PersonDisplayName").
    if (key == "Xmp.dc.subject") {
        appendOnce(keywords_, value);
    } else if (key == "Xmp.iptcExt.PersonInImage") {
        appendOnce(persons_, value);
    } else if (key.ends_with("/MPReg:PersonDisplayName")) {
        appendOnce(regionPeople_, value);
    } else if (const auto list = key.find("RegionList["); list != std::string_view::npos) {
        const bool name = key.ends_with("]/mwg-rs:Name");
        if (name || key.ends_with("]/mwg-rs:Type")) {
            auto &region = faces_[std::atoi(std::string(key.substr(list + 11, 10)).c_str())];
            (name ? region.first : region.second) = value;
        }
    } else if (taken_.isEmpty() && (key == "Xmp.exif.DateTimeOriginal" || key == "Xmp.photoshop.DateCreated")) {
        taken_ = value;
    }
}

void XmpFields::giveTo(PhotoData &data) const
{
    for (const QString &keyword : keywords_) {
        appendOnce(data.keywords, keyword);
    }
    for (const auto &[index, region] : faces_) {
        // Regions of pets, bar codes and focus points name no one.
        if (region.second.isEmpty() || region.second.compare(QLatin1String("Face"), Qt::CaseInsensitive) == 0) {
            appendOnce(data.people, region.first);
        }
    }
    for (const QStringList *list : { &regionPeople_, &persons_ }) {
        for (const QString &person : *list) {
            appendOnce(data.people, person);
        }
    }
    if (!data.taken.isValid() && !taken_.isEmpty()) {
        data.taken = parseTaken(taken_, QString(), data.takenWithOffset);
    }
}

} // namespace GeneralModule
