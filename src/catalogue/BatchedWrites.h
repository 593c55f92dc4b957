#pragma once

#include <QString>

#include <functional>

class Database;

namespace GeneralModule {

// Gives the next item to write, by a key that names it (a path), or false at the end. A walk along a record
// set leaves the set on the item's row.
using NextItem = std::function<bool(QString &key)>;
// Writes one item: true when it counts; throws EngineError when it fails. `again` is set when the item is
// written a second time after its group was lost: the record set is then not on its row.
using WriteItem = std::function<bool(const QString &key, bool again)>;
// Told after each item: its index and the number counted so far.
using WriteProgress = std::function<void(qsizetype index, qint32 count)>;

// The items of one transaction: when item k * writeGroupSize is told, the k groups before it are committed.
constexpr qsizetype writeGroupSize = 5000;

// Writes the items one after the other, grouped in transactions. A failed item is skipped. When the engine
// ends a transaction by itself (a disk or lock error), that group is written again one item at a time, so
// that a failure still skips only its own item and the count stays exact. Errors of `next` end the walk.
qint32 writeInBatches(Database &db, const NextItem &next, const WriteItem &write, const WriteProgress &progress = {});

} // namespace GeneralModule
