#include "store/SearchIndex.h"

#include "store/EngineError.h"

#include <sqlite3.h>

#include <cstring>

namespace {

// Case and accents folded by the tokenizer. Contentless: the texts stay in their tables only.
const char *const kCreate = "CREATE VIRTUAL TABLE SearchIndex USING fts5(Text, tokenize = 'unicode61 remove_diacritics 2', "
                            "content = '', contentless_delete = 1)";

struct Source {
    SearchIndex::Kind kind;
    const char *table;
    const char *text;
};

const Source kSources[] = {
    {SearchIndex::Kind::Chapter, "Chapter", "ifnull(Name, '')"},
    {SearchIndex::Kind::Paragraph, "Paragraph", "ifnull(Text, '')"},
    {SearchIndex::Kind::Picture, "Image",
     "ifnull(Legend, '') || ' ' || ifnull(File, '') || ' ' || ifnull(Car0, '') || ' ' || ifnull(Car1, '') || ' ' || "
     "ifnull(Car2, '') || ' ' || ifnull(Car3, '') || ' ' || ifnull(Car4, '') || ' ' || ifnull(Car5, '') || ' ' || "
     "ifnull(Car6, '') || ' ' || ifnull(Car7, '') || ' ' || ifnull(Car8, '') || ' ' || ifnull(Car9, '') || ' ' || "
     "ifnull(Car10, '') || ' ' || ifnull(Car11, '')"},
};

QByteArray addSql(const Source &source)
{
    return QByteArray("INSERT INTO SearchIndex (rowid, Text) SELECT (") + QByteArray::number(int(source.kind))
        + " << " + QByteArray::number(SearchIndex::kindShift) + ") | rowid, " + source.text + " FROM " + source.table;
}

} // namespace

SearchIndex::SearchIndex(sqlite3 *db) : db_(db) { }

SearchIndex::~SearchIndex()
{
    sqlite3_finalize(remove_);
    for (sqlite3_stmt *stmt : add_) {
        sqlite3_finalize(stmt);
    }
}

void SearchIndex::exec(const char *sql)
{
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        throw EngineError(EngineErrorNumber::Unexpected, QString::fromUtf8(sqlite3_errmsg(db_)));
    }
}

void SearchIndex::fill()
{
    for (const Source &source : kSources) {
        exec(addSql(source).constData());
    }
}

void SearchIndex::makeCurrent()
{
    QByteArray schema;
    qint64 indexed = -1;
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT sql FROM sqlite_master WHERE name = 'SearchIndex'", -1, &stmt, nullptr) == SQLITE_OK
        && sqlite3_step(stmt) == SQLITE_ROW) {
        schema = reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
    stmt = nullptr;
    if (schema == kCreate
        && sqlite3_prepare_v2(db_,
                              "SELECT (SELECT count(*) FROM SearchIndex) - (SELECT count(*) FROM Chapter) - "
                              "(SELECT count(*) FROM Paragraph) - (SELECT count(*) FROM Image)",
                              -1, &stmt, nullptr)
            == SQLITE_OK
        && sqlite3_step(stmt) == SQLITE_ROW) {
        indexed = sqlite3_column_int64(stmt, 0);
    }
    sqlite3_finalize(stmt);
    if (indexed == 0) {
        return;
    }
    exec("BEGIN");
    try {
        if (schema == kCreate) {
            exec("INSERT INTO SearchIndex (SearchIndex) VALUES ('delete-all')");
        } else {
            exec("DROP TABLE IF EXISTS SearchIndex");
            exec(kCreate);
        }
        fill();
        exec("COMMIT");
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    changed_.clear();
}

void SearchIndex::noteChange(const char *table, qint64 rowid, bool added)
{
    for (const Source &source : kSources) {
        if (std::strcmp(table, source.table) == 0) {
            changed_.append({source.kind, rowid, added});
            return;
        }
    }
}

void SearchIndex::update()
{
    if (changed_.isEmpty()) {
        return;
    }
    const QVector<Change> changed = std::exchange(changed_, {});
    if (!remove_ && sqlite3_prepare_v2(db_, "DELETE FROM SearchIndex WHERE rowid = ?", -1, &remove_, nullptr) != SQLITE_OK) {
        throw EngineError(EngineErrorNumber::Unexpected, QString::fromUtf8(sqlite3_errmsg(db_)));
    }
    for (const auto &[kind, rowid, added] : changed) {
        const int k = int(kind) - 1;
        if (!add_[k]) {
            const QByteArray sql = addSql(kSources[k]) + " WHERE rowid = ?";
            if (sqlite3_prepare_v2(db_, sql.constData(), -1, &add_[k], nullptr) != SQLITE_OK) {
                throw EngineError(EngineErrorNumber::Unexpected, QString::fromUtf8(sqlite3_errmsg(db_)));
            }
        }
        const qint64 key = (qint64(kind) << kindShift) | rowid;
        // A row new to its table has no entry yet (a removed row's entry went with it).
        for (sqlite3_stmt *stmt : added ? std::initializer_list<sqlite3_stmt *>{add_[k]} : std::initializer_list<sqlite3_stmt *>{remove_, add_[k]}) {
            sqlite3_bind_int64(stmt, 1, stmt == remove_ ? key : rowid);
            const int rc = sqlite3_step(stmt);
            sqlite3_reset(stmt);
            if (rc != SQLITE_DONE) {
                throw EngineError(EngineErrorNumber::Unexpected, QString::fromUtf8(sqlite3_errmsg(db_)));
            }
        }
    }
}
