#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// The filter grid's value list: for one characteristic, "* (Reset)", "!" and the values of its table; the
// items selected in it make the characteristic's filter value.
namespace FilterGrid {

inline const QString resetItem = QStringLiteral("* (Reset)");
inline const QString negationItem = QStringLiteral("!");
// A filter value holds at most this many characters; a value that would go beyond is left out.
constexpr int maxFilterLength = 2000;

// The list's items for a characteristic: the two special items, then its value table's names in table order
// (6 to 8 use the tables of 3 to 5).
QStringList valueListItems(int characteristic);

// Which items a filter value selects: those equal to one of its ";"-separated tokens, compared as plain,
// case-sensitive text; "* (Reset)" never.
QVector<bool> selectionOf(const QStringList &items, const QString &filter);

struct Rebuilt {
    QString value;
    bool reset = false; // "* (Reset)" was selected: the list's whole selection is to be cleared
};

// The filter value for the items selected, in list order; "*" when nothing, or only "!", is selected.
Rebuilt rebuildFilterValue(const QStringList &items, const QVector<bool> &selected);

} // namespace FilterGrid
