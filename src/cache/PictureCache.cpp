#include "cache/PictureCache.h"

#include "platform/Random.h"
#include "platform/Volumes.h"
#include "store/AlbumAccess.h"
#include "store/CommonProcedures.h"
#include "store/EngineError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace GeneralModule {

namespace {

constexpr qint64 kBytesPerMb = 1000000;
constexpr int kNameAttempts = 100;
const QString kCopyPrefix = QStringLiteral("TEMP");

QString criteriaOn(const char *field, const QString &path) { return TextEquals(QLatin1String(field), path); }

// Only a copy that the cache itself made may ever be deleted: a plain file directly in the cache folder
// whose name starts with TEMP. Whether a row of this album records it does not matter: copies of pictures
// deleted since, another album's copies and copies left by an interrupted run are the cache's all the same.
bool isCacheCopy(const QString &path, const QString &folder)
{
    const QFileInfo info(path);
    return FolderOf(path) == folder && FileNameOf(path).startsWith(kCopyPrefix) && info.isFile() && !info.isSymLink();
}

QStringList folderContent(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Every file of the folder counts against the budget, the cache's copies and others alike.
qint64 folderSize(const QString &folder)
{
    qint64 total = 0;
    for (const QString &name : folderContent(folder)) {
        total += QFileInfo(folder + name).size();
    }
    return total;
}

// Empties the cache: deletes every copy of its own in the folder and drops the links to them.
void flushCache(const QString &folder)
{
    QSet<QString> deleted;
    for (const QString &name : folderContent(folder)) {
        const QString file = folder + name;
        if (isCacheCopy(file, folder) && QFile::remove(file)) {
            deleted.insert(file);
        }
    }
    const QString criteria = QStringLiteral("([SourceFile] LIKE '") + QuoteText(LiteralPattern(folder + kCopyPrefix))
        + QStringLiteral("*')");
    rsImage->FindFirst(criteria);
    while (!rsImage->NoMatch()) {
        if (deleted.contains(rsImage->Fields(QStringLiteral("SourceFile")).toString())) {
            rsImage->Edit();
            rsImage->Fields(QStringLiteral("SourceFile")) = QString();
            rsImage->Update();
        }
        rsImage->FindNext(criteria);
    }
}

// A name no file has and no picture records, even one whose copy was deleted by hand.
QString freeCopyName(const QString &folder, const QString &fileName)
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QString copy = folder + kCopyPrefix + QString::number(int(Rnd() * 10000)) + fileName;
        if (QFileInfo::exists(copy) || QFileInfo(copy).isSymLink()) {
            continue;
        }
        rsImage->FindFirst(criteriaOn("SourceFile", copy));
        if (rsImage->NoMatch()) {
            return copy;
        }
    }
    return {};
}

void copyIntoCache(const QString &path, const QString &folder)
{
    rsImage->FindFirst(criteriaOn("File", path));
    if (rsImage->NoMatch()) {
        return; // a copy of a picture the album does not hold would belong to nobody
    }
    const QString copy = freeCopyName(folder, FileNameOf(path));
    if (copy.isEmpty() || !QFile::copy(path, copy)) { // QFile::copy never overwrites
        return;
    }
    try {
        rsImage->FindFirst(criteriaOn("File", path));
        if (rsImage->NoMatch()) {
            QFile::remove(copy);
            return;
        }
        rsImage->Edit();
        rsImage->Fields(QStringLiteral("SourceFile")) = copy;
        rsImage->Update();
    } catch (const EngineError &) {
        QFile::remove(copy); // ours, and recorded nowhere
        throw;
    }
}

void bufferPicture(const QString &path)
{
    if (!albumIsOpen()) {
        return;
    }
    const qint16 budget = GetBufferSize();
    const QString folder = GetBufferFolder();
    const QString cdrom = GetCDROMDrive();
    if (budget <= 0 || folder.isEmpty() || cdrom.isEmpty()) {
        return;
    }
    if (DriveOf(path).compare(cdrom, Qt::CaseInsensitive) != 0 || path.startsWith(folder)) {
        return;
    }
    const QFileInfo source(path);
    if (!source.isFile()) {
        return;
    }
    const qint64 limit = budget * kBytesPerMb;
    if (cacheTotalBytes == 0) {
        cacheTotalBytes = folderSize(folder);
    }
    cacheTotalBytes += source.size();
    if (cacheTotalBytes > limit) {
        flushCache(folder);
        // What is left is not the cache's to delete. Past the budget on its own, it leaves no room: the
        // folder never holds more than the budget and one picture.
        const qint64 others = folderSize(folder);
        if (others > limit) {
            ResetCacheCount();
            return;
        }
        cacheTotalBytes = others + source.size();
    }
    copyIntoCache(path, folder);
}

} // namespace

namespace {

// The picture's cached copy as its row records it, empty when it has none; rsImage stays on the row.
QString recordedCopy(const QString &file)
{
    if (!albumIsOpen()) {
        return {};
    }
    rsImage->FindFirst(criteriaOn("File", file));
    return rsImage->NoMatch() ? QString() : rsImage->Fields(QStringLiteral("SourceFile")).toString();
}

} // namespace

QString GetBufferedFile(const QString &file)
{
    try {
        const QString copy = recordedCopy(file);
        if (copy.isEmpty()) {
            return file;
        }
        if (QFileInfo(copy).isFile()) {
            return copy;
        }
        rsImage->Edit();
        rsImage->Fields(QStringLiteral("SourceFile")) = QString();
        rsImage->Update();
    } catch (const EngineError &) {
        // The picture's own path still serves.
    }
    return file;
}

QString BufferedFileUnchanged(const QString &file)
{
    try {
        const QString copy = recordedCopy(file);
        if (!copy.isEmpty() && QFileInfo(copy).isFile()) {
            return copy;
        }
    } catch (const EngineError &) {
        // The picture's own path still serves.
    }
    return file;
}

QSet<QString> PicturesWithCopies()
{
    QSet<QString> files;
    if (!albumIsOpen()) {
        return files;
    }
    const QString criteria = QStringLiteral("[SourceFile] > ''");
    rsImage->FindFirst(criteria);
    while (!rsImage->NoMatch()) {
        files.insert(rsImage->Fields(QStringLiteral("File")).toString());
        rsImage->FindNext(criteria);
    }
    return files;
}

void BufferPicture(const QString &path)
{
    try {
        bufferPicture(path);
    } catch (const EngineError &) {
    } catch (const PathError &) {
    }
}

void ResetCacheCount()
{
    cacheTotalBytes = 0;
}

} // namespace GeneralModule
