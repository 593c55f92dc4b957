/*
 * Places pictures one by one into rows of equal height, then spreads each row over the width.
 * startScreen must come before the place calls of a screen, since it resets the used widths that
 * place adds to. centreRows works on the finished places alone and rewrites their left edges.
 */
#include "reader/GridPlacement.h"

#include "store/CommonProcedures.h"

#include <QtGlobal>

void GridPlacement::startScreen(int rows, double totalHeight, double totalWidth)
{
    rows_ = qBound(0, rows, MaxRows);
    totalHeight_ = totalHeight;
    totalWidth_ = totalWidth;
    rowHeight_ = rows_ == 0 ? totalHeight : totalHeight / rows_;
    placed_ = 0;
    for (int k = 0; k < MaxRows; ++k) {
        top_[k] = k * rowHeight_;
        used_[k] = 0;
    }
}

std::optional<GridPlacement::Place> GridPlacement::place(QSizeF natural)
{
    if (rows_ == 0 && placed_ > 0) {
        return std::nullopt;
    }
    const QSizeF size = GeneralModule::FitPictureSize(natural, rowHeight_, 100);
    if (rows_ == 0) {
        ++placed_;
        return Place { QRectF(QPointF((totalWidth_ - size.width()) / 2, (totalHeight_ - size.height()) / 2), size), 0 };
    }
    for (int k = 0; k < rows_; ++k) {
        // Earlier rows stay open: with a width of 100 and 80 used in row 0, a picture 30 wide goes
        // to row 1, yet a later one 15 wide still goes to row 0.
        if (used_[k] + size.width() <= totalWidth_) {
            // Pictures stand on the row's bottom line.
            const Place p { QRectF(QPointF(used_[k], top_[k] + rowHeight_ - size.height()), size), k };
            used_[k] += size.width();
            ++placed_;
            return p;
        }
    }
    return std::nullopt;
}

void GridPlacement::centreRows(std::vector<std::optional<Place>> &places, int rows, double totalWidth)
{
    if (rows == 0) {
        return; // already centred in the grid
    }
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
        // Three pictures 70 wide in all leave 30 of 100, so the gap is 30 / 6 = 5: they start at
        // 10 and end at 90.
        const double gap = (totalWidth - widths) / (n + 3);
        double left = 2 * gap;
        for (auto &p : places) {
            if (p && p->row == row) {
                p->rect.moveLeft(left);
                left += p->rect.width() + gap;
            }
        }
    }
}
