#include "catalogue/PictureTree.h"

#include <QFileInfo>
#include <QSet>

namespace PictureTree {

namespace {

// A folder as the file system knows it, whatever links led there; empty when it does not exist.
QString identity(const QString &folder) { return QFileInfo(folder).canonicalFilePath(); }

} // namespace

QVector<FolderFiles> walk(const QString &root, const FilePattern &pattern, const QStringList &skipped,
    const std::atomic_bool &cancel, const ReadingFolder &reading)
{
    QSet<QString> seen;
    for (const QString &folder : skipped) {
        const QString id = identity(folder);
        if (!id.isEmpty()) {
            seen.insert(id);
        }
    }
    QVector<FolderFiles> found;
    // Depth first with an explicit stack, so that a deep tree cannot exhaust the thread's own.
    QStringList pending { GeneralModule::folderListPath(root) };
    while (!pending.isEmpty() && !cancel.load(std::memory_order_relaxed)) {
        const QString folder = pending.takeLast();
        const QString id = identity(folder);
        if (id.isEmpty() || seen.contains(id)) {
            continue;
        }
        seen.insert(id);
        if (reading) {
            reading(folder);
        }
        QStringList names = GeneralModule::listFiles(folder, pattern);
        if (!names.isEmpty()) {
            found.append({ folder, std::move(names) });
        }
        const QStringList subfolders = GeneralModule::listSubfolders(folder);
        for (auto it = subfolders.crbegin(); it != subfolders.crend(); ++it) {
            pending.append(GeneralModule::joinPath(folder, *it));
        }
    }
    return found;
}

qsizetype fileCount(const QVector<FolderFiles> &folders)
{
    qsizetype count = 0;
    for (const FolderFiles &f : folders) {
        count += f.names.size();
    }
    return count;
}

} // namespace PictureTree
