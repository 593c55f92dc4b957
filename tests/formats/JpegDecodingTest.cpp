// JPEG photographs through libjpeg-turbo at the shown size, and progressive ones shown small from their DC
// scans: first from the first of them, then exactly; damaged files fail without harm; large decodes wait for
// their share of the memory all decodes share.
#include "PhotoFiles.h"
#include "TestSupport.h"

#include "catalogue/DecodeBudget.h"
#include "catalogue/PictureDecoder.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QTest>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace {

using namespace photos;

class JpegDecoding : public AlbumFixture { };

// Light falling off across the frame, areas of other brightness with hard edges, and grain.
QImage cameraLike(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    quint32 state = 7;
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            const int grain = int(state >> 28) - 8;
            const int shade = ((x / 90 + y / 70) % 3) * 40;
            line[x] = qRgb(qBound(0, 40 + x * 120 / size.width() + shade + grain, 255),
                qBound(0, 60 + y * 100 / size.height() + shade / 2 + grain, 255),
                qBound(0, 150 - shade + grain, 255));
        }
    }
    return image;
}

QByteArray jpegBytes(const QImage &image, bool progressive)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

// Written by libjpeg itself, with what Qt's writer never writes: restart markers every few blocks' rows, and
// greyscale; always progressive.
bool writeWithLibjpeg(const QString &file, const QImage &image, bool grey, int restartRows)
{
    FILE *out = std::fopen(QFile::encodeName(file).constData(), "wb");
    if (!out) {
        return false;
    }
    jpeg_compress_struct info {};
    jpeg_error_mgr errors {};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = JDIMENSION(image.width());
    info.image_height = JDIMENSION(image.height());
    info.input_components = grey ? 1 : 4;
    info.in_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGRX;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_simple_progression(&info);
    info.restart_in_rows = restartRows;
    jpeg_start_compress(&info, TRUE);
    const QImage source = grey ? image.convertToFormat(QImage::Format_Grayscale8) : image.convertToFormat(QImage::Format_RGB32);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<uchar *>(source.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(out) == 0;
}

bool writeBytes(const QString &file, const QByteArray &bytes)
{
    QFile out(file);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

// Where each scan's header starts (a marker the entropy-coded data never holds).
std::vector<qsizetype> scanStarts(const QByteArray &jpeg)
{
    std::vector<qsizetype> starts;
    for (qsizetype i = jpeg.indexOf("\xFF\xDA"); i >= 0; i = jpeg.indexOf("\xFF\xDA", i + 2)) {
        starts.push_back(i);
    }
    return starts;
}

// The mean difference of two pictures of one size, per colour channel (or in lightness alone), on 255.
double meanDifference(const QImage &a, const QImage &b, bool lightness = false)
{
    if (a.size() != b.size()) {
        return 255;
    }
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += lightness ? 3 * qAbs(qGray(p) - qGray(q))
                             : qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * a.width() * a.height());
}

// Qt's own reader of the same file at the same size: the reference for orientation and colours.
QImage qtReference(const QString &file, QSize size)
{
    QImageReader reader(file);
    reader.setAutoTransform(true);
    reader.setScaledSize(size);
    return reader.read().convertToFormat(QImage::Format_RGB32);
}

struct Decoded {
    DecodedPicture exact;
    std::vector<DecodedPicture> early;
};

Decoded decodeInStages(const QString &file, QSize size)
{
    Decoded d;
    d.exact = decodePicture(file, [size](QSize) { return size; }, [&](const DecodedPicture &p) {
        d.early.push_back(p);
        return true;
    });
    return d;
}

// Every EXIF orientation, sequential and progressive, shown at half its size (a DCT-scaled decode) and at a
// tenth (a progressive file from its DC scans).
TEST_F(JpegDecoding, EveryOrientationAndSizeComesOutAsQtReadsIt)
{
    const QSize stored(800, 480);
    for (const bool progressive : { false, true }) {
        for (int orientation = 1; orientation <= 8; ++orientation) {
            SCOPED_TRACE(testing::Message() << (progressive ? "progressive" : "sequential") << " " << orientation);
            const QString file = path(QStringLiteral("o%1%2.jpg").arg(orientation).arg(progressive));
            ASSERT_TRUE(writeJpeg(file, quarters(stored), orientation, progressive));
            const QSize natural = orientation >= 5 ? stored.transposed() : stored;
            EXPECT_EQ(readPictureSize(file).naturalSize, natural);
            for (const int divisor : { 2, 10 }) {
                const QSize shown = natural / divisor;
                const Decoded d = decodeInStages(file, shown);
                ASSERT_EQ(d.exact.status, PictureLoad::Loaded);
                EXPECT_TRUE(d.exact.exact);
                EXPECT_EQ(d.exact.naturalSize, natural);
                ASSERT_EQ(d.exact.image.size(), shown);
                EXPECT_TRUE(sameQuarters(quartersOf(d.exact.image), quartersOf(qtReference(file, shown))));
                EXPECT_EQ(d.early.size(), progressive && divisor == 10 ? 1u : 0u);
            }
        }
    }
}

// A progressive photograph shown at a tenth comes first from its first DC scan, close to the exact picture,
// then from all its DC bits, as close to a full decode as the shown size can tell; a sequential one, or one
// shown larger, is decoded once.
TEST_F(JpegDecoding, ProgressivePhotographShownSmallComesFromItsFirstScanThenExactly)
{
    const QImage photograph = cameraLike(QSize(1600, 1200));
    const QSize shown(160, 120);
    const QString progressive = path(QStringLiteral("progressive.jpg"));
    ASSERT_TRUE(writeBytes(progressive, jpegBytes(photograph, true)));
    const Decoded d = decodeInStages(progressive, shown);
    ASSERT_EQ(d.early.size(), 1u);
    EXPECT_FALSE(d.early[0].exact);
    EXPECT_EQ(d.early[0].status, PictureLoad::Loaded);
    ASSERT_EQ(d.early[0].image.size(), shown);
    ASSERT_EQ(d.exact.image.size(), shown);
    // The lightness of each block is its mean; the colour, coarser, comes from the means of its own blocks
    // where a full decode also takes their first waves.
    const QImage reference = qtReference(progressive, shown);
    EXPECT_LT(meanDifference(d.exact.image, reference, true), 1.0);
    EXPECT_LT(meanDifference(d.exact.image, reference), 4.0);
    const double sharpening = meanDifference(d.early[0].image, d.exact.image);
    EXPECT_GT(sharpening, 0.0);
    EXPECT_LT(sharpening, 4.0);
    // A caller that leaves the exact picture for later gets the early one.
    const DecodedPicture stopped = decodePicture(progressive, [shown](QSize) { return shown; }, [](const DecodedPicture &) { return false; });
    EXPECT_FALSE(stopped.exact);
    EXPECT_EQ(stopped.image, d.early[0].image);

    const QString sequential = path(QStringLiteral("sequential.jpg"));
    ASSERT_TRUE(writeBytes(sequential, jpegBytes(photograph, false)));
    for (const auto &[file, size] : { std::pair { sequential, shown }, { progressive, QSize(800, 600) } }) {
        const Decoded once = decodeInStages(file, size);
        EXPECT_TRUE(once.early.empty());
        EXPECT_LT(meanDifference(once.exact.image, qtReference(file, size)), 1.5) << qPrintable(file);
    }
}

// Files with restart markers (each interval's bits end on a byte, each mean starts from zero again) and
// greyscale ones read from their DC scans as closely as Qt's full decode shows them.
TEST_F(JpegDecoding, RestartMarkersAndGreyscaleReadFromTheDcScans)
{
    const QImage photograph = cameraLike(QSize(1203, 797)); // blocks and MCUs that do not fill the edges
    const QSize shown(150, 99);
    for (const auto &[grey, restartRows] : { std::pair { false, 1 }, { false, 3 }, { true, 0 }, { true, 2 } }) {
        SCOPED_TRACE(testing::Message() << "grey " << grey << " restart " << restartRows);
        const QString file = path(QStringLiteral("r%1%2.jpg").arg(grey).arg(restartRows));
        ASSERT_TRUE(writeWithLibjpeg(file, photograph, grey, restartRows));
        const Decoded d = decodeInStages(file, shown);
        EXPECT_EQ(d.early.size(), 1u);
        ASSERT_EQ(d.exact.image.size(), shown);
        const QImage reference = qtReference(file, shown);
        EXPECT_LT(meanDifference(d.exact.image, reference, true), 1.0);
        EXPECT_LT(meanDifference(d.exact.image, reference), grey ? 1.0 : 4.0);
    }
}

// Damaged files, cut or garbled where it matters: a picture is never given without a scan to show it from,
// and nothing goes wrong beyond the file.
TEST_F(JpegDecoding, DamagedFilesFailOrShowWhatTheyHold)
{
    const QByteArray progressive = jpegBytes(cameraLike(QSize(1200, 800)), true);
    const QByteArray sequential = jpegBytes(cameraLike(QSize(1200, 800)), false);
    const std::vector<qsizetype> scans = scanStarts(progressive);
    ASSERT_GE(scans.size(), 3u);
    QByteArray garbled = progressive;
    for (qsizetype i = scans[0] + 20; i < garbled.size(); i += 97) {
        garbled[i] = char(garbled[i] ^ 0x5a);
    }
    QByteArray badTable = progressive;
    const qsizetype table = badTable.indexOf("\xFF\xC4");
    badTable.replace(table + 5, 16, QByteArray(16, char(0xff)));
    struct Case {
        const char *name;
        QByteArray bytes;
        bool early;
        PictureLoad status; // Loaded or Unreadable; Missing for either
    } cases[] = {
        { "header only", progressive.left(scans[0]), false, PictureLoad::Unreadable },
        { "cut in its first scan", progressive.left((scans[0] + scans[1]) / 2), false, PictureLoad::Missing },
        { "first scan only", progressive.left(scans[1]), true, PictureLoad::Loaded },
        { "cut half way", progressive.left(progressive.size() / 2), true, PictureLoad::Loaded },
        { "garbled", garbled, false, PictureLoad::Missing },
        { "bad Huffman table", badTable, false, PictureLoad::Unreadable },
        { "sequential cut", sequential.left(sequential.size() * 3 / 5), false, PictureLoad::Loaded },
        { "sequential header only", sequential.left(scanStarts(sequential)[0]), false, PictureLoad::Missing },
        { "no frame", QByteArray("\xFF\xD8\xFF\xD9", 4), false, PictureLoad::Unreadable },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QString::fromLatin1(c.name) + QStringLiteral(".jpg"));
        ASSERT_TRUE(writeBytes(file, c.bytes));
        for (const QSize shown : { QSize(120, 80), QSize(600, 400) }) {
            const Decoded d = decodeInStages(file, shown);
            EXPECT_NE(d.exact.status, PictureLoad::Missing);
            if (c.status != PictureLoad::Missing) {
                EXPECT_EQ(d.exact.status, c.status);
            }
            if (d.exact.status == PictureLoad::Loaded) {
                EXPECT_EQ(d.exact.image.size(), shown);
            }
            if (shown.width() == 120 && c.early) {
                EXPECT_EQ(d.early.size(), 1u);
            }
        }
    }
    EXPECT_EQ(freeDecodeBudgetMB(), decodeBudgetMB);
}

// While the whole budget is held, decodes of either kind wait for their share, in turn, and then finish.
TEST_F(JpegDecoding, DecodesWaitForTheirShareOfTheBudget)
{
    const QString progressive = path(QStringLiteral("progressive.jpg"));
    ASSERT_TRUE(writeBytes(progressive, jpegBytes(cameraLike(QSize(1600, 1200)), true)));
    const QString sequential = path(QStringLiteral("sequential.jpg"));
    ASSERT_TRUE(writeBytes(sequential, jpegBytes(cameraLike(QSize(1600, 1200)), false)));
    std::vector<QFuture<DecodedPicture>> decodes;
    QThreadPool threads; // one each, whatever the machine's cores
    threads.setMaxThreadCount(4);
    {
        const BudgetShare everything(decodeBudgetMB);
        for (const QSize shown : { QSize(160, 120), QSize(800, 600) }) {
            for (const QString &file : { progressive, sequential }) {
                decodes.push_back(QtConcurrent::run(
                    &threads, [file, shown] { return decodePicture(file, [shown](QSize) { return shown; }); }));
            }
        }
        QTRY_COMPARE(waitingDecodes(), 4);
        for (const auto &decode : decodes) {
            EXPECT_FALSE(decode.isFinished());
        }
    }
    for (auto &decode : decodes) {
        EXPECT_EQ(decode.result().status, PictureLoad::Loaded);
    }
    EXPECT_EQ(waitingDecodes(), 0);
    EXPECT_EQ(freeDecodeBudgetMB(), decodeBudgetMB);
}

} // namespace
