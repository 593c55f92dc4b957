#include "CraftedHeif.h"

#include "PhotoFiles.h"

#include <QtEndian>

#include <libheif/heif.h>

namespace photos {

namespace {

QByteArray u16(quint16 v)
{
    QByteArray bytes(2, '\0');
    qToBigEndian(v, bytes.data());
    return bytes;
}

QByteArray u32(quint32 v)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(v, bytes.data());
    return bytes;
}

QByteArray box(const char *type, const QByteArray &body)
{
    return u32(quint32(8 + body.size())) + QByteArray(type, 4) + body;
}

QByteArray fullBox(const char *type, quint8 version, quint32 flags, const QByteArray &body)
{
    return box(type, u32(quint32(version) << 24 | flags) + body);
}

// An item information entry (version 2) of a 16-bit Id.
QByteArray infe(quint16 id, const char *type, bool hidden)
{
    return fullBox("infe", 2, hidden ? 1 : 0, u16(id) + u16(0) + QByteArray(type, 4) + QByteArray(1, '\0'));
}

// A location entry (version 1, 32-bit offsets and lengths) with one extent.
QByteArray location(quint16 id, bool inItemData, quint32 offset, quint32 length)
{
    return u16(id) + u16(inItemData ? 1 : 0) + u16(0) + u16(1) + u32(offset) + u32(length);
}

// The box that follows `type`'s four letters in `file`, whole.
QByteArray boxIn(const QByteArray &file, const char *type)
{
    const qsizetype at = file.indexOf(QByteArray(type, 4)) - 4;
    return at < 0 ? QByteArray() : file.mid(at, qFromBigEndian<quint32>(file.constData() + at));
}

struct Tile {
    QByteArray hvcC; // the decoder configuration box, whole
    QByteArray data; // the coded picture, as the file's media data holds it
};

// A flat 64 x 64 tile encoded by libheif alone in its file, so that its media data is the tile's only.
Tile encodedTile()
{
    heif_context *context = heif_context_alloc();
    heif_encoder *encoder = nullptr;
    heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder);
    heif_encoder_set_lossy_quality(encoder, 50);
    heif_image_handle *handle = nullptr;
    heif_context_encode_image(context, heifImage(quarters(QSize(64, 64))).get(), encoder, nullptr, &handle);
    heif_image_handle_release(handle);
    heif_encoder_release(encoder);
    QByteArray file;
    heif_writer writer { 1, [](heif_context *, const void *data, size_t size, void *out) {
                            static_cast<QByteArray *>(out)->append(static_cast<const char *>(data), qsizetype(size));
                            return heif_error { heif_error_Ok, heif_suberror_Unspecified, "" };
                        } };
    heif_context_write(context, &writer, &file);
    heif_context_free(context);
    return { boxIn(file, "hvcC"), boxIn(file, "mdat").mid(8) };
}

QByteArray fileType()
{
    return box("ftyp", QByteArray("heic") + u32(0) + QByteArray("mif1heic"));
}

QByteArray handler()
{
    return fullBox("hdlr", 0, 0, u32(0) + QByteArray("pict") + u32(0) + u32(0) + u32(0) + QByteArray(1, '\0'));
}

} // namespace

QByteArray heifGridClaiming(QSize canvas)
{
    const Tile tile = encodedTile();
    const QByteArray grid = QByteArray(1, '\0') + QByteArray(1, '\1') + u16(0) + u32(quint32(canvas.width()))
        + u32(quint32(canvas.height()));
    const QByteArray ispe = fullBox("ispe", 0, 0, u32(64) + u32(64));
    // Item 1 is the tile, item 2 the grid (primary), whose data lies in the item data box.
    const QByteArray properties = box("iprp",
        box("ipco", tile.hvcC + ispe)
            + fullBox("ipma", 0, 0,
                u32(2) + u16(1) + QByteArray("\x02\x81\x02", 3) + u16(2) + QByteArray("\x01\x02", 2)));
    const auto meta = [&](quint32 tileOffset) {
        return fullBox("meta", 0, 0,
            handler() + fullBox("pitm", 0, 0, u16(2))
                + fullBox("iloc", 1, 0,
                    QByteArray("\x44\x00", 2) + u16(2) + location(1, false, tileOffset, quint32(tile.data.size()))
                        + location(2, true, 0, quint32(grid.size())))
                + fullBox("iinf", 0, 0, u16(2) + infe(1, "hvc1", true) + infe(2, "grid", false))
                + fullBox("iref", 0, 0, box("dimg", u16(2) + u16(1) + u16(1))) + properties + box("idat", grid));
    };
    const quint32 tileOffset = quint32(fileType().size() + meta(0).size() + 8);
    return fileType() + meta(tileOffset) + box("mdat", tile.data);
}

QByteArray heifDerivedFromExif()
{
    const QByteArray exif = u32(0) + exifOrientation(1, false);
    // Item 1 is the EXIF data, item 2 the derived picture (primary), which has no data of its own.
    return fileType()
        + fullBox("meta", 0, 0,
            handler() + fullBox("pitm", 0, 0, u16(2))
                + fullBox("iloc", 1, 0,
                    QByteArray("\x44\x00", 2) + u16(2) + location(1, true, 0, quint32(exif.size()))
                        + location(2, true, 0, 0))
                + fullBox("iinf", 0, 0, u16(2) + infe(1, "Exif", true) + infe(2, "iden", false))
                + fullBox("iref", 0, 0, box("dimg", u16(2) + u16(1) + u16(1)))
                + box("iprp",
                    box("ipco", fullBox("ispe", 0, 0, u32(64) + u32(64)))
                        + fullBox("ipma", 0, 0, u32(1) + u16(2) + QByteArray("\x01\x81", 2)))
                + box("idat", exif));
}

} // namespace photos
