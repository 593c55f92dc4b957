#pragma once

#include <QRectF>
#include <QSizeF>

#include <array>
#include <optional>
#include <vector>

// Rows of equal height that pictures stand on, in the display form's 0-100 units. Pictures are placed
// first-fit in the order they come: a picture goes to the first row with room for it. Zoom level 0 is one
// picture alone, centred in the grid.
class GridPlacement {
public:
    static constexpr int MaxRows = 10;

    struct Place {
        QRectF rect; // left is the row's used width before centring
        int row = 0; // 0-based
    };

    // Starts a screen of `rows` rows (0: one picture alone) in a grid of totalHeight x totalWidth.
    void startScreen(int rows, double totalHeight, double totalWidth);
    double rowHeight() const { return rowHeight_; }
    bool started() const { return totalHeight_ > 0; }
    // The place of a picture of `natural` size, fitted to the row height, or nullopt when no row has room
    // (and, at level 0, for any picture after the first).
    std::optional<Place> place(QSizeF natural);

    // Rows centred: margins of two gaps on both sides and one gap between neighbours. `places` in control
    // order; empty entries (nullopt) are controls that show nothing.
    static void centreRows(std::vector<std::optional<Place>> &places, int rows, double totalWidth);

private:
    int rows_ = 1;
    double totalHeight_ = 0;
    double totalWidth_ = 100;
    double rowHeight_ = 0;
    int placed_ = 0;
    std::array<double, MaxRows> top_ {};
    std::array<double, MaxRows> used_ {};
};
