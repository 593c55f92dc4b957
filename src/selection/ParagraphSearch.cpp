/*
 * Runs a paragraph's picture search in two steps, so that the slow part can leave the user
 * interface's thread. The constructor turns the paragraph's links and filter into SQL conditions
 * while the shared recordsets are at hand; run() then works from those conditions and its read
 * access alone. It gathers the linked files first, then walks the picture table by row id, one
 * stretch at a time, looking at the stop flag before each. A failed read gives no result at all
 * rather than a partial list.
 */
#include "selection/ParagraphSearch.h"

#include "selection/FilterExpressions.h"
#include "store/AlbumAccess.h"
#include "store/Recordset.h"

#include <sqlite3.h>

#include <QScopeGuard>

namespace {

// Runs `sql` with `values`, giving each row to `row`; false when the engine fails.
bool eachRow(sqlite3 *db, const QString &sql, const QVector<QVariant> &values,
    const std::function<void(sqlite3_stmt *)> &row)
{
    sqlite3_stmt *stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return false;
    }
    const auto done = qScopeGuard([stmt] { sqlite3_finalize(stmt); });
    bindValues(stmt, values);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        row(stmt);
    }
    // The loop ends on any code but a row, so only this test tells a finished reading from one
    // broken off by an error.
    return rc == SQLITE_DONE;
}

QString text(sqlite3_stmt *stmt, int column)
{
    // A NULL column gives a null pointer and 0 bytes, which reads as an empty text.
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, column)),
        sqlite3_column_bytes(stmt, column));
}

} // namespace

ParagraphSearch::ParagraphSearch(Database &db, const Recordset &paragraph, qint32 MaxImages)
    : read_(db)
    , max_(MaxImages)
{
    using namespace GeneralModule;
    linked_ = rsLinkedImages->conditionOf(
        QStringLiteral("[ParagraphId]=%1").arg(paragraph.Fields(QStringLiteral("Id")).toInt()));
    const QString criteria = BuildParagraphCriteria(paragraph);
    if (!criteria.isEmpty()) {
        images_ = rsImage->conditionOf(criteria);
    }
}

std::optional<PictureSelection::Found> ParagraphSearch::run(const std::atomic_bool &stop)
{
    if (stop.load()) {
        return std::nullopt; // stopped before its turn came
    }
    PictureSelection::Gathering gathering(max_);
    bool ok = true;
    // With no pictures min() and max() are NULL and these values stay: 0 to -1 is an empty range,
    // so the walk below is skipped and the linked files alone are the result.
    qint64 first = 0;
    qint64 last = -1;
    const bool read = read_.run([&](sqlite3 *db) {
        ok = eachRow(db, QStringLiteral("SELECT \"File\" FROM \"LinkedImages\" WHERE (") + linked_.sql
                + QStringLiteral(") ORDER BY rowid"),
                 linked_.values, [&](sqlite3_stmt *row) { gathering.addLinked(text(row, 0)); })
            && eachRow(db, QStringLiteral("SELECT min(rowid), max(rowid) FROM \"Image\""), {}, [&](sqlite3_stmt *row) {
                   if (sqlite3_column_type(row, 0) != SQLITE_NULL) {
                       first = sqlite3_column_int64(row, 0);
                       last = sqlite3_column_int64(row, 1);
                   }
               });
    });
    if (!read || !ok) {
        return std::nullopt;
    }
    // Each stretch starts again after the last row read, in table order, as a walk that restarts does.
    QString sql = QStringLiteral("SELECT \"File\" FROM \"Image\" WHERE ");
    if (!images_.sql.isEmpty()) {
        // The parentheses keep an OR in the criteria from escaping the row id bounds that follow.
        sql += u'(' + patternsInTableOrder(images_.sql) + QStringLiteral(") AND ");
    }
    sql += QStringLiteral("rowid >= ? AND rowid < ? ORDER BY rowid");
    // Steps by row id, not by rows found: ids 1 to 10000 are read from 1, 4097 and 8193. Gaps in
    // the ids only make a stretch yield fewer rows.
    for (qint64 from = first; from <= last && !gathering.full(); from += Stretch) {
        if (stop.load()) {
            return std::nullopt;
        }
        QVector<QVariant> values = images_.values;
        // The bounds go last because their placeholders stand at the end of the statement.
        values << QVariant(from) << QVariant(from + Stretch);
        const bool stretchRead = read_.run([&](sqlite3 *db) {
            ok = eachRow(db, sql, values, [&](sqlite3_stmt *row) {
                // The statement runs to the end of its stretch even when the bound is reached
                // midway; the surplus rows are dropped here.
                if (!gathering.full()) {
                    gathering.addMatch(text(row, 0));
                }
            });
        });
        if (!stretchRead || !ok) {
            return std::nullopt;
        }
        progress_ = double(from + Stretch - first) / double(last - first + 1);
    }
    progress_ = 1;
    return gathering.take();
}
