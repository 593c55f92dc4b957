#pragma once

#include <QStringList>
#include <QtGlobal>

class Database;

// The album's full-text index of chapter names, paragraph texts and pictures (legend, file name and
// characteristic values), letter case and accents folded. It lives in the album: a contentless FTS5 table
// that other SQLite tools pass over when they read the other tables. Triggers of the album queue every row
// that any program changes or removes, in the write's own transaction; added rows are those above the last
// one indexed. Both are folded into the index once per transaction of this program, before a search and at
// the opening, with one statement per kind, so that loading a folder pays little for the index.
class SearchIndex {
public:
    enum class Kind { Chapter = 1, Paragraph = 2, Picture = 3 };
    // An index row's rowid: its kind above this bit, the row's rowid below.
    static constexpr int kindShift = 40;
    static qint64 firstKey(Kind kind) { return qint64(kind) << kindShift; }

    explicit SearchIndex(Database &db);

    // The schema texts of the index's triggers, the only triggers an album may carry.
    static const QStringList &triggers();
    // At the opening: makes the index when the album has none, or not this one (an earlier version or another
    // tool wrote it), fills it again when it does not hold the rows of the tables (rows added past its back, or
    // renumbered by a copy), and folds in what was written meanwhile. Throws EngineError.
    void makeCurrent();
    // Folds the rows added and the rows queued into the index. Throws EngineError; the queue is kept then.
    void update();

private:
    bool isThisIndex();
    bool holdsEveryRow();
    void rebuild(bool create);

    quint64 writes() const;

    Database &db_;
    static constexpr quint64 kNotYet = ~quint64(0);
    quint64 foldedAt_ = kNotYet;  // the album's writes when the index was last brought up to date
};
