#pragma once

#include <QRectF>
#include <QSize>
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

    // Room kept free in 0-100 units: around the grid (margin) and between pictures and rows (gap), the
    // same in pixels across and down. None by default.
    struct Spacing {
        double marginX;
        double marginY;
        double gapX;
        double gapY;
    };
    // The reader's spacing on a form of this size in pixels.
    static Spacing spacingFor(QSize formPixels);

    // Starts a screen of `rows` rows (0: one picture alone) in a grid of totalHeight x totalWidth.
    void startScreen(int rows, double totalHeight, double totalWidth, Spacing spacing = {});
    double rowHeight() const { return rowHeight_; }
    bool started() const { return totalHeight_ > 0; }
    // The place of a picture of `natural` size, fitted to the row height, or nullopt when no row has room
    // (and, at level 0, for any picture after the first).
    std::optional<Place> place(QSizeF natural);

    // The rows of this screen centred: margins of two gaps on both sides and one gap between neighbours,
    // never closer than the spacing; and the rows as a block centred down the grid when they leave room.
    // `places` in control order; empty entries (nullopt) are controls that show nothing.
    void centre(std::vector<std::optional<Place>> &places) const;

private:
    double usableWidth() const { return totalWidth_ - 2 * spacing_.marginX; }

    int rows_ = 1;
    double totalHeight_ = 0;
    double totalWidth_ = 100;
    double rowHeight_ = 0;
    Spacing spacing_ {};
    int placed_ = 0;
    std::array<double, MaxRows> top_ {};
    std::array<double, MaxRows> used_ {};
    std::array<int, MaxRows> count_ {};
};
