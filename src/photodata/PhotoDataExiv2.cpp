#include "photodata/PhotoDataExiv2.h"

#include "photodata/PhotoDataFields.h"

#include <QFile>

#include <exiv2/exiv2.hpp>
#include <libheif/heif.h>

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

std::optional<double> degreesOf(const Exiv2::Exifdatum &value)
{
    if (value.count() < 3) {
        return std::nullopt;
    }
    std::array<std::optional<double>, 3> parts;
    for (long i = 0; i < 3; ++i) {
        const Exiv2::Rational r = value.toRational(i);
        if (r.second != 0 || r.first == 0) {
            parts[std::size_t(i)] = r.second == 0 ? 0.0 : double(r.first) / double(r.second);
        }
    }
    return ExifFields::degrees(parts);
}

void readExif(const Exiv2::ExifData &exif, ExifFields &fields)
{
    // One walk by tag numbers: looking each key up by name costs more than reading the file.
    for (const Exiv2::Exifdatum &datum : exif) {
        // The group is asked only of the few tags that matter: it is a string.
        const auto in = [&](const char *group) { return datum.groupName() == group; };
        switch (datum.tag()) {
        case 0x0001:
            fields.latitudeRef = in("GPSInfo") ? text(datum) : fields.latitudeRef;
            break;
        case 0x0002:
            fields.latitude = in("GPSInfo") ? degreesOf(datum) : fields.latitude;
            break;
        case 0x0003:
            fields.longitudeRef = in("GPSInfo") ? text(datum) : fields.longitudeRef;
            break;
        case 0x0004:
            fields.longitude = in("GPSInfo") ? degreesOf(datum) : fields.longitude;
            break;
        case 0x010f:
            fields.make = in("Image") ? text(datum) : fields.make;
            break;
        case 0x0110:
            fields.model = in("Image") ? text(datum) : fields.model;
            break;
        case 0x0132:
            fields.changed = in("Image") ? text(datum) : fields.changed;
            break;
        case 0x9003:
            fields.taken = in("Photo") ? text(datum) : fields.taken;
            break;
        case 0x9010:
            fields.changedOffset = in("Photo") ? text(datum) : fields.changedOffset;
            break;
        case 0x9011:
            fields.takenOffset = in("Photo") ? text(datum) : fields.takenOffset;
            break;
        default:
            break;
        }
    }
}

void readXmp(const Exiv2::XmpData &xmp, XmpFields &fields)
{
    for (const Exiv2::Xmpdatum &datum : xmp) {
        const std::string key = datum.key();
        const Exiv2::TypeId type = datum.typeId();
        if (type != Exiv2::xmpBag && type != Exiv2::xmpSeq && type != Exiv2::xmpAlt) {
            fields.take(key, text(datum));
            continue;
        }
        for (long i = 0; i < datum.count(); ++i) {
            fields.take(key, QString::fromStdString(datum.toString(i)).trimmed());
        }
    }
}

// The EXIF and XMP items of a HEIF or AVIF file, for the files whose boxes the EXIF library cannot walk.
void readHeifItems(const QString &file, ExifFields &exifFields, XmpFields &xmpFields)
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
                readExif(exif, exifFields);
            }
        } else if (type == "mime" && contentType == "application/rdf+xml") {
            Exiv2::XmpData xmp;
            if (Exiv2::XmpParser::decode(xmp, std::string(bytes.begin(), bytes.end())) == 0) {
                readXmp(xmp, xmpFields);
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

PhotoData readPhotoDataWithExiv2(const QString &file)
{
    setUpExiv2();
    ExifFields exif;
    XmpFields xmp;
    bool whole = false; // both the EXIF and the XMP were found
    try {
        const auto image = Exiv2::ImageFactory::open(std::string(QFile::encodeName(file).constData()));
        image->readMetadata();
        readExif(image->exifData(), exif);
        readXmp(image->xmpData(), xmp);
        whole = !image->exifData().empty() && !image->xmpData().empty();
    } catch (const std::exception &) {
        exif = ExifFields();
        xmp = XmpFields();
    }
    // The EXIF library of Debian 12 finds the EXIF of an AVIF file but not its XMP item, and none of either
    // in some HEIF files: libheif reads their items.
    if (!whole && isHeif(file)) {
        readHeifItems(file, exif, xmp);
    }
    PhotoData data;
    exif.giveTo(data);
    xmp.giveTo(data);
    return data;
}

} // namespace GeneralModule
