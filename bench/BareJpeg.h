#pragma once
// The strongest plain decode of a screen: libjpeg-turbo called directly, each file DCT-scaled to the smallest scale
// that still covers its shown size, straight into a picture's buffer, one file a core, largest first. No decoder
// that shows the pictures at those sizes can do less.
#include "catalogue/PictureBox.h"
#include "reader/frmVistamo.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QList>
#include <QThread>
#include <QThreadPool>

#include <benchmark/benchmark.h>
#include <jpeglib.h>

#include <algorithm>
#include <cstdio>
#include <latch>

struct Decode {
    QString path;
    QSize size;
    qint64 pixels = 0; // the file's, so that the largest starts first
};

// The pictures of the reader's screen at their shown sizes, largest first.
inline QList<Decode> shownDecodes(const frmVistamo &form)
{
    QList<Decode> list;
    for (int i = 0; i < PictureScreen::PictureCount; ++i) {
        if (!form.tag[i].isEmpty()) {
            const QSize natural = QImageReader(form.tag[i]).size();
            list.append({ form.tag[i], form.imgImage[i]->picture().size(), qint64(natural.width()) * natural.height() });
        }
    }
    std::stable_sort(list.begin(), list.end(), [](const Decode &a, const Decode &b) { return a.pixels > b.pixels; });
    return list;
}

inline QImage libjpegDecode(const Decode &d)
{
    QFile file(d.path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray data = file.readAll();
    jpeg_decompress_struct info {};
    jpeg_error_mgr errors {};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(data.constData()), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    const auto covers = [&](unsigned denominator) {
        return int((info.image_width + denominator - 1) / denominator) >= d.size.width()
            && int((info.image_height + denominator - 1) / denominator) >= d.size.height();
    };
    info.scale_num = 1;
    info.scale_denom = 1;
    while (info.scale_denom < 8 && covers(info.scale_denom * 2)) {
        info.scale_denom *= 2;
    }
    info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    QImage image(int(info.output_width), int(info.output_height), QImage::Format_RGB32);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return image;
}

inline QThreadPool &corePool()
{
    static QThreadPool pool;
    pool.setMaxThreadCount(QThread::idealThreadCount());
    return pool;
}

// One decode a thread, in the list's order (largest first), each taken as soon as a thread is free.
inline void decodeOverTheCores(const QList<Decode> &decodes)
{
    std::latch done(decodes.size());
    for (const Decode &d : decodes) {
        corePool().start([&d, &done] {
            const QImage image = libjpegDecode(d);
            benchmark::DoNotOptimize(image.constBits());
            done.count_down();
        });
    }
    done.wait();
}
