/*
 * Checks how BufferPicture copies disc pictures into the cache folder and how GetBufferedFile
 * picks between copy and original. The link between the two is the SourceFile field of the
 * picture's row in rsImage, which sourceOf reads back. The tests set a small budget, write files
 * of known size, and compare the folder's content, the links and cacheTotalBytes with what the
 * budget allows. A second concern is ownership: files that are not the cache's own copies must
 * survive a flush. cacheTotalBytes and the settings are shared state, so SetUp and TearDown reset
 * the count.
 */
#include "../catalogue_loading/CatalogueTestSupport.h"
#include "TestSupport.h"

#include "cache/PictureCache.h"
#include "platform/Random.h"
#include "store/CommonProcedures.h"

#include <QDir>
#include <QFile>

using namespace GeneralModule;

// Starts each test with an empty cache folder, a budget of 1 Mb, which the tests reckon as
// 1,000,000 bytes, and a mounted disc.
class PictureCacheTest : public AlbumFixture {
protected:
    void SetUp() override
    {
        AlbumFixture::SetUp();
        openNewAlbum();
        cd = path("cdrom");
        // Unlike the disc path this one ends in a slash, because the tests append file names to it
        // directly and compare it with FolderOf.
        cache = path("cache") + "/";
        QDir().mkpath(cd);
        QDir().mkpath(cache);
        volumes = std::make_unique<TestVolumes>(QStringList { "/", cd }, cd);
        SetBufferSize(1);
        SetCDROMDrive(cd);
        SetBufferFolder(cache);
        // The count outlives a single test, so it has to be reset once the new folder is set.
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
        // A failed ASSERT returns from this helper alone; the calling test goes on.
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
        // Moves rsImage to the picture's row as a side effect. A missing row gives a marker of its
        // own, so it can't be mistaken for a picture whose link is empty.
        rsImage->FindFirst("[File]='" + QuoteText(file) + "'");
        return rsImage->NoMatch() ? QStringLiteral("<no row>") : rsImage->Fields("SourceFile").toString();
    }

    QStringList cacheContent() const
    {
        // Hidden and system entries are listed too, so that a leftover of any such kind would be
        // counted.
        return QDir(cache).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    QString cd;
    QString cache;
    std::unique_ptr<TestVolumes> volumes;
};

TEST_F(PictureCacheTest, FillsTheBudgetThenEmptiesTheCacheOfItsCopies)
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
    // 400,000 + 400,000 = 800,000 bytes, still within 1,000,000, so nothing is flushed yet.
    EXPECT_EQ(cacheTotalBytes, 800000);

    // 1,200,000 bytes: both copies go, the third picture is copied.
    BufferPicture(pictures[2]);
    EXPECT_EQ(cacheContent().size(), 1);
    EXPECT_EQ(cacheTotalBytes, 400000);
    for (const QString &flushed : { pictures[0], pictures[1] }) {
        // Deleting a copy must also clear its link, or the row would go on naming a file that is
        // gone.
        EXPECT_EQ(sourceOf(flushed), "");
        EXPECT_EQ(GetBufferedFile(flushed), flushed) << "loads from the disc again";
    }
    BufferPicture(pictures[3]);
    // After the flush the third and fourth copies again make 800,000 bytes, so both stay.
    EXPECT_EQ(cacheContent().size(), 2);
    for (const QString &cached : { pictures[2], pictures[3] }) {
        EXPECT_TRUE(QFileInfo::exists(sourceOf(cached)));
        EXPECT_EQ(GetBufferedFile(cached), sourceOf(cached));
    }
}

TEST_F(PictureCacheTest, TheFolderNeverHoldsMoreThanTheBudgetAndOnePicture)
{
    // Left from before: a copy nobody records, the copy of a picture deleted since, another album's copy,
    // and a file of the user's, which counts but is never deleted.
    writeBytes(cache + "TEMP17old.jpg", 300000);
    writeBytes(cache + "TEMP4711deleted.jpg", 350000);
    writeBytes(cache + "TEMP9other album.jpg", 250000);
    writeBytes(cache + "notes.txt", 100000);
    const qint64 largest = 450000;
    // A fixed seed gives the same picture sizes on each run.
    seedRandom(3);
    QStringList pictures;
    for (int i = 0; i < 40; ++i) {
        // Sizes run from 100,000 to just under 450,000 bytes, so 40 pictures come to at least
        // 4,000,000 and force repeated flushes.
        const QString picture
            = cdPicture(QStringLiteral("p%1.jpg").arg(i), 100000 + qint64(Rnd() * (largest - 100000)));
        pictures.append(picture);
        BufferPicture(picture);
        if (i % 7 == 3) { // a picture deleted from the album keeps its copy in the folder
            // Takes the picture before the one just buffered, at i = 3, 10, 17 and so on. Its row
            // goes but any copy stays, so the cache has to find such files in the folder and not
            // through rsImage.
            const QString deleted = pictures.takeAt(pictures.size() - 2);
            rsImage->FindFirst("[File]='" + QuoteText(deleted) + "'");
            rsImage->Delete();
        }
        qint64 size = 0;
        for (const QString &name : cacheContent()) {
            size += QFileInfo(cache + name).size();
        }
        // The sum includes notes.txt and the stale copies, so files the cache did not record count
        // against the limit as well.
        ASSERT_LE(size, 1000000 + largest) << "after picture " << i;
    }
    EXPECT_TRUE(QFileInfo::exists(cache + "notes.txt"));
    for (const char *stale : { "TEMP17old.jpg", "TEMP4711deleted.jpg", "TEMP9other album.jpg" }) {
        EXPECT_FALSE(QFileInfo::exists(cache + QLatin1String(stale))) << stale;
    }
    for (const QString &picture : pictures) {
        const QString copy = sourceOf(picture);
        // Whether a picture's copy survived depends on the last flush; either way the loader must
        // get a file that exists.
        EXPECT_EQ(GetBufferedFile(picture), copy.isEmpty() ? picture : copy);
        EXPECT_TRUE(copy.isEmpty() || QFileInfo::exists(copy)) << copy.toStdString();
    }
}

TEST_F(PictureCacheTest, CopiesNothingWhileOtherFilesFillTheBudget)
{
    // 1,200,000 bytes exceed the budget on their own, and the name lacks the TEMP prefix, so
    // flushing can't make room.
    writeBytes(cache + "video.mp4", 1200000);
    const QString picture = cdPicture("a.jpg", 10);
    BufferPicture(picture);
    // The second call checks that the state left by the first does not let a copy through.
    BufferPicture(picture);
    EXPECT_EQ(cacheContent(), QStringList { "video.mp4" });
    EXPECT_EQ(sourceOf(picture), "");
}

TEST_F(PictureCacheTest, CopiesNothingWhenOffOrForPicturesOffTheDisc)
{
    const QString onDisc = cdPicture("a.jpg");
    const QString disk = path("disk");
    QDir().mkpath(disk);
    writeBytes(disk + "/b.jpg", 10);
    fixtures::addPicture(disk + "/b.jpg");
    writeBytes(cd + "/unknown.jpg", 10); // not in the album

    // In turn: a picture on another disk, a bare name without folder, a disc file without a row in
    // the album, and a path with neither file nor row.
    BufferPicture(disk + "/b.jpg");
    BufferPicture("b.jpg");
    BufferPicture(cd + "/unknown.jpg");
    BufferPicture(cd + "/missing.jpg");
    EXPECT_TRUE(cacheContent().isEmpty());

    // A budget of 0 stops new copies even for a picture that would otherwise qualify.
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
    // The setting now differs in case from the picture's path, yet the picture must still count as
    // lying on the disc.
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
    // This call does the repair: it finds the copy missing, returns the original and clears the
    // link, which the next line reads. The two checks must keep this order.
    EXPECT_EQ(GetBufferedFile(picture), picture);
    EXPECT_EQ(sourceOf(picture), "");
}

TEST_F(PictureCacheTest, DeletesOnlyItsOwnCopiesInsideTheCacheFolder)
{
    writeBytes(cache + "keep.jpg", 900000);
    writeBytes(cache + "TEMPorphan.jpg", 10); // a copy no picture records
    const QString precious = path("precious.jpg");
    writeBytes(precious, 10);
    // The link has the cache's prefix and is recorded as a picture's copy, so being a link is what
    // must spare it and its target.
    ASSERT_TRUE(QFile::link(precious, cache + "TEMPlink.jpg"));
    fixtures::addPicture(path("linked.jpg"));
    rsImage->FindFirst("[File]='" + QuoteText(path("linked.jpg")) + "'");
    rsImage->Edit();
    rsImage->Fields("SourceFile") = cache + "TEMPlink.jpg";
    rsImage->Update();

    SetBufferSize(3);
    for (int i = 0; i < 4; ++i) {
        // With 3,000,000 bytes allowed, keep.jpg and the first copy make about 2,400,000. The
        // second would bring that to 3,900,000, so it forces a flush.
        BufferPicture(cdPicture(QStringLiteral("p%1.jpg").arg(i), 1500000));
    }
    for (const QString &kept : { cache + "keep.jpg", cache + "TEMPlink.jpg", precious }) {
        EXPECT_TRUE(QFileInfo::exists(kept)) << kept.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(cache + "TEMPorphan.jpg")) << "a copy no picture records is the cache's too";
    // Since the link stays in the folder, the row that names it must keep its SourceFile.
    EXPECT_EQ(sourceOf(path("linked.jpg")), cache + "TEMPlink.jpg");
    EXPECT_EQ(sourceOf(cd + "/p0.jpg"), "") << "its own copies were flushed meanwhile";
}

TEST_F(PictureCacheTest, ACopyNeverTakesTheNameOfAnotherFileOrLink)
{
    const QString a = cdPicture("a.jpg", 10);
    const QString b = cdPicture("b.jpg", 10);
    // Predicts the first number BufferPicture will draw for a seed, from 0 to 9999, then seeds
    // again so that the draw is still to come. This relies on copies being named TEMP, number,
    // original name.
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
    // The first draw yields the occupied name, so the copy has to settle on another one.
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
    // Called for its seeding alone: BufferPicture must now draw the number that is in the recorded
    // name.
    firstDraw(7);
    BufferPicture(b);
    EXPECT_NE(sourceOf(b), recorded);
    // An empty link would also differ from the recorded name, so this makes sure that a copy was
    // really made.
    EXPECT_FALSE(sourceOf(b).isEmpty());
}
