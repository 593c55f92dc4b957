#pragma once

#include <QImage>
#include <QRandomGenerator>
#include <QSize>
#include <QString>

// A camera-like picture, 12 megapixels unless told: smooth light with fine detail, so that the decoder has
// real work to do.
inline QString writePhotograph(const QString &file, QSize size = QSize(4000, 3000))
{
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator noise(42);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grain = int(noise.bounded(48));
            line[x] = qRgb((x / 16 + grain) & 0xff, (y / 12 + grain) & 0xff, ((x + y) / 28 + grain) & 0xff);
        }
    }
    image.save(file, "JPG", 90);
    return file;
}
