/*
 * Places a screen of pictures in rows and then centres them. startScreen fixes the row height and
 * empties the rows, place is then called picture by picture and adds each width to the row it
 * chose, and centre moves the rectangles that place returned. With one or more rows, place fills
 * from left 0 without the margin, so positions are final only after centre, which must follow the
 * last place.
 */
#include "reader/GridPlacement.h"

#include "store/CommonProcedures.h"

#include <QtGlobal>

#include <algorithm>
#include <limits>

GridPlacement::Spacing GridPlacement::spacingFor(QSize formPixels)
{
    // Pixels of the window's logical size: they grow with the desktop's scale.
    constexpr double margin = 16;
    constexpr double gap = 10;
    // An empty form gets no spacing, which also keeps the divisions below off zero. On a form 1600
    // pixels wide the margin of 16 becomes 1 unit.
    if (formPixels.isEmpty()) {
        return {};
    }
    const double x = 100.0 / formPixels.width();
    const double y = 100.0 / formPixels.height();
    return { margin * x, margin * y, gap * x, gap * y };
}

void GridPlacement::startScreen(int rows, double totalHeight, double totalWidth, Spacing spacing)
{
    rows_ = qBound(0, rows, MaxRows);
    totalHeight_ = totalHeight;
    totalWidth_ = totalWidth;
    spacing_ = spacing;
    const double inner = totalHeight - 2 * spacing.marginY;
    // Four rows in a height of 100, with marginY 2 and gapY 1, get (96 - 3) / 4 = 23.25 each.
    rowHeight_ = rows_ == 0 ? inner : (inner - (rows_ - 1) * spacing.gapY) / rows_;
    placed_ = 0;
    for (int k = 0; k < MaxRows; ++k) {
        top_[k] = spacing.marginY + k * (rowHeight_ + spacing.gapY);
        used_[k] = 0;
        count_[k] = 0;
    }
}

std::optional<GridPlacement::Place> GridPlacement::place(QSizeF natural)
{
    if (rows_ == 0 && placed_ > 0) {
        return std::nullopt;
    }
    const QSizeF size = GeneralModule::FitPictureSize(natural, rowHeight_, usableWidth());
    if (rows_ == 0) {
        ++placed_;
        return Place { QRectF(QPointF((totalWidth_ - size.width()) / 2, (totalHeight_ - size.height()) / 2), size), 0 };
    }
    for (int k = 0; k < rows_; ++k) {
        const double gap = count_[k] > 0 ? spacing_.gapX : 0;
        // A picture that fits nowhere leaves the rows as they were, so a narrower one can still be
        // placed after it.
        if (used_[k] + gap + size.width() <= usableWidth()) {
            // Pictures stand on the row's bottom line.
            const Place p { QRectF(QPointF(used_[k] + gap, top_[k] + rowHeight_ - size.height()), size), k };
            used_[k] += gap + size.width();
            ++count_[k];
            ++placed_;
            return p;
        }
    }
    return std::nullopt;
}

namespace {

// Lays each row's pictures out from `left`, `between` apart, where `layout` gives both for a row of n
// pictures `widths` wide.
template <typename Layout>
void layRows(std::vector<std::optional<GridPlacement::Place>> &places, int rows, Layout layout)
{
    for (int row = 0; row < rows; ++row) {
        double widths = 0;
        int n = 0;
        for (const auto &p : places) {
            if (p && p->row == row) {
                widths += p->rect.width();
                ++n;
            }
        }
        if (n == 0) {
            continue;
        }
        auto [left, between] = layout(widths, n);
        for (auto &p : places) {
            if (p && p->row == row) {
                p->rect.moveLeft(left);
                left += p->rect.width() + between;
            }
        }
    }
}

} // namespace

void GridPlacement::centre(std::vector<std::optional<Place>> &places) const
{
    if (rows_ == 0) {
        return; // already centred in the grid
    }
    const Spacing s = spacing_;
    const double total = totalWidth_;
    layRows(places, rows_, [s, total](double widths, int n) {
        // Between n pictures lie n - 1 gaps, and two more on either side make n + 3: three
        // pictures 76 wide together in a total of 100 get a gap of 4 and start at 8.
        const double gap = (total - widths) / (n + 3);
        if (gap >= s.gapX && 2 * gap >= s.marginX) {
            return std::pair { 2 * gap, gap };
        }
        // Too full for the usual margins: the smallest gaps, and the row centred.
        return std::pair { (total - widths - (n - 1) * s.gapX) / 2, s.gapX };
    });
    // The rows as a block, centred down the grid.
    double top = std::numeric_limits<double>::max();
    double bottom = std::numeric_limits<double>::lowest();
    for (const auto &p : places) {
        if (p) {
            top = std::min(top, p->rect.top());
            bottom = std::max(bottom, p->rect.bottom());
        }
    }
    // True only when no entry holds a picture, as both still have their starting extremes.
    if (top > bottom) {
        return;
    }
    // A block from 10 to 70 in a height of 100 moves by 10, to stand from 20 to 80.
    const double shift = (totalHeight_ - (bottom - top)) / 2 - top;
    for (auto &p : places) {
        if (p) {
            p->rect.translate(0, shift);
        }
    }
}
