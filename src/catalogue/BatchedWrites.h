#pragma once

#include <QtGlobal>

#include <functional>

class Database;

namespace GeneralModule {

// Told after each item: the index of the item just handled and the number counted so far.
using WriteProgress = std::function<void(qsizetype index, qint32 count)>;

// Runs `write` for items 0 .. itemCount-1, grouped in transactions. `write` returns true for an item that
// counts and throws EngineError when it fails; a failed item is skipped. When the engine ends a transaction
// by itself (a disk or lock error), that group is written again one item at a time, so that a failure still
// skips only its own item and the count stays exact.
qint32 writeInBatches(Database &db, qsizetype itemCount, const std::function<bool(qsizetype)> &write,
                      const WriteProgress &progress = {});

} // namespace GeneralModule
