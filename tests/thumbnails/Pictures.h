#pragma once

// Pictures for the cache's tests, and how near two decoded pictures are.
#include <QImage>

#include <cstdlib>

// A photograph-like picture: smooth light and grain, so that a wrong size or a shifted copy shows.
inline QImage photograph(QSize size, int seed = 1)
{
    QImage image(size, QImage::Format_RGB32);
    quint32 state = quint32(seed) * 2654435761u + 1;
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            const int grain = int(state >> 29);
            line[x] = qRgb((x * 200 / size.width() + grain + seed * 20) & 0xff, (y * 180 / size.height() + grain) & 0xff,
                ((x + y) * 100 / (size.width() + size.height()) + grain) & 0xff);
        }
    }
    return image;
}

// The mean difference of the channels of two pictures of one size, in levels of 255.
inline double meanDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size()) {
        return 255;
    }
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            sum += std::abs(qRed(p[col]) - qRed(q[col])) + std::abs(qGreen(p[col]) - qGreen(q[col]))
                + std::abs(qBlue(p[col]) - qBlue(q[col]));
        }
    }
    return sum / (3.0 * x.width() * x.height());
}
