#include "photodata/PhotoData.h"

#include <QFile>
#include <QFileInfo>

#include <exiv2/exiv2.hpp>
#include <libheif/heif.h>

#include <cmath>
#include <map>
#include <memory>
#include <mutex>

namespace GeneralModule {

namespace {

// The XMP toolkit is shared by every thread that reads: it is set up once, with a lock of our own.
void lockXmp(void *data, bool lock)
{
    auto *mutex = static_cast<std::mutex *>(data);
    if (lock) {
        mutex->lock();
    } else {
        mutex->unlock();
    }
}

void setUpExiv2()
{
    static std::once_flag once;
    std::call_once(once, [] {
        static std::mutex xmpMutex;
        Exiv2::XmpParser::initialize(lockXmp, &xmpMutex);
        Exiv2::enableBMFF(true);
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    });
}

QString text(const Exiv2::Metadatum &datum)
{
    return QString::fromStdString(datum.toString()).trimmed();
}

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
    return QDateTime(date, time);
}

// Degrees, minutes and seconds as three rationals, signed by their reference ("S", "W").
std::optional<double> coordinate(const Exiv2::Exifdatum *value, const Exiv2::Exifdatum *ref, char negative)
{
    if (!value || value->count() < 3) {
        return std::nullopt;
    }
    double degrees = 0;
    double unit = 1;
    for (long i = 0; i < 3; ++i) {
        const Exiv2::Rational r = value->toRational(i);
        if (r.second == 0) {
            if (r.first != 0) {
                return std::nullopt;
            }
        } else {
            degrees += double(r.first) / double(r.second) / unit;
        }
        unit *= 60;
    }
    if (ref && ref->toString().starts_with(negative)) {
        degrees = -degrees;
    }
    return std::isfinite(degrees) ? std::optional<double>(degrees) : std::nullopt;
}

void readExif(const Exiv2::ExifData &exif, PhotoData &data)
{
    // One walk by tag numbers: looking each key up by name costs more than reading the file.
    const Exiv2::Exifdatum *taken = nullptr, *offset = nullptr, *changed = nullptr, *changedOffset = nullptr;
    const Exiv2::Exifdatum *latitude = nullptr, *latitudeRef = nullptr, *longitude = nullptr, *longitudeRef = nullptr;
    for (const Exiv2::Exifdatum &datum : exif) {
        // The group is asked only of the few tags that matter: it is a string.
        const auto in = [&](const char *group) { return datum.groupName() == group; };
        switch (datum.tag()) {
        case 0x0001:
            latitudeRef = in("GPSInfo") ? &datum : latitudeRef;
            break;
        case 0x0002:
            latitude = in("GPSInfo") ? &datum : latitude;
            break;
        case 0x0003:
            longitudeRef = in("GPSInfo") ? &datum : longitudeRef;
            break;
        case 0x0004:
            longitude = in("GPSInfo") ? &datum : longitude;
            break;
        case 0x010f:
            data.make = in("Image") ? text(datum) : data.make;
            break;
        case 0x0110:
            data.model = in("Image") ? text(datum) : data.model;
            break;
        case 0x0132:
            changed = in("Image") ? &datum : changed;
            break;
        case 0x9003:
            taken = in("Photo") ? &datum : taken;
            break;
        case 0x9010:
            changedOffset = in("Photo") ? &datum : changedOffset;
            break;
        case 0x9011:
            offset = in("Photo") ? &datum : offset;
            break;
        default:
            break;
        }
    }
    if (!taken) {
        taken = changed;
        offset = changedOffset;
    }
    if (taken) {
        data.taken = parseTaken(text(*taken), offset ? text(*offset) : QString(), data.takenWithOffset);
    }
    const auto lat = coordinate(latitude, latitudeRef, 'S');
    const auto lon = coordinate(longitude, longitudeRef, 'W');
    if (lat && lon && std::abs(*lat) <= 90 && std::abs(*lon) <= 180) {
        data.position = GeoPosition { *lat, *lon };
    }
}

void appendOnce(QStringList &list, const QString &value)
{
    if (!value.isEmpty() && !list.contains(value, Qt::CaseInsensitive)) {
        list.append(value);
    }
}

void appendEach(QStringList &list, const Exiv2::Xmpdatum &datum)
{
    for (long i = 0; i < datum.count(); ++i) {
        appendOnce(list, QString::fromStdString(datum.toString(i)).trimmed());
    }
}

void readXmp(const Exiv2::XmpData &xmp, PhotoData &data)
{
    // Region lists: MWG ("mwg-rs:RegionList[n]/mwg-rs:Name" with its Type) and Microsoft Photo
    // ("MPRI:Regions[n]/MPReg:PersonDisplayName"), reached through their flattened keys.
    std::map<int, std::pair<QString, QString>> regions; // index -> name, type
    for (const Exiv2::Xmpdatum &datum : xmp) {
        const std::string key = datum.key();
        if (key == "Xmp.dc.subject") {
            appendEach(data.keywords, datum);
        } else if (key == "Xmp.iptcExt.PersonInImage") {
            appendEach(data.people, datum);
        } else if (key.ends_with("/MPReg:PersonDisplayName")) {
            appendOnce(data.people, text(datum));
        } else if (const auto list = key.find("RegionList["); list != std::string::npos) {
            const bool name = key.ends_with("]/mwg-rs:Name");
            if (name || key.ends_with("]/mwg-rs:Type")) {
                auto &region = regions[std::atoi(key.c_str() + list + 11)];
                (name ? region.first : region.second) = text(datum);
            }
        } else if (!data.taken.isValid()
            && (key == "Xmp.exif.DateTimeOriginal" || key == "Xmp.photoshop.DateCreated")) {
            data.taken = parseTaken(text(datum), QString(), data.takenWithOffset);
        }
    }
    for (const auto &[index, region] : regions) {
        // Regions of pets, bar codes and focus points name no one.
        if (region.second.isEmpty() || region.second.compare(QLatin1String("Face"), Qt::CaseInsensitive) == 0) {
            appendOnce(data.people, region.first);
        }
    }
}

// The EXIF and XMP items of a HEIF or AVIF file, for the files whose boxes the EXIF library cannot walk.
void readHeifItems(const QString &file, PhotoData &data)
{
    std::unique_ptr<heif_context, decltype(&heif_context_free)> context(heif_context_alloc(), heif_context_free);
    if (heif_context_read_from_file(context.get(), QFile::encodeName(file).constData(), nullptr).code
        != heif_error_Ok) {
        return;
    }
    heif_image_handle *raw = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &raw).code != heif_error_Ok) {
        return;
    }
    std::unique_ptr<heif_image_handle, decltype(&heif_image_handle_release)> handle(raw, heif_image_handle_release);
    const int count = heif_image_handle_get_number_of_metadata_blocks(handle.get(), nullptr);
    std::vector<heif_item_id> ids(std::size_t(qMax(0, count)));
    heif_image_handle_get_list_of_metadata_block_IDs(handle.get(), nullptr, ids.data(), count);
    for (const heif_item_id id : ids) {
        const std::size_t size = heif_image_handle_get_metadata_size(handle.get(), id);
        std::vector<Exiv2::byte> bytes(size);
        if (size == 0 || heif_image_handle_get_metadata(handle.get(), id, bytes.data()).code != heif_error_Ok) {
            continue;
        }
        const QByteArray type = heif_image_handle_get_metadata_type(handle.get(), id);
        const QByteArray contentType = heif_image_handle_get_metadata_content_type(handle.get(), id);
        if (type == "Exif" && size > 4) {
            // The item begins with the offset of the TIFF header from the end of that offset field.
            const std::size_t skip = 4
                + ((std::size_t(bytes[0]) << 24) | (std::size_t(bytes[1]) << 16) | (std::size_t(bytes[2]) << 8)
                    | bytes[3]);
            if (skip < size) {
                Exiv2::ExifData exif;
                Exiv2::ExifParser::decode(exif, bytes.data() + skip, uint32_t(size - skip));
                readExif(exif, data);
            }
        } else if (type == "mime" && contentType == "application/rdf+xml") {
            Exiv2::XmpData xmp;
            if (Exiv2::XmpParser::decode(xmp, std::string(bytes.begin(), bytes.end())) == 0) {
                readXmp(xmp, data);
            }
        }
    }
}

bool isHeif(const QString &file)
{
    const QString suffix = file.section(u'.', -1).toLower();
    return suffix == QLatin1String("heic") || suffix == QLatin1String("heif") || suffix == QLatin1String("avif")
        || suffix == QLatin1String("hif");
}

} // namespace

QString PhotoData::camera() const
{
    // Most cameras repeat their make in the model ("Canon" / "Canon EOS R6").
    if (make.isEmpty() || model.startsWith(make.section(u' ', 0, 0), Qt::CaseInsensitive)) {
        return model;
    }
    return model.isEmpty() ? make : make + u' ' + model;
}

bool PhotoData::isEmpty() const
{
    return !taken.isValid() && !position && make.isEmpty() && model.isEmpty() && keywords.isEmpty() && people.isEmpty();
}

PhotoData readPhotoData(const QString &file)
{
    // Only regular files: a pipe or a device would block, or lose to us the bytes its reader waits for.
    if (!QFileInfo(file).isFile()) {
        return {};
    }
    setUpExiv2();
    PhotoData data;
    bool whole = false; // both the EXIF and the XMP were found
    try {
        const auto image = Exiv2::ImageFactory::open(std::string(QFile::encodeName(file).constData()));
        image->readMetadata();
        readExif(image->exifData(), data);
        readXmp(image->xmpData(), data);
        whole = !image->exifData().empty() && !image->xmpData().empty();
    } catch (const std::exception &) {
        data = PhotoData();
    }
    // The EXIF library of Debian 12 finds the EXIF of an AVIF file but not its XMP item, and none of either
    // in some HEIF files: libheif reads their items.
    if (!whole && isHeif(file)) {
        readHeifItems(file, data);
    }
    return data;
}

} // namespace GeneralModule
