// Photographs of today's formats, taken from a disc, go through the program as JPEGs do: loaded by the load
// window's own pattern, read upright in a story, copied to the cache, shown by the indexing window.
#include "../catalogue_loading/CatalogueTestSupport.h"
#include "../reader/ReaderFixture.h"
#include "PhotoFiles.h"

#include "cache/PictureCache.h"
#include "catalogue/frmEditImage.h"
#include "catalogue/frmLoadFiles.h"
#include "store/CommonProcedures.h"

#include <QLabel>
#include <QPushButton>

using namespace GeneralModule;
using namespace photos;

namespace {

// Each test starts with a folder standing in for the disc, holding one 320 x 192 picture in five
// formats, and with an empty cache count. The two tests share loadTheDisc and expectUpright and
// differ in the window that shows the pictures.
class PhotoAlbum : public ReaderFixture {
protected:
    void SetUp() override
    {
        ReaderFixture::SetUp();
        cd = path(QStringLiteral("cdrom"));
        cache = path(QStringLiteral("cache")) + u'/';
        QDir().mkpath(cd);
        QDir().mkpath(cache);
        volumes = std::make_unique<TestVolumes>(QStringList { QStringLiteral("/"), cd }, cd);
        SetBufferSize(50);
        SetCDROMDrive(cd);
        SetBufferFolder(cache);
        ResetCacheCount();
        // Taken with the phone held upright: stored lying, turned by the file.
        const QImage stored = quarters(QSize(320, 192));
        // The five writers record the same quarter turn in their own ways: an orientation option
        // for HEIC and AVIF, EXIF value 6 for WebP and PNG, a writer transformation for TIFF. A
        // failed ASSERT here leaves SetUp, and the test body is then not run.
        ASSERT_TRUE(writeHeif(cd + "/IMG_0001.HEIC", stored, heif_orientation_rotate_90_cw));
        ASSERT_TRUE(writeWebp(cd + "/IMG_0002.webp", stored, 6));
        ASSERT_TRUE(writeTiffTurned(cd + "/IMG_0003.tif", stored));
        ASSERT_TRUE(writeHeif(cd + "/IMG_0004.avif", stored, heif_orientation_rotate_90_cw, heif_compression_AV1));
        ASSERT_TRUE(writePng(cd + "/IMG_0005.png", stored, 6));
        // Lies beside the pictures so that the counts of five and the list of shown files also
        // prove that a text file is passed over.
        QFile notes(cd + "/notes.txt");
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write("not a picture");
        // Kept in name order, because the reader test sorts the shown files before comparing them
        // with this list.
        photoFiles = QStringList { cd + "/IMG_0001.HEIC", cd + "/IMG_0002.webp", cd + "/IMG_0003.tif",
            cd + "/IMG_0004.avif", cd + "/IMG_0005.png" };
    }
    void TearDown() override
    {
        ResetCacheCount();
        volumes.reset();
        ReaderFixture::TearDown();
    }

    // The current folder must be the disc before the window is built, since the selection is
    // already counted once the constructor returns. The checks are EXPECTs, so a failed one still
    // reaches the line that restores the folder.
    void loadTheDisc()
    {
        const QString previous = QDir::currentPath();
        QDir::setCurrent(cd);
        frmLoadFiles window;
        EXPECT_EQ(window.lblFeedback->text(), QStringLiteral("5 picture(s) selected"));
        QTest::mouseClick(window.cmdLoad, Qt::LeftButton);
        EXPECT_EQ(window.lblFeedback->text(), QStringLiteral("5 new picture(s) loaded"));
        QDir::setCurrent(previous);
    }

    // Tells a missing row from a row whose SourceFile is empty: the latter is what a loaded but
    // not yet cached picture has.
    static QString sourceOf(const QString &file)
    {
        rsImage->FindFirst(QStringLiteral("[File]='") + QuoteText(file) + u'\'');
        return rsImage->NoMatch() ? QStringLiteral("<no row>")
                                  : rsImage->Fields(QStringLiteral("SourceFile")).toString();
    }

    static void expectUpright(const PictureBox &box, const QString &file)
    {
        SCOPED_TRACE(file.toStdString());
        EXPECT_TRUE(box.isVisibleTo(box.window()));
        EXPECT_EQ(box.naturalSize(), QSize(192, 320));
        const QImage &shown = box.picture();
        ASSERT_FALSE(shown.isNull());
        // The box may scale the picture, so the proportion is compared instead of the size: 192 /
        // 320 is 0.6, and a rounded 100 x 167 still passes.
        EXPECT_NEAR(double(shown.width()) / shown.height(), 0.6, 0.02);
        // A turn the wrong way would also give 192 x 320; only the colours tell the two apart.
        EXPECT_TRUE(sameQuarters(quartersOf(shown), turnedClockwise()));
    }

    QString cd;
    // Ends with a slash, so a file name can be appended directly.
    QString cache;
    QStringList photoFiles;
    std::unique_ptr<TestVolumes> volumes;
};

TEST_F(PhotoAlbum, LoadedByTheDefaultPatternReadUprightAndCachedFromTheDisc)
{
    loadTheDisc();
    for (const QString &file : photoFiles) {
        // Loading only records the pictures; the copy's path appears in SourceFile after the
        // reader has shown them.
        EXPECT_EQ(sourceOf(file), QString()) << file.toStdString();
    }
    const qint32 phone = fixtures::addChapters({ QStringLiteral("Phone") }).first();
    const qint32 paragraph = addParagraphs(phone, { QStringLiteral("Holiday") }).first();
    rsParagraph->FindFirst(QStringLiteral("[Id]=%1").arg(paragraph));
    rsParagraph->Edit();
    rsParagraph->Fields(QStringLiteral("FileSelection")) = cd + QStringLiteral("/*.*");
    rsParagraph->Update();

    form->resize(1200, 700); // the five side by side, with the margins and gaps between them
    open(phone);
    QStringList shown = shownFiles();
    shown.sort();
    EXPECT_EQ(shown, photoFiles);
    for (int i = 0; i < PictureScreen::PictureCount; ++i) {
        if (!form->tag[i].isEmpty()) {
            expectUpright(*form->imgImage[i], form->tag[i]);
        }
    }
    for (const QString &file : photoFiles) {
        SCOPED_TRACE(file.toStdString());
        const QString copy = sourceOf(file);
        EXPECT_TRUE(copy.startsWith(cache + QStringLiteral("TEMP"))) << copy.toStdString();
        EXPECT_TRUE(copy.endsWith(QFileInfo(file).fileName()));
        EXPECT_EQ(GetBufferedFile(file), copy);
        // The copy must still carry its orientation: without it the size would read 320 x 192.
        const DecodedPicture fromCache = readPictureSize(copy);
        EXPECT_EQ(fromCache.status, PictureLoad::Loaded);
        EXPECT_EQ(fromCache.naturalSize, QSize(192, 320));
    }
}

TEST_F(PhotoAlbum, TheIndexingWindowShowsEachPhotoUpright)
{
    loadTheDisc();
    frmEditImage window;
    window.resize(800, 560);
    for (const QString &file : photoFiles) {
        window.CallingForm = &mainWindow;
        window.PictureFile = file;
        // Cleared before each showing, so the wait below can end only on text written for this
        // file; the same window object serves all five.
        window.lblFileName->clear();
        window.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.lblFileName->text().startsWith(file); }));
        expectUpright(*window.imgImage, file);
        QTest::mouseClick(window.cmdExit, Qt::LeftButton);
        EXPECT_FALSE(window.isVisible());
    }
}

} // namespace
