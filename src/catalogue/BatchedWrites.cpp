/*
 * Writes a stream of items in grouped transactions and repeats a group item by item when its
 * transaction did not commit. The keys in group are what makes the repeat possible, since next is
 * not asked twice. Until the commit, successes stay in pending and only then join count.
 */
#include "catalogue/BatchedWrites.h"

#include "store/Database.h"
#include "store/EngineError.h"

#include <QStringList>

namespace GeneralModule {

qint32 writeInBatches(Database &db, const NextItem &next, const WriteItem &write, const WriteProgress &progress)
{
    qint32 count = 0;
    qsizetype handled = 0;
    bool more = true;
    while (more) {
        QStringList group;
        qint32 pending = 0;
        bool lost = false;
        bool committed = false;
        {
            // The inner block ends this object's life before the repeat below, which must not run
            // inside it.
            Database::Transaction transaction(db);
            while (group.size() < writeGroupSize && !lost) {
                QString key;
                if (!next(key)) {
                    more = false;
                    break;
                }
                group.append(key);
                try {
                    if (write(key, false)) {
                        ++pending;
                    }
                } catch (const EngineError &) {
                    // If the transaction is still open, only this item failed and the group goes
                    // on.
                    lost = !db.InTransaction();
                }
                if (progress) {
                    // Includes uncommitted items, so the number told can drop after a lost group.
                    progress(handled, count + pending);
                }
                ++handled;
            }
            if (!lost) {
                try {
                    transaction.Commit();
                    committed = true;
                } catch (const EngineError &) {
                    // Nothing of this group is kept.
                }
            }
        }
        if (committed) {
            count += pending;
            continue;
        }
        for (const QString &key : std::as_const(group)) {
            try {
                if (write(key, true)) {
                    ++count;
                }
            } catch (const EngineError &) {
            }
        }
        if (progress) {
            progress(handled - 1, count);
        }
    }
    return count;
}

} // namespace GeneralModule
