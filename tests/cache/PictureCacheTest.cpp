#include "../catalogue_loading/CatalogueTestSupport.h"
#include "TestSupport.h"

#include "cache/PictureCache.h"
#include "platform/Random.h"
#include "store/CommonProcedures.h"

#include <QDir>
#include <QFile>

using namespace GeneralModule;

class PictureCacheTest : public AlbumFixture {
protected:
    void SetUp() override
    {
        AlbumFixture::SetUp();
        openNewAlbum();
        cd = path("cdrom");
        cache = path("cache") + "/";
        QDir().mkpath(cd);
        QDir().mkpath(cache);
        volumes = std::make_unique<TestVolumes>(QStringList { "/", cd }, cd);
        SetBufferSize(1);
        SetCDROMDrive(cd);
        SetBufferFolder(cache);
        ResetCacheCount();
    }
    void TearDown() override
    {
        ResetCacheCount();
        volumes.reset();
        AlbumFixture::TearDown();
    }

    static void writeBytes(const QString &file, qint64 size)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << file.toStdString();
        f.write(QByteArray(size, 'p'));
    }

    // A picture of `size` bytes on the disc, known to the album.
    QString cdPicture(const QString &name, qint64 size = 400000)
    {
        const QString file = cd + "/" + name;
        writeBytes(file, size);
        fixtures::addPicture(file);
        return file;
    }

    static QString sourceOf(const QString &file)
    {
        rsImage->FindFirst("[File]='" + QuoteText(file) + "'");
        return rsImage->NoMatch() ? QStringLiteral("<no row>") : rsImage->Fields("SourceFile").toString();
    }

    QStringList cacheContent() const
    {
        return QDir(cache).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    QString cd;
    QString cache;
    std::unique_ptr<TestVolumes> volumes;
};

TEST_F(PictureCacheTest, FillsTheBudgetThenFlushesWhatTheLastCountListed)
{
    QStringList pictures;
    for (int i = 1; i <= 4; ++i) {
        pictures.append(cdPicture(QStringLiteral("p%1.jpg").arg(i)));
    }
    BufferPicture(pictures[0]);
    const QString first = sourceOf(pictures[0]);
    EXPECT_EQ(FolderOf(first), cache);
    EXPECT_TRUE(FileNameOf(first).startsWith("TEMP"));
    EXPECT_TRUE(first.endsWith("p1.jpg"));
    EXPECT_EQ(QFileInfo(first).size(), 400000);
    EXPECT_EQ(GetBufferedFile(pictures[0]), first);
    BufferPicture(pictures[1]);
    EXPECT_EQ(cacheTotalBytes, 800000);

    // 1,200,000 bytes: the folder was empty at the count, so nothing is deleted.
    BufferPicture(pictures[2]);
    EXPECT_EQ(cacheTotalBytes, 0);
    EXPECT_EQ(cacheContent().size(), 3);

    // The next call counts three copies, lists the first of them (a budget of 1), exceeds the budget again
    // and deletes that one.
    const QString listed = cache + cacheContent().first();
    BufferPicture(pictures[3]);
    EXPECT_FALSE(QFileInfo::exists(listed));
    EXPECT_EQ(cacheContent().size(), 3);
    int linked = 0;
    for (const QString &picture : pictures) {
        const QString copy = sourceOf(picture);
        EXPECT_NE(copy, listed);
        if (!copy.isEmpty()) {
            ++linked;
            EXPECT_TRUE(QFileInfo::exists(copy));
            EXPECT_EQ(GetBufferedFile(picture), copy);
        } else {
            EXPECT_EQ(GetBufferedFile(picture), picture) << "loads from the disc again";
        }
    }
    EXPECT_EQ(linked, 3);
    EXPECT_FALSE(sourceOf(pictures[3]).isEmpty());
}

TEST_F(PictureCacheTest, CopiesNothingWhenOffOrForPicturesOffTheDisc)
{
    const QString onDisc = cdPicture("a.jpg");
    const QString disk = path("disk");
    QDir().mkpath(disk);
    writeBytes(disk + "/b.jpg", 10);
    fixtures::addPicture(disk + "/b.jpg");
    writeBytes(cd + "/unknown.jpg", 10); // not in the album

    BufferPicture(disk + "/b.jpg");
    BufferPicture("b.jpg");
    BufferPicture(cd + "/unknown.jpg");
    BufferPicture(cd + "/missing.jpg");
    EXPECT_TRUE(cacheContent().isEmpty());

    SetBufferSize(0);
    BufferPicture(onDisc);
    SetBufferSize(1);
    SetBufferFolder("");
    BufferPicture(onDisc);
    EXPECT_TRUE(cacheContent().isEmpty());

    // An existing copy is still used while the cache is off.
    writeBytes(cache + "TEMP1a.jpg", 10);
    rsImage->FindFirst("[File]='" + QuoteText(onDisc) + "'");
    rsImage->Edit();
    rsImage->Fields("SourceFile") = cache + "TEMP1a.jpg";
    rsImage->Update();
    SetBufferSize(0);
    EXPECT_EQ(GetBufferedFile(onDisc), cache + "TEMP1a.jpg");
    EXPECT_EQ(GetBufferedFile(disk + "/b.jpg"), disk + "/b.jpg");
    EXPECT_EQ(GetBufferedFile("/not/in/album.jpg"), "/not/in/album.jpg");
}

TEST_F(PictureCacheTest, TheDiscIsRecognisedWhateverTheCaseOfItsSetting)
{
    const QString picture = cdPicture("a.jpg", 10);
    SetCDROMDrive(cd.toUpper());
    BufferPicture(picture);
    EXPECT_EQ(cacheContent().size(), 1);
}

TEST_F(PictureCacheTest, ACopyDeletedByHandLosesItsLink)
{
    const QString picture = cdPicture("a.jpg", 10);
    BufferPicture(picture);
    const QString copy = sourceOf(picture);
    ASSERT_TRUE(QFile::remove(copy));
    EXPECT_EQ(GetBufferedFile(picture), picture);
    EXPECT_EQ(sourceOf(picture), "");
}

TEST_F(PictureCacheTest, DeletesOnlyItsOwnRecordedCopiesInsideTheCacheFolder)
{
    writeBytes(cache + "keep.jpg", 900000);
    writeBytes(cache + "TEMPorphan.jpg", 10); // named like a copy, but no picture records it
    const QString precious = path("precious.jpg");
    writeBytes(precious, 10);
    ASSERT_TRUE(QFile::link(precious, cache + "TEMPlink.jpg"));
    fixtures::addPicture(path("linked.jpg"));
    rsImage->FindFirst("[File]='" + QuoteText(path("linked.jpg")) + "'");
    rsImage->Edit();
    rsImage->Fields("SourceFile") = cache + "TEMPlink.jpg";
    rsImage->Update();

    SetBufferSize(3); // lists up to three files: TEMPlink.jpg, TEMPorphan.jpg, keep.jpg
    for (int i = 0; i < 4; ++i) {
        BufferPicture(cdPicture(QStringLiteral("p%1.jpg").arg(i), 1500000));
    }
    for (const QString &kept : { cache + "keep.jpg", cache + "TEMPorphan.jpg", cache + "TEMPlink.jpg", precious }) {
        EXPECT_TRUE(QFileInfo::exists(kept)) << kept.toStdString();
    }
    EXPECT_EQ(sourceOf(path("linked.jpg")), cache + "TEMPlink.jpg");
    EXPECT_EQ(sourceOf(cd + "/p0.jpg"), "") << "its own copies were flushed meanwhile";
}

TEST_F(PictureCacheTest, ACopyNeverTakesTheNameOfAnotherFileOrLink)
{
    const QString a = cdPicture("a.jpg", 10);
    const QString b = cdPicture("b.jpg", 10);
    const auto firstDraw = [](quint32 seed) {
        seedRandom(seed);
        const int n = int(Rnd() * 10000);
        seedRandom(seed);
        return n;
    };
    const QString taken = cache + QStringLiteral("TEMP%1a.jpg").arg(firstDraw(42));
    QFile f(taken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("someone else's");
    f.close();
    BufferPicture(a);
    EXPECT_NE(sourceOf(a), taken);
    EXPECT_TRUE(QFileInfo::exists(sourceOf(a)));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "someone else's");

    // A name whose file was deleted by hand while a picture still records it stays reserved.
    const QString recorded = cache + QStringLiteral("TEMP%1b.jpg").arg(firstDraw(7));
    fixtures::addPicture(path("other.jpg"));
    rsImage->FindFirst("[File]='" + QuoteText(path("other.jpg")) + "'");
    rsImage->Edit();
    rsImage->Fields("SourceFile") = recorded;
    rsImage->Update();
    firstDraw(7);
    BufferPicture(b);
    EXPECT_NE(sourceOf(b), recorded);
    EXPECT_FALSE(sourceOf(b).isEmpty());
}
