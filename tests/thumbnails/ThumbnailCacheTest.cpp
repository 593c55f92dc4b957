// The thumbnail cache on real files: what it serves belongs to the file as it is now, it keeps within its
// bound, a kill or a damaged entry never shows, and the folder is the user's alone.
#include "thumbnails/ShownPictures.h"
#include "thumbnails/ThumbnailCache.h"

#include "Pictures.h"

#include "../formats/PhotoFiles.h"

#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

mode_t modeOf(const QString &path)
{
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

void setModified(const QString &path, qint64 secondsAgo)
{
    const timespec times[2] = { { ::time(nullptr) - secondsAgo, 0 }, { ::time(nullptr) - secondsAgo, 0 } };
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

class ThumbnailCacheTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void TearDown() override { installThumbnailCache(nullptr); }

    QString path(const QString &relative) const { return dir.filePath(relative); }

    QString writePhoto(const QString &name, QSize size, int seed = 1)
    {
        const QString file = path(name);
        QImageWriter writer(file, "jpeg");
        writer.setQuality(90);
        EXPECT_TRUE(writer.write(photograph(size, seed)));
        return file;
    }

    // The cache in the test's folder, installed for the decodes.
    ThumbnailCache &install(qint64 limit = ThumbnailCache::defaultLimitBytes)
    {
        auto cache = ThumbnailCache::open(path(QStringLiteral("cache/Lumibook")), limit);
        EXPECT_TRUE(cache);
        ThumbnailCache &c = *cache;
        installThumbnailCache(std::move(cache));
        return c;
    }

    // The picture decoded for a box of `box` pixels, its copy then written.
    static DecodedPicture shown(const QString &file, QSize box, const EarlyPicture &early = {})
    {
        DecodedPicture d = decodeShownPicture(file, [box](QSize natural) { return natural.scaled(box, Qt::KeepAspectRatio); }, early);
        if (ThumbnailCache *cache = thumbnailCache()) {
            cache->waitForWrites();
        }
        return d;
    }

    QTemporaryDir dir;
};

TEST_F(ThumbnailCacheTest, AScreenSeenAgainComesFromTheCopyAsItWasDecoded)
{
    ThumbnailCache &cache = install();
    // A photograph held upright (EXIF), one with a wide-gamut profile, and a plain one.
    const QString upright = path(QStringLiteral("upright.jpg"));
    ASSERT_TRUE(photos::writeJpeg(upright, photos::quarters(QSize(1200, 800)), 6));
    QImage wide = photograph(QSize(1200, 900), 3);
    wide.setColorSpace(QColorSpace(QColorSpace::AdobeRgb));
    const QString profiled = path(QStringLiteral("adobe.jpg"));
    ASSERT_TRUE(wide.save(profiled, "JPG", 92));
    const QString plain = writePhoto(QStringLiteral("plain.jpg"), QSize(1600, 1200));

    for (const QString &file : { upright, profiled, plain }) {
        for (const QSize box : { QSize(200, 200), QSize(400, 400) }) {
            SCOPED_TRACE(file.toStdString() + " " + std::to_string(box.width()));
            const int before = cache.served();
            const DecodedPicture fromFile = shown(file, box);
            ASSERT_EQ(fromFile.status, PictureLoad::Loaded);
            EXPECT_EQ(cache.served(), before);
            const DecodedPicture fromCopy = shown(file, box);
            EXPECT_EQ(cache.served(), before + 1);
            EXPECT_EQ(fromCopy.naturalSize, fromFile.naturalSize);
            EXPECT_TRUE(fromCopy.exact);
            EXPECT_LT(meanDifference(fromCopy.image, fromFile.image), 2.0);
            EXPECT_EQ(readShownPictureSize(file).naturalSize, fromFile.naturalSize);
        }
    }
    EXPECT_TRUE(photos::sameQuarters(photos::quartersOf(shown(upright, QSize(300, 300)).image), photos::turnedClockwise()));
    // A smaller screen comes from the copy too, made smaller.
    const int before = cache.served();
    const DecodedPicture small = shown(plain, QSize(120, 120));
    EXPECT_EQ(cache.served(), before + 1);
    EXPECT_EQ(small.image.size(), QSize(120, 90));
}

TEST_F(ThumbnailCacheTest, APictureShownLargerThanItsCopyComesFromTheCopyFirstThenFromTheFile)
{
    ThumbnailCache &cache = install();
    const QString file = writePhoto(QStringLiteral("p.jpg"), QSize(2000, 1500));
    shown(file, QSize(300, 300));
    EXPECT_FALSE(shownFromThumbnail(file, QSize(800, 600)));
    EXPECT_TRUE(shownFromThumbnail(file, QSize(300, 225)));

    QImage early;
    const DecodedPicture exact = shown(file, QSize(800, 800), [&](const DecodedPicture &first) {
        EXPECT_FALSE(first.exact);
        early = first.image;
        return true;
    });
    EXPECT_EQ(early.size(), QSize(800, 600));
    EXPECT_TRUE(exact.exact);
    EXPECT_EQ(exact.image, decodePicture(file, [](QSize) { return QSize(800, 600); }).image);
    // The larger decode left a copy of 512 pixels, which shows the picture up to that size.
    const auto key = ThumbnailCache::keyOf(file);
    ASSERT_TRUE(key);
    const QList<ThumbnailCache::Entry> entries = cache.entries(*key);
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_EQ(entries.last().copy, QSize(512, 384));
    EXPECT_TRUE(shownFromThumbnail(file, QSize(512, 384)));
}

TEST_F(ThumbnailCacheTest, AScreenAtASmallerSizeKeepsACopyOfThatSizeToo)
{
    ThumbnailCache &cache = install();
    const QString file = writePhoto(QStringLiteral("p.jpg"), QSize(1600, 1200));
    shown(file, QSize(400, 400)); // 400 x 300, the entry up to 512 pixels
    const DecodedPicture scaled = shown(file, QSize(320, 320)); // from that copy, made smaller
    EXPECT_EQ(cache.served(), 1);
    const auto key = ThumbnailCache::keyOf(file);
    ASSERT_TRUE(key);
    QList<QSize> copies;
    for (const ThumbnailCache::Entry &e : cache.entries(*key)) {
        copies.append(e.copy);
    }
    EXPECT_EQ(copies, QList<QSize>({ QSize(320, 240), QSize(400, 300) }));
    // Seen again at that size, it is read from its own copy; each size still looks as the file decoded.
    const DecodedPicture again = shown(file, QSize(320, 320));
    EXPECT_EQ(cache.served(), 2);
    EXPECT_LT(meanDifference(again.image, scaled.image), 1.0);
    EXPECT_LT(meanDifference(again.image, decodePicture(file, [](QSize) { return QSize(320, 240); }).image), 2.0);
    EXPECT_LT(meanDifference(shown(file, QSize(400, 400)).image, decodePicture(file, [](QSize) { return QSize(400, 300); }).image), 2.0);
}

TEST_F(ThumbnailCacheTest, AFileChangedSinceItsCopyIsNeverServedFromIt)
{
    ThumbnailCache &cache = install();
    struct Case {
        const char *change;
        std::function<void(const QString &)> apply;
    };
    const Case cases[] = {
        { "new pixels, new size", [&](const QString &f) { QFile::remove(f); photograph(QSize(900, 600), 7).save(f, "JPG", 50); } },
        { "same size, later time", [&](const QString &f) {
             QFile file(f);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             QByteArray bytes = file.readAll();
             bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x55); // a same-sized edit
             file.seek(0);
             file.write(bytes);
             file.close();
             setModified(f, -5);
         } },
        { "moved away, another in its place", [&](const QString &f) {
             QFile::rename(f, f + QStringLiteral(".old"));
             photograph(QSize(640, 480), 9).save(f, "JPG", 90);
         } },
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.change);
        ++n;
        const QString file = writePhoto(QStringLiteral("k%1.jpg").arg(n), QSize(1200, 900), n);
        const DecodedPicture before = shown(file, QSize(300, 300));
        ASSERT_TRUE(shownFromThumbnail(file, before.image.size()));
        c.apply(file);
        EXPECT_FALSE(shownFromThumbnail(file, QSize(1, 1)));
        EXPECT_FALSE(QFile::exists(cache.entryFile(file, ThumbnailCache::largeSide))) << "the stale copy is removed";
        const int served = cache.served();
        const DecodedPicture after = shown(file, QSize(300, 300));
        EXPECT_EQ(cache.served(), served);
        const QSize size = after.image.size();
        EXPECT_EQ(after.image, decodePicture(file, [size](QSize) { return size; }).image);
    }
    // Another path is another picture, even with the same bytes.
    const QString original = writePhoto(QStringLiteral("same.jpg"), QSize(800, 600));
    shown(original, QSize(300, 300));
    const QString twin = path(QStringLiteral("twin.jpg"));
    ASSERT_TRUE(QFile::copy(original, twin));
    EXPECT_FALSE(shownFromThumbnail(twin, QSize(1, 1)));
}

TEST_F(ThumbnailCacheTest, TheCacheStaysWithinItsBoundRemovingTheLeastRecentlyUsed)
{
    // Measure one entry, then bound the cache to three and a half of them.
    ThumbnailCache *probe = &install();
    const QString first = writePhoto(QStringLiteral("b0.jpg"), QSize(1000, 750), 0);
    shown(first, QSize(400, 400));
    const qint64 entryBytes = QFileInfo(probe->entryFile(first, ThumbnailCache::largeSide)).size();
    ASSERT_GT(entryBytes, 1000);
    installThumbnailCache(nullptr);
    QDir(path(QStringLiteral("cache/Lumibook"))).removeRecursively();

    ThumbnailCache &cache = install(entryBytes * 7 / 2);
    QStringList files;
    for (int k = 0; k < 3; ++k) {
        files.append(writePhoto(QStringLiteral("b%1.jpg").arg(k), QSize(1000, 750), 0)); // copies of one size
        shown(files.last(), QSize(400, 400));
        setModified(cache.entryFile(files.last(), ThumbnailCache::largeSide), 3600 * (3 - k)); // b0 the oldest
    }
    // Shown again, b0 becomes the most recently used; b1 is then the first to go.
    ASSERT_TRUE(shownFromThumbnail(files[0], QSize(400, 300)));
    shown(files[0], QSize(400, 400));
    for (int k = 3; k < 5; ++k) {
        files.append(writePhoto(QStringLiteral("b%1.jpg").arg(k), QSize(1000, 750), 0)); // copies of one size
        shown(files.last(), QSize(400, 400));
    }
    EXPECT_LE(cache.totalBytes(), cache.limitBytes());
    EXPECT_GT(cache.totalBytes(), 0);
    const auto kept = [&](int k) { return QFile::exists(cache.entryFile(files[k], ThumbnailCache::largeSide)); };
    EXPECT_FALSE(kept(1));
    EXPECT_TRUE(kept(0));
    EXPECT_TRUE(kept(4));
    qint64 onDisk = 0;
    for (const QFileInfo &f : QDir(cache.folder()).entryInfoList(QDir::Files)) {
        onDisk += f.size();
    }
    EXPECT_EQ(onDisk, cache.totalBytes());
    EXPECT_LE(onDisk, cache.limitBytes());
}

TEST_F(ThumbnailCacheTest, WhatAKillOrADamagedDiskLeavesIsNeverShownAndIsRemoved)
{
    const QString file = writePhoto(QStringLiteral("p.jpg"), QSize(1200, 900));
    QString entry;
    QByteArray whole;
    {
        ThumbnailCache &cache = install();
        shown(file, QSize(400, 400));
        entry = cache.entryFile(file, ThumbnailCache::largeSide);
        QFile f(entry);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        whole = f.readAll();
    }
    const DecodedPicture expected = decodePicture(file, [](QSize) { return QSize(400, 300); });
    struct Case {
        const char *damage;
        QByteArray bytes;
    };
    QByteArray flipped = whole;
    flipped[flipped.size() * 2 / 3] = char(flipped[flipped.size() * 2 / 3] ^ 0x10);
    QByteArray badRecord = whole;
    badRecord[8] = 'X';
    const Case cases[] = {
        { "half written", whole.left(whole.size() / 2) },
        { "only its first segment", whole.left(60) },
        { "empty", QByteArray() },
        { "a flipped bit", flipped },
        { "a damaged record", badRecord },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.damage);
        installThumbnailCache(nullptr);
        QFile f(entry);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        ThumbnailCache &cache = install();
        const DecodedPicture d = decodeShownPicture(file, [](QSize) { return QSize(400, 300); });
        EXPECT_EQ(cache.served(), 0);
        EXPECT_EQ(d.image, expected.image) << "decoded from the file";
        cache.waitForWrites();
        // Removed, and a sound copy written in its place.
        f.open(QIODevice::ReadOnly);
        EXPECT_EQ(f.readAll(), whole);
        f.close();
    }

    // A kill between writing and renaming leaves a temporary file: the next opening removes it.
    installThumbnailCache(nullptr);
    const QString temporary = entry + QStringLiteral(".tmp.1234abcd");
    QFile left(temporary);
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.write(whole.left(100));
    left.close();
    ThumbnailCache &cache = install();
    cache.waitForWrites();
    EXPECT_FALSE(QFile::exists(temporary));
    EXPECT_TRUE(QFile::exists(entry));
}

TEST_F(ThumbnailCacheTest, TheFolderAndItsFilesAreTheUsersAlone)
{
    ThumbnailCache &cache = install();
    const QString file = writePhoto(QStringLiteral("p.jpg"), QSize(800, 600));
    shown(file, QSize(200, 200));
    EXPECT_EQ(modeOf(cache.folder()), mode_t(0700));
    const QStringList entries = QDir(cache.folder()).entryList(QDir::Files);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(modeOf(cache.folder() + u'/' + entries.first()), mode_t(0600));
    installThumbnailCache(nullptr);

    // A folder of the user's that others may read is closed to them; one they may write to is refused.
    const QString folder = path(QStringLiteral("cache/Lumibook"));
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    ASSERT_TRUE(ThumbnailCache::open(folder));
    EXPECT_EQ(modeOf(folder), mode_t(0700));
    for (const mode_t mode : { 0777, 0770, 0703 }) {
        ::chmod(QFile::encodeName(folder).constData(), mode);
        EXPECT_FALSE(ThumbnailCache::open(folder)) << std::oct << mode;
    }
    ::chmod(QFile::encodeName(folder).constData(), 0700);

    // A folder that is a link to another is refused, whoever made it.
    QDir().mkpath(path(QStringLiteral("elsewhere")));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("elsewhere")), path(QStringLiteral("linked"))));
    EXPECT_FALSE(ThumbnailCache::open(path(QStringLiteral("linked"))));

    // A folder of another user's is refused (only the superuser can give one away).
    if (::geteuid() == 0) {
        QDir().mkpath(path(QStringLiteral("theirs")));
        ASSERT_EQ(::chown(QFile::encodeName(path(QStringLiteral("theirs"))).constData(), 65534, 65534), 0);
        ::chmod(QFile::encodeName(path(QStringLiteral("theirs"))).constData(), 0700);
        EXPECT_FALSE(ThumbnailCache::open(path(QStringLiteral("theirs"))));
    }
}

TEST_F(ThumbnailCacheTest, ALinkPlantedInTheFolderIsNeitherReadNorWrittenThrough)
{
    const QString file = writePhoto(QStringLiteral("p.jpg"), QSize(800, 600));
    QString entry;
    QByteArray sound;
    {
        ThumbnailCache &cache = install();
        shown(file, QSize(300, 300));
        entry = cache.entryFile(file, ThumbnailCache::largeSide);
        QFile f(entry);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        sound = f.readAll();
        installThumbnailCache(nullptr);
    }
    // A sound entry outside, reached by a link where the entry stood.
    const QString outside = path(QStringLiteral("outside.jpg"));
    QFile out(outside);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(sound);
    out.close();
    QFile::remove(entry);
    ASSERT_TRUE(QFile::link(outside, entry));

    // Not read through while the cache runs...
    auto opened = ThumbnailCache::open(path(QStringLiteral("cache/Lumibook")));
    ASSERT_TRUE(opened);
    ThumbnailCache &cache = *opened;
    const auto key = ThumbnailCache::keyOf(file);
    ASSERT_TRUE(key);
    EXPECT_TRUE(cache.entries(*key).isEmpty());
    EXPECT_TRUE(cache.picture(*key, { ThumbnailCache::largeSide, QSize(800, 600), QSize(300, 225) }, QSize(300, 225)).isNull());
    // ...and removed, the link and not what it points to, when the cache opens.
    cache.waitForWrites();
    EXPECT_FALSE(QFileInfo(entry).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(entry));
    QFile again(outside);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), sound);
    again.close();

    // A link planted while the cache runs is replaced by the new entry, its target untouched.
    ASSERT_TRUE(QFile::link(outside, entry));
    installThumbnailCache(std::move(opened));
    shown(file, QSize(300, 300));
    EXPECT_FALSE(QFileInfo(entry).isSymLink());
    EXPECT_EQ(modeOf(entry), mode_t(0600));
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), sound);
}

} // namespace
