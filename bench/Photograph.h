#pragma once

#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cmath>

#include <fcntl.h>
#include <unistd.h>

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

// A distinct camera-like picture for each seed: light that falls off across the frame, large areas of other
// brightness with hard edges between them, and sensor grain. Progressive files are written as cameras' and
// editors' "progressive" option writes them.
inline QString writeCameraPicture(const QString &file, QSize size, quint32 seed, bool progressive)
{
    QImage image(size, QImage::Format_RGB32);
    quint32 state = seed * 2654435761u + 1;
    const int area = qMax(size.width(), size.height()) / 9;
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            const int grain = int(state >> 28) - 8;
            const int shade = int((quint32(x / area + y / area) + seed) % 3) * 40;
            const int r = 40 + x * 120 / size.width() + shade + grain;
            const int g = 60 + y * 100 / size.height() + shade / 2 + grain;
            const int b = 90 + (x + y) * 80 / (size.width() + size.height()) + grain;
            line[x] = qRgb(qBound(0, r, 255), qBound(0, g, 255), qBound(0, b, 255));
        }
    }
    QImageWriter writer(file, "jpeg");
    writer.setQuality(90);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return file;
}

// The pixels of a photograph of so many megapixels in the proportions of a camera's, held upright or not.
inline QSize cameraSize(double megapixels, bool upright)
{
    const int width = int(std::sqrt(megapixels * 1e6 * 1.5)) & ~1;
    const QSize size(width, int(width / 1.5) & ~1);
    return upright ? size.transposed() : size;
}

// Read from the disk again by whoever reads them next, where the system lets the page cache go.
inline void dropFromPageCache(const QStringList &files)
{
    for (const QString &file : files) {
        const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY);
        if (fd >= 0) {
            ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
            ::close(fd);
        }
    }
}
