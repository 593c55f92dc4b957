/*
 * Decodes TIFF directories on demand from a FileBytes source. The constructor settles byte order
 * and validity, which the later reads depend on; a caller then goes from a directory offset to its
 * entries, and from an entry to its bytes, number, rational or text. Stored offsets count from the
 * header, so origin_ is added to each before reading.
 */
#include "catalogue/TiffLayout.h"

#include "catalogue/FileBytes.h"

#include <QtEndian>

namespace {

constexpr int largestDirectory = 4096; // entries; real ones hold a few dozen

// Bytes per value; 0 for an unknown type, which makes valueBytes return nothing.
qint64 typeSize(quint16 type)
{
    switch (type) {
    case 1: // BYTE
    case 2: // ASCII
    case 6: // SBYTE
    case 7: // UNDEFINED
        return 1;
    case 3: // SHORT
    case 8: // SSHORT
        return 2;
    case 4: // LONG
    case 9: // SLONG
    case 11: // FLOAT
    case 13: // IFD
        return 4;
    case 5: // RATIONAL
    case 10: // SRATIONAL
    case 12: // DOUBLE
        return 8;
    default:
        return 0;
    }
}

} // namespace

qint64 tiffOriginOf(QByteArrayView exif)
{
    // The length is explicit because the marker ends in two NULs, which a length found by scanning
    // would drop.
    return exif.startsWith(QByteArrayView("Exif\0\0", 6)) ? 6 : 0;
}

TiffLayout::TiffLayout(FileBytes &bytes, qint64 origin)
    : bytes_(bytes)
    , origin_(origin)
{
    const QByteArrayView header = bytes_.read(origin_, 8);
    if (header.size() < 8 || (!header.startsWith("II") && !header.startsWith("MM"))) {
        return;
    }
    // Must be set before the first u16 or u32 call, as both choose their conversion by it.
    little_ = header.startsWith("II");
    valid_ = u16(header.data() + 2) == 42;
    first_ = u32(header.data() + 4);
}

quint16 TiffLayout::u16(const char *p) const
{
    return little_ ? qFromLittleEndian<quint16>(p) : qFromBigEndian<quint16>(p);
}

quint32 TiffLayout::u32(const char *p) const
{
    return little_ ? qFromLittleEndian<quint32>(p) : qFromBigEndian<quint32>(p);
}

int TiffLayout::entryCount(quint32 offset)
{
    const QByteArrayView count = valid_ ? bytes_.read(origin_ + offset, 2) : QByteArrayView();
    if (count.size() < 2) {
        return 0;
    }
    // Caps the announced count by the whole entries that fit: with origin 0, offset 8 and 100
    // bytes, (100 - 8 - 2) / 12 gives 7, even if 20 are announced.
    const qint64 room = qMax<qint64>(0, (bytes_.size() - origin_ - offset - 2) / 12);
    return int(qMin<qint64>(qMin<qint64>(u16(count.data()), room), largestDirectory));
}

std::optional<TiffLayout::Entry> TiffLayout::entry(quint32 offset, int index)
{
    // Entries follow the two-byte count: entry 2 of a directory at 8 starts at 8 + 2 + 24 = 34.
    const QByteArrayView raw = bytes_.read(origin_ + offset + 2 + 12 * qint64(index), 12);
    if (!valid_ || index < 0 || raw.size() < 12) {
        return std::nullopt;
    }
    return Entry { u16(raw.data()), u16(raw.data() + 2), u32(raw.data() + 4), raw.sliced(8) };
}

QByteArrayView TiffLayout::valueBytes(const Entry &entry, qint64 largest)
{
    // Computed in 64 bits, since a 32-bit count times 8 can exceed 32 bits.
    const qint64 size = typeSize(entry.type) * qint64(entry.count);
    if (size == 0 || size > largest) {
        return {};
    }
    // Two SHORTs (4 bytes) sit in the entry itself; three (6 bytes) are read through the offset.
    if (size <= 4) {
        return entry.field.first(size);
    }
    const QByteArrayView value = bytes_.read(origin_ + u32(entry.field.data()), size);
    return value.size() == size ? value : QByteArrayView();
}

std::optional<quint32> TiffLayout::number(const Entry &entry)
{
    if (entry.count < 1) {
        return std::nullopt;
    }
    // A SHORT fills the first two bytes of the field in either byte order; reading all four would
    // turn a big-endian 6 into 393216.
    if (entry.type == 3) {
        return u16(entry.field.data());
    }
    if (entry.type == 4 || entry.type == 13) {
        return u32(entry.field.data());
    }
    return std::nullopt;
}

std::optional<double> TiffLayout::rational(const Entry &entry, quint32 index)
{
    if ((entry.type != 5 && entry.type != 10) || index >= entry.count) {
        return std::nullopt;
    }
    const QByteArrayView values = valueBytes(entry);
    if (values.size() < 8 * (qint64(index) + 1)) {
        return std::nullopt;
    }
    const char *p = values.data() + 8 * index;
    const quint32 numerator = u32(p);
    const quint32 denominator = u32(p + 4);
    if (denominator == 0) {
        // 0/0 is how some cameras write a zero they did not measure.
        return numerator == 0 ? std::optional<double>(0) : std::nullopt;
    }
    // The same bits differ by type: FFFFFFFF over 2 is -0.5 as SRATIONAL but 2147483647.5 as
    // RATIONAL.
    return entry.type == 5 ? double(numerator) / double(denominator)
                           : double(qint32(numerator)) / double(qint32(denominator));
}

QByteArray TiffLayout::text(const Entry &entry)
{
    if (entry.type != 2 && entry.type != 7 && entry.type != 1) {
        return {};
    }
    const QByteArrayView value = valueBytes(entry);
    const qsizetype end = value.indexOf('\0');
    // Without a NUL the whole value is taken; the result is a copy, independent of the source
    // bytes.
    return (end < 0 ? value : value.first(end)).toByteArray();
}
