#pragma once

#include "store/SearchIndex.h"

#include <QString>
#include <QVector>

class Database;
struct sqlite3_stmt;

// Searching the album as the user types: the words typed, each taken as the start of a word, all found in
// one chapter name, paragraph or picture, letter case and accents ignored ("ete" finds "Été").
namespace AlbumSearch {

struct Hit {
    SearchIndex::Kind kind = SearchIndex::Kind::Chapter;
    qint32 id = 0;       // the chapter's or the paragraph's Id
    qint32 chapter = 0;  // the paragraph's chapter
    QString file;        // the picture's path
    QString text;        // what the list shows
};

// The words of a typed text, as the index splits texts into words.
QStringList words(const QString &typed);
// The index's query for the words: each a quoted prefix. Empty when there is no word.
QString matchQuery(const QStringList &words);
// Searches an open album, its statements kept ready from one key to the next; ends before the album closes.
class Finder {
public:
    explicit Finder(Database &db);  // brings the index up to date; throws EngineError
    ~Finder();
    Finder(const Finder &) = delete;
    Finder &operator=(const Finder &) = delete;

    // At most `perKind` hits of each kind, chapters, then paragraphs, then pictures. Throws EngineError.
    QVector<Hit> find(const QString &typed, int perKind);

private:
    Database &db_;
    sqlite3_stmt *statements_[3] = {};
};
// The words of `text` that begin with one of `words` (case and accents ignored), as start and length pairs.
QList<int> marks(const QString &text, const QStringList &words);

} // namespace AlbumSearch
