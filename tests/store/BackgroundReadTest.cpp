// A read on another thread goes through the album's connection a run at a time, and ends with the album.
#include "TestSupport.h"

#include "store/AlbumAccess.h"
#include "store/Database.h"

#include <sqlite3.h>

#include <QtConcurrent/QtConcurrentRun>

using namespace GeneralModule;

namespace {

class BackgroundReadTest : public AlbumFixture {
protected:
    void SetUp() override
    {
        AlbumFixture::SetUp();
        openNewAlbum();
    }

    // The number of picture rows, read on another thread; -1 when the read did not run.
    static int countOnAnotherThread(Database::BackgroundRead &read)
    {
        return QtConcurrent::run([&read] {
            int rows = -1;
            read.run([&](sqlite3 *db) {
                sqlite3_stmt *stmt = nullptr;
                sqlite3_prepare_v2(db, "SELECT count(*) FROM Image", -1, &stmt, nullptr);
                if (sqlite3_step(stmt) == SQLITE_ROW) {
                    rows = sqlite3_column_int(stmt, 0);
                }
                sqlite3_finalize(stmt);
            });
            return rows;
        }).result();
    }
};

// Rows written here are seen there, a write made after a run commits at once (no statement of the read is
// left open), and once the album is closed, and another opened, the read does nothing.
TEST_F(BackgroundReadTest, SeesTheAlbumAndEndsWithIt)
{
    fixtures::addPicture(path(QStringLiteral("a.jpg")));
    Database::BackgroundRead read(*dbAlbum);
    EXPECT_EQ(countOnAnotherThread(read), 1);
    fixtures::addPicture(path(QStringLiteral("b.jpg")));
    EXPECT_FALSE(dbAlbum->InTransaction());
    EXPECT_EQ(countOnAnotherThread(read), 2);
    const quint64 opening = dbAlbum->Opening();
    CloseAlbum();
    EXPECT_EQ(countOnAnotherThread(read), -1);
    openNewAlbum(QStringLiteral("other.alb"));
    EXPECT_NE(dbAlbum->Opening(), opening);
    EXPECT_EQ(countOnAnotherThread(read), -1);
}

} // namespace
