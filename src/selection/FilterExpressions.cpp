/*
 * Turns a paragraph's filter fields into the criteria text that selects its pictures, and into
 * maps of the values a match must have. Both BuildFilterCriteria and FilterAlternatives read the
 * CarN lists through filterList, so they agree on what a list says. The exchange of triples is
 * coded twice, on the text in SwapCharacteristicTriples and on the map keys in
 * swappedCharacteristic; the two must stay in step, or the maps no longer cover what the text
 * selects. BuildParagraphCriteria joins the groups, their exchanged form and the file test.
 */
#include "selection/FilterExpressions.h"

#include "catalogue/FolderListing.h"
#include "store/CommonProcedures.h"
#include "store/Recordset.h"

#include <QStringList>

namespace GeneralModule {

namespace {

const int kCharacteristics = 12;

} // namespace

QString NextFilterToken(QString &list)
{
    // An empty result means either an empty token or a used-up list: "a;;b" gives "a", then "",
    // and leaves "b". filterList stops at both alike.
    const qsizetype p = list.indexOf(u';');
    if (p < 0) {
        QString token = list;
        list.clear();
        return token;
    }
    QString token = list.left(p);
    list.remove(0, p + 1);
    return token;
}

namespace {

struct FilterList {
    bool negated = false;
    QStringList values;  // empty: the characteristic restricts nothing
};

// The filter value of characteristic `i`: its tokens up to the first empty one. A "!" anywhere makes the whole
// list an exclusion, so "!" alone excludes nothing and restricts nothing, and no group is ever left without a
// test.
FilterList filterList(const Recordset &paragraph, int i)
{
    FilterList filter;
    QString list = paragraph.Fields(QStringLiteral("Car%1").arg(i)).toString();
    // Only a list that is exactly "*" is dropped here; among other tokens, "*" is kept as a value.
    if (list == u"*") {
        return filter;
    }
    for (QString token = NextFilterToken(list); !token.isEmpty(); token = NextFilterToken(list)) {
        if (token == u"!") {
            filter.negated = true;
        } else {
            filter.values.append(token);
        }
    }
    return filter;
}

// The characteristic that takes the place of `i` when the triples are exchanged.
int swappedCharacteristic(int i)
{
    return i >= 3 && i <= 5 ? i + 3 : (i >= 6 && i <= 8 ? i - 3 : i);
}

} // namespace

QVector<QMap<int, QStringList>> FilterAlternatives(const Recordset &paragraph)
{
    QMap<int, QStringList> written;
    QMap<int, QStringList> swapped;
    bool restricts = false;
    for (int i = 0; i < kCharacteristics; ++i) {
        const FilterList filter = filterList(paragraph, i);
        // Exclusions count here though they enter no map: a paragraph with nothing but exclusions
        // returns one empty map, not an empty vector, which would mean that nothing is restricted.
        restricts = restricts || !filter.values.isEmpty();
        if (!filter.negated && !filter.values.isEmpty()) {
            written.insert(i, filter.values);
            swapped.insert(swappedCharacteristic(i), filter.values);
        }
    }
    if (!restricts) {
        return {};
    }
    return swapped == written ? QVector<QMap<int, QStringList>>{written} : QVector<QMap<int, QStringList>>{written, swapped};
}

QString BuildFilterCriteria(const Recordset &paragraph)
{
    QString out;
    bool nothingWritten = true;
    for (int i = 0; i < kCharacteristics; ++i) {
        const QString field = QStringLiteral("Car%1").arg(i);
        const auto [negated, values] = filterList(paragraph, i);
        if (values.isEmpty()) {
            continue;
        }
        const QString open = negated ? QStringLiteral("NOT(") : QStringLiteral("(");
        // Each group is closed by the next one, and the last after the loop: "a;b" in Car0 and
        // "!;c" in Car2 give (a OR b) AND NOT(c), each letter standing for its test.
        out += nothingWritten ? open : QStringLiteral(") AND ") + open;
        nothingWritten = false;
        for (qsizetype k = 0; k < values.size(); ++k) {
            if (k > 0) {
                out += QStringLiteral(" OR ");
            }
            out += TextEquals(field, values[k]);
        }
    }
    if (!nothingWritten) {
        out += u')';
    }
    return out;
}

QString SwapCharacteristicTriples(const QString &criteria)
{
    static const QString reference = QStringLiteral("[Car");
    QString out = criteria;
    const qsizetype n = out.size();
    // One digit replaces another, so the length `n` stays right throughout.
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = out[i];
        if (c == u'\'' || c == u'"') {
            // A quoted value is no reference, even when it reads like one; a doubled quote stays inside.
            for (++i; i < n; ++i) {
                if (out[i] == c) {
                    if (i + 1 < n && out[i + 1] == c) {
                        ++i;
                    } else {
                        break;
                    }
                }
            }
            continue;
        }
        // The strict "<" guarantees a character after "[Car" to read as the digit.
        if (c == u'[' && i + reference.size() < n && QStringView(out).sliced(i).startsWith(reference)) {
            i += reference.size();
            // Only the first digit is looked at, so Car10 and Car11 begin with 1 and stay as they
            // are.
            const char16_t digit = out[i].unicode();
            if (digit >= u'3' && digit <= u'5') {
                out[i] = QChar(char16_t(digit + 3));
            } else if (digit >= u'6' && digit <= u'8') {
                out[i] = QChar(char16_t(digit - 3));
            }
        }
    }
    return out;
}

QString FileSelectionCriteria(const QString &fileSelection)
{
    if (fileSelection.isEmpty()) {
        return {};
    }
    const QString folder = FolderOf(fileSelection);
    // The folder is made a literal pattern first and quoted second, as the quoting belongs to the
    // criteria text around the pattern.
    const QString quotedFolder = QuoteText(LiteralPattern(folder));
    // The file list's patterns know only '*' and '?': a '#' there is a plain character, not a digit.
    QStringList patterns = FilePattern::wildcards(fileSelection.mid(folder.size()));
    // Without this, an empty pattern list would yield "()", with no test of the folder.
    if (patterns.isEmpty()) {
        patterns.append(QString());
    }
    QStringList tests;
    for (QString &pattern : patterns) {
        // A pattern such as "a#1*" becomes "a[#]1*".
        tests.append(QStringLiteral("[File] LIKE '") + quotedFolder +
                     QuoteText(pattern.replace(u'#', QStringLiteral("[#]"))) + u'\'');
    }
    return u'(' + tests.join(QStringLiteral(" OR ")) + u')';
}

QString BuildParagraphCriteria(const Recordset &paragraph)
{
    QString criteria = BuildFilterCriteria(paragraph);
    const QString swapped = SwapCharacteristicTriples(criteria);
    // Equal texts mean that the exchange changes nothing, and a second copy would only repeat the
    // same tests.
    if (swapped != criteria) {
        criteria += QStringLiteral(" OR ") + swapped;
    }
    const QString folder = FileSelectionCriteria(paragraph.Fields(QStringLiteral("FileSelection")).toString());
    if (!folder.isEmpty()) {
        // The parentheses hold both forms inside the folder: in F AND A OR B, the exchanged form B
        // would select pictures outside it.
        criteria = criteria.isEmpty() ? folder : folder + QStringLiteral(" AND (") + criteria + u')';
    }
    return criteria;
}

} // namespace GeneralModule
