#include "search/AlbumSearch.h"

#include "selection/ParagraphMarkup.h"
#include "store/CommonProcedures.h"
#include "store/Database.h"
#include "store/SearchIndex.h"

#include <sqlite3.h>

#include <functional>

namespace AlbumSearch {

namespace {

// A character without its accent and in one case, as the index's tokenizer compares letters.
QChar foldedChar(QChar c)
{
    if (c.unicode() < 0x80) {
        return c.unicode() >= 'A' && c.unicode() <= 'Z' ? QChar(c.unicode() + 32) : c;
    }
    if (c.decompositionTag() == QChar::Canonical) {
        c = c.decomposition().front();
    }
    return c.toCaseFolded();
}

// The typed words as keys: folded, their accents typed apart left out.
QStringList keysOf(const QStringList &words)
{
    QStringList keys;
    for (const QString &w : words) {
        QString key;
        for (const QChar c : w) {
            if (!c.isMark()) {
                key += foldedChar(c);
            }
        }
        keys.append(key);
    }
    return keys;
}

// Whether text[start, end) begins with `key`, letter case and accents ignored.
bool beginsWith(const QString &text, qsizetype start, qsizetype end, const QString &key)
{
    qsizetype k = 0;
    for (qsizetype i = start; i < end && k < key.size(); ++i) {
        if (text[i].isMark()) {
            continue;
        }
        if (foldedChar(text[i]) != key[k]) {
            return false;
        }
        ++k;
    }
    return k == key.size();
}

// Calls `found` with the start and length of each word of `text` that begins with one of `keys`, while it
// returns true.
void forEachMarked(const QString &text, const QStringList &keys, const std::function<bool(qsizetype, qsizetype)> &found)
{
    const auto inWord = [&](qsizetype i) { return text[i].isLetterOrNumber() || text[i].isMark(); };
    qsizetype i = 0;
    while (i < text.size()) {
        if (!inWord(i)) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && inWord(end)) {
            ++end;
        }
        if (std::any_of(keys.cbegin(), keys.cend(), [&](const QString &key) { return beginsWith(text, i, end, key); })
            && !found(i, end - i)) {
            return;
        }
        i = end;
    }
}

// Where the first word of `text` that begins with one of `keys` starts; 0 when none does.
qsizetype firstMarked(const QString &text, const QStringList &keys)
{
    qsizetype at = 0;
    forEachMarked(text, keys, [&](qsizetype start, qsizetype) {
        at = start;
        return false;
    });
    return at;
}

// A long paragraph is shown on one line around its first matched word; only that part of it is tidied.
QString excerpt(const QString &text, const QStringList &keys)
{
    constexpr int kBefore = 40;
    constexpr int kLength = 160;
    constexpr int kSlice = 2 * (kBefore + kLength);  // enough of the text around the word, spaces and all
    const qsizetype from = qMax(qsizetype(0), firstMarked(text, keys) - 2 * kBefore);
    const bool cutBefore = from > 0;
    const bool cutAfter = from + kSlice < text.size();
    const QString plain = text.mid(from, kSlice).simplified();
    if (!cutBefore && !cutAfter && plain.size() <= kLength) {
        return plain;
    }
    const qsizetype marked = firstMarked(plain, keys);
    qsizetype start = qBound(qsizetype(0), marked - kBefore, qMax(qsizetype(0), plain.size() - kLength));
    // The excerpt begins with a whole word.
    while (start > 0 && start < marked && !plain[start - 1].isSpace()) {
        ++start;
    }
    return (cutBefore || start > 0 ? QStringLiteral("…") : QString()) + plain.mid(start, kLength)
        + (cutAfter || start + kLength < plain.size() ? QStringLiteral("…") : QString());
}

QString column(sqlite3_stmt *stmt, int i)
{
    // The text first, then its size in bytes, as SQLite asks.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, i));
    return QString::fromUtf8(text, sqlite3_column_bytes(stmt, i));
}

// The first rows of a kind that the index finds, read with what the list shows in the same statement; a row
// that another program removed without the index knowing is left out by the join.
const char *const kFind[] = {
    "SELECT Chapter.Id, Chapter.Name FROM SearchIndex JOIN Chapter ON Chapter.rowid = SearchIndex.rowid - ?2 "
    "WHERE SearchIndex MATCH ?1 AND SearchIndex.rowid >= ?2 AND SearchIndex.rowid < ?3 LIMIT ?4",
    "SELECT Paragraph.Id, Paragraph.Chapter, Paragraph.Text FROM SearchIndex JOIN Paragraph ON Paragraph.rowid = SearchIndex.rowid - ?2 "
    "WHERE SearchIndex MATCH ?1 AND SearchIndex.rowid >= ?2 AND SearchIndex.rowid < ?3 LIMIT ?4",
    "SELECT File, Legend, Car0, Car1, Car2, Car3, Car4, Car5, Car6, Car7, Car8, Car9, Car10, Car11 "
    "FROM SearchIndex JOIN Image ON Image.rowid = SearchIndex.rowid - ?2 "
    "WHERE SearchIndex MATCH ?1 AND SearchIndex.rowid >= ?2 AND SearchIndex.rowid < ?3 LIMIT ?4",
};

// A picture as the list shows it: file name, legend, then each characteristic value given once.
QString pictureText(sqlite3_stmt *row)
{
    QStringList shown = {GeneralModule::FileNameOf(column(row, 0))};
    for (int i = 1; i < 14; ++i) {
        const unsigned char *text = sqlite3_column_text(row, i);
        const int bytes = sqlite3_column_bytes(row, i);
        if (bytes == 0 || (bytes == 1 && *text == '-')) {
            continue;  // no legend, a value not yet indexed
        }
        const QString value = column(row, i);
        if (!shown.contains(value)) {
            shown.append(value);
        }
    }
    return shown.join(QStringLiteral(" · "));
}

} // namespace

QStringList words(const QString &typed)
{
    QStringList out;
    QString word;
    // An accent typed alone is no word: the index would take it for any word at all.
    const auto keep = [&] {
        if (std::any_of(word.cbegin(), word.cend(), [](QChar c) { return c.isLetterOrNumber(); })) {
            out.append(word);
        }
        word.clear();
    };
    for (const QChar c : typed) {
        if (c.isLetterOrNumber() || c.isMark()) {
            word += c;
        } else {
            keep();
        }
    }
    keep();
    return out;
}

QString matchQuery(const QStringList &words)
{
    QStringList terms;
    for (const QString &w : words) {
        terms.append(u'"' + QString(w).replace(u'"', QStringLiteral("\"\"")) + QStringLiteral("\"*"));
    }
    return terms.join(u' ');
}

Finder::Finder(Database &db) : db_(db)
{
    // The writes since the last search are folded in now, before the first key.
    db_.searchIndex().update();
    for (std::size_t k = 0; k < std::size(kFind); ++k) {
        statements_[k] = db_.prepare(QString::fromUtf8(kFind[k]));
    }
}

Finder::~Finder()
{
    for (sqlite3_stmt *stmt : statements_) {
        sqlite3_finalize(stmt);
    }
}

QVector<Hit> Finder::find(const QString &typed, int perKind)
{
    const QStringList typedWords = words(typed);
    QVector<Hit> hits;
    if (typedWords.isEmpty()) {
        return hits;
    }
    db_.searchIndex().update();
    const QByteArray query = matchQuery(typedWords).toUtf8();
    const QStringList keys = keysOf(typedWords);
    for (const auto kind : {SearchIndex::Kind::Chapter, SearchIndex::Kind::Paragraph, SearchIndex::Kind::Picture}) {
        sqlite3_stmt *row = statements_[int(kind) - 1];
        const qint64 first = SearchIndex::firstKey(kind);
        sqlite3_bind_text(row, 1, query.constData(), int(query.size()), SQLITE_STATIC);
        sqlite3_bind_int64(row, 2, first);
        sqlite3_bind_int64(row, 3, first + (qint64(1) << SearchIndex::kindShift));
        sqlite3_bind_int(row, 4, perKind);
        int rc;
        while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
            Hit hit;
            hit.kind = kind;
            if (kind == SearchIndex::Kind::Chapter) {
                hit.id = sqlite3_column_int(row, 0);
                hit.text = column(row, 1);
            } else if (kind == SearchIndex::Kind::Paragraph) {
                hit.id = sqlite3_column_int(row, 0);
                hit.chapter = sqlite3_column_int(row, 1);
                hit.text = excerpt(GeneralModule::MarkersToDisplayForm(column(row, 2)), keys);  // markers as the editor shows them
            } else {
                hit.file = column(row, 0);
                hit.text = pictureText(row);
            }
            hits.append(hit);
        }
        sqlite3_reset(row);
        sqlite3_clear_bindings(row);
        if (rc != SQLITE_DONE) {
            db_.throwLastError();
        }
    }
    return hits;
}

QList<int> marks(const QString &text, const QStringList &words)
{
    QList<int> out;
    forEachMarked(text, keysOf(words), [&](qsizetype start, qsizetype length) {
        out << int(start) << int(length);
        return true;
    });
    return out;
}

} // namespace AlbumSearch
