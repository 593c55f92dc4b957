// Pictures from phones and cameras decode at the shown size, turned upright as their files ask.
#include "CraftedHeif.h"
#include "HeifSizes.h"
#include "PhotoFiles.h"
#include "TestSupport.h"

#include "catalogue/PictureDecoder.h"

#include <QColorSpace>
#include <QColorTransform>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QThreadPool>

#include <functional>
#include <vector>

namespace {

using namespace photos;

// Adds nothing to AlbumFixture; it gives these tests their own group name and the use of path().
class PhotoDecoding : public AlbumFixture { };

// One row of the format table: the name serves as file extension and as trace label, and the
// writer has the same signature whatever the format needs.
struct Format {
    const char *name;
    std::function<bool(const QString &, const QImage &)> write; // turned a quarter clockwise
};

const Format formats[] = {
    { "jpg", [](const QString &f, const QImage &i) { return writeJpeg(f, i, 6); } },
    { "tif", writeTiffTurned },
    { "webp", [](const QString &f, const QImage &i) { return writeWebp(f, i, 6); } },
    { "png", [](const QString &f, const QImage &i) { return writePng(f, i, 6); } },
    { "heic", [](const QString &f, const QImage &i) { return writeHeif(f, i, heif_orientation_rotate_90_cw); } },
    { "avif",
        [](const QString &f, const QImage &i) {
            return writeHeif(f, i, heif_orientation_rotate_90_cw, heif_compression_AV1);
        } },
};

TEST_F(PhotoDecoding, EveryFormatIsTurnedUprightAndDecodedAtTheShownSize)
{
    for (const Format &format : formats) {
        SCOPED_TRACE(format.name);
        const QString file = path(QStringLiteral("photo.") + QLatin1String(format.name));
        ASSERT_TRUE(format.write(file, quarters(QSize(320, 192))));

        // The size read without decoding must already be the turned one: 320 x 192 stored gives
        // 192 x 320.
        const DecodedPicture header = readPictureSize(file);
        EXPECT_EQ(header.status, PictureLoad::Loaded);
        EXPECT_EQ(header.naturalSize, QSize(192, 320));
        QSize asked;
        // The callback receives the natural size and answers with the size to decode to. Recording
        // its argument proves that callers reckon in upright measures; 96 x 160 is half of each
        // side.
        const DecodedPicture picture = decodePicture(file, [&](QSize natural) {
            asked = natural;
            return QSize(96, 160);
        });
        EXPECT_EQ(picture.status, PictureLoad::Loaded);
        EXPECT_EQ(asked, QSize(192, 320));
        EXPECT_EQ(picture.image.size(), QSize(96, 160));
        EXPECT_TRUE(sameQuarters(quartersOf(picture.image), turnedClockwise()));
        // Never enlarged.
        EXPECT_EQ(decodePicture(file, [](QSize) { return QSize(960, 1600); }).image.size(), QSize(192, 320));
    }
}

// Qt's own JPEG reader is the reference for what each EXIF orientation means; WebP's and PNG's are read by
// us.
TEST_F(PhotoDecoding, WebpAndPngFollowEveryExifOrientationAsJpegDoes)
{
    const QImage stored = quarters(QSize(120, 80));
    const std::vector<std::pair<const char *, std::function<bool(const QString &, int)>>> writers {
        { "webp", [&](const QString &f, int o) { return writeWebp(f, stored, o); } },
        { "png", [&](const QString &f, int o) { return writePng(f, stored, o); } },
        { "png", [&](const QString &f, int o) { return writePng(f, stored, o, true); } },
    };
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const QString jpeg = path(QStringLiteral("o%1.jpg").arg(orientation));
        ASSERT_TRUE(writeJpeg(jpeg, stored, orientation));
        QImageReader reference(jpeg);
        reference.setAutoTransform(true);
        const QImage expected = reference.read();
        for (const auto &[suffix, write] : writers) {
            SCOPED_TRACE(suffix);
            const QString file = path(QStringLiteral("o%1.").arg(orientation) + QLatin1String(suffix));
            ASSERT_TRUE(write(file, orientation));
            const DecodedPicture picture = decodePicture(file, [](QSize natural) { return natural; });
            EXPECT_EQ(readPictureSize(file).naturalSize, expected.size());
            EXPECT_EQ(picture.image.size(), expected.size());
            EXPECT_TRUE(sameQuarters(quartersOf(picture.image), quartersOf(expected)));
        }
    }
}

TEST_F(PhotoDecoding, HeicUsesItsThumbnailOnlyWhenItCoversTheShownSize)
{
    const QString file = path(QStringLiteral("thumbnailed.heic"));
    // The thumbnail is made from a grey picture while the main one has four colours, so the
    // colours of the result reveal which of the two was decoded.
    QImage grey(640, 384, QImage::Format_RGB32);
    grey.fill(Qt::gray);
    // The thumbnail is 160 x 96 before its turn.
    ASSERT_TRUE(
        writeHeif(file, quarters(QSize(640, 384)), heif_orientation_rotate_90_cw, heif_compression_HEVC, grey, 160));

    // Exactly the size of the turned thumbnail, 96 x 160, which therefore still covers it. The
    // natural size reported is the main picture's, 384 x 640.
    const DecodedPicture small = decodePicture(file, [](QSize) { return QSize(96, 160); });
    EXPECT_EQ(small.naturalSize, QSize(384, 640));
    ASSERT_EQ(small.image.size(), QSize(96, 160));
    EXPECT_TRUE(sameQuarters(quartersOf(small.image), { Qt::gray, Qt::gray, Qt::gray, Qt::gray }));

    // One pixel wider and two taller than the thumbnail, which would have to be enlarged; the main
    // picture must be used.
    const DecodedPicture large = decodePicture(file, [](QSize) { return QSize(97, 162); });
    ASSERT_EQ(large.image.size(), QSize(97, 162));
    EXPECT_TRUE(sameQuarters(quartersOf(large.image), turnedClockwise()));
}

TEST_F(PhotoDecoding, HeifIsKnownByItsContentAndABrokenOneIsUnreadable)
{
    const QString whole = path(QStringLiteral("whole.heic"));
    ASSERT_TRUE(writeHeif(whole, quarters(QSize(320, 192)), heif_orientation_normal));
    QFile in(whole);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    // The QFile is closed by its destructor when the lambda returns, so the bytes are written out
    // before the caller decodes the path. Opening with WriteOnly empties an existing file, which
    // lets the loop below reuse one name.
    const auto copy = [&](const QString &name, const QByteArray &content) {
        QFile out(path(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
        return out.fileName();
    };
    const auto any = [](QSize natural) { return natural / 2; };

    // HEIF bytes under a JPEG name: 320 x 192 must still come out halved, as 160 x 96.
    const DecodedPicture misnamed = decodePicture(copy(QStringLiteral("misnamed.jpg"), bytes), any);
    EXPECT_EQ(misnamed.status, PictureLoad::Loaded);
    EXPECT_EQ(misnamed.image.size(), QSize(160, 96));

    for (const double part : { 0.02, 0.3, 0.6, 0.95 }) {
        SCOPED_TRACE(part);
        const QString cut = copy(QStringLiteral("cut.heic"), bytes.left(qsizetype(bytes.size() * part)));
        // A late cut may leave the header whole, so the size may or may not be readable; the one
        // answer ruled out is Missing, as the file exists. Decoding the pixels must fail at each
        // of these lengths.
        EXPECT_NE(readPictureSize(cut).status, PictureLoad::Missing);
        const DecodedPicture picture = decodePicture(cut, any);
        EXPECT_EQ(picture.status, PictureLoad::Unreadable);
        EXPECT_TRUE(picture.image.isNull());
    }
    // An absent file has a status of its own, distinct from Unreadable.
    EXPECT_EQ(decodePicture(path(QStringLiteral("gone.heic")), any).status, PictureLoad::Missing);
    EXPECT_EQ(readPictureSize(path(QStringLiteral("gone.heic"))).status, PictureLoad::Missing);
}

// A picture shown smaller is reduced in whole blocks of its pixels: no block reaches past its last row or column,
// whatever the shown size.
TEST_F(PhotoDecoding, HeifDecodesAtEveryShownSize)
{
    const QStringList faults = heifShownSizeFaults(dir.path(),
        [](const QString &file, QSize shown) { return decodePicture(file, [&](QSize) { return shown; }); });
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

void writeFile(const QString &file, const QByteArray &bytes)
{
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    ASSERT_EQ(out.write(bytes), bytes.size());
}

// A file of a few hundred bytes whose grid declares a canvas of 196 or 763 megapixels (for a picture of 64 x 64)
// is refused before libheif allocates that canvas, instead of decoding for seconds into gigabytes. The smaller
// canvas comes first: should it be decoded, the larger one is not tried.
TEST_F(PhotoDecoding, HeifGridDeclaringAHugeCanvasIsRefusedBeforeDecoding)
{
    for (const QSize canvas : { QSize(14000, 14000), QSize(26979, 28275) }) {
        SCOPED_TRACE(canvas.width());
        const QString hostile = path(QStringLiteral("grid%1.heic").arg(canvas.width()));
        writeFile(hostile, heifGridClaiming(canvas));
        EXPECT_LT(QFileInfo(hostile).size(), 1000);
        EXPECT_EQ(readPictureSize(hostile).status, PictureLoad::Loaded);
        const DecodedPicture refused = decodePicture(hostile, [](QSize) { return QSize(64, 64); });
        ASSERT_EQ(refused.status, PictureLoad::Unreadable);
        EXPECT_TRUE(refused.image.isNull());
    }

    // The same grid declaring its tile's own size is an ordinary picture.
    const QString sound = path(QStringLiteral("sound-grid.heic"));
    writeFile(sound, heifGridClaiming(QSize(64, 64)));
    const DecodedPicture decoded = decodePicture(sound, [](QSize) { return QSize(32, 32); });
    EXPECT_EQ(decoded.status, PictureLoad::Loaded);
    ASSERT_EQ(decoded.image.size(), QSize(32, 32));
    EXPECT_TRUE(sameQuarters(quartersOf(decoded.image), quartersOf(quarters(QSize(8, 8)))));
}

// A file on which libheif stops its process (an assertion) ends a helper, never the program: that picture is
// unreadable, and the pictures decoded beside it and after it come whole.
TEST_F(PhotoDecoding, HeifThatStopsTheDecoderFailsAloneAndThePicturesAfterItDecode)
{
    const QString hostile = path(QStringLiteral("derived.heic"));
    writeFile(hostile, heifDerivedFromExif());
    const QString whole = path(QStringLiteral("whole.heic"));
    ASSERT_TRUE(writeHeif(whole, quarters(QSize(320, 192)), heif_orientation_rotate_90_cw));

    std::vector<DecodedPicture> decoded(48);
    QThreadPool pool;
    pool.setMaxThreadCount(8);
    for (size_t i = 0; i < decoded.size(); ++i) {
        pool.start([&, i] {
            decoded[i] = decodePicture(i % 3 == 0 ? hostile : whole, [](QSize natural) { return natural / 2; });
        });
    }
    ASSERT_TRUE(pool.waitForDone(120000));
    for (size_t i = 0; i < decoded.size(); ++i) {
        SCOPED_TRACE(i);
        if (i % 3 == 0) {
            EXPECT_EQ(decoded[i].status, PictureLoad::Unreadable);
            EXPECT_TRUE(decoded[i].image.isNull());
        } else {
            EXPECT_EQ(decoded[i].status, PictureLoad::Loaded);
            EXPECT_EQ(decoded[i].image.size(), QSize(96, 160));
        }
    }
    EXPECT_EQ(readPictureSize(hostile).status, PictureLoad::Loaded);
    EXPECT_EQ(decodePicture(whole, [](QSize natural) { return natural; }).image.size(), QSize(192, 320));
}

// The threads of the reader decode HEIF pictures side by side within a shared memory budget; every decode
// gives back what it held, so that no later one waits for ever.
TEST_F(PhotoDecoding, ParallelHeifDecodesAllFinish)
{
    const QString file = path(QStringLiteral("shared.heic"));
    ASSERT_TRUE(writeHeif(file, quarters(QSize(320, 192)), heif_orientation_rotate_90_cw));
    QThreadPool pool;
    pool.setMaxThreadCount(8);
    // Counted by up to eight threads at once, hence atomic. Relaxed order is enough because the
    // total is read only after waitForDone().
    QAtomicInt loaded = 0;
    // About 50 decodes for each of the 8 threads, so that memory held back by single decodes would
    // add up and stall the later ones. waitForDone() returns false if work is left after 60
    // seconds.
    constexpr int decodes = 400;
    for (int i = 0; i < decodes; ++i) {
        pool.start([&] {
            if (decodePicture(file, [](QSize natural) { return natural / 2; }).image.size() == QSize(96, 160)) {
                loaded.fetchAndAddRelaxed(1);
            }
        });
    }
    ASSERT_TRUE(pool.waitForDone(60000));
    EXPECT_EQ(loaded.loadRelaxed(), decodes);
}

// A photograph that alone needs more memory than HEIF decodes share (8192 x 7168, about 340 MB) decodes alone
// instead of being refused; two at once both decode, and small ones beside them still finish.
TEST_F(PhotoDecoding, HeicBeyondTheSharedBudgetDecodesAlone)
{
    const QSize natural(8192, 7168);
    const QString large = path(QStringLiteral("large.heic"));
    ASSERT_TRUE(writeHeif(large, quarters(natural), heif_orientation_normal));
    const QString small = path(QStringLiteral("small.heic"));
    ASSERT_TRUE(writeHeif(small, quarters(QSize(320, 192)), heif_orientation_rotate_90_cw));

    // Both vectors get their full size before any task starts and are not resized, so each task
    // can write to its own element without a lock.
    std::vector<DecodedPicture> larges(2);
    std::vector<DecodedPicture> smalls(24);
    QThreadPool pool;
    pool.setMaxThreadCount(8);
    for (DecodedPicture &picture : larges) {
        // The loop variable is a reference, so the capture reaches the vector's element and stays
        // valid after the iteration. The request is 1/32 of each side: 8192 / 32 = 256 and 7168 /
        // 32 = 224.
        pool.start([&] { picture = decodePicture(large, [](QSize) { return QSize(256, 224); }); });
    }
    // Queued behind the two large ones on the same eight threads, so that small decodes run while
    // a large one is busy or waiting.
    for (DecodedPicture &picture : smalls) {
        pool.start([&] { picture = decodePicture(small, [](QSize natural) { return natural / 2; }); });
    }
    ASSERT_TRUE(pool.waitForDone(60000));
    for (const DecodedPicture &picture : larges) {
        EXPECT_EQ(picture.status, PictureLoad::Loaded);
        EXPECT_EQ(picture.naturalSize, natural);
        ASSERT_EQ(picture.image.size(), QSize(256, 224));
        // The large file has the normal orientation, so the colours are expected in their painted
        // order; an 8 x 8 picture is enough to provide them.
        EXPECT_TRUE(sameQuarters(quartersOf(picture.image), quartersOf(quarters(QSize(8, 8)))));
    }
    for (const DecodedPicture &picture : smalls) {
        EXPECT_EQ(picture.image.size(), QSize(96, 160));
    }
}

// A wide-gamut photograph keeps its colours in every format whose profile travels with it: its pixels come out
// as sRGB, the progressive JPEG's early picture as well as its exact one; a picture without a profile is left
// as it is.
TEST_F(PhotoDecoding, EmbeddedColourProfilesBringPicturesIntoSrgb)
{
    const QRgb stored = qRgb(200, 60, 60); // a red beyond what sRGB's primaries reach at that saturation
    const QRgb inSrgb = QColorSpace(QColorSpace::DisplayP3).transformationToColorSpace(QColorSpace::SRgb).map(stored);
    const auto near = [](QRgb a, QRgb b) {
        return qAbs(qRed(a) - qRed(b)) <= 6 && qAbs(qGreen(a) - qGreen(b)) <= 6 && qAbs(qBlue(a) - qBlue(b)) <= 6;
    };
    ASSERT_FALSE(near(stored, inSrgb));
    const Format written[] = {
        { "jpg", [](const QString &f, const QImage &i) { return writeJpeg(f, i, 1); } },
        { "progressive.jpg", [](const QString &f, const QImage &i) { return writeJpeg(f, i, 1, true); } },
        { "png", [](const QString &f, const QImage &i) { return writePng(f, i, 1); } },
        { "heic", [](const QString &f, const QImage &i) { return writeHeif(f, i, heif_orientation_normal); } },
    };
    for (const Format &format : written) {
        for (const bool wide : { true, false }) {
            SCOPED_TRACE(std::string(format.name) + (wide ? " in Display P3" : " without a profile"));
            QImage photograph(256, 256, QImage::Format_RGB32);
            photograph.fill(stored);
            if (wide) {
                photograph.setColorSpace(QColorSpace::DisplayP3);
            }
            const QString file = path(QStringLiteral("colours.") + QLatin1String(format.name));
            ASSERT_TRUE(format.write(file, photograph));
            std::vector<QRgb> early;
            const DecodedPicture picture = decodePicture(
                file, [](QSize) { return QSize(32, 32); },
                [&](const DecodedPicture &first) {
                    early.push_back(first.image.pixel(16, 16));
                    return true;
                });
            ASSERT_EQ(picture.status, PictureLoad::Loaded);
            const QRgb expected = wide ? inSrgb : stored;
            EXPECT_TRUE(near(picture.image.pixel(16, 16), expected))
                << std::hex << picture.image.pixel(16, 16) << " for " << expected;
            for (const QRgb first : early) {
                EXPECT_TRUE(near(first, expected)) << std::hex << first << " for " << expected;
            }
            if (QLatin1String(format.name) == QLatin1String("progressive.jpg")) {
                EXPECT_FALSE(early.empty());
            }
        }
    }
}

} // namespace
