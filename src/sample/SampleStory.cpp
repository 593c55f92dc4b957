/*
 * Gives each user a writable copy of the installed sample album and hands out its path. An album
 * already present under its final name is returned untouched, user changes included. Otherwise the
 * pictures are copied first, then the album under a temporary name; its picture paths are
 * rewritten while it is open, and a rename puts it in place.
 */
#include "sample/SampleStory.h"

#include "catalogue/MovedPictures.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "store/AlbumAccess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdio>

using namespace GeneralModule;

namespace SampleStory {

namespace {

QString userFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/sample");
}

constexpr QFile::Permissions ownerReadWrite = QFile::ReadOwner | QFile::WriteOwner;

// `to` must end with a slash, since file names are appended to it directly.
bool copyPictures(const QString &to)
{
    const QDir from(installedFolder() + u'/' + pictureFolder);
    if (!QDir().mkpath(to)) {
        return false;
    }
    for (const QString &name : from.entryList(QDir::Files)) {
        const QString target = to + name;
        // QFile::copy refuses to overwrite, so a picture left by an interrupted attempt would make
        // this one fail.
        QFile::remove(target);
        if (!QFile::copy(from.filePath(name), target)) {
            return false;
        }
        // The copy takes over the source's permissions, which may be read-only in an installed
        // folder.
        QFile::setPermissions(target, ownerReadWrite | QFile::ReadGroup | QFile::ReadOther);
    }
    return true;
}

// Opens the copy only to re-point its pictures, so the album remembered is left as it was.
bool pointAtPictures(const QString &album, const QString &pictures)
{
    const QString remembered = GetLastAlbum();
    bool pointed = OpenAlbum(album);
    if (pointed) {
        const qint32 count = rsImage->RecordCount();
        // One picture not re-pointed fails the whole copy.
        pointed = ReloadMovedPictures(pictureFolder, pictures) == count;
    }
    CloseAlbum();
    SetLastAlbum(remembered);
    return pointed;
}

} // namespace

QString installedFolder()
{
    return programFolder() + QStringLiteral("/sample");
}

bool isInstalled()
{
    return QFile::exists(installedFolder() + u'/' + albumName);
}

QString userCopy()
{
    const QString folder = userFolder();
    const QString album = folder + u'/' + albumName;
    if (QFile::exists(album)) {
        return album;
    }
    // Written under another name and renamed when whole, so that a half-made copy is never taken for one.
    const QString partial = album + QStringLiteral(".part");
    const QString pictures = folder + u'/' + pictureFolder;
    QFile::remove(partial);
    // The order matters: the album must be writable before it is opened for re-pointing, and
    // closed again before the rename.
    const bool made = copyPictures(pictures) && QFile::copy(installedFolder() + u'/' + albumName, partial)
        && QFile::setPermissions(partial, ownerReadWrite) && pointAtPictures(partial, pictures)
        && std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(album).constData()) == 0;
    if (!made) {
        QFile::remove(partial);
        dialogs().message(QCoreApplication::translate("SampleStory", "The sample story could not be copied to %1.").arg(folder),
            Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
        return {};
    }
    return album;
}

bool isInUserCopy(const QString &file)
{
    // The slash is added after cleanPath, which strips it; without it a sibling folder "sample2"
    // would match too.
    const QString folder = QDir::cleanPath(userFolder()) + u'/';
    return QDir::cleanPath(QFileInfo(file).absoluteFilePath()).startsWith(folder);
}

} // namespace SampleStory
