#pragma once

#include <QString>
#include <QVector>

#include <initializer_list>

struct sqlite3;
struct sqlite3_stmt;

// The album's full-text index of chapter names, paragraph texts and pictures (legend, file name and
// characteristic values), letter case and accents ignored. It lives in the album (an FTS5 table that other
// SQLite tools pass over when they read the other tables) and follows every row the program writes.
class SearchIndex {
public:
    enum class Kind { Chapter = 1, Paragraph = 2, Picture = 3 };
    static constexpr int kindShift = 40;  // an index row's rowid: its kind above this bit, the row's rowid below

    explicit SearchIndex(sqlite3 *db);
    ~SearchIndex();
    SearchIndex(const SearchIndex &) = delete;
    SearchIndex &operator=(const SearchIndex &) = delete;

    // Makes the index when the album has none, or a different one, and fills it again when it does not hold
    // one row per chapter, paragraph and picture (an earlier version or another tool wrote the album).
    // Throws EngineError.
    void makeCurrent();
    // A row of a table was added (`added`), changed or removed; the index follows at the next update().
    void noteChange(const char *table, qint64 rowid, bool added);
    // Writes the changes noted since the last update into the index, in the transaction of the writes.
    void update();

private:
    void exec(const char *sql);
    void fill();

    sqlite3 *db_;
    struct Change {
        Kind kind;
        qint64 rowid;
        bool added;
    };
    QVector<Change> changed_;
    sqlite3_stmt *remove_ = nullptr;
    sqlite3_stmt *add_[3] = {};
};
