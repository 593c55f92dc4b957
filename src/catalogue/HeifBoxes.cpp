/*
 * Walks the box structure of a HEIF file down to the first bytes of chosen items. metaBox copies
 * the meta box out of the file, itemBoxesOf finds the tables inside it, itemInfos tells which
 * items there are, and itemStarts follows the location table to their data. The results of boxesIn
 * and itemBoxesOf hold views, so the bytes they were given must outlive them. Damaged input is met
 * by Fields, whose failed reads yield nothing and end the walk.
 */
#include "catalogue/HeifBoxes.h"

#include "catalogue/FileBytes.h"

#include <limits>

namespace heifboxes {

// While ok() holds, a size of 0 gives the value 0 and moves nothing, which itemStarts relies on
// for fields the location table leaves out.
std::optional<quint64> Fields::next(int size)
{
    if (size < 0 || at_ + size > bytes_.size()) {
        // One past the end marks failure, since standing exactly at the end is still ok(); even a
        // read of size 0 fails from here.
        at_ = bytes_.size() + 1;
        return std::nullopt;
    }
    quint64 value = 0;
    for (int i = 0; i < size; ++i) {
        value = value << 8 | quint8(bytes_[at_ + i]);
    }
    at_ += size;
    return value;
}

void Fields::skip(qsizetype size)
{
    at_ = size < 0 || at_ + size > bytes_.size() ? bytes_.size() + 1 : at_ + size;
}

QByteArrayView Fields::string()
{
    const QByteArrayView left = rest();
    const qsizetype end = left.indexOf('\0');
    // Steps over the NUL too, so that the next call starts at the following string.
    skip(end < 0 ? left.size() : end + 1);
    return end < 0 ? left : left.first(end);
}

QList<Box> boxesIn(QByteArrayView bytes)
{
    QList<Box> boxes;
    Fields fields(bytes);
    while (fields.ok() && !fields.rest().isEmpty()) {
        const QByteArrayView start = fields.rest();
        quint64 size = fields.next(4).value_or(0);
        const auto type = fields.next(4);
        int header = 8;
        if (size == 1) {
            size = fields.next(8).value_or(0);
            header = 16;
        } else if (size == 0) {
            size = quint64(start.size());
        }
        // The size counts the header, so a size of 24 with an 8-byte header leaves a 16-byte body.
        // A size that is too small or runs past the end stops the walk, and the boxes found before
        // it are kept.
        if (!type || size < quint64(header) || size > quint64(start.size())) {
            break;
        }
        const quint32 code = quint32(*type);
        const char name[] = { char(code >> 24), char(code >> 16), char(code >> 8), char(code) };
        boxes.append({ QByteArray(name, 4), start.sliced(header, qsizetype(size) - header) });
        fields.skip(qsizetype(size) - header);
    }
    return boxes;
}

std::optional<QByteArray> metaBox(FileBytes &file)
{
    qint64 at = 0;
    while (at < file.size()) {
        // At most 16 bytes of each box are asked for on the way, so a large box before the meta
        // box is passed over without loading its body.
        const QByteArrayView header = file.read(at, 16);
        Fields fields(header);
        quint64 size = fields.next(4).value_or(0);
        const quint64 type = fields.next(4).value_or(0);
        qint64 headerSize = 8;
        if (size == 1) {
            size = fields.next(8).value_or(0);
            headerSize = 16;
        } else if (size == 0) {
            size = quint64(file.size() - at);
        }
        if (!fields.ok() || size < quint64(headerSize)) {
            return std::nullopt;
        }
        if (type == 0x6d657461) { // "meta"
            if (qint64(size) > largestMetaBox) {
                return QByteArray();
            }
            return file.read(at + headerSize, qint64(size) - headerSize).toByteArray();
        }
        // Keeps at from overflowing on a huge declared size; a box that merely runs past the
        // file's end finishes the loop.
        if (size > quint64(std::numeric_limits<qint64>::max() - at)) {
            return std::nullopt;
        }
        at += qint64(size);
    }
    return std::nullopt;
}

ItemBoxes itemBoxesOf(QByteArrayView meta)
{
    ItemBoxes boxes;
    if (meta.size() < 4) {
        return boxes;
    }
    for (const Box &box : boxesIn(meta.sliced(4))) { // after the full box's version and flags
        if (box.type == "iinf") {
            boxes.iinf = box.body;
        } else if (box.type == "iloc") {
            boxes.iloc = box.body;
        } else if (box.type == "idat") {
            boxes.idat = box.body;
        }
    }
    return boxes;
}

QList<ItemInfo> itemInfos(QByteArrayView iinf)
{
    QList<ItemInfo> items;
    Fields fields(iinf);
    const auto version = fields.next(1);
    fields.skip(3);
    // The entry count is 2 bytes wide in version 0 and 4 after; it is skipped, as the walk ends
    // with the box's bytes.
    fields.skip(version == 0 ? 2 : 4);
    for (const Box &infe : boxesIn(fields.rest())) {
        if (infe.type != "infe") {
            continue;
        }
        Fields entry(infe.body);
        const quint64 entryVersion = entry.next(1).value_or(0);
        entry.skip(3);
        if (entryVersion < 2) {
            continue;
        }
        const auto id = entry.next(entryVersion == 2 ? 2 : 4);
        entry.skip(2);
        const auto type = entry.next(4);
        if (!id || !type) {
            continue;
        }
        ItemInfo item;
        item.id = quint32(*id);
        const quint32 code = quint32(*type);
        const char name[] = { char(code >> 24), char(code >> 16), char(code >> 8), char(code) };
        item.type = QByteArray(name, 4);
        entry.string(); // the item's name
        if (item.type == "mime") {
            item.contentType = entry.string().toByteArray();
            item.contentEncoding = entry.string().toByteArray();
        }
        items.append(item);
    }
    return items;
}

QHash<quint32, QByteArray> itemStarts(
    FileBytes &file, const ItemBoxes &boxes, const QSet<quint32> &wanted, qint64 length)
{
    QHash<quint32, QByteArray> starts;
    Fields fields(boxes.iloc);
    const quint64 version = fields.next(1).value_or(0);
    fields.skip(3);
    const quint64 sizes = fields.next(1).value_or(0);
    const quint64 moreSizes = fields.next(1).value_or(0);
    // Each byte packs two field widths: 0x44 means 4-byte offsets and 4-byte lengths.
    const int offsetSize = int(sizes >> 4);
    const int lengthSize = int(sizes & 15);
    const int baseSize = int(moreSizes >> 4);
    const int indexSize = version >= 1 ? int(moreSizes & 15) : 0;
    const quint64 count = fields.next(version < 2 ? 2 : 4).value_or(0);
    for (quint64 i = 0; i < count && fields.ok(); ++i) {
        const quint32 id = quint32(fields.next(version < 2 ? 2 : 4).value_or(0));
        const quint64 method = version >= 1 ? fields.next(2).value_or(0) & 15 : 0;
        fields.skip(2);
        const quint64 base = fields.next(baseSize).value_or(0);
        const quint64 extents = fields.next(2).value_or(0);
        QByteArray start;
        for (quint64 e = 0; e < extents && fields.ok(); ++e) {
            fields.skip(indexSize);
            const quint64 offset = base + fields.next(offsetSize).value_or(0);
            const quint64 size = fields.next(lengthSize).value_or(0);
            // A length of 0 runs to the end of the file or of the item data box.
            const qint64 room = length - start.size();
            // With a length of 20, extents of 12 and 30 bytes give 12 and then 8.
            const qint64 take = size == 0 ? room : qint64(qMin(size, quint64(room)));
            // Checked only after the extent's fields are read, so that the next extent or item is
            // read from the right place.
            if (!wanted.contains(id) || take <= 0) {
                continue;
            }
            if (method == 0 && offset < quint64(std::numeric_limits<qint64>::max())) {
                start += file.read(qint64(offset), take);
            } else if (method == 1 && offset < quint64(boxes.idat.size())) {
                start += boxes.idat.sliced(qsizetype(offset), qMin(take, boxes.idat.size() - qsizetype(offset)))
                             .toByteArray();
            }
        }
        // A wanted item whose extents yield no bytes still gets an entry, an empty one.
        if (wanted.contains(id)) {
            starts.insert(id, start);
        }
    }
    return starts;
}

} // namespace heifboxes
