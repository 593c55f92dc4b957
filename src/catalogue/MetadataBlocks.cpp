/*
 * Finds the raw EXIF and XMP blocks of a picture file without decoding its pixels. The first
 * twelve bytes choose the container, and one walker for that container steps from segment to
 * segment, chunk to chunk or item to item, reading a body only where it may hold metadata. The
 * walkers share one result: they copy into it what they find, and set `unread` when the walk
 * breaks off or meets metadata in a form they don't take out. Blocks found before that stay in the
 * result, so `unread` can go with a filled block.
 */
#include "catalogue/MetadataBlocks.h"

#include "catalogue/FileBytes.h"
#include "catalogue/HeifBoxes.h"
#include "catalogue/TiffLayout.h"

#include <QtEndian>

namespace {

constexpr qint64 largestBlock = 16 * 1024 * 1024; // larger EXIF or XMP is no photograph's
constexpr int mostParts = 100000; // segments or chunks walked before the file is taken as damaged

using Container = MetadataBlocks::Container;

// Gives a copy of the block from the origin that tiffOriginOf finds in it. That origin must not
// lie past the end, an empty block included, since sliced() requires it.
QByteArray withoutExifPrefix(QByteArrayView exif)
{
    return exif.sliced(tiffOriginOf(exif)).toByteArray();
}

// Segments up to the start of the picture's scan; EXIF and XMP live in APP1 segments.
void readJpeg(FileBytes &bytes, MetadataBlocks &blocks)
{
    // The lengths are given because the signature ends in a NUL, which counts as part of it: 28
    // characters and the NUL make 29. Without a length the view would stop before the NUL, and the
    // XMP cut out after it would start with a stray zero byte.
    static constexpr QByteArrayView xmpSignature("http://ns.adobe.com/xap/1.0/\0", 29);
    static constexpr QByteArrayView extendedXmpSignature("http://ns.adobe.com/xmp/extension/\0", 35);
    qint64 at = 2;
    for (int part = 0; part < mostParts; ++part) {
        const QByteArrayView marker = bytes.read(at, 4);
        // Two bytes are enough here, so that an end marker in the file's last two bytes is still
        // recognised; the length is checked further down, for the markers that have one.
        if (marker.size() < 2 || quint8(marker[0]) != 0xff) {
            blocks.unread = true;
            return;
        }
        const quint8 code = quint8(marker[1]);
        if (code == 0xff) { // fill byte
            ++at;
            continue;
        }
        if (code == 0xda || code == 0xd9) { // start of scan, end of picture
            return;
        }
        if (code == 0x01 || (code >= 0xd0 && code <= 0xd7)) { // markers without a length
            at += 2;
            continue;
        }
        // The length counts its own two bytes, so less than 2 is damage; a marker cut off before
        // its length gets 0 and ends the walk the same way. Being 16 bits, it keeps a segment far
        // below `largestBlock`.
        const qint64 length = marker.size() == 4 ? qFromBigEndian<quint16>(marker.data() + 2) : 0;
        if (length < 2) {
            blocks.unread = true;
            return;
        }
        if (code == 0xe1) {
            const QByteArrayView body = bytes.read(at + 4, length - 2);
            if (blocks.exif.isEmpty() && body.startsWith(QByteArrayView("Exif\0\0", 6))) {
                blocks.exif = withoutExifPrefix(body);
            } else if (blocks.xmp.isEmpty() && body.startsWith(xmpSignature)) {
                blocks.xmp = body.sliced(xmpSignature.size()).toByteArray();
            } else if (body.startsWith(extendedXmpSignature)) {
                // Extended XMP is spread over further segments, which are not joined here; the
                // main packet is kept, and the flag tells that there is more.
                blocks.unread = true;
            }
        }
        // A length of 16 means 14 bytes of body, with the next marker 18 bytes after this one.
        at += 2 + length;
    }
    blocks.unread = true;
}

// Chunk headers up to the end: writers put their data before the pixels or, some of them, after.
void readPng(FileBytes &bytes, MetadataBlocks &blocks)
{
    static constexpr QByteArrayView xmpKeyword("XML:com.adobe.xmp\0", 18);
    qint64 at = 8;
    for (int part = 0; part < mostParts; ++part) {
        const QByteArrayView header = bytes.read(at, 8);
        if (header.size() < 8) {
            blocks.unread = true;
            return;
        }
        // Widened to 64 bits, so that adding even the largest 32-bit length to the position cannot
        // overflow.
        const qint64 length = qFromBigEndian<quint32>(header.data());
        const QByteArrayView type = header.sliced(4);
        if (type == "IEND") {
            return;
        }
        if (type == "eXIf" && blocks.exif.isEmpty() && length <= largestBlock) {
            blocks.exif = withoutExifPrefix(bytes.read(at + 8, length));
        } else if (type == "iTXt" && blocks.xmp.isEmpty() && length <= largestBlock) {
            const QByteArrayView body = bytes.read(at + 8, length);
            if (body.startsWith(xmpKeyword)) {
                heifboxes::Fields fields(body.sliced(xmpKeyword.size()));
                // A missing compression flag counts as compressed, so a chunk cut short is
                // reported as unread and not taken as plain text.
                const quint64 compressed = fields.next(1).value_or(1);
                fields.skip(1); // compression method
                fields.string(); // language
                fields.string(); // translated keyword
                if (compressed == 0 && fields.ok()) {
                    blocks.xmp = fields.rest().toByteArray();
                } else {
                    blocks.unread = true;
                }
            }
        } else if (type == "zTXt" || type == "tEXt") {
            // ImageMagick's "Raw profile type exif" (or xmp, APP1): hexadecimal text, compressed or not.
            if (bytes.read(at + 8, 16).startsWith("Raw profile type")) {
                // The hexadecimal text is not decoded, but the walk goes on: an eXIf or XMP chunk
                // may still follow.
                blocks.unread = true;
            }
        }
        if (!blocks.exif.isEmpty() && !blocks.xmp.isEmpty()) {
            return;
        }
        at += 12 + length; // length, type, data and CRC
    }
    blocks.unread = true;
}

// An extended WebP (VP8X) says in its flags whether EXIF and XMP chunks follow the picture; others hold none.
void readWebP(FileBytes &bytes, MetadataBlocks &blocks)
{
    const QByteArrayView head = bytes.read(0, 30);
    constexpr char exifFlag = 0x08;
    constexpr char xmpFlag = 0x04;
    // The size is tested first, as the slice and the flag byte need it. The flags are at byte 20:
    // 12 of RIFF header, then 8 of the VP8X chunk's own header.
    if (head.size() < 30 || head.sliced(12, 4) != "VP8X" || !(head[20] & (exifFlag | xmpFlag))) {
        return;
    }
    const bool wantExif = head[20] & exifFlag;
    const bool wantXmp = head[20] & xmpFlag;
    // The RIFF size leaves out its first 8 bytes; the file's real size caps it, in case the file
    // was cut short.
    const qint64 end = qMin<qint64>(8 + qint64(qFromLittleEndian<quint32>(head.data() + 4)), bytes.size());
    qint64 at = 12;
    for (int part = 0; part < mostParts && at + 8 <= end; ++part) {
        const QByteArrayView header = bytes.read(at, 8);
        if (header.size() < 8) {
            break;
        }
        const qint64 size = qFromLittleEndian<quint32>(header.data() + 4);
        if (header.startsWith("EXIF") && size <= largestBlock) {
            blocks.exif = withoutExifPrefix(bytes.read(at + 8, size));
        } else if (header.startsWith("XMP ") && size <= largestBlock) {
            blocks.xmp = bytes.read(at + 8, size).toByteArray();
        }
        if ((!wantExif || !blocks.exif.isEmpty()) && (!wantXmp || !blocks.xmp.isEmpty())) {
            return;
        }
        // Chunks are padded to an even length: one of 5 bytes takes 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    // Reached only when a block promised by the flags was not found.
    blocks.unread = true;
}

// The EXIF item (its data starts with the offset of its TIFF header) and the XMP item, a "mime" item of RDF.
void readHeif(FileBytes &file, MetadataBlocks &blocks)
{
    using namespace heifboxes;
    const std::optional<QByteArray> meta = metaBox(file);
    if (!meta || meta->size() < 4) {
        blocks.unread = true;
        return;
    }
    const ItemBoxes boxes = itemBoxesOf(*meta);
    quint32 exif = 0;
    quint32 xmp = 0;
    for (const ItemInfo &item : itemInfos(boxes.iinf)) {
        if (item.type == "Exif" && !exif) {
            exif = item.id;
        } else if (item.type == "mime" && item.contentType == "application/rdf+xml" && !xmp) {
            if (!item.contentEncoding.isEmpty()) {
                blocks.unread = true;
                // An encoded XMP item is passed over, so a later plain one can still be chosen.
                continue;
            }
            xmp = item.id;
        }
    }
    if (!exif && !xmp) {
        return;
    }
    const QHash<quint32, QByteArray> data = itemStarts(file, boxes, { exif, xmp }, largestBlock / 4);
    const QByteArray exifItem = data.value(exif);
    if (exif && exifItem.size() > 4) {
        // The offset counts from after its own four bytes: an offset of 6 skips 10. One that
        // points past the item leaves the block empty, which the check at the end turns into
        // `unread`.
        const qint64 skip = 4 + qint64(qFromBigEndian<quint32>(exifItem.constData()));
        blocks.exif = skip < exifItem.size() ? exifItem.sliced(skip) : QByteArray();
    }
    if (xmp) {
        blocks.xmp = data.value(xmp);
    }
    if ((exif && blocks.exif.isEmpty()) || (xmp && blocks.xmp.isEmpty())) {
        blocks.unread = true;
    }
}

Container containerOf(QByteArrayView head)
{
    if (head.startsWith("\xff\xd8")) {
        return Container::Jpeg;
    }
    if (head.startsWith("\x89PNG\r\n\x1a\n")) {
        return Container::Png;
    }
    // RIFF alone is not enough, since WAV and AVI files start with it too.
    if (head.size() >= 12 && head.startsWith("RIFF") && head.sliced(8, 4) == "WEBP") {
        return Container::WebP;
    }
    if (head.size() >= 8 && head.sliced(4, 4) == "ftyp") {
        return Container::Heif;
    }
    // Both byte orders of TIFF; the explicit lengths keep the NUL in the comparison.
    if (head.startsWith(QByteArrayView("II*\0", 4)) || head.startsWith(QByteArrayView("MM\0*", 4))) {
        return Container::Tiff;
    }
    if (head.startsWith("GIF8")) {
        return Container::Gif;
    }
    if (head.startsWith("BM")) {
        return Container::Bmp;
    }
    return Container::Unknown;
}

} // namespace

MetadataBlocks readMetadataBlocks(FileBytes &bytes)
{
    MetadataBlocks blocks;
    blocks.container = containerOf(bytes.read(0, 12));
    switch (blocks.container) {
    case Container::Jpeg:
        readJpeg(bytes, blocks);
        break;
    case Container::Png:
        readPng(bytes, blocks);
        break;
    case Container::WebP:
        readWebP(bytes, blocks);
        break;
    case Container::Heif:
        readHeif(bytes, blocks);
        break;
    // For these only the container is reported; no blocks are looked for.
    case Container::Tiff:
    case Container::Gif:
    case Container::Bmp:
    case Container::Unknown:
        break;
    }
    return blocks;
}
