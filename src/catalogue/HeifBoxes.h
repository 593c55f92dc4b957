#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QSet>

#include <optional>

class FileBytes;

// The boxes of a HEIF file that describe its items, read without libheif: the meta box, the item
// information and locations, and the first bytes of chosen items' data.
namespace heifboxes {

// Reads big-endian fields out of a box's bytes; a read past the end gives nothing and stops all later reads.
class Fields {
public:
    explicit Fields(QByteArrayView bytes)
        : bytes_(bytes)
    {
    }
    std::optional<quint64> next(int size);
    void skip(qsizetype size);
    // A NUL-terminated string; what is left when no NUL ends it.
    QByteArrayView string();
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
QList<Box> boxesIn(QByteArrayView bytes);

// A meta box larger than this is no photograph's.
constexpr qint64 largestMetaBox = 64 * 1024 * 1024;

// The body of the file's top-level meta box; nothing when there is none, empty when it is too large.
std::optional<QByteArray> metaBox(FileBytes &file);

// The boxes of a meta box that locate its items.
struct ItemBoxes {
    QByteArrayView iinf, iloc, idat;
};
ItemBoxes itemBoxesOf(QByteArrayView meta);

struct ItemInfo {
    quint32 id = 0;
    QByteArray type; // "grid", "Exif", "mime"...
    QByteArray contentType; // of a "mime" item
    QByteArray contentEncoding; // of a "mime" item: empty when stored as it is
};
// The items that the item information box lists (version 2 entries and later, the ones with a type).
QList<ItemInfo> itemInfos(QByteArrayView iinf);

// The first `length` bytes of each wanted item's data, its extents joined as libheif joins them.
QHash<quint32, QByteArray> itemStarts(
    FileBytes &file, const ItemBoxes &boxes, const QSet<quint32> &wanted, qint64 length);

} // namespace heifboxes
