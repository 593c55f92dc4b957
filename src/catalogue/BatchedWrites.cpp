#include "catalogue/BatchedWrites.h"

#include "store/Database.h"
#include "store/EngineError.h"

namespace GeneralModule {

namespace {
constexpr qsizetype kBatchSize = 1000;
}

qint32 writeInBatches(Database &db, qsizetype itemCount, const std::function<bool(qsizetype)> &write,
                      const WriteProgress &progress)
{
    const auto told = [&](qsizetype i, qint32 count) {
        if (progress) {
            progress(i, count);
        }
    };
    qint32 count = 0;
    for (qsizetype start = 0; start < itemCount; start += kBatchSize) {
        const qsizetype end = qMin(itemCount, start + kBatchSize);
        try {
            Database::Transaction transaction(db);
            qint32 pending = 0;
            bool lost = false;
            for (qsizetype i = start; i < end && !lost; ++i) {
                try {
                    if (write(i)) {
                        ++pending;
                    }
                } catch (const EngineError &) {
                    lost = !db.InTransaction();
                }
                told(i, count + pending);
            }
            if (!lost) {
                transaction.Commit();
                count += pending;
                continue;
            }
        } catch (const EngineError &) {
            // BEGIN or COMMIT failed: nothing of this group is kept.
        }
        for (qsizetype i = start; i < end; ++i) {
            try {
                if (write(i)) {
                    ++count;
                }
            } catch (const EngineError &) {
            }
            told(i, count);
        }
    }
    return count;
}

} // namespace GeneralModule
