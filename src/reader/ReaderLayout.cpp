/*
 * Spreads groups of buttons over a row 100 units wide by solving for one common gap, and narrows
 * the buttons only when that gap would fall under half a unit.
 */
#include "reader/ReaderLayout.h"

ButtonRow arrangeButtonRow(const std::vector<std::vector<double>> &groups, double leftGaps, double rightGaps)
{
    constexpr double narrowestGap = 0.5;
    double total = 0;
    for (const auto &group : groups) {
        for (const double w : group) {
            total += w;
        }
    }
    const double gaps = leftGaps + rightGaps + double(groups.size()) - 1;
    // Widths of 20 and 20 in one group and 30 in another, with one gap at each side, leave 30
    // units for 3 gaps: 10 each.
    double g = (100 - total) / gaps;
    double shrink = 1;
    if (g < narrowestGap) {
        g = narrowestGap;
        shrink = total > 0 ? (100 - gaps * g) / total : 1;
    }
    ButtonRow row;
    double left = leftGaps * g;
    for (std::size_t k = 0; k < groups.size(); ++k) {
        if (k > 0) {
            left += g;
        }
        for (const double w : groups[k]) {
            row.lefts.push_back(left);
            row.widths.push_back(w * shrink);
            left += w * shrink;
        }
    }
    return row;
}
