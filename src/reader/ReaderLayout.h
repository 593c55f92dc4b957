#pragma once

#include <vector>

// A row of buttons in groups, in 0-100 units: the gap g between groups, `leftGaps` g before the first group
// and `rightGaps` g after the last one. A window too narrow for the buttons narrows them alike and keeps
// small gaps.
struct ButtonRow {
    std::vector<double> lefts;
    std::vector<double> widths;
};

ButtonRow arrangeButtonRow(const std::vector<std::vector<double>> &groups, double leftGaps, double rightGaps);
