// The corpus of broken pictures (the fuzzers' seeds) through the decoder and every window of indexing that
// shows pictures: each survives every file, shows what can be read and leaves the rest's place empty, and
// "Next Picture" stops at the pictures only.
#include "catalogue/PictureBox.h"
#include "catalogue/PictureIndex.h"
#include "catalogue/frmEditTables.h"
#include "selection/PictureSelection.h"
#include "store/AlbumAccess.h"

#include "BrokenPictures.h"
#include "EditImageFixture.h"
#include "QtPrinting.h"
#include "SelectionHelpers.h"

#include <QSet>
#include <QTest>

using namespace GeneralModule;
using brokenpictures::Expect;

namespace {

class BrokenPicturesTest : public EditImageFixture {
protected:
    void SetUp() override
    {
        EditImageFixture::SetUp();
        selectPictures(QStringLiteral("nothing at all")); // "Next Picture" returns to the caller
        corpus = brokenpictures::writeCorpus(dir.path());
        ASSERT_FALSE(corpus.isEmpty());
        for (const auto &c : corpus) {
            fixtures::addPicture(c.path);
        }
    }

    void TearDown() override
    {
        pickAtRandom = true;
        EditImageFixture::TearDown();
    }

    // Whether a window showed the picture as the corpus expects; an undamaged header may go either way.
    static void expectShown(const brokenpictures::WrittenCase &c, bool shown)
    {
        if (c.expect != Expect::Either) {
            EXPECT_EQ(shown, c.expect == Expect::Loaded) << qPrintable(c.path);
        }
        EXPECT_EQ(GetParam(QStringLiteral("BadFile")), QString()) << qPrintable(c.path);
    }

    QVector<brokenpictures::WrittenCase> corpus;
};

TEST_F(BrokenPicturesTest, TheDecoderTellsPicturesFromUnreadableFiles)
{
    for (const auto &c : corpus) {
        const DecodedPicture decoded = decodePicture(c.path, [](QSize natural) { return natural / 2; });
        EXPECT_NE(decoded.status, PictureLoad::Missing) << qPrintable(c.path);
        if (c.expect != Expect::Either) {
            EXPECT_EQ(decoded.status == PictureLoad::Loaded, c.expect == Expect::Loaded) << qPrintable(c.path);
        }
        if (decoded.status == PictureLoad::Loaded) { // a sliver is read one pixel high
            EXPECT_EQ(decoded.image.size(), (decoded.naturalSize / 2).expandedTo(QSize(1, 1))) << qPrintable(c.path);
        }
    }
}

TEST_F(BrokenPicturesTest, ABitmapStoredFromItsTopRowDownReadsAsTheSamePicture)
{
    const auto whole = [](QSize natural) { return natural; };
    const DecodedPicture bottomUp = decodePicture(path(QStringLiteral("bmp-whole.bmp")), whole);
    const DecodedPicture topDown = decodePicture(path(QStringLiteral("bmp-top-down.bmp")), whole);
    ASSERT_EQ(topDown.status, PictureLoad::Loaded);
    EXPECT_EQ(topDown.naturalSize, bottomUp.naturalSize);
    EXPECT_EQ(topDown.image, bottomUp.image);
}

TEST_F(BrokenPicturesTest, TheIndexingWindowShowsWhatCanBeReadAndIndexesEveryFile)
{
    int n = 0;
    for (const auto &c : corpus) {
        open(c.path);
        const bool shown = form->imgImage->isVisible();
        expectShown(c, shown);
        // A picture shown has its size after its name; a file that cannot be read, its name alone.
        EXPECT_EQ(form->lblFileName->text() == c.path, !shown) << qPrintable(c.path);
        if (shown) {
            EXPECT_FALSE(form->imgImage->picture().isNull()) << qPrintable(c.path);
            EXPECT_TRUE(form->rect().contains(form->imgImage->geometry())) << qPrintable(c.path);
        }
        const QString value = QStringLiteral("Seen%1").arg(++n);
        type(0, value);
        exitWindow();
        EXPECT_EQ(findPicture(c.path)->values[0], value) << qPrintable(c.path);
    }
}

TEST_F(BrokenPicturesTest, NextPictureWalksTheCorpusStoppingAtEveryPictureItCanRead)
{
    pickAtRandom = false;
    selectPictures(QStringLiteral("*"));
    const QString first = pictureSelection().NextPictureFile(false, true);
    pictureSelection().AcceptPicture();
    open(first);
    QSet<QString> stops;
    for (qsizetype clicks = 0; form->isVisible() && clicks <= corpus.size(); ++clicks) {
        if (form->PictureFile != first) {
            stops.insert(form->PictureFile);
            EXPECT_TRUE(form->imgImage->isVisible()) << qPrintable(form->PictureFile);
        }
        QTest::mouseClick(form->cmdNextImage, Qt::LeftButton);
    }
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(caller.isVisible());
    for (const auto &c : corpus) {
        if (c.path != first && c.expect != Expect::Either) {
            EXPECT_EQ(stops.contains(c.path), c.expect == Expect::Loaded) << qPrintable(c.path);
        }
    }
}

TEST_F(BrokenPicturesTest, TheTableEditorsThumbnailShowsWhatCanBeRead)
{
    for (const auto &c : corpus) {
        frmEditTables tables;
        tables.PictureFile = c.path;
        tables.show();
        expectShown(c, tables.imgImage->isVisible());
        EXPECT_TRUE(tables.isVisible()) << qPrintable(c.path);
        if (tables.imgImage->isVisible()) {
            EXPECT_FALSE(tables.imgImage->picture().isNull()) << qPrintable(c.path);
        }
    }
}

} // namespace
