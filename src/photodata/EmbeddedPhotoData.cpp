/*
 * Turns a photograph's bytes into a PhotoData by way of two collectors: the EXIF directories fill
 * an ExifFields, the XMP packet an XmpFields, and both are then given to one result. The metadata
 * blocks are located first; a TIFF file is walked as a whole and may bring its own packet, while
 * other containers supply a separate EXIF block. A nullopt sends readPhotoData on to the Exiv2
 * reader, whereas an empty PhotoData is a final answer.
 */
#include "photodata/EmbeddedPhotoData.h"

#include "catalogue/FileBytes.h"
#include "catalogue/MetadataBlocks.h"
#include "catalogue/TiffLayout.h"
#include "photodata/PhotoDataFields.h"
#include "photodata/XmpPacket.h"

namespace GeneralModule {

namespace {

constexpr quint16 exifDirectoryTag = 0x8769;
constexpr quint16 gpsDirectoryTag = 0x8825;
constexpr quint16 xmpTag = 0x02bc; // in a TIFF file's first directory
constexpr qint64 largestXmp = 16 * 1024 * 1024;

QString textOf(TiffLayout &tiff, const TiffLayout::Entry &entry)
{
    return QString::fromUtf8(tiff.text(entry));
}

// Three rationals make one unsigned angle: 48, 51 and 30 give 48 + 51/60 + 30/3600, about 48.8583.
// With fewer than three there is no angle, rather than a rougher one.
std::optional<double> degreesOf(TiffLayout &tiff, const TiffLayout::Entry &entry)
{
    return entry.count < 3
        ? std::nullopt
        : ExifFields::degrees({ tiff.rational(entry, 0), tiff.rational(entry, 1), tiff.rational(entry, 2) });
}

// Calls `take` with each entry of the directory at `offset`.
template <typename Take> void eachEntry(TiffLayout &tiff, quint32 offset, Take take)
{
    const int count = tiff.entryCount(offset);
    for (int i = 0; i < count; ++i) {
        // An entry that cannot be read is passed over, and the walk goes on with the next.
        if (const auto entry = tiff.entry(offset, i)) {
            take(*entry);
        }
    }
}

// The first directory, and the EXIF and GPS directories it points to; the XMP packet of a TIFF file.
bool readExif(TiffLayout &tiff, ExifFields &fields, QByteArray *xmp)
{
    if (!tiff.isValid()) {
        return false;
    }
    // The offsets are only noted during the first walk and followed after it; a directory without
    // a pointer leaves its fields unset.
    std::optional<quint32> exifDirectory, gpsDirectory;
    eachEntry(tiff, tiff.firstDirectory(), [&](const TiffLayout::Entry &entry) {
        switch (entry.tag) {
        case 0x010f:
            fields.make = textOf(tiff, entry);
            break;
        case 0x0110:
            fields.model = textOf(tiff, entry);
            break;
        case 0x0132:
            fields.changed = textOf(tiff, entry);
            break;
        case exifDirectoryTag:
            exifDirectory = tiff.number(entry);
            break;
        case gpsDirectoryTag:
            gpsDirectory = tiff.number(entry);
            break;
        case xmpTag:
            // Null when the EXIF block comes from another container, whose packet was already
            // found beside it.
            if (xmp) {
                *xmp = tiff.valueBytes(entry, largestXmp).toByteArray();
            }
            break;
        default:
            break;
        }
    });
    if (exifDirectory) {
        eachEntry(tiff, *exifDirectory, [&](const TiffLayout::Entry &entry) {
            // The offset under 0x9010 belongs to the 0x0132 date of the first directory, the one
            // under 0x9011 to the 0x9003 date; exchanged, they would shift the times.
            if (entry.tag == 0x9003) {
                fields.taken = textOf(tiff, entry);
            } else if (entry.tag == 0x9010) {
                fields.changedOffset = textOf(tiff, entry);
            } else if (entry.tag == 0x9011) {
                fields.takenOffset = textOf(tiff, entry);
            }
        });
    }
    if (gpsDirectory) {
        // Letter and angle are kept apart here, and giveTo joins them: "S" with 33.5 becomes
        // -33.5.
        eachEntry(tiff, *gpsDirectory, [&](const TiffLayout::Entry &entry) {
            switch (entry.tag) {
            case 0x0001:
                fields.latitudeRef = textOf(tiff, entry);
                break;
            case 0x0002:
                fields.latitude = degreesOf(tiff, entry);
                break;
            case 0x0003:
                fields.longitudeRef = textOf(tiff, entry);
                break;
            case 0x0004:
                fields.longitude = degreesOf(tiff, entry);
                break;
            default:
                break;
            }
        });
    }
    return true;
}

} // namespace

std::optional<PhotoData> readEmbeddedPhotoData(const QString &file)
{
    FileBytes bytes(file);
    if (bytes.size() == 0) {
        return PhotoData(); // no file, none that can be read, or no regular file
    }
    const MetadataBlocks blocks = readMetadataBlocks(bytes);
    if (blocks.unread || blocks.container == MetadataBlocks::Container::Unknown) {
        return std::nullopt;
    }
    ExifFields exif;
    QByteArray packet = blocks.xmp;
    if (blocks.container == MetadataBlocks::Container::Tiff) {
        TiffLayout tiff(bytes, 0);
        if (!readExif(tiff, exif, &packet)) {
            return std::nullopt;
        }
    } else if (!blocks.exif.isEmpty()) {
        // Offsets in an EXIF block count from the block's own start, not the file's, so it gets a
        // reader of its own.
        FileBytes exifBytes(blocks.exif);
        TiffLayout tiff(exifBytes, 0);
        if (!readExif(tiff, exif, nullptr)) {
            return std::nullopt;
        }
    }
    XmpFields xmp;
    // A missing packet is no failure, but one that fails to parse discards the EXIF fields too,
    // and the other reader starts afresh.
    if (!packet.isEmpty()
        && !readXmpPacket(packet, [&](std::string_view key, const QString &value) { xmp.take(key, value); })) {
        return std::nullopt;
    }
    PhotoData data;
    // Must come before the XMP: it assigns the date whenever EXIF holds a text for one, and would
    // overwrite a date taken from the packet.
    exif.giveTo(data);
    xmp.giveTo(data);
    return data;
}

} // namespace GeneralModule
