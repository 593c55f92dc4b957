/*
 * Follows an album's password through its life: setting, changing, removing and asking for it, and
 * what each step does to the files on disk. The tests change it through dbAlbum or the password
 * window, close the album, then look at the raw file or open it again with scripted answers to the
 * prompts. Further tests check file modes, symbolic links and leftover working files. The album
 * and its record sets are shared globals, so each test closes the album before it inspects or
 * reopens the file.
 */
#include "TestSupport.h"

#include "platform/ScriptedDialogs.h"
#include "FormerAlbums.h"
#include "store/EngineError.h"
#include "store/frmPassword.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <utility>

using namespace GeneralModule;

namespace {
// The explicit length 16 includes the header's closing zero byte. A file that cannot be read gives
// false, as an encrypted one does.
bool plainSqliteFile(const QString &file)
{
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

qint32 addChapter(const QString &name)
{
    rsChapter->AddNew();
    // The number is already assigned after AddNew, and it is read here while the new row is still
    // the current one.
    const qint32 id = rsChapter->Fields(QStringLiteral("Id")).toInt();
    rsChapter->Fields(QStringLiteral("Name")) = name;
    rsChapter->Update();
    return id;
}
} // namespace

class PasswordTest : public AlbumFixture {};

TEST_F(PasswordTest, PasswordRoundTripEncryptsTheFileAndIgnoresCase)
{
    const QString file = openNewAlbum();
    addChapter(QStringLiteral("Kept"));
    // An empty old password says that the album had none until now.
    dbAlbum->NewPassword(QString(), QStringLiteral("Secret"));
    EXPECT_TRUE(albumIsOpen());
    // The record set opened before the password change must still accept rows after it.
    addChapter(QStringLiteral("After"));
    CloseAlbum();
    EXPECT_FALSE(plainSqliteFile(file)) << "an album with a password is encrypted";
    // The chapter's name was written while the album was plain, so this shows that the old content
    // was encrypted too, not just the header.
    EXPECT_FALSE(QFile(file).readAll().contains("Kept"));

    {
        ScriptedDialogs script;
        // A wrong answer leads to a second prompt instead of ending the opening; the second answer
        // differs from "Secret" in case only.
        script.expectInput(QStringLiteral("Please give the password for ") + file, QStringLiteral("wrong"));
        script.expectInput(QStringLiteral("Please give the password for ") + file, QStringLiteral("sEcReT"));
        ASSERT_TRUE(OpenAlbum(file));
        EXPECT_TRUE(script.lastInputMasked());
        EXPECT_TRUE(script.failures().isEmpty()) << script.failures().join(u'\n').toStdString();
    }
    const qint32 next = addChapter(QStringLiteral("Third"));
    EXPECT_EQ(rsChapter->RecordCount(), 3);
    // "Kept" and "After" took 1 and 2.
    EXPECT_EQ(next, 3) << "auto-numbers go on after a password change";
    try {
        dbAlbum->NewPassword(QStringLiteral("nope"), QString());
        ADD_FAILURE() << "wrong old password accepted";
    } catch (const EngineError &e) {
        EXPECT_EQ(e.Number(), EngineErrorNumber::WrongPassword);
    }
    // The refused change before this must have left the old password valid, and an empty new one
    // removes the protection.
    dbAlbum->NewPassword(QStringLiteral("SECRET"), QString());
    CloseAlbum();
    EXPECT_TRUE(plainSqliteFile(file)) << "removing the password gives a plain album again";
    ScriptedDialogs none;
    ASSERT_TRUE(OpenAlbum(file));
    EXPECT_EQ(rsChapter->RecordCount(), 3);
    // A plain album opens without a single dialog.
    EXPECT_EQ(none.asked().size(), 0);
}

// A passphrase of the window's full length keys the album in today's format; once the key has been in memory,
// the run leaves no core dump that could carry it.
TEST_F(PasswordTest, APassphraseOf256CharactersProtectsTheAlbumAndNoCoreDumpIsWrittenMeanwhile)
{
    const QString file = openNewAlbum();
    addChapter(QStringLiteral("Kept"));
    // The phrase has 13 characters, so 20 repetitions give 260, cut to 256. The result ends in a
    // space, so a trimmed passphrase would be a different key.
    const QString passphrase = QStringLiteral("Le Petit Été ").repeated(20).left(256);
    ASSERT_EQ(passphrase.size(), 256);
    {
        frmPassword w;
        w.txtNewPassword1->setText(passphrase);
        // The two fields differ in case only, and the window has to accept them as equal.
        w.txtNewPassword2->setText(passphrase.toUpper());
        ScriptedDialogs script;
        script.expectMessage(QString(), Dialogs::Answer::Ok);
        QTest::mouseClick(w.cmdChangePassword, Qt::LeftButton);
        EXPECT_EQ(w.result(), QDialog::Accepted);
        EXPECT_TRUE(script.failures().isEmpty()) << script.failures().join(u'\n').toStdString();
    }
    CloseAlbum();
    // Both this flag and the limit below belong to the whole process, and they have to hold even
    // after the album is closed.
    EXPECT_EQ(prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 0);
    struct rlimit core { };
    ASSERT_EQ(getrlimit(RLIMIT_CORE, &core), 0);
    EXPECT_EQ(core.rlim_cur, rlim_t(0));
    // Today's key derivation, with the passphrase in lower case, as another program on the engine opens it.
    EXPECT_EQ(former::albumSql(file, QStringLiteral("SELECT Name FROM Chapter"), passphrase.toLower()), QByteArray("Kept\n"));
    ScriptedDialogs script;
    script.expectInput(QStringLiteral("Please give the password for ") + file, passphrase.toUpper());
    ASSERT_TRUE(OpenAlbum(file));
    EXPECT_EQ(script.pending(), 0u);
}

TEST_F(PasswordTest, CancellingThePromptOpensNothingAndSaysNothing)
{
    const QString file = openNewAlbum();
    dbAlbum->NewPassword(QString(), QStringLiteral("abc"));
    CloseAlbum();
    // First the prompt is cancelled, then it is answered with an empty text. Either must end the
    // attempt after one prompt, without an error message.
    for (const std::optional<QString> &answer : {std::optional<QString>(), std::optional<QString>(QString())}) {
        ScriptedDialogs script;
        script.expectInput(QString(), answer);
        EXPECT_FALSE(OpenAlbum(file));
        EXPECT_FALSE(albumIsOpen());
        EXPECT_EQ(script.asked().size(), 1);
        EXPECT_TRUE(script.failures().isEmpty());
    }
}

namespace {
QFileDevice::Permissions modeOf(const QString &file) { return QFile::permissions(file); }

// Sets the process umask while it lives.
class Umask {
public:
    // umask() returns the mask it replaces, which is kept for the destructor.
    explicit Umask(mode_t mask) : previous_(::umask(mask)) {}
    // Restores the mask even when a failed ASSERT leaves the test early, so later tests create
    // files as before.
    ~Umask() { ::umask(previous_); }
    // A copy would set the mask back a second time, possibly while the original is still in force.
    Umask(const Umask &) = delete;
    Umask &operator=(const Umask &) = delete;

private:
    mode_t previous_;
};
} // namespace

TEST_F(PasswordTest, PasswordChangesAndNewAlbumsKeepTheFilesMode)
{
    // Qt reports the owner's rights and the current user's rights as separate flags, so an exact
    // comparison needs both pairs.
    const auto privateMode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    const QString file = newAlbumFile();
    ASSERT_TRUE(QFile::setPermissions(file, privateMode));
    ASSERT_TRUE(OpenAlbum(file));
    addChapter(QStringLiteral("Kept"));
    // Each pass starts from the password the one before it set: none to "one", "one" to "two",
    // "two" to none. That covers adding, changing and removing.
    for (const auto &[oldPassword, newPassword] : {std::pair{"", "one"}, std::pair{"one", "two"}, std::pair{"two", ""}}) {
        dbAlbum->NewPassword(QString::fromUtf8(oldPassword), QString::fromUtf8(newPassword));
        EXPECT_EQ(modeOf(file), privateMode) << "a private album stays private after setting " << newPassword;
    }
    CloseAlbum();

    // Creating an album over an existing file keeps that file's mode; a new one follows the umask.
    EXPECT_TRUE(CreateAlbumFile(file));
    EXPECT_EQ(modeOf(file), privateMode);
    ASSERT_TRUE(OpenAlbum(file));
    EXPECT_EQ(rsChapter->RecordCount(), 0) << "the new album replaced the old one";
    CloseAlbum();
    Umask mask(027);
    const QString fresh = path(QStringLiteral("fresh.alb"));
    EXPECT_TRUE(CreateAlbumFile(fresh));
    // Read and write for everyone, 0666, less the mask 027 gives 0640: the group may read, others
    // may do nothing.
    EXPECT_EQ(modeOf(fresh), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"fresh.alb", "test.alb"}))
        << "nothing is left beside the albums";
}

TEST_F(PasswordTest, AnAlbumReachedThroughALinkIsReplacedWhereTheLinkLeads)
{
    // The album is opened through the link from here on, while the checks look at the file it
    // leads to.
    const QString real = newAlbumFile();
    const QString link = path(QStringLiteral("link.alb"));
    ASSERT_TRUE(QFile::link(real, link));
    ASSERT_TRUE(OpenAlbum(link));
    addChapter(QStringLiteral("Kept"));
    dbAlbum->NewPassword(QString(), QStringLiteral("secret"));
    CloseAlbum();
    EXPECT_TRUE(QFileInfo(link).isSymLink()) << "the link stays a link";
    // Replacing the link itself would leave the real file unencrypted with the chapter in it.
    EXPECT_FALSE(plainSqliteFile(real)) << "the album the link leads to has the password, no copy is left plain";

    EXPECT_TRUE(CreateAlbumFile(link));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(plainSqliteFile(real));
    // QDir::System also lists a link whose target is missing, so a broken one could not go
    // unnoticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), (QStringList { "link.alb", "test.alb" }));
}

TEST_F(PasswordTest, OpeningRemovesWhatAStoppedPasswordChangeLeftAndNothingElse)
{
    const QString file = newAlbumFile();
    // These names have a leading dot, the album's name, eight hexadecimal digits and ".tmp", with
    // or without "-journal". The last journal has no main file beside it and must go all the same.
    const QStringList leftovers = {".test.alb.0a1b2c3d.tmp", ".test.alb.0a1b2c3d.tmp-journal", ".test.alb.99aa00ff.tmp-journal"};
    // Each of these misses the pattern in one respect: no digits, something after ".tmp", another
    // album's name, or no leading dot. They may belong to somebody else and have to stay.
    const QStringList others = {".test.alb.notes", ".test.alb.0a1b2c3d.tmp.bak", ".other.alb.0a1b2c3d.tmp", "test.alb.0a1b2c3d.tmp"};
    for (const QString &name : leftovers + others) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(OpenAlbum(file));
    QStringList expected = others;
    expected.append(QStringLiteral("test.alb"));
    expected.sort();
    QStringList found = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    // The album is still open, so SQLite's write-ahead log and its shared-memory file may be
    // present; they are no leftovers.
    found.removeAll(QStringLiteral("test.alb-wal"));
    found.removeAll(QStringLiteral("test.alb-shm"));
    EXPECT_EQ(found, expected);
}
