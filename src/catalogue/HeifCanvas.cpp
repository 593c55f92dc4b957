#include "catalogue/HeifCanvas.h"

#include <QByteArray>
#include <QHash>
#include <QIODevice>
#include <QList>

#include <limits>
#include <optional>

namespace {

// A meta box larger than this is no photograph's: its canvases are taken as too large to decode.
constexpr qint64 largestMetaBox = 64 * 1024 * 1024;
constexpr quint64 unknownCanvas = std::numeric_limits<quint64>::max();

// Reads big-endian fields out of a box's bytes; a read past the end gives nothing and stops all later reads.
class Fields {
public:
    explicit Fields(QByteArrayView bytes) : bytes_(bytes) { }
    std::optional<quint64> next(int size)
    {
        if (size < 0 || at_ + size > bytes_.size()) {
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
    void skip(qsizetype size) { at_ = size < 0 || at_ + size > bytes_.size() ? bytes_.size() + 1 : at_ + size; }
    QByteArrayView rest() const { return at_ <= bytes_.size() ? bytes_.sliced(at_) : QByteArrayView(); }
    bool ok() const { return at_ <= bytes_.size(); }

private:
    QByteArrayView bytes_;
    qsizetype at_ = 0;
};

struct Box {
    QByteArray type;
    QByteArrayView body;
};

// The boxes laid one after the other in `bytes`.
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

// The top-level meta box, read from the file; nothing when there is none.
std::optional<QByteArray> metaBox(QIODevice &file)
{
    qint64 at = 0;
    while (file.seek(at)) {
        const QByteArray header = file.read(16);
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
            file.seek(at + headerSize);
            return file.read(qint64(size) - headerSize);
        }
        if (size > quint64(std::numeric_limits<qint64>::max() - at)) {
            return std::nullopt;
        }
        at += qint64(size);
    }
    return std::nullopt;
}

enum class Derived { Grid, Overlay };

// The grid and overlay items that the item information box lists.
QHash<quint32, Derived> derivedItems(QByteArrayView iinf)
{
    QHash<quint32, Derived> items;
    Fields fields(iinf);
    const auto version = fields.next(1);
    fields.skip(3);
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
        if (id && type == 0x67726964) { // "grid"
            items.insert(quint32(*id), Derived::Grid);
        } else if (id && type == 0x696f766c) { // "iovl"
            items.insert(quint32(*id), Derived::Overlay);
        }
    }
    return items;
}

// The first bytes of each listed item's data, as libheif joins its extents.
QHash<quint32, QByteArray> itemStarts(QIODevice &file, QByteArrayView iloc, QByteArrayView idat,
    const QHash<quint32, Derived> &wanted, int length)
{
    QHash<quint32, QByteArray> starts;
    Fields fields(iloc);
    const quint64 version = fields.next(1).value_or(0);
    fields.skip(3);
    const quint64 sizes = fields.next(1).value_or(0);
    const quint64 moreSizes = fields.next(1).value_or(0);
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
            const qint64 take = size == 0 ? room : qint64(qMin(size, quint64(room)));
            if (!wanted.contains(id) || take <= 0) {
                continue;
            }
            if (method == 0 && offset < quint64(std::numeric_limits<qint64>::max()) && file.seek(qint64(offset))) {
                start += file.read(take);
            } else if (method == 1 && offset < quint64(idat.size())) {
                start += idat.sliced(qsizetype(offset), qMin(take, idat.size() - qsizetype(offset))).toByteArray();
            }
        }
        if (wanted.contains(id)) {
            starts.insert(id, start);
        }
    }
    return starts;
}

// The canvas that a grid's or an overlay's data declares, in pixels; unknownCanvas when it cannot be read.
quint64 canvasOf(Derived kind, QByteArrayView data)
{
    Fields fields(data);
    fields.skip(1);
    const int field = (fields.next(1).value_or(0) & 1) ? 4 : 2;
    fields.skip(kind == Derived::Grid ? 2 : 8); // rows and columns, or the fill colour
    const auto width = fields.next(field);
    const auto height = fields.next(field);
    return width && height ? *width * *height : unknownCanvas;
}

} // namespace

quint64 largestDerivedCanvas(QIODevice &file)
{
    const qint64 position = file.pos();
    const std::optional<QByteArray> meta = metaBox(file);
    quint64 largest = 0;
    if (meta && meta->size() < 4) {
        largest = unknownCanvas;
    } else if (meta) {
        QByteArrayView iinf, iloc, idat;
        for (const Box &box : boxesIn(QByteArrayView(*meta).sliced(4))) {
            if (box.type == "iinf") {
                iinf = box.body;
            } else if (box.type == "iloc") {
                iloc = box.body;
            } else if (box.type == "idat") {
                idat = box.body;
            }
        }
        const QHash<quint32, Derived> derived = derivedItems(iinf);
        const QHash<quint32, QByteArray> starts = itemStarts(file, iloc, idat, derived, 20);
        for (auto item = derived.cbegin(); item != derived.cend(); ++item) {
            largest = qMax(largest, canvasOf(item.value(), starts.value(item.key())));
        }
    }
    file.seek(position);
    return largest;
}
