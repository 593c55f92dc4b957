// A chapter whose pictures are missing (a disc out, a folder moved): a missing file is no suspect, so reading
// the chapter writes the album for the pictures decoded only.
#include "ReaderFixture.h"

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
