/*
 * Checks which folder the single-instance lock and socket go to, for good and bad settings of
 * XDG_RUNTIME_DIR and of the temporary folder. Each case points both environment variables at
 * folders prepared under one temporary root, asks for the paths and then starts an instance there.
 * Where no folder qualifies, the paths must be empty and the program must still count as the
 * first. The helpers restore the environment and set up or read folder ownership and modes.
 */
#include "TestSupport.h"

#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sets an environment variable (unsets it when null) while it lives.
class ScopedVariable {
public:
    // The old value is read in the initialisers, before the body changes it. The name is kept as a
    // pointer, so it must outlive the object, as a string literal does.
    ScopedVariable(const char *name, const QString &value) : name_(name), previous_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name))
    {
        if (value.isNull()) {
            qunsetenv(name);
        } else {
            qputenv(name, QFile::encodeName(value));
        }
    }
    ~ScopedVariable()
    {
        // A variable that was set but empty is put back as empty, not removed.
        if (had_) {
            qputenv(name_, previous_);
        } else {
            qunsetenv(name_);
        }
    }

private:
    const char *name_;
    QByteArray previous_;
    bool had_;
};

struct stat statOf(const QString &path)
{
    // Zeroed first, so if lstat fails the result is no directory and the caller's check fails.
    // lstat does not follow links, so a symbolic link in the folder's place would not pass as one
    // either.
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

QString folderMode(const QString &folder, mode_t mode)
{
    // The mode is set separately because the umask limits what mkpath gives: with 022, a wanted
    // 0777 would come out as 0755.
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(folder).constData(), mode);
    return folder;
}

} // namespace

// The lock and the socket are made only where no other user can make a file first: a folder of the user's
// own that only the user may enter.
TEST(RuntimeFolder, IsAlwaysAFolderOfTheUsersOwnThatNoOneElseMayEnter)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString ownInTemp = QStringLiteral("/lumibook-") + QString::number(::geteuid());
    const bool root_ = ::geteuid() == 0;
    struct Case {
        const char *name;
        QString runtime; // XDG_RUNTIME_DIR; null: unset
        bool runtimeUsed;
        mode_t tempFolderMode = 0; // the folder of the user's own in the temporary folder made first with this mode
        uid_t tempFolderOwner = ::geteuid();
        bool anyFolder = true; // false: none may be used
    };
    QList<Case> cases = {
        {"private runtime folder", folderMode(root.filePath(QStringLiteral("private")), 0700), true},
        {"runtime folder anyone may write in", folderMode(root.filePath(QStringLiteral("open")), 0777), false},
        {"runtime folder others may read", folderMode(root.filePath(QStringLiteral("readable")), 0755), false},
        {"runtime folder that is a file", root.filePath(QStringLiteral("private/a file")), false},
        {"no runtime folder", QString(), false},
        {"no runtime folder, temporary one open to all", QString(), false, 0777, ::geteuid(), false},
    };
    {
        // Made only now, after the list above has created the folder "private" that holds it.
        QFile file(root.filePath(QStringLiteral("private/a file")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Only root may give a folder to another user, so an ordinary run has six cases and a root run
    // eight.
    if (root_) {
        const QString others = folderMode(root.filePath(QStringLiteral("others")), 0700);
        ASSERT_EQ(::chown(QFile::encodeName(others).constData(), 65534, 65534), 0);
        cases.append({"runtime folder of another user", others, false});
        cases.append({"no runtime folder, temporary one made by another user", QString(), false, 0700, 65534, false});
    }
    int n = 0;
    for (const Case &c : cases) {
        // A fresh temporary folder for each case, so that a folder made in one cannot decide the
        // next.
        const QString temp = root.filePath(QStringLiteral("temp%1").arg(n++));
        ASSERT_TRUE(QDir().mkpath(temp));
        if (c.tempFolderMode) {
            const QString made = folderMode(temp + ownInTemp, c.tempFolderMode);
            // The group argument -1 leaves the group unchanged.
            ASSERT_EQ(::chown(QFile::encodeName(made).constData(), c.tempFolderOwner, gid_t(-1)), 0);
        }
        // Both variables last for one pass of the loop and are restored on the early continue too.
        const ScopedVariable runtime("XDG_RUNTIME_DIR", c.runtime);
        const ScopedVariable tmp("TMPDIR", temp);
        const QString lock = SingleInstance::lockPath();
        const QString socket = SingleInstance::socketPath();
        const QString folder = QFileInfo(lock).path();
        if (!c.anyFolder) {
            EXPECT_EQ(lock, QString()) << c.name;
            EXPECT_EQ(socket, QString()) << c.name;
            SingleInstance instance;
            EXPECT_TRUE(instance.isFirst()) << c.name;
            EXPECT_FALSE(SingleInstance::handOver(QStringLiteral("/a.alb"))) << c.name;
            // QDir::System makes the listing include sockets, which it would otherwise leave out.
            EXPECT_EQ(QDir(temp + ownInTemp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                      QStringList()) << c.name << ": nothing is made in a folder another user reaches";
            continue;
        }
        ASSERT_FALSE(lock.isEmpty()) << c.name;
        EXPECT_EQ(QFileInfo(socket).path(), folder) << c.name;
        // For user 1000 the second case, whose runtime folder is refused, must give
        // temp1/lumibook-1000.
        EXPECT_EQ(folder, c.runtimeUsed ? c.runtime : temp + ownInTemp) << c.name;
        // Where the case made no folder in advance, asking for the paths must already have created
        // it with these rights.
        const struct stat st = statOf(folder);
        EXPECT_TRUE(S_ISDIR(st.st_mode)) << c.name;
        EXPECT_EQ(st.st_uid, ::geteuid()) << c.name;
        EXPECT_EQ(st.st_mode & 0777, 0700u) << c.name;
        // Declared after the variables and so destroyed before them: the environment still names
        // this case's folders while the instance goes.
        SingleInstance instance;
        EXPECT_TRUE(instance.isFirst()) << c.name;
        EXPECT_TRUE(QFileInfo::exists(lock)) << c.name;
    }
}
