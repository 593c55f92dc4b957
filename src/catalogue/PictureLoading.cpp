/*
 * Adds picture rows to the open album, one file at a time. Two local callbacks drive the load: one
 * hands out the next file across the folders, the other tries to add its row, and writeInBatches
 * is given both. Rows are built on the shared rsImage recordset unless the photo filler takes them
 * over.
 */
#include "catalogue/PictureLoading.h"

#include "catalogue/FolderListing.h"
#include "photodata/PhotoFilling.h"
#include "store/AlbumAccess.h"
#include "store/CommonProcedures.h"

#include <array>

namespace GeneralModule {

qint32 LoadPictureFiles(const QString &folder, const QStringList &fileNames, const WriteProgress &progress)
{
    return LoadPictureFiles(QVector<FolderFiles> { { folder, fileNames } }, progress);
}

qint32 LoadPictureFiles(const QVector<FolderFiles> &folders, const WriteProgress &progress, const std::atomic_bool *cancel)
{
    // Without an open album nothing is read from the folders and the count is 0.
    if (!dbAlbum || !rsImage) {
        return 0;
    }
    static const std::array<QString, 12> carFields = [] {
        std::array<QString, 12> names;
        for (int i = 0; i < 12; ++i) {
            names[i] = QStringLiteral("Car") + QString::number(i);
        }
        return names;
    }();
    const QString undefined = QStringLiteral("-");
    const auto writeUnlessHeld = [](const QString &field, const QString &value) {
        const QVariant held = rsImage->Fields(field).Value();
        // The null test is needed because a null value's toString() is empty and would pass for an
        // empty legend already held.
        if (held.isNull() || held.toString() != value) {
            rsImage->Fields(field) = value;
        }
    };
    NewPictureFiller photoData(folders); // new rows take their photographs' own data
    qsizetype folder = 0;
    qsizetype next = 0;
    const auto nextFile = [&](QString &file) {
        if (cancel && cancel->load(std::memory_order_relaxed)) {
            return false;
        }
        // A loop, not a single step, so that folders without names are passed over: with name
        // counts 2, 0, 1, the third call moves from folder 0 straight to folder 2.
        while (folder < folders.size() && next >= folders[folder].names.size()) {
            ++folder;
            next = 0;
        }
        if (folder >= folders.size()) {
            return false;
        }
        file = joinPath(folders[folder].folder, folders[folder].names[next++]);
        return true;
    };
    const auto addIfNew = [&](const QString &file, bool again) {
        // When the filler is active it builds and adds the whole row, so the defaults below are
        // not written here.
        if (photoData.fills()) {
            return photoData.addNewRow(file, again);
        }
        rsImage->AddNew();
        rsImage->Fields(QStringLiteral("File")) = file;
        // A new row starts with the album's defaults: only a value that differs from them needs writing.
        for (const QString &field : carFields) {
            writeUnlessHeld(field, undefined);
        }
        writeUnlessHeld(QStringLiteral("Legend"), QString());
        // One insert that the unique path refuses for a file held already does the look-up too.
        return rsImage->AddUnlessHeld();
    };
    return writeInBatches(*dbAlbum, nextFile, addIfNew, progress);
}

} // namespace GeneralModule
