#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

class FileBytes;

// EXIF data in its TIFF layout: a header giving the byte order, then directories of 12-byte entries whose
// values sit in the entry itself or at an offset from the header. Every read is checked against the data's
// end: a damaged layout reads as fewer entries or values, never past the data.
class TiffLayout {
public:
    struct Entry {
        quint16 tag = 0;
        quint16 type = 0;
        quint32 count = 0;
        QByteArrayView field; // the entry's last four bytes: the value, or its offset
    };

    // The layout whose header is at `origin` of `bytes`.
    TiffLayout(FileBytes &bytes, qint64 origin);

    bool isValid() const { return valid_; }
    quint32 firstDirectory() const { return first_; }

    // The entries of the directory at `offset`, as many as the data holds of those it announces.
    int entryCount(quint32 offset);
    std::optional<Entry> entry(quint32 offset, int index);

    // The bytes of an entry's values; none when they lie outside the data or are larger than `largest`.
    QByteArrayView valueBytes(const Entry &entry, qint64 largest = 1 << 20);
    // The first value of a SHORT, LONG or IFD entry (an offset of a directory, say).
    std::optional<quint32> number(const Entry &entry);
    // The `index`-th value of a RATIONAL or SRATIONAL entry; none for a zero denominator (but 0/0, taken as 0).
    std::optional<double> rational(const Entry &entry, quint32 index);
    // An ASCII (or UNDEFINED) value up to its first NUL.
    QByteArray text(const Entry &entry);

private:
    quint16 u16(const char *p) const;
    quint32 u32(const char *p) const;

    FileBytes &bytes_;
    qint64 origin_;
    bool little_ = false;
    bool valid_ = false;
    quint32 first_ = 0;
};

// The EXIF data of a JPEG segment or a container's block: the TIFF layout, after its "Exif\0\0" where present.
qint64 tiffOriginOf(QByteArrayView exif);
