#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

// A criteria text ("[Id]=3", "[Name] like 'A*'", "NOT([Car0]='x' OR [Car0]='y') AND ...") turned into an
// SQL condition whose values are all bound parameters: no text of the criteria is pasted into SQL.
struct SqlCondition {
    QString sql;              // e.g. ("Car0" = ?) AND NOT ("Id" = ?)
    QVector<QVariant> values; // bound in order, one per '?'
};

// The indexes a condition may use to narrow the comparisons that SQL cannot make by itself.
struct CriteriaIndexes {
    QString table;          // quoted, as the condition's FROM names it
    QSet<QString> leading;  // quoted names of the columns that lead an index
    QSet<QString> unique;   // of those, the ones with a unique index of their own
    // Of the spellings of a start of a leading (quoted) column's texts, those that some row's text begins with:
    // given the start's key (GeneralModule::CompareKey) and what gives its spellings. The spellings of a text
    // that no row begins with are not looked up. Unset: every spelling may.
    std::function<QStringList(const QString &column, const QString &startKey, const std::function<QStringList()> &spell)>
        existingStarts;
};

// Throws EngineError (SyntaxError, UnknownField, TooComplex) for a text that does not parse, names a column
// that `columns` lacks, or nests or compares more than one statement can. Column names are matched without
// regard to letter case.
SqlCondition translateCriteria(const QString &criteria, const QStringList &columns, const CriteriaIndexes &indexes = {});

// The look-ups that run most, "[Field]=123" and "[Field]='text'" with a text of ASCII alone, read without
// the general parser: the field's name as written and the value. False for anything else, or anything odd
// about these; translateCriteria() gives their condition as for any criteria.
bool splitSimpleEquality(const QString &criteria, QStringView &field, QVariant &value);

// The condition with its tests of texts on columns without a unique index made row by row: for a walk of the
// whole table in its order, which a common value would make slower through its index.
SqlCondition readingTheTable(const SqlCondition &condition, const CriteriaIndexes &indexes);

// The condition with its pattern tests made row by row: for a walk that starts again after a row, in table
// order. Read through the column's index, a pattern's range would be read and sorted anew at every restart
// (each write of a walk restarts it).
QString patternsInTableOrder(const QString &conditionSql);

// Jet-style pattern match: '*' any run, '?' one character, '#' one digit, '[abc]', '[a-z]', '[!abc]';
// letters compared by the album's rule for letter case (GeneralModule::foldLetter). Used for patterns that plain SQL LIKE cannot express.
bool matchesPattern(const QString &pattern, const QString &value);

// A criteria's long lists of values travel as one value, each value written as its length, ':' and itself;
// these are the values' comparison keys (GeneralModule::CompareKey).
QSet<QString> valueListKeys(const QString &list);
