// A chapter whose pictures are missing (a disc out, a folder moved): a missing file is no suspect, so reading
// the chapter writes the album for the pictures decoded only.
#include "ReaderFixture.h"

#include "cache/PictureCache.h"
#include "reader/BadFileRecovery.h"

#include <sqlite3.h>

using namespace GeneralModule;

namespace {

class MissingPicturesTest : public ReaderFixture { };

TEST_F(MissingPicturesTest, ReadingAChapterOfMissingPicturesWritesTheAlbumForThePicturesShownOnly)
{
    for (int n = 0; n < 400; ++n) {
        // Half in the folder of the others, half in a folder that is gone.
        fixtures::addPicture(path(QString::fromLatin1(n % 2 ? "pictures/lost%1.jpg" : "moved/lost%1.jpg").arg(n)));
    }
    const int before = sqlite3_total_changes(dbAlbum->handle());
    open(chapters[0]);
    const int writes = sqlite3_total_changes(dbAlbum->handle()) - before;
    const int shown = int(shownFiles().size());
    EXPECT_GT(shown, 0);
    // A write to name the suspects and one to clear them, not one per candidate.
    EXPECT_LE(writes, 2 * shown + 4) << shown << " pictures shown";
    EXPECT_TRUE(QTest::qWaitFor([] { return BadFileRecovery::suspects().isEmpty(); }))
        << BadFileRecovery::suspects().join('\n').toStdString();
}

} // namespace

namespace {

// After many missing candidates the copies are found in one look-up of the album: a CD-ROM picture whose
// disc is out is still shown from its copy.
TEST_F(MissingPicturesTest, APictureWithACopyIsShownFromItAfterManyMissingOnes)
{
    rsImage->MoveFirst();
    while (!rsImage->Eof()) {
        rsImage->Delete();
        rsImage->MoveNext();
    }
    for (int n = 0; n < 150; ++n) {
        fixtures::addPicture(path(QStringLiteral("moved/lost%1.jpg").arg(n)));
    }
    const QString onDisc = path(QStringLiteral("cdrom/photo.jpg"));
    const QString copy = fixtures::writePicture(path(QStringLiteral("TEMP7photo.jpg")), 160, 120);
    fixtures::addPicture(onDisc);
    rsImage->FindFirst(QStringLiteral("[File]='%1'").arg(onDisc));
    rsImage->Edit();
    rsImage->Fields(QStringLiteral("SourceFile")) = copy;
    rsImage->Update();
    EXPECT_EQ(PicturesWithCopies(), QSet<QString> { onDisc });
    pickAtRandom = false;
    open(0, QStringLiteral("*"));
    EXPECT_EQ(shownFiles(), QStringList { onDisc });
}

} // namespace
