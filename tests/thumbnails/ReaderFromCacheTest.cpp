// The reader fills the thumbnail cache with the pictures it decodes and shows a screen seen before from it,
// the same pictures at the same places, without reading the photographs again.
#include "Pictures.h"

#include "../formats/PhotoFiles.h"
#include "../reader/ReaderFixture.h"

#include "catalogue/PictureIndex.h"
#include "thumbnails/ThumbnailCache.h"

#include <QImageWriter>

using namespace GeneralModule;

namespace {

class ReaderFromCacheTest : public ReaderFixture {
protected:
    void SetUp() override
    {
        ReaderFixture::SetUp();
        auto cache = ThumbnailCache::open(path(QStringLiteral("cache/Lumibook")));
        ASSERT_TRUE(cache);
        cache_ = cache.get();
        installThumbnailCache(std::move(cache));
        for (const QString &other : pictures) {
            removePictureRow(other); // the screen shows the photographs alone
        }
        for (int k = 0; k < 4; ++k) {
            const QString file = path(QStringLiteral("pictures/photo%1.jpg").arg(k));
            QImageWriter writer(file, "jpeg");
            writer.setProgressiveScanWrite(k % 2 == 1);
            ASSERT_TRUE(writer.write(photograph(QSize(2400, 1600), k)));
            photographs.append(file);
        }
        // One held upright, as a camera records it.
        photographs.append(path(QStringLiteral("pictures/upright.jpg")));
        ASSERT_TRUE(photos::writeJpeg(photographs.last(), photos::quarters(QSize(1800, 1200)), 6));
        for (const QString &file : photographs) {
            fixtures::addPicture(file);
        }
    }
    void TearDown() override
    {
        form.reset(); // its decodes end before the cache goes
        installThumbnailCache(nullptr);
        ReaderFixture::TearDown();
    }

    struct Shown {
        QString file;
        QRect place;
        QImage picture;
    };
    std::vector<Shown> screen()
    {
        std::vector<Shown> all;
        for (int i = 0; i < PictureScreen::PictureCount; ++i) {
            PictureBox *box = form->imgImage[i];
            if (!form->tag[i].isEmpty()) {
                EXPECT_TRUE(QTest::qWaitFor([box] { return !box->awaitingExact(); }));
                all.push_back({ form->tag[i], box->geometry(), box->picture() });
            }
        }
        return all;
    }

    QStringList photographs;
    ThumbnailCache *cache_ = nullptr;
};

TEST_F(ReaderFromCacheTest, AScreenShownAgainComesFromTheCacheAlike)
{
    form->Nblines = 2;
    open(0, QStringLiteral("*"));
    const std::vector<Shown> first = screen();
    ASSERT_GE(first.size(), size_t(3));
    cache_->waitForWrites();
    const int before = cache_->served();
    EXPECT_EQ(before, 0);

    form->DisplayImagesFromList(form->Nblines, true);
    const std::vector<Shown> again = screen();
    EXPECT_EQ(cache_->served(), before + int(first.size()));
    ASSERT_EQ(again.size(), first.size());
    for (size_t k = 0; k < first.size(); ++k) {
        SCOPED_TRACE(first[k].file.toStdString());
        EXPECT_EQ(again[k].file, first[k].file);
        EXPECT_EQ(again[k].place, first[k].place);
        EXPECT_EQ(again[k].picture.size(), first[k].picture.size());
        EXPECT_LT(meanDifference(again[k].picture, first[k].picture), 2.0);
    }
    // The upright photograph stands upright from its copy too.
    for (const Shown &s : again) {
        if (s.file.endsWith(QLatin1String("upright.jpg"))) {
            EXPECT_TRUE(photos::sameQuarters(photos::quartersOf(s.picture), photos::turnedClockwise()));
        }
    }
}

TEST_F(ReaderFromCacheTest, ALargerScreenIsSharpenedFromThePhotographs)
{
    form->Nblines = 3;
    open(0, QStringLiteral("*"));
    screen();
    cache_->waitForWrites();
    // One row: each picture shown larger than its copy comes first from it, then exactly from its file.
    form->Nblines = 1;
    form->DisplayImagesFromList(form->Nblines, true);
    for (const Shown &s : screen()) {
        const QSize size = s.picture.size();
        EXPECT_EQ(s.picture, decodePicture(s.file, [size](QSize) { return size; }).image) << s.file.toStdString();
    }
}

} // namespace
