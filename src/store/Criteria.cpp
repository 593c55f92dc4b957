#include "store/Criteria.h"

#include "store/EngineError.h"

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
                fail(QStringLiteral("Missing ] in field name"));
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
                    fail(QStringLiteral("Missing closing quote"));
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
                    fail(QStringLiteral("Malformed number"));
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
            fail(QStringLiteral("Unexpected character '%1'").arg(c));
        }
        return t;
    }

    [[noreturn]] void fail(const QString &why) const
    {
        throw EngineError(EngineErrorNumber::SyntaxError,
                          QStringLiteral("Syntax error in expression '%1' (%2).").arg(s_, why));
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

class Parser {
public:
    Parser(const QString &criteria, const QStringList &columns) : lexer_(criteria), columns_(columns)
    {
        advance();
    }

    SqlCondition parse()
    {
        if (current_.kind == Token::End) {
            lexer_.fail(QStringLiteral("empty criteria"));
        }
        out_.sql = orExpr();
        if (current_.kind != Token::End) {
            lexer_.fail(QStringLiteral("unexpected text at position %1").arg(current_.position));
        }
        return out_;
    }

private:
    void advance() { current_ = lexer_.next(); }

    bool isWord(const char *word) const
    {
        return current_.kind == Token::Word && current_.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }

    QString orExpr()
    {
        QString sql = andExpr();
        while (isWord("OR")) {
            advance();
            sql += QStringLiteral(" OR ") + andExpr();
        }
        return sql;
    }

    QString andExpr()
    {
        QString sql = unary();
        while (isWord("AND")) {
            advance();
            sql += QStringLiteral(" AND ") + unary();
        }
        return sql;
    }

    QString unary()
    {
        if (isWord("NOT")) {
            advance();
            return QStringLiteral("NOT ") + unary();
        }
        if (current_.kind == Token::LParen) {
            advance();
            QString inner = orExpr();
            if (current_.kind != Token::RParen) {
                lexer_.fail(QStringLiteral("missing )"));
            }
            advance();
            return u'(' + inner + u')';
        }
        return comparison();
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
                          QStringLiteral("The engine does not recognize '%1' as a valid field name.").arg(name));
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

    QString comparison()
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
            QString sqlPattern;
            QString sql;
            bool escaped = false;
            if (toSqlLike(pattern, sqlPattern, escaped)) {
                out_.values.append(sqlPattern);
                sql = col + (escaped ? QStringLiteral(" LIKE ? ESCAPE '\\'") : QStringLiteral(" LIKE ?"));
            } else {
                out_.values.append(pattern);
                sql = QStringLiteral("jetlike(?, ") + col + u')';
            }
            return negated ? QStringLiteral("NOT ") + sql : sql;
        }
        if (current_.kind != Token::Op) {
            lexer_.fail(QStringLiteral("comparison expected at position %1").arg(current_.position));
        }
        const QString op = current_.text == QLatin1String("==") ? QStringLiteral("=") : current_.text;
        if (op == QLatin1String("=<") || op == QLatin1String("=>")) {
            lexer_.fail(QStringLiteral("unknown operator"));
        }
        advance();
        out_.values.append(literal());
        return col + u' ' + op + QStringLiteral(" ?");
    }

    Lexer lexer_;
    const QStringList &columns_;
    Token current_;
    SqlCondition out_;
};

bool matchClass(const QString &p, qsizetype &i, QChar c)
{
    // p[i] is '['; on return i is the index of the closing ']'.
    qsizetype j = i + 1;
    bool negate = false;
    if (j < p.size() && p[j] == u'!') {
        negate = true;
        ++j;
    }
    bool hit = false;
    const QChar fc = c.toCaseFolded();
    bool firstInClass = true;
    while (j < p.size() && (p[j] != u']' || firstInClass)) {
        firstInClass = false;
        QChar lo = p[j];
        QChar hi = lo;
        if (j + 2 < p.size() && p[j + 1] == u'-' && p[j + 2] != u']') {
            hi = p[j + 2];
            j += 2;
        }
        if ((fc >= lo.toCaseFolded() && fc <= hi.toCaseFolded()) || (c >= lo && c <= hi)) {
            hit = true;
        }
        ++j;
    }
    i = j;  // at ']' or past the end for an unclosed class
    return hit != negate;
}

// Matches one pattern element at p[pi] against c; advances pi past the element.
bool matchOne(const QString &p, qsizetype &pi, QChar c)
{
    const QChar e = p[pi];
    bool ok;
    if (e == u'?') {
        ok = true;
    } else if (e == u'#') {
        ok = c.isDigit();
    } else if (e == u'[') {
        ok = matchClass(p, pi, c);
    } else {
        ok = e.toCaseFolded() == c.toCaseFolded();
    }
    ++pi;
    return ok;
}

// Linear wildcard match: on a mismatch, go back to the last '*' and let it take one more character.
bool matchFrom(const QString &p, const QString &v)
{
    qsizetype pi = 0;
    qsizetype vi = 0;
    qsizetype starP = -1;
    qsizetype starV = 0;
    while (vi < v.size()) {
        if (pi < p.size() && p[pi] == u'*') {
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
    while (pi < p.size() && p[pi] == u'*') {
        ++pi;
    }
    return pi == p.size();
}

// The look-ups that run most, "[Field]=123" and "[Field]='text'", read without the general parser.
// Anything else, or anything odd about these, goes to the parser.
bool simpleEquality(const QString &s, const QStringList &columns, SqlCondition &out)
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
    QVariant value;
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
        value = text;
    } else {
        bool ok = false;
        const qlonglong number = QStringView(s).mid(i).toLongLong(&ok);
        if (!ok) {
            return false;
        }
        value = number;
    }
    const QStringView name = QStringView(s).mid(1, close - 1);
    for (const QString &c : columns) {
        if (name.compare(c, Qt::CaseInsensitive) == 0) {
            out.sql = u'"' + c + QStringLiteral("\" = ?");
            out.values = {value};
            return true;
        }
    }
    return false;
}

} // namespace

SqlCondition translateCriteria(const QString &criteria, const QStringList &columns)
{
    SqlCondition simple;
    if (simpleEquality(criteria, columns, simple)) {
        return simple;
    }
    return Parser(criteria, columns).parse();
}

bool matchesPattern(const QString &pattern, const QString &value)
{
    return matchFrom(pattern, value);
}
