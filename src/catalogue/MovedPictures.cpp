#include "catalogue/MovedPictures.h"

#include "catalogue/PictureLoading.h"
#include "store/AlbumAccess.h"
#include "store/CommonProcedures.h"
#include "store/EngineError.h"

#include <QFileInfo>
#include <QHash>

namespace GeneralModule {

namespace {

// Points the paragraphs' links at the pictures' new paths.
void relinkPictures(const QHash<QString, QString> &moved)
{
    if (moved.isEmpty() || !rsLinkedImages) {
        return;
    }
    Database::Transaction transaction(*dbAlbum);
    rsLinkedImages->MoveFirst();
    while (!rsLinkedImages->Eof()) {
        const auto it = moved.constFind(CompareKey(rsLinkedImages->Fields(QStringLiteral("File")).toString()));
        if (it != moved.constEnd()) {
            try {
                rsLinkedImages->Edit();
                rsLinkedImages->Fields(QStringLiteral("File")) = *it;
                rsLinkedImages->Update();
            } catch (const EngineError &) {
            }
        }
        rsLinkedImages->MoveNext();
    }
    transaction.Commit();
}

} // namespace

QStringList OldReferenceFolders()
{
    QStringList folders;
    QString previous;
    rsImage->MoveFirst();
    while (!rsImage->Eof()) {
        const QString folder = FolderOf(rsImage->Fields(QStringLiteral("File")).toString());
        if (folders.isEmpty() || folder.compare(previous, Qt::CaseInsensitive) != 0) {
            folders.append(folder);
            previous = folder;
        }
        rsImage->MoveNext();
    }
    return folders;
}

QString OldReferencePattern(const QString &oldFolder)
{
    return oldFolder + QStringLiteral("*.*");
}

QString NewReferencePattern(const QString &folderListPath)
{
    return folderListPath + (folderListPath.endsWith(u'/') ? QStringLiteral("*.*") : QStringLiteral("/*.*"));
}

qint32 ReloadMovedPictures(const QString &oldFolder, const QString &newFolder, const WriteProgress &progress)
{
    if (!dbAlbum || !rsImage) {
        return 0;
    }
    const QString criteria
        = QStringLiteral("([File] LIKE '") + QuoteText(LiteralPattern(oldFolder)) + QStringLiteral("*.*')");
    // Rows are visited in table order, each once: a row that still matches after its rewrite (the new folder
    // lies inside the old one) lies behind the walk.
    bool first = true;
    const auto nextRow = [&](QString &file) {
        if (first) {
            rsImage->FindFirst(criteria);
            first = false;
        } else {
            rsImage->FindNext(criteria);
        }
        if (rsImage->NoMatch()) {
            return false;
        }
        file = rsImage->Fields(QStringLiteral("File")).toString();
        return true;
    };
    QHash<QString, QString> moved;
    const auto rewrite = [&](const QString &file, bool again) {
        moved.remove(CompareKey(file)); // a group written again starts from the old paths
        if (again) {
            // Back on the row, so that the walk goes on after the group's last row.
            rsImage->FindFirst(TextEquals(QStringLiteral("File"), file));
            if (rsImage->NoMatch()) {
                return false;
            }
        }
        const QString newPath = newFolder + FileNameOf(file);
        const QFileInfo info(newPath);
        if (!info.isFile() || info.isHidden()) {
            return false;
        }
        rsImage->Edit();
        rsImage->Fields(QStringLiteral("File")) = newPath;
        rsImage->Update(); // refused by the unique index when another picture already has the new path
        if (newPath != file) {
            moved.insert(CompareKey(file), newPath);
        }
        return true;
    };
    const qint32 count = writeInBatches(*dbAlbum, nextRow, rewrite, progress);
    try {
        relinkPictures(moved);
    } catch (const EngineError &) {
        // The links keep the old paths; the pictures themselves are re-pointed.
    }
    return count;
}

} // namespace GeneralModule
