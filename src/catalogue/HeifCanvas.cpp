#include "catalogue/HeifCanvas.h"

#include "catalogue/FileBytes.h"
#include "catalogue/HeifBoxes.h"

#include <QIODevice>

#include <limits>

using namespace heifboxes;

namespace {

// A meta box too large to read has canvases taken as too large to decode.
constexpr quint64 unknownCanvas = std::numeric_limits<quint64>::max();

enum class Derived { Grid, Overlay };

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
    FileBytes bytes(file);
    const std::optional<QByteArray> meta = metaBox(bytes);
    quint64 largest = 0;
    if (meta && meta->size() < 4) {
        largest = unknownCanvas;
    } else if (meta) {
        const ItemBoxes boxes = itemBoxesOf(*meta);
        QHash<quint32, Derived> derived;
        for (const ItemInfo &item : itemInfos(boxes.iinf)) {
            if (item.type == "grid") {
                derived.insert(item.id, Derived::Grid);
            } else if (item.type == "iovl") {
                derived.insert(item.id, Derived::Overlay);
            }
        }
        const QList<quint32> ids = derived.keys();
        const QHash<quint32, QByteArray> starts = itemStarts(bytes, boxes, QSet<quint32>(ids.begin(), ids.end()), 20);
        for (auto item = derived.cbegin(); item != derived.cend(); ++item) {
            largest = qMax(largest, canvasOf(item.value(), starts.value(item.key())));
        }
    }
    file.seek(position);
    return largest;
}
