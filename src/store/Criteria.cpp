#include "store/Criteria.h"

#include "store/CommonProcedures.h"
#include "store/EngineError.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>

#include <utility>

using GeneralModule::CompareKey;
using GeneralModule::foldLetter;
using GeneralModule::isAscii;

namespace {

struct Token {
    enum Kind { End, Field, Number, Text, LParen, RParen, Op, Word } kind = End;
    QString text;
    QVariant value;
    int position = 0;
};

class Lexer {
public:
    explicit Lexer(const QString &s) : s_(s) {}

    Token next()
    {
        while (i_ < s_.size() && s_[i_].isSpace()) {
            ++i_;
        }
        Token t;
        t.position = i_ + 1;
        if (i_ >= s_.size()) {
            return t;
        }
        const QChar c = s_[i_];
        if (c == u'[') {
            const qsizetype close = s_.indexOf(u']', i_ + 1);
            if (close < 0) {
                fail(QCoreApplication::translate("EngineError", "Missing ] in field name"));
            }
            t.kind = Token::Field;
            t.text = s_.mid(i_ + 1, close - i_ - 1);
            i_ = close + 1;
        } else if (c == u'\'' || c == u'"') {
            t.kind = Token::Text;
            QString text;
            ++i_;
            for (;;) {
                if (i_ >= s_.size()) {
                    fail(QCoreApplication::translate("EngineError", "Missing closing quote"));
                }
                if (s_[i_] == c) {
                    if (i_ + 1 < s_.size() && s_[i_ + 1] == c) {
                        text += c;  // a doubled quote stands for one
                        i_ += 2;
                        continue;
                    }
                    ++i_;
                    break;
                }
                text += s_[i_++];
            }
            t.value = text;
        } else if (c.isDigit() || ((c == u'-' || c == u'.') && i_ + 1 < s_.size() && s_[i_ + 1].isDigit())) {
            const qsizetype start = i_++;
            while (i_ < s_.size() && (s_[i_].isDigit() || s_[i_] == u'.')) {
                ++i_;
            }
            const QString number = s_.mid(start, i_ - start);
            bool ok = false;
            const qlonglong whole = number.toLongLong(&ok);
            if (ok) {
                t.value = whole;
            } else {
                const double real = number.toDouble(&ok);
                if (!ok) {
                    fail(QCoreApplication::translate("EngineError", "Malformed number"));
                }
                t.value = real;
            }
            t.kind = Token::Number;
        } else if (c == u'(') {
            t.kind = Token::LParen;
            ++i_;
        } else if (c == u')') {
            t.kind = Token::RParen;
            ++i_;
        } else if (c == u'=' || c == u'<' || c == u'>') {
            t.kind = Token::Op;
            t.text = c;
            ++i_;
            if (i_ < s_.size() && (s_[i_] == u'=' || (c == u'<' && s_[i_] == u'>'))) {
                t.text += s_[i_++];
            }
        } else if (c.isLetter() || c == u'_') {
            const qsizetype start = i_;
            while (i_ < s_.size() && (s_[i_].isLetterOrNumber() || s_[i_] == u'_')) {
                ++i_;
            }
            t.kind = Token::Word;
            t.text = s_.mid(start, i_ - start);
        } else {
            fail(QCoreApplication::translate("EngineError", "Unexpected character '%1'").arg(c));
        }
        return t;
    }

    [[noreturn]] void fail(const QString &why) const
    {
        throw EngineError(EngineErrorNumber::SyntaxError,
                          QCoreApplication::translate("EngineError", "Syntax error in expression '%1' (%2).").arg(s_, why));
    }

private:
    const QString &s_;
    qsizetype i_ = 0;
};

// A LIKE pattern that plain SQL LIKE can carry ('*' '?' and one-character classes), or nothing. `escaped`
// tells whether it needs the escape character; without one SQLite can search a prefix through an index.
bool toSqlLike(const QString &pattern, QString &out, bool &escaped)
{
    out.clear();
    escaped = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'*') {
            out += u'%';
        } else if (c == u'?') {
            out += u'_';
        } else if (c == u'#') {
            return false;
        } else if (c == u'[') {
            // Only "[x]" with a single literal character (the escaped form) maps to plain LIKE.
            if (i + 2 < pattern.size() && pattern[i + 2] == u']' && pattern[i + 1] != u'!') {
                const QChar literal = pattern[i + 1];
                if (literal == u'%' || literal == u'_' || literal == u'\\') {
                    out += u'\\';
                    escaped = true;
                }
                out += literal;
                i += 2;
            } else {
                return false;
            }
        } else {
            if (c == u'%' || c == u'_' || c == u'\\') {
                out += u'\\';
                escaped = true;
            }
            out += c;
        }
    }
    return true;
}

// The characters that fold as c does, c among them.
QVector<char32_t> caseVariants(char32_t c)
{
    static const QHash<char32_t, QVector<char32_t>> byFolding = [] {
        QHash<char32_t, QVector<char32_t>> table;
        for (char32_t x = 0x80; x < 0x20000; ++x) {  // no letter above has a case
            const char32_t folded = foldLetter(x);
            if (folded != x) {
                table[folded].append(x);
            }
        }
        return table;
    }();
    const char32_t folded = foldLetter(c);
    return QVector<char32_t>{folded} + byFolding.value(folded);
}

// At most this many index ranges for one comparison: a few letters other than ASCII ones narrow a look-up
// down to its own row.
const int kMaxRanges = 16;

// Where the texts equal to `text` under the album's rule lie in a NOCASE index (or those that match it, for a
// pattern): the starts of the index ranges that hold them, each case variant of its first letters other than
// ASCII ones spelt out, up to its first wildcard. One empty start when that says nothing. `complete` tells
// whether every letter of a text was spelt out: the starts are then the very texts equal to it, as NOCASE
// compares them.
QStringList rangeStarts(const QString &text, bool pattern, bool *complete = nullptr)
{
    QStringList starts{QString()};
    for (const uint c : text.toUcs4()) {
        if (pattern && (c == U'*' || c == U'?' || c == U'#' || c == U'[')) {
            return starts;
        }
        if (c < 0x80) {
            for (QString &start : starts) {
                start += QChar(char16_t(c));
            }
            continue;
        }
        const QVector<char32_t> variants = caseVariants(c);
        if (starts.size() * variants.size() > kMaxRanges) {
            return starts;
        }
        QStringList longer;
        for (const QString &start : std::as_const(starts)) {
            for (const char32_t variant : variants) {
                longer.append(start + QString::fromUcs4(&variant, 1));
            }
        }
        starts = longer;
    }
    if (complete) {
        *complete = true;
    }
    return starts;
}

// How many spellings rangeStarts() gives of a whole text, counted up to one more than kMaxRanges.
int spellingCount(const QString &text)
{
    int count = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (c < 0x80) {
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        count *= int(caseVariants(c).size());
        if (count > kMaxRanges) {
            return kMaxRanges + 1;
        }
    }
    return count;
}

// Deeper nesting than this is no filter anyone writes; refusing it keeps the parser's own depth small, and
// that of SQLite's parser (a stack of 100) with the tree of a long chain inside.
const int kMaxNesting = 24;
// A statement binds at most this many values (the engine is built with this limit). A criteria that would need
// more is compacted: each list of several values travels packed into one, and no index ranges are used. Short of
// it, every list is written out as IN (...), which the engine answers fastest.
const int kMaxValues = SQLITE_MAX_VARIABLE_NUMBER;

// One piece of the condition: its SQL and the values of its '?' in order.
struct Term {
    QString sql;
    QVector<QVariant> values;
};

Term joined(const QVector<Term> &terms, qsizetype from, qsizetype to, const QString &op)
{
    // Long chains are written as a balanced tree, so that SQLite's expression depth grows with their
    // logarithm only.
    if (to - from == 1) {
        return terms[from];
    }
    const qsizetype middle = from + (to - from) / 2;
    Term left = joined(terms, from, middle, op);
    const Term right = joined(terms, middle, to, op);
    left.sql = u'(' + left.sql + op + right.sql + u')';
    left.values += right.values;
    return left;
}

QString listValue(const QVector<QVariant> &values)
{
    // Each value as its length, a colon and itself, so that no character of a value can split it.
    QString out;
    for (const QVariant &v : values) {
        const QString text = v.toString();
        out += QString::number(text.size()) + u':' + text;
    }
    return out;
}

// The upper end of the range of texts that start with `start` as the album compares them.
QString rangeEnd(const QString &start) { return start + QString::fromUcs4(U"\U0010FFFF\U0010FFFF", 2); }

// Texts and patterns of ASCII alone compare in SQL as the album's rule says (NOCASE), and through the
// indexes; any other letter goes through the engine's own functions. On a column that leads an index of
// `table`, only the rows of the index ranges where matches can lie are tested, so that a look-up by a path
// reads only the index entries of its own folder. (Each range is a query of its own: SQLite would scan the
// table for an OR of ranges.)
Term inRanges(const QString &table, const QString &column, const QStringList &starts, Term test)
{
    if (table.isEmpty() || (starts.size() == 1 && starts.first().isEmpty())) {
        return test;
    }
    QStringList ranges;
    QVector<QVariant> values;
    for (const QString &start : starts) {
        ranges.append(QStringLiteral("SELECT rowid FROM ") + table + QStringLiteral(" WHERE ") + column + QStringLiteral(" >= ? AND ") +
                      column + QStringLiteral(" < ?"));
        values << start << rangeEnd(start);
    }
    test.sql = QStringLiteral("(rowid IN (") + ranges.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(") AND ") + test.sql + u')';
    test.values = values + test.values;
    return test;
}

// A walk reads its rows in table order and stops at its bound. Through an index of one value the rows come in that
// order; through the index ranges of several values, or of an OR of tests, they come in no order, and the engine
// would read and sort all of them before the first (a common value in full, and again at each restart of a walk
// that writes). So on a column whose index is not unique, such a test reads the table: "+" leaves the index unused
// and keeps the column's collation. It drops the column's affinity too, so only tests of texts are written so.
Term inTableOrder(Term test, const CriteriaIndexes &indexes)
{
    for (const QVariant &v : std::as_const(test.values)) {
        if (v.typeId() != QMetaType::QString) {
            return test;
        }
    }
    static const QRegularExpression compared(QStringLiteral("(?<![+\\w])(\"(?:[^\"]|\"\")*\") (?:= \\?|IN \\()"));
    QString sql;
    qsizetype copied = 0;
    for (const QRegularExpressionMatch &m : compared.globalMatch(test.sql)) {
        const QString column = m.captured(1);
        if (indexes.leading.contains(column) && !indexes.unique.contains(column)) {
            sql += test.sql.sliced(copied, m.capturedStart(1) - copied) + u'+';
            copied = m.capturedStart(1);
        }
    }
    if (!sql.isEmpty()) {
        test.sql = sql + test.sql.sliced(copied);
    }
    return test;
}

Term inList(const QString &column, const QVector<QVariant> &values, const CriteriaIndexes &indexes)
{
    QStringList marks;
    marks.fill(QStringLiteral("?"), values.size());
    return inTableOrder({column + QStringLiteral(" IN (") + marks.join(u',') + u')', values}, indexes);
}

// The spellings of `text` whose start up to its last letter other than ASCII ones begins some row's text: a
// text in an accented folder has one or two spellings of the folder in an album, not the sixteen its letters
// allow. Those starts are remembered by the album, so that each look-up spells only what it reads.
QStringList spellingsInUse(const QString &column, const QString &text, const CriteriaIndexes &indexes)
{
    qsizetype start = text.size();  // the ASCII end is the same in every spelling
    while (start > 0 && text[start - 1].unicode() < 0x80) {
        --start;
    }
    const QString head = text.left(start);
    const QStringView tail = QStringView(text).sliced(start);
    QStringList spellings = indexes.existingStarts(column, GeneralModule::CompareKey(head), [&] { return rangeStarts(head, false); });
    for (QString &spelling : spellings) {
        spelling += tail;
    }
    return spellings;
}

// `rangeTable` is the table when the column leads one of its indexes, else empty. `compact` keeps to one
// value for the test.
Term equalityTerm(const QString &column, const QString &op, const QVariant &value, const QString &rangeTable, bool compact,
                  const CriteriaIndexes &indexes)
{
    const bool foreignLetters = value.typeId() == QMetaType::QString && !isAscii(value.toString());
    if (!foreignLetters || (op != u"=" && op != u"<>")) {
        return {column + u' ' + op + QStringLiteral(" ?"), {value}};
    }
    bool complete = false;
    QStringList spellings;
    if (!compact && !rangeTable.isEmpty() && indexes.existingStarts && spellingCount(value.toString()) <= kMaxRanges) {
        spellings = spellingsInUse(column, value.toString(), indexes);
        complete = true;
    } else {
        spellings = compact ? QStringList{QString()} : rangeStarts(value.toString(), false, &complete);
    }
    Term test;
    if (complete) {
        // Every spelling of the text, each compared as NOCASE does: through the index where there is one.
        if (spellings.size() == 1) {
            test = {column + QStringLiteral(" = ?"), {spellings.first()}};
        } else {
            test = spellings.isEmpty() ? Term{QStringLiteral("0"), {}} : inList(column, QVector<QVariant>(spellings.cbegin(), spellings.cend()), indexes);
        }
    } else {
        test = inRanges(rangeTable, column, spellings, {QStringLiteral("foldeq(") + column + QStringLiteral(", ?)"), {value}});
    }
    if (op == u"<>") {
        test.sql = QStringLiteral("NOT ") + test.sql;
    }
    return test;
}

// Values that one column must equal one of.
Term listTerm(const QString &column, const QVector<QVariant> &values, const QString &rangeTable, bool compact,
              const CriteriaIndexes &indexes)
{
    QVector<QVariant> plain;
    QVector<QVariant> foreign;
    for (const QVariant &v : values) {
        (v.typeId() == QMetaType::QString && !isAscii(v.toString()) ? foreign : plain).append(v);
    }
    QVector<Term> terms;
    if (plain.size() == 1) {
        terms.append(equalityTerm(column, QStringLiteral("="), plain.first(), rangeTable, compact, indexes));
    } else if (plain.size() > 1 && !compact) {
        terms.append(inList(column, plain, indexes));
    } else if (!plain.isEmpty()) {
        foreign += plain;
    }
    if (foreign.size() == 1) {
        terms.append(equalityTerm(column, QStringLiteral("="), foreign.first(), rangeTable, compact, indexes));
    } else if (!foreign.isEmpty()) {
        terms.append({QStringLiteral("foldin(") + column + QStringLiteral(", ?)"), {listValue(foreign)}});
    }
    const Term chain = joined(terms, 0, terms.size(), QStringLiteral(" OR "));
    return terms.size() > 1 ? inTableOrder(chain, indexes) : chain;
}

class Parser {
public:
    // `compact` passes every list as one value and uses no index ranges, for a criteria that would otherwise
    // need too many values.
    Parser(const QString &criteria, const QStringList &columns, const CriteriaIndexes &indexes, bool compact)
        : lexer_(criteria), columns_(columns), indexes_(indexes), useRanges_(!compact)
    {
        advance();
    }

    SqlCondition parse()
    {
        if (current_.kind == Token::End) {
            lexer_.fail(QStringLiteral("empty criteria"));
        }
        Term t = orExpr(nullptr);
        if (current_.kind != Token::End) {
            lexer_.fail(QStringLiteral("unexpected text at position %1").arg(current_.position));
        }
        return {t.sql, t.values};
    }

private:
    void advance() { current_ = lexer_.next(); }

    // The table, quoted, when index ranges may narrow a test of the (quoted) column.
    QString rangeTable(const QString &column) const
    {
        return useRanges_ && indexes_.leading.contains(column) ? indexes_.table : QString();
    }

    // A single "[Field] = value", kept apart so that the OR chain around it can gather it into a list.
    struct Equality {
        QString column;
        QVariant value;
    };

    bool isWord(const char *word) const
    {
        return current_.kind == Token::Word && current_.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }

    void enter()
    {
        if (++depth_ > kMaxNesting) {
            tooComplex(QStringLiteral("nested more than %1 levels deep").arg(kMaxNesting));
        }
    }

    [[noreturn]] void tooComplex(const QString &why) const
    {
        throw EngineError(EngineErrorNumber::TooComplex, QCoreApplication::translate("EngineError", "Query is too complex (%1).").arg(why));
    }

    // An OR chain; its equalities on one column become one list, tested where the first of them stood. A
    // chain that is one equality is handed to `single` when given, for the chain around it to gather.
    Term orExpr(Equality *single)
    {
        QVector<Term> terms;
        QHash<QString, qsizetype> listOf;  // column -> index in `lists`
        QVector<std::pair<QString, QVector<QVariant>>> lists;
        QVector<qsizetype> listAt;  // for each list, its place in `terms`
        for (;;) {
            Equality eq;
            Term t = andExpr(&eq);
            if (eq.column.isEmpty()) {
                terms.append(std::move(t));
            } else {
                const auto it = listOf.constFind(eq.column);
                if (it == listOf.constEnd()) {
                    listOf.insert(eq.column, lists.size());
                    lists.append({eq.column, {eq.value}});
                    listAt.append(terms.size());
                    terms.append(Term{});
                } else {
                    lists[*it].second.append(eq.value);
                }
            }
            if (!isWord("OR")) {
                break;
            }
            advance();
        }
        if (single && terms.size() == 1 && lists.size() == 1 && lists.first().second.size() == 1) {
            *single = {lists.first().first, lists.first().second.first()};
            return {};
        }
        for (qsizetype k = 0; k < lists.size(); ++k) {
            terms[listAt[k]] = listTerm(lists[k].first, lists[k].second, rangeTable(lists[k].first), !useRanges_, indexes_);
        }
        const Term chain = joined(terms, 0, terms.size(), QStringLiteral(" OR "));
        return terms.size() > 1 ? inTableOrder(chain, indexes_) : chain;
    }

    Term andExpr(Equality *single)
    {
        QVector<Term> terms;
        terms.append(unary(single));
        while (isWord("AND")) {
            advance();
            if (single && !single->column.isEmpty()) {
                terms.first() = listTerm(single->column, {single->value}, rangeTable(single->column), !useRanges_, indexes_);
                single->column.clear();
            }
            terms.append(unary(nullptr));
        }
        return joined(terms, 0, terms.size(), QStringLiteral(" AND "));
    }

    Term unary(Equality *single)
    {
        if (isWord("NOT")) {
            advance();
            enter();
            Term inner = unary(nullptr);
            --depth_;
            inner.sql = QStringLiteral("NOT ") + inner.sql;
            return inner;
        }
        if (current_.kind == Token::LParen) {
            advance();
            enter();
            Term inner = orExpr(single);
            --depth_;
            if (current_.kind != Token::RParen) {
                lexer_.fail(QStringLiteral("missing )"));
            }
            advance();
            if (!inner.sql.isEmpty()) {
                inner.sql = u'(' + inner.sql + u')';
            }
            return inner;
        }
        return comparison(single);
    }

    QString column()
    {
        QString name;
        if (current_.kind == Token::Field || current_.kind == Token::Word) {
            name = current_.text;
        } else {
            lexer_.fail(QStringLiteral("field name expected at position %1").arg(current_.position));
        }
        for (const QString &c : columns_) {
            if (c.compare(name, Qt::CaseInsensitive) == 0) {
                advance();
                QString quoted = c;
                return u'"' + quoted.replace(u'"', QStringLiteral("\"\"")) + u'"';
            }
        }
        throw EngineError(EngineErrorNumber::UnknownField,
                          QCoreApplication::translate("EngineError", "The engine does not recognize '%1' as a valid field name.").arg(name));
    }

    QVariant literal()
    {
        if (current_.kind != Token::Number && current_.kind != Token::Text) {
            lexer_.fail(QStringLiteral("value expected at position %1").arg(current_.position));
        }
        QVariant v = current_.value;
        advance();
        return v;
    }

    Term likeTerm(const QString &col, const QString &pattern)
    {
        QString sqlPattern;
        bool escaped = false;
        if (toSqlLike(pattern, sqlPattern, escaped) && isAscii(pattern)) {
            return {col + (escaped ? QStringLiteral(" LIKE ? ESCAPE '\\'") : QStringLiteral(" LIKE ?")), {sqlPattern}};
        }
        return inRanges(rangeTable(col), col, rangeStarts(pattern, true), {QStringLiteral("jetlike(?, ") + col + u')', {pattern}});
    }

    Term comparison(Equality *single)
    {
        const QString col = column();
        bool negated = false;
        if (isWord("NOT")) {
            negated = true;
            advance();
            if (!isWord("LIKE")) {
                lexer_.fail(QStringLiteral("LIKE expected after NOT"));
            }
        }
        if (isWord("LIKE")) {
            advance();
            if (current_.kind != Token::Text) {
                lexer_.fail(QStringLiteral("pattern expected after LIKE"));
            }
            const QString pattern = current_.value.toString();
            advance();
            Term t = likeTerm(col, pattern);
            if (negated) {
                t.sql = QStringLiteral("NOT ") + t.sql;
            }
            return t;
        }
        if (current_.kind != Token::Op) {
            lexer_.fail(QStringLiteral("comparison expected at position %1").arg(current_.position));
        }
        const QString op = current_.text == QLatin1String("==") ? QStringLiteral("=") : current_.text;
        if (op == QLatin1String("=<") || op == QLatin1String("=>")) {
            lexer_.fail(QStringLiteral("unknown operator"));
        }
        advance();
        const QVariant value = literal();
        if (op == u"=" && single) {
            single->column = col;
            single->value = value;
            return {};
        }
        return equalityTerm(col, op, value, rangeTable(col), !useRanges_, indexes_);
    }

    Lexer lexer_;
    const QStringList &columns_;
    const CriteriaIndexes &indexes_;
    const bool useRanges_;
    Token current_;
    int depth_ = 0;
};

bool matchClass(const QList<uint> &p, qsizetype &i, char32_t c)
{
    // p[i] is '['; on return i is the index of the closing ']'.
    qsizetype j = i + 1;
    bool negate = false;
    if (j < p.size() && p[j] == U'!') {
        negate = true;
        ++j;
    }
    bool hit = false;
    const char32_t fc = foldLetter(c);
    bool firstInClass = true;
    while (j < p.size() && (p[j] != U']' || firstInClass)) {
        firstInClass = false;
        const char32_t lo = p[j];
        char32_t hi = lo;
        if (j + 2 < p.size() && p[j + 1] == U'-' && p[j + 2] != U']') {
            hi = p[j + 2];
            j += 2;
        }
        if ((fc >= foldLetter(lo) && fc <= foldLetter(hi)) || (c >= lo && c <= hi)) {
            hit = true;
        }
        ++j;
    }
    i = j;  // at ']' or past the end for an unclosed class
    return hit != negate;
}

// Matches one pattern element at p[pi] against c; advances pi past the element.
bool matchOne(const QList<uint> &p, qsizetype &pi, char32_t c)
{
    const char32_t e = p[pi];
    bool ok;
    if (e == U'?') {
        ok = true;
    } else if (e == U'#') {
        ok = c >= U'0' && c <= U'9';
    } else if (e == U'[') {
        ok = matchClass(p, pi, c);
    } else {
        ok = foldLetter(e) == foldLetter(c);
    }
    ++pi;
    return ok;
}

// Linear wildcard match over characters (not UTF-16 units, as SQL LIKE counts them): on a mismatch, go back
// to the last '*' and let it take one more character.
bool matchFrom(const QList<uint> &p, const QList<uint> &v)
{
    qsizetype pi = 0;
    qsizetype vi = 0;
    qsizetype starP = -1;
    qsizetype starV = 0;
    while (vi < v.size()) {
        if (pi < p.size() && p[pi] == U'*') {
            starP = ++pi;
            starV = vi;
            continue;
        }
        qsizetype next = pi;
        if (pi < p.size() && matchOne(p, next, v[vi])) {
            pi = next;
            ++vi;
            continue;
        }
        if (starP < 0) {
            return false;
        }
        pi = starP;
        vi = ++starV;
    }
    while (pi < p.size() && p[pi] == U'*') {
        ++pi;
    }
    return pi == p.size();
}

bool findColumn(QStringView name, const QStringList &columns, QString &sql)
{
    for (const QString &c : columns) {
        if (name.compare(c, Qt::CaseInsensitive) == 0) {
            sql = u'"' + c + QStringLiteral("\" = ?");
            return true;
        }
    }
    return false;
}

// "[Field]=123" or "[Field]='text'", any text when `asciiOnly` is false.
bool splitEquality(const QString &s, QStringView &field, QVariant &value, bool asciiOnly)
{
    const qsizetype n = s.size();
    if (n < 5 || s[0] != u'[') {
        return false;
    }
    const qsizetype close = s.indexOf(u']', 1);
    if (close < 0) {
        return false;
    }
    qsizetype i = close + 1;
    while (i < n && s[i] == u' ') {
        ++i;
    }
    if (i >= n || s[i] != u'=') {
        return false;
    }
    ++i;
    while (i < n && s[i] == u' ') {
        ++i;
    }
    if (i >= n) {
        return false;
    }
    if (s[i] == u'\'') {
        if (s[n - 1] != u'\'' || n - 1 <= i) {
            return false;
        }
        QString text = s.mid(i + 1, n - i - 2);
        // A lone apostrophe inside means more criteria follow; doubled ones stand for one.
        for (qsizetype k = 0; k < text.size(); ++k) {
            if (text[k] == u'\'') {
                if (k + 1 >= text.size() || text[k + 1] != u'\'') {
                    return false;
                }
                text.remove(k, 1);
            }
        }
        if (asciiOnly && !isAscii(text)) {
            return false;  // other letters than ASCII ones go through the engine's own comparison
        }
        value = text;
    } else {
        // Decimal digits, as the look-ups by Id write them; any other number goes to the parser.
        qlonglong number = 0;
        if (n - i > 18) {
            return false;
        }
        for (qsizetype k = i; k < n; ++k) {
            if (s[k] < u'0' || s[k] > u'9') {
                return false;
            }
            number = number * 10 + (s[k].unicode() - u'0');
        }
        value = number;
    }
    field = QStringView(s).mid(1, close - 1);
    return true;
}


} // namespace

SqlCondition translateCriteria(const QString &criteria, const QStringList &columns, const CriteriaIndexes &indexes)
{
    QStringView field;
    QVariant value;
    SqlCondition simple;
    const bool equality = splitEquality(criteria, field, value, false);
    const bool foreignLetters = equality && value.typeId() == QMetaType::QString && !isAscii(value.toString());
    if (equality && !foreignLetters && findColumn(field, columns, simple.sql)) {
        simple.values = {value};
        return simple;
    }
    // A text with other letters than ASCII ones, as a look-up by an accented path writes it: its spellings
    // without the parser.
    if (foreignLetters) {
        for (const QString &c : columns) {
            if (field.compare(c, Qt::CaseInsensitive) == 0) {
                const QString column = u'"' + QString(c).replace(u'"', QStringLiteral("\"\"")) + u'"';
                const Term term = equalityTerm(column, QStringLiteral("="), value,
                                               indexes.leading.contains(column) ? indexes.table : QString(), false, indexes);
                return {term.sql, term.values};
            }
        }
    }
    SqlCondition condition = Parser(criteria, columns, indexes, false).parse();
    if (condition.values.size() > kMaxValues) {
        condition = Parser(criteria, columns, indexes, true).parse();
    }
    if (condition.values.size() > kMaxValues) {
        throw EngineError(EngineErrorNumber::TooComplex,
                          QCoreApplication::translate("EngineError", "Query is too complex (more than %1 values to compare).").arg(kMaxValues));
    }
    return condition;
}

bool splitSimpleEquality(const QString &s, QStringView &field, QVariant &value) { return splitEquality(s, field, value, true); }

SqlCondition readingTheTable(const SqlCondition &condition, const CriteriaIndexes &indexes)
{
    const Term term = inTableOrder({condition.sql, condition.values}, indexes);
    return {term.sql, term.values};
}

QString patternsInTableOrder(const QString &conditionSql)
{
    // Only the pattern tests write a quoted column before " LIKE "; every value is bound, never in the text.
    static const QRegularExpression like(QStringLiteral("(\"(?:[^\"]|\"\")*\") LIKE "));
    QString sql = conditionSql;
    return sql.replace(like, QStringLiteral("+\\1 LIKE "));
}

bool matchesPattern(const QString &pattern, const QString &value)
{
    return matchFrom(pattern.toUcs4(), value.toUcs4());
}

QSet<QString> valueListKeys(const QString &list)
{
    QSet<QString> keys;
    qsizetype i = 0;
    while (i < list.size()) {
        const qsizetype colon = list.indexOf(u':', i);
        if (colon < 0) {
            break;
        }
        const qsizetype length = QStringView(list).sliced(i, colon - i).toLongLong();
        keys.insert(CompareKey(list.mid(colon + 1, length)));
        i = colon + 1 + length;
    }
    return keys;
}
