#include "store/FileReplacement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileReplacement {

namespace {

// The file a symbolic link leads to is the one replaced: replacing the link would leave the old content
// (an album without its new password) where the link pointed, and the link broken off.
QString realTarget(const QString &target)
{
    const QFileInfo info(target);
    if (!info.isSymLink()) {
        return target;
    }
    const QString resolved = info.canonicalFilePath();
    return resolved.isEmpty() ? info.symLinkTarget() : resolved; // a dangling link: made where it points
}

QString prefixOf(const QString &target)
{
    const QFileInfo info(realTarget(target));
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + u'.';
}

bool syncPath(const QByteArray &path, int flags)
{
    const int fd = ::open(path.constData(), flags | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

QString temporaryBeside(const QString &target)
{
    QString temporary;
    do {
        temporary = prefixOf(target)
            + QStringLiteral("%1.tmp").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    } while (QFileInfo::exists(temporary) || QFileInfo(temporary).isSymLink());
    return temporary;
}

bool createLike(const QString &temporary, const QString &target)
{
    // 0666 less the umask, as for any new file; a replaced file keeps the mode it had (a private album stays
    // private).
    const int fd = ::open(QFile::encodeName(temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        return false;
    }
    struct stat old { };
    bool ok = true;
    if (::stat(QFile::encodeName(target).constData(), &old) == 0) {
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    }
    ::close(fd);
    if (!ok) {
        QFile::remove(temporary);
    }
    return ok;
}

bool replace(const QString &temporary, const QString &target)
{
    const QByteArray from = QFile::encodeName(temporary);
    const QByteArray to = QFile::encodeName(realTarget(target));
    if (!syncPath(from, O_RDONLY) || std::rename(from.constData(), to.constData()) != 0) {
        QFile::remove(temporary);
        return false;
    }
    syncPath(QFile::encodeName(QFileInfo(realTarget(target)).absolutePath()), O_RDONLY | O_DIRECTORY);
    return true;
}

void removeLeftovers(const QString &target)
{
    const QFileInfo info(realTarget(target));
    static const QRegularExpression ours(QStringLiteral("^[0-9a-f]{8}\\.tmp(-journal|-wal|-shm)?$"));
    const QString prefix = u'.' + info.fileName() + u'.';
    const QDir folder(info.absolutePath());
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (name.startsWith(prefix) && ours.match(QStringView(name).sliced(prefix.size())).hasMatch()) {
            QFile::remove(folder.filePath(name));
        }
    }
}

} // namespace FileReplacement
