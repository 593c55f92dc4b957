#pragma once

#include <QRect>
#include <QSize>

// The full-size windows lay out their controls in 0–100 units of their client area in both directions.
class WindowScale {
public:
    explicit WindowScale(QSize client) : client_(client) {}
    int x(double units) const { return qRound(units * client_.width() / 100.0); }
    int y(double units) const { return qRound(units * client_.height() / 100.0); }
    QRect rect(double left, double top, double width, double height) const
    {
        const int l = x(left);
        const int t = y(top);
        return QRect(l, t, x(left + width) - l, y(top + height) - t);
    }
    // Sized by its width and height alone, wherever it stands: a picture decoded for that size fills it
    // pixel for pixel instead of being scaled by one pixel at each paint.
    QRect sizedRect(double left, double top, double width, double height) const
    {
        return QRect(x(left), y(top), x(width), y(height));
    }
    double unitsX(int pixels) const { return client_.width() > 0 ? pixels * 100.0 / client_.width() : 0.0; }
    double unitsY(int pixels) const { return client_.height() > 0 ? pixels * 100.0 / client_.height() : 0.0; }

private:
    QSize client_;
};
