/*
 * Translates between a filter value such as "Paris;Rome" and the items selected in a list:
 * selectionOf splits the value to mark items, and rebuildFilterValue joins the marked items again.
 */
#include "editor/FilterGrid.h"

#include "catalogue/PictureIndex.h"

namespace FilterGrid {

QStringList valueListItems(int characteristic)
{
    QStringList items { resetItem, negationItem };
    items += GeneralModule::readValueTable(GeneralModule::valueTableOf(characteristic));
    return items;
}

QVector<bool> selectionOf(const QStringList &items, const QString &filter)
{
    const QStringList tokens = filter.split(u';');
    QVector<bool> selected(items.size(), false);
    for (int i = 0; i < items.size(); ++i) {
        selected[i] = items[i] != resetItem && tokens.contains(items[i], Qt::CaseSensitive);
    }
    return selected;
}

Rebuilt rebuildFilterValue(const QStringList &items, const QVector<bool> &selected)
{
    Rebuilt out;
    for (int i = 0; i < items.size() && i < selected.size(); ++i) {
        if (!selected[i]) {
            continue;
        }
        // Reset wins over everything else selected and discards what was gathered so far.
        if (items[i] == resetItem) {
            return { QStringLiteral("*"), true };
        }
        // The strict comparison leaves room for the separator: 1990 characters plus an item of 9
        // make 2000 with the ";". An item of 10 is skipped, though a shorter one later may still
        // fit.
        if (out.value.size() + items[i].size() < maxFilterLength) {
            if (!out.value.isEmpty()) {
                out.value += u';';
            }
            out.value += items[i];
        }
    }
    if (out.value.isEmpty() || out.value == negationItem) {
        out.value = QStringLiteral("*");
    }
    return out;
}

} // namespace FilterGrid
