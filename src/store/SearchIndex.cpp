#include "store/SearchIndex.h"

#include "store/CommonProcedures.h"
#include "store/Database.h"
#include "store/EngineError.h"

#include <sqlite3.h>

namespace {

// Case and accents folded by the tokenizer; prefixes of up to three letters have an index of their own, so
// that the first keys typed find their first rows at once. Contentless: the texts stay in their tables.
const char *const kCreateIndex = "CREATE VIRTUAL TABLE SearchIndex USING fts5(Text, tokenize = 'unicode61 remove_diacritics 2', "
                                 "prefix = '1 2 3', content = '', contentless_delete = 1)";
// Rows changed or removed since the index was brought up to date, by their index rowid. Added rows need no
// entry: each table gives its new rows rowids above those of the rows the index holds.
const char *const kCreateQueue = "CREATE TABLE SearchQueue (Id INTEGER PRIMARY KEY)";

struct Source {
    SearchIndex::Kind kind;
    const char *table;
    const char *name;     // in the triggers' names
    const char *columns;  // those whose change changes the text
    const char *text;
};

// A picture's file name is the part of its path after the last '/'; a paragraph's markers are no words.
const Source kSources[] = {
    {SearchIndex::Kind::Chapter, "Chapter", "Chapter", "Id, Name", "Name"},
    {SearchIndex::Kind::Paragraph, "Paragraph", "Paragraph", "Id, Text",
     "replace(replace(replace(Text, '<[Picture Legend]>', ' '), '<[', ' '), ']>', ' ')"},
    {SearchIndex::Kind::Picture, "Image", "Picture",
     "File, Legend, Car0, Car1, Car2, Car3, Car4, Car5, Car6, Car7, Car8, Car9, Car10, Car11",
     "Legend || ' ' || substr(File, length(rtrim(File, replace(File, '/', ''))) + 1) || ' ' || Car0 || ' ' || Car1 || ' ' || "
     "Car2 || ' ' || Car3 || ' ' || Car4 || ' ' || Car5 || ' ' || Car6 || ' ' || Car7 || ' ' || Car8 || ' ' || Car9 || ' ' || "
     "Car10 || ' ' || Car11"},
};

QByteArray key(const Source &source, const char *row)
{
    return QByteArray::number(SearchIndex::firstKey(source.kind)) + " + " + row + ".rowid";
}

QByteArray queued(const Source &source, const char *row)
{
    return QByteArray("INSERT OR IGNORE INTO SearchQueue (Id) VALUES (") + key(source, row) + "); ";
}

QStringList makeTriggers()
{
    QStringList out;
    for (const Source &s : kSources) {
        const QByteArray on = QByteArray(" ON ") + s.table + " BEGIN ";
        // A changed rowid leaves the old entry to remove and the new row to index.
        out.append(QString::fromUtf8(QByteArray("CREATE TRIGGER Search") + s.name + "Changed AFTER UPDATE OF " + s.columns + on
                                     + queued(s, "old") + queued(s, "new") + "END"));
        out.append(QString::fromUtf8(QByteArray("CREATE TRIGGER Search") + s.name + "Removed AFTER DELETE" + on + queued(s, "old") + "END"));
    }
    return out;
}

// Indexes the rows of `source` that `which` (a condition on the table's rowid, or empty for all) names.
QString addRows(const Source &source, const QByteArray &which)
{
    const QByteArray first = QByteArray::number(SearchIndex::firstKey(source.kind));
    return QString::fromUtf8("INSERT INTO SearchIndex (rowid, Text) SELECT " + first + " + rowid, " + source.text + " FROM "
                             + source.table + (which.isEmpty() ? QByteArray() : " WHERE " + which));
}

QByteArray range(const Source &source, const char *column)
{
    const qint64 first = SearchIndex::firstKey(source.kind);
    return QByteArray(column) + " >= " + QByteArray::number(first) + " AND " + column + " < "
        + QByteArray::number(first + (qint64(1) << SearchIndex::kindShift));
}

QByteArray queuedRowids(const Source &source)
{
    return "rowid IN (SELECT Id - " + QByteArray::number(SearchIndex::firstKey(source.kind)) + " FROM SearchQueue WHERE "
        + range(source, "Id") + ")";
}

qint64 number(Database &db, const QByteArray &sql)
{
    sqlite3_stmt *stmt = db.prepare(QString::fromUtf8(sql));
    const int rc = sqlite3_step(stmt);
    const qint64 n = rc == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW) {
        db.throwLastError();
    }
    return n;
}

// The rowid, in its table, of the last row of `source` that the index holds.
qint64 lastIndexed(Database &db, const Source &source)
{
    return number(db, "SELECT ifnull(max(id) - " + QByteArray::number(SearchIndex::firstKey(source.kind))
                          + ", 0) FROM SearchIndex_docsize WHERE " + range(source, "id"));
}

// A savepoint: its own transaction outside one, a part of the open one inside.
class Savepoint {
public:
    explicit Savepoint(Database &db) : db_(db) { db_.exec(QStringLiteral("SAVEPOINT SearchIndex")); }
    ~Savepoint()
    {
        if (!done_) {
            sqlite3_exec(db_.handle(), "ROLLBACK TO SearchIndex; RELEASE SearchIndex", nullptr, nullptr, nullptr);
        }
    }
    void release()
    {
        db_.exec(QStringLiteral("RELEASE SearchIndex"));
        done_ = true;
    }
    Savepoint(const Savepoint &) = delete;
    Savepoint &operator=(const Savepoint &) = delete;

private:
    Database &db_;
    bool done_ = false;
};

} // namespace

SearchIndex::SearchIndex(Database &db) : db_(db) { }

const QStringList &SearchIndex::triggers()
{
    static const QStringList texts = makeTriggers();
    return texts;
}

bool SearchIndex::isThisIndex()
{
    QVector<QVariant> texts = {QString::fromUtf8(kCreateIndex), QString::fromUtf8(kCreateQueue)};
    for (const QString &trigger : triggers()) {
        texts.append(trigger);
    }
    QString sql = QStringLiteral("SELECT count(*) FROM sqlite_master WHERE sql IN (?");
    sql += QStringLiteral(", ?").repeated(texts.size() - 1) + u')';
    sqlite3_stmt *stmt = db_.prepare(sql);
    bindValues(stmt, texts);
    const int rc = sqlite3_step(stmt);
    const qint64 found = rc == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW) {
        db_.throwLastError();
    }
    return found == texts.size();
}

bool SearchIndex::holdsEveryRow()
{
    // A copy of the album (a password change, another tool's VACUUM) numbers the pictures anew, closing the gaps
    // that removed rows left: the last row is then no longer the last one indexed. Other programs' changes and
    // removals are queued by the album's own triggers, and their additions lie above the last row indexed, so the
    // rows need no counting (which would read the whole table at every opening).
    for (const Source &s : kSources) {
        if (number(db_, QByteArray("SELECT ifnull(max(rowid), 0) FROM ") + s.table) != lastIndexed(db_, s)) {
            return false;
        }
    }
    return true;
}

void SearchIndex::rebuild(bool create)
{
    // The index of a large album takes seconds to make.
    struct BusyPointer {
        BusyPointer() { GeneralModule::ShowBusyPointer(); }
        ~BusyPointer() { GeneralModule::ShowNormalPointer(); }
    } busy;
    db_.aboutToWrite();
    Savepoint write(db_);
    if (create) {
        for (const QString &trigger : triggers()) {
            db_.exec(QStringLiteral("DROP TRIGGER IF EXISTS ") + trigger.section(u' ', 2, 2));
        }
        db_.exec(QStringLiteral("DROP TABLE IF EXISTS SearchQueue"));
        db_.exec(QStringLiteral("DROP TABLE IF EXISTS SearchIndex"));
        db_.exec(QString::fromUtf8(kCreateIndex));
        db_.exec(QString::fromUtf8(kCreateQueue));
        for (const QString &trigger : triggers()) {
            db_.exec(trigger);
        }
    } else {
        db_.exec(QStringLiteral("INSERT INTO SearchIndex (SearchIndex) VALUES ('delete-all')"));
        db_.exec(QStringLiteral("DELETE FROM SearchQueue"));
    }
    for (const Source &source : kSources) {
        db_.exec(addRows(source, {}));
    }
    write.release();
}

void SearchIndex::makeCurrent()
{
    foldedAt_ = kNotYet;
    if (!isThisIndex()) {
        rebuild(true);
        return;
    }
    try {
        update();
        if (holdsEveryRow()) {
            return;
        }
    } catch (const EngineError &) {
        // An index that cannot be read or written is made anew.
        rebuild(true);
        return;
    }
    rebuild(false);
}

quint64 SearchIndex::writes() const
{
    quint64 n = 0;
    for (const char *table : {"\"Chapter\"", "\"Paragraph\"", "\"Image\"", "\"SearchQueue\""}) {
        n += db_.writesTo(QString::fromLatin1(table));
    }
    return n;
}

void SearchIndex::update()
{
    // The album is ours alone while it is open: without a write since the last time, there is nothing to fold.
    const quint64 before = writes();
    if (before == foldedAt_) {
        return;
    }
    bool due = number(db_, "SELECT EXISTS (SELECT 1 FROM SearchQueue)") != 0;
    qint64 last[std::size(kSources)];
    for (std::size_t k = 0; k < std::size(kSources); ++k) {
        last[k] = lastIndexed(db_, kSources[k]);
        due = due || number(db_, QByteArray("SELECT ifnull(max(rowid), 0) FROM ") + kSources[k].table) > last[k];
    }
    if (!due) {
        foldedAt_ = before;
        return;
    }
    db_.aboutToWrite();
    Savepoint write(db_);
    db_.exec(QStringLiteral("DELETE FROM SearchIndex WHERE rowid IN (SELECT Id FROM SearchQueue)"));
    for (std::size_t k = 0; k < std::size(kSources); ++k) {
        const QByteArray lastRow = QByteArray::number(last[k]);
        db_.exec(addRows(kSources[k], queuedRowids(kSources[k]) + " AND rowid <= " + lastRow));
        db_.exec(addRows(kSources[k], "rowid > " + lastRow));
    }
    db_.exec(QStringLiteral("DELETE FROM SearchQueue"));
    write.release();
    foldedAt_ = writes();
}
