// The picture control of the indexing window and the editor's preview: a picture with a cached copy that
// holds its shown size comes from the copy; one shown larger shows the copy at once and then the picture as
// its file decodes.
#include "Pictures.h"

#include "TestSupport.h"

#include "catalogue/PictureBox.h"
#include "thumbnails/ThumbnailCache.h"

#include <QImageWriter>
#include <QPaintEvent>
#include <QTest>

namespace {

class PictureBoxFromCacheTest : public AlbumFixture {
protected:
    void SetUp() override
    {
        AlbumFixture::SetUp();
        openNewAlbum();
        auto cache = ThumbnailCache::open(path(QStringLiteral("cache/Lumibook")));
        ASSERT_TRUE(cache);
        cache_ = cache.get();
        installThumbnailCache(std::move(cache));
        file = path(QStringLiteral("photo.jpg"));
        QImageWriter writer(file, "jpeg");
        ASSERT_TRUE(writer.write(photograph(QSize(2000, 1500), 4)));
        fixtures::addPicture(file);
        window.resize(1000, 900);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void TearDown() override
    {
        installThumbnailCache(nullptr);
        AlbumFixture::TearDown();
    }

    // The pictures the control painted while it loaded.
    struct Paints : QObject {
        PictureBox *box = nullptr;
        std::vector<QImage> seen;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint) {
                seen.push_back(box->picture());
            }
            return false;
        }
    };

    QWidget window;
    QString file;
    ThumbnailCache *cache_ = nullptr;
};

TEST_F(PictureBoxFromCacheTest, ACopyTooSmallIsShownFirstThenTheExactPicture)
{
    PictureBox box(&window);
    ASSERT_EQ(showAlbumPicture(box, file, QRect(0, 0, 300, 300)), PictureLoad::Loaded);
    cache_->waitForWrites();
    // Shown again as small: from the copy.
    ASSERT_EQ(showAlbumPicture(box, file, QRect(0, 0, 300, 300)), PictureLoad::Loaded);
    EXPECT_EQ(cache_->served(), 1);
    EXPECT_EQ(box.picture().size(), QSize(300, 225));

    Paints paints;
    paints.box = &box;
    box.installEventFilter(&paints);
    ASSERT_EQ(showAlbumPicture(box, file, QRect(0, 0, 800, 800)), PictureLoad::Loaded);
    box.removeEventFilter(&paints);
    ASSERT_FALSE(paints.seen.empty()) << "the copy is painted while the file is read";
    EXPECT_EQ(paints.seen.front().size(), QSize(800, 600));
    const QImage exact = decodePicture(file, [](QSize) { return QSize(800, 600); }).image;
    EXPECT_NE(paints.seen.front(), exact);
    EXPECT_LT(meanDifference(paints.seen.front(), exact), 6.0); // the same picture, less sharp
    EXPECT_EQ(box.picture(), exact);
    EXPECT_TRUE(box.isVisible());
}

} // namespace
