// The pool names every file it reads in "BadFile" before reading it, and clears the names once idle.
#include "reader/DecodePool.h"
#include "reader/BadFileRecovery.h"
#include "store/AlbumAccess.h"

#include "TestSupport.h"

#include <QThread>

using namespace GeneralModule;

namespace {

class DecodePoolTest : public AlbumFixture {
protected:
    void SetUp() override
    {
        AlbumFixture::SetUp();
        openNewAlbum();
    }
};

TEST_F(DecodePoolTest, FilesAreSuspectsWhileTheyAreReadAndInnocentAfterwards)
{
    const QString a = fixtures::writePicture(path("a.jpg"), 800, 600);
    const QString b = fixtures::writePicture(path("b.jpg"), 600, 800);
    DecodePool pool;
    EXPECT_GE(pool.threadCount(), 1);
    EXPECT_EQ(pool.threadCount(), qMax(1, QThread::idealThreadCount()));

    EXPECT_EQ(pool.header(a, a).naturalSize, QSize(800, 600));
    QFuture<DecodedPicture> first = pool.decode(a, a, QSize(80, 60));
    QFuture<DecodedPicture> second = pool.decode(b, b, QSize(60, 80));
    // Named before any of them is read, so that a crash during the batch leaves them all as suspects.
    EXPECT_EQ(BadFileRecovery::suspects(), (QStringList { a, b }));
    EXPECT_EQ(first.result().image.size(), QSize(80, 60));
    EXPECT_EQ(second.result().image.size(), QSize(60, 80));
    pool.waitIdle();
    EXPECT_EQ(GetParam(QStringLiteral("BadFile")), QString());

    // What a look-ahead read is served from memory to the screen that follows, once.
    pool.beginLookAhead(true);
    pool.decode(a, a, QSize(40, 30));
    pool.endLookAhead();
    EXPECT_EQ(pool.keptPictures(), 1);
    EXPECT_EQ(pool.decode(a, a, QSize(40, 30)).result().image.size(), QSize(40, 30));
    EXPECT_EQ(pool.keptPictures(), 0);
    pool.waitIdle();
    EXPECT_EQ(GetParam(QStringLiteral("BadFile")), QString());
}

} // namespace
