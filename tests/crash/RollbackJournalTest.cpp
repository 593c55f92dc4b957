// Opening an album takes a read-only look at it first, which cannot roll back a rollback journal: no change of an
// album may put one beside it, where a kill would leave it hot and the album would no longer open.
#include "TestSupport.h"

#include "platform/ScriptedDialogs.h"

#include <sqlite3.h>

using namespace GeneralModule;

namespace {

sqlite3_vfs *plainVfs = nullptr;
sqlite3_vfs recordingVfs;
QStringList journalsOpened;

int openRecording(sqlite3_vfs *, const char *name, sqlite3_file *file, int flags, int *outFlags)
{
    if ((flags & SQLITE_OPEN_MAIN_JOURNAL) && name) {
        journalsOpened.append(QString::fromUtf8(name));
    }
    return plainVfs->xOpen(plainVfs, name, file, flags, outFlags);
}

// While it lives, every connection goes through a file system that records the rollback journals it opens.
class JournalRecorder {
public:
    JournalRecorder()
    {
        plainVfs = sqlite3_vfs_find(nullptr);
        recordingVfs = *plainVfs;
        recordingVfs.zName = "journal-recorder";
        recordingVfs.xOpen = openRecording;
        sqlite3_vfs_register(&recordingVfs, 1);
        journalsOpened.clear();
    }
    ~JournalRecorder()
    {
        sqlite3_vfs_unregister(&recordingVfs);
        sqlite3_vfs_register(plainVfs, 1);
    }
    JournalRecorder(const JournalRecorder &) = delete;
    JournalRecorder &operator=(const JournalRecorder &) = delete;
};

} // namespace

class RollbackJournalTest : public AlbumFixture { };

TEST_F(RollbackJournalTest, NewAlbumsAndPasswordChangesWriteNoRollbackJournalBesideTheAlbum)
{
    JournalRecorder recorder;
    const QString file = path(QStringLiteral("new.alb"));
    ASSERT_TRUE(CreateAlbumFile(file));
    ASSERT_TRUE(OpenAlbum(file));
    fixtures::addChapters({ QStringLiteral("One") });
    dbAlbum->NewPassword({}, QStringLiteral("alpha"));
    dbAlbum->NewPassword(QStringLiteral("alpha"), {});
    CloseAlbum();
    ScriptedDialogs noQuestion;
    ASSERT_TRUE(OpenAlbum(file));
    EXPECT_EQ(fixtures::walkChapters(), QStringList { QStringLiteral("One") });
    CloseAlbum();
    for (const QString &journal : std::as_const(journalsOpened)) {
        EXPECT_FALSE(journal.endsWith(QStringLiteral("/new.alb-journal"))) << "opened " << journal.toStdString();
    }
    EXPECT_FALSE(journalsOpened.isEmpty()) << "the recorder sees the journals of the password change's copies";
}
