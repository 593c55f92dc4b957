// Progressive photographs shown small come on the screen from their first DC scan and are replaced in place
// by their exact pictures; a control given another picture meanwhile keeps it.
#include "ReaderFixture.h"

#include "catalogue/PictureIndex.h"
#include "reader/DecodePool.h"

#include <QImageWriter>

using namespace GeneralModule;

namespace {

// Writes grainy progressive JPEG files and follows them from the decoding pool to the control that
// shows them. A decode is a future holding one or two results, the early picture first. The tests
// read those results straight from the pool, then let the reader's window place and replace the
// pictures, and last give a lone control a future and a different picture before the exact one
// arrives.
class ProgressivePicturesTest : public ReaderFixture {
protected:
    // A progressive photograph with grain, so that its DC scans are refined after the first.
    QString progressive(const QString &name, QSize size)
    {
        QImage image(size, QImage::Format_RGB32);
        // The fixed seed draws the same grain in every run. The unsigned product wraps at 32 bits,
        // and the top five bits taken from it give 0 to 31.
        quint32 state = 3;
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                state = state * 1664525u + 1013904223u;
                const int grain = int(state >> 27);
                image.setPixel(x, y, qRgb((x / 7 + grain) & 0xff, (y / 5 + grain) & 0xff, ((x + y) / 9 + grain) & 0xff));
            }
        }
        const QString file = path(QStringLiteral("pictures/") + name);
        QImageWriter writer(file, "jpeg");
        writer.setProgressiveScanWrite(true);
        EXPECT_TRUE(writer.write(image));
        return file;
    }
};

TEST_F(ProgressivePicturesTest, ThePoolGivesAnEarlyPictureThenTheExactOne)
{
    const QString file = progressive(QStringLiteral("p.jpg"), QSize(1600, 1200));
    DecodePool pool;
    QFuture<DecodedPicture> decode = pool.decode(file, file, QSize(150, 112));
    decode.waitForFinished();
    // An eighth of 1600 by 1200 is 200 by 150. A request for 150 by 112 fits in it and gets two
    // results; 400 by 300 does not and gets one.
    ASSERT_EQ(decode.resultCount(), 2);
    EXPECT_FALSE(decode.resultAt(0).exact);
    EXPECT_TRUE(decode.resultAt(1).exact);
    EXPECT_EQ(decode.resultAt(0).image.size(), QSize(150, 112));
    EXPECT_EQ(decode.resultAt(1).image, decodePicture(file, [](QSize) { return QSize(150, 112); }).image);
    // Shown larger than an eighth, it is decoded once.
    QFuture<DecodedPicture> large = pool.decode(file, file, QSize(400, 300));
    large.waitForFinished();
    EXPECT_EQ(large.resultCount(), 1);
    pool.waitIdle();
}

TEST_F(ProgressivePicturesTest, TheScreenEndsWithTheExactPicturesWhereTheEarlyOnesStood)
{
    for (const QString &other : pictures) {
        removePictureRow(other); // the screen shows these three alone
    }
    QStringList files;
    for (int k = 0; k < 3; ++k) {
        files.append(progressive(QStringLiteral("p%1.jpg").arg(k), QSize(2400, 1600)));
        fixtures::addPicture(files.last());
    }
    form->Nblines = 4;
    open(0, QStringLiteral("*"));
    int seen = 0;
    for (int i = 0; i < PictureScreen::PictureCount; ++i) {
        PictureBox *box = form->imgImage[i];
        if (!files.contains(form->tag[i])) {
            continue;
        }
        ++seen;
        // Taken before the wait, which runs the event loop and lets the exact picture in.
        const QRect place = box->geometry();
        QTRY_VERIFY(!box->awaitingExact());
        EXPECT_EQ(box->geometry(), place);
        const QSize size = box->picture().size();
        EXPECT_EQ(box->picture(), decodePicture(form->tag[i], [size](QSize) { return size; }).image) << i;
    }
    // Without this count the test would pass even if no control showed one of the three files.
    EXPECT_EQ(seen, files.size());
}

TEST_F(ProgressivePicturesTest, AControlGivenAnotherPictureKeepsIt)
{
    const QString file = progressive(QStringLiteral("p.jpg"), QSize(1600, 1200));
    DecodePool pool;
    QFuture<DecodedPicture> decode = pool.decode(file, file, QSize(150, 112));
    PictureBox box;
    // result() blocks only until the first result is there, so the box starts with the early
    // picture.
    box.setPicture(decode.result().image, QSize(1600, 1200));
    box.showExactLater(decode);
    QImage other(150, 112, QImage::Format_RGB32);
    other.fill(Qt::green);
    box.setPicture(other, QSize(150, 112));
    EXPECT_FALSE(box.awaitingExact());
    // Finishing the decode and then running the posted events gives a late replacement its chance
    // to reach the box; otherwise the comparison could pass too soon.
    decode.waitForFinished();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(box.picture(), other);
    pool.waitIdle();
}

} // namespace
