/*
 * Writes pictures with known tags into a temporary folder, reads them back with readPhotoData and
 * compares the result with what was written. One test runs the same checks for six file formats,
 * its parameter being the file extension. The others cover a time without an offset, a position in
 * the south and east, and files that have nothing to give.
 */
#include "TaggedPhotos.h"

#include "catalogue/PictureDecoder.h"
#include "photodata/PhotoData.h"

#include <QFile>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace GeneralModule;
using photos::PhotoTags;

namespace {

class PhotoDataFormats : public ::testing::TestWithParam<const char *> {
protected:
    QTemporaryDir dir;
};

TEST_P(PhotoDataFormats, ReadsDatePlaceCameraKeywordsAndPeople)
{
    // The extension is the one thing that differs between the runs, so a failure in a single run
    // points at that format.
    const QString file = dir.filePath(QStringLiteral("trip.") + QLatin1String(GetParam()));
    ASSERT_TRUE(photos::writeTaggedPhotos({ { file, photos::lisbonTags() } }));

    const PhotoData data = readPhotoData(file);
    // The picture still shows upright: turned by its EXIF orientation, or, in HEIF, by its own box alone.
    const bool heif
        = QLatin1String(GetParam()) == QLatin1String("heic") || QLatin1String(GetParam()) == QLatin1String("avif");
    EXPECT_EQ(readPictureSize(file).naturalSize, heif ? QSize(64, 48) : QSize(48, 64));
    // QDateTime compares moments: 14:03:27 at 3600 seconds east equals 13:03:27 UTC. That the
    // offset came from the file is therefore checked on its own.
    EXPECT_EQ(data.taken, QDateTime(QDate(2024, 5, 12), QTime(14, 3, 27), Qt::OffsetFromUTC, 3600));
    EXPECT_TRUE(data.takenWithOffset);
    ASSERT_TRUE(data.position.has_value());
    EXPECT_NEAR(data.position->latitude, 38.7223, 1e-5);
    EXPECT_NEAR(data.position->longitude, -9.1393, 1e-5);
    EXPECT_EQ(data.camera(), QStringLiteral("Canon EOS R6"));
    // Keywords are compared as a list, so their order counts; the people below are compared as
    // sets, so theirs does not.
    EXPECT_EQ(data.keywords, QStringList({ QStringLiteral("Tram"), QStringLiteral("Azulejos") }));
    // The pet's region names no one.
    EXPECT_EQ(QSet<QString>(data.people.begin(), data.people.end()),
        QSet<QString>({ QStringLiteral("Ana"), QStringLiteral("Bruno"), QStringLiteral("Clara") }));
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, PhotoDataFormats, ::testing::Values("jpg", "heic", "avif", "webp", "tif", "png"));

TEST(PhotoData, SouthWestWithoutOffsetAndCameraOfTwoWords)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("south.jpg"));
    PhotoTags tags;
    // One second before midnight, so that a shift into a later time zone would change the date as
    // well as the time.
    tags.taken = QStringLiteral("2023:12:30 23:59:59");
    tags.where = GeoPosition { -33.8688, 151.2093 };
    tags.make = QStringLiteral("Apple");
    tags.model = QStringLiteral("iPhone 13");
    ASSERT_TRUE(photos::writeTaggedPhotos({ { file, tags } }));
    const PhotoData data = readPhotoData(file);
    EXPECT_FALSE(data.takenWithOffset);
    EXPECT_EQ(data.taken.date(), QDate(2023, 12, 30));
    EXPECT_EQ(data.taken.time(), QTime(23, 59, 59));
    EXPECT_NEAR(data.position->latitude, -33.8688, 1e-5);
    EXPECT_NEAR(data.position->longitude, 151.2093, 1e-5);
    // Make and model are stored apart and come back joined by a space.
    EXPECT_EQ(data.camera(), QStringLiteral("Apple iPhone 13"));
}

// Three ways to have no data: a real picture without tags, text under a picture's extension, and a
// path where no file exists. All must give an empty result.
TEST(PhotoData, FilesWithoutDataOrNotPicturesGiveNothing)
{
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain.jpg"));
    ASSERT_TRUE(QImage(8, 8, QImage::Format_RGB32).save(plain, "JPG"));
    const QString text = dir.filePath(QStringLiteral("text.heic"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    // Closed before reading, so that the buffered bytes have reached the file.
    f.close();
    for (const QString &file : { plain, text, dir.filePath(QStringLiteral("missing.jpg")) }) {
        EXPECT_TRUE(readPhotoData(file).isEmpty()) << file.toStdString();
    }
}

} // namespace
