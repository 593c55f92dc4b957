#include "search/AlbumSearch.h"

#include "store/CommonProcedures.h"
#include "store/Database.h"
#include "store/SearchIndex.h"

#include <sqlite3.h>

namespace AlbumSearch {

namespace {

// Letters without their accents and in one case, as the index's tokenizer compares them.
QString folded(const QString &text)
{
    QString out;
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (!c.isMark()) {
            out += c;
        }
    }
    return out.toCaseFolded();
}

// A long paragraph is shown around its first matched word.
QString excerpt(const QString &text, const QStringList &words)
{
    constexpr int kBefore = 40;
    constexpr int kLength = 160;
    QString plain = text.simplified();
    if (plain.size() <= kLength) {
        return plain;
    }
    const QString f = folded(plain);
    qsizetype at = -1;
    for (const QString &w : words) {
        const qsizetype i = f.indexOf(folded(w));
        if (i >= 0 && (at < 0 || i < at)) {
            at = i;
        }
    }
    // The folded text may be shorter than the text where letters carried accents of their own.
    const qsizetype start = qBound(qsizetype(0), at - kBefore, plain.size() - kLength);
    return (start > 0 ? QStringLiteral("…") : QString()) + plain.mid(start, kLength) + QStringLiteral("…");
}

struct Statement {
    sqlite3_stmt *stmt;
    explicit Statement(Database &db, const char *sql) : stmt(db.prepare(QString::fromUtf8(sql))) { }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
};

QString column(sqlite3_stmt *stmt, int i) { return columnValue(stmt, i).toString(); }

} // namespace

QStringList words(const QString &typed)
{
    QStringList out;
    QString word;
    for (const QChar c : typed) {
        if (c.isLetterOrNumber() || c.isMark()) {
            word += c;
        } else if (!word.isEmpty()) {
            out.append(std::exchange(word, {}));
        }
    }
    if (!word.isEmpty()) {
        out.append(word);
    }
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

QVector<Hit> find(Database &db, const QString &typed, int perKind)
{
    const QStringList typedWords = words(typed);
    QVector<Hit> hits;
    if (typedWords.isEmpty()) {
        return hits;
    }
    db.searchIndex().update();
    const QString query = matchQuery(typedWords);
    Statement matches(db, "SELECT rowid FROM SearchIndex WHERE SearchIndex MATCH ? AND rowid >= ? AND rowid < ? LIMIT ?");
    Statement chapter(db, "SELECT Id, Name FROM Chapter WHERE rowid = ?");
    Statement paragraph(db, "SELECT Id, Chapter, Text FROM Paragraph WHERE rowid = ?");
    Statement picture(db, "SELECT File, Legend, Car0, Car1, Car2, Car3, Car4, Car5, Car6, Car7, Car8, Car9, Car10, Car11 "
                          "FROM Image WHERE rowid = ?");
    for (const auto kind : {SearchIndex::Kind::Chapter, SearchIndex::Kind::Paragraph, SearchIndex::Kind::Picture}) {
        const qint64 first = qint64(kind) << SearchIndex::kindShift;
        bindValues(matches.stmt, {query, first, first + (qint64(1) << SearchIndex::kindShift), perKind});
        int rc;
        while ((rc = sqlite3_step(matches.stmt)) == SQLITE_ROW) {
            const qint64 rowid = sqlite3_column_int64(matches.stmt, 0) - first;
            sqlite3_stmt *row = kind == SearchIndex::Kind::Chapter     ? chapter.stmt
                              : kind == SearchIndex::Kind::Paragraph ? paragraph.stmt
                                                                     : picture.stmt;
            sqlite3_bind_int64(row, 1, rowid);
            if (sqlite3_step(row) == SQLITE_ROW) {  // a row removed by another tool may linger in the index
                Hit hit;
                hit.kind = kind;
                if (kind == SearchIndex::Kind::Chapter) {
                    hit.id = sqlite3_column_int(row, 0);
                    hit.text = column(row, 1);
                } else if (kind == SearchIndex::Kind::Paragraph) {
                    hit.id = sqlite3_column_int(row, 0);
                    hit.chapter = sqlite3_column_int(row, 1);
                    hit.text = excerpt(column(row, 2), typedWords);
                } else {
                    hit.file = column(row, 0);
                    QStringList shown = {GeneralModule::FileNameOf(hit.file), column(row, 1)};
                    for (int i = 2; i < 14; ++i) {
                        const QString value = column(row, i);
                        if (!value.isEmpty() && value != u"-" && !shown.contains(value)) {
                            shown.append(value);
                        }
                    }
                    shown.removeAll(QString());
                    hit.text = shown.join(QStringLiteral(" · "));
                }
                hits.append(hit);
            }
            sqlite3_reset(row);
        }
        sqlite3_reset(matches.stmt);
        if (rc != SQLITE_DONE) {
            db.throwLastError();
        }
    }
    return hits;
}

QList<int> marks(const QString &text, const QStringList &words)
{
    QStringList keys;
    for (const QString &w : words) {
        keys.append(folded(w));
    }
    const auto inWord = [&](qsizetype i) { return text[i].isLetterOrNumber() || text[i].isMark(); };
    QList<int> out;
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
        const QString key = folded(text.mid(i, end - i));
        if (std::any_of(keys.cbegin(), keys.cend(), [&](const QString &k) { return key.startsWith(k); })) {
            out << int(i) << int(end - i);
        }
        i = end;
    }
    return out;
}

} // namespace AlbumSearch
