#include "photodata/PhotoFilling.h"

#include "catalogue/FolderListing.h"
#include "catalogue/PictureIndex.h"
#include "store/AlbumAccess.h"
#include "store/CommonProcedures.h"
#include "store/EngineError.h"

#include <QThread>
#include <QtConcurrent/QtConcurrentMap>

namespace GeneralModule {

namespace {

const QString undefinedMark = QStringLiteral("-");

QString carField(int i)
{
    return QStringLiteral("Car") + QString::number(i);
}

// Enough files to keep every core busy, few enough that the first rows wait little.
qsizetype aheadGroup()
{
    return qMax(64, QThread::idealThreadCount() * 16);
}

} // namespace

PhotoFiller::PhotoFiller(const PhotoMapping &mapping)
    : mapping_(mapping)
{
}

QString PhotoFiller::tableSpelling(int characteristic, const QString &value)
{
    const int table = valueTableOf(characteristic);
    auto &known = known_[std::size_t(table)];
    if (!loaded_[std::size_t(table)]) {
        for (const QString &name : readValueTable(table)) {
            known.insert(CompareKey(name), name);
        }
        loaded_[std::size_t(table)] = true;
    }
    const QString cleaned = cleanValue(value);
    const QString key = CompareKey(cleaned);
    const auto held = known.constFind(key);
    if (held != known.constEnd()) {
        return held.value();
    }
    try {
        addTableValue(table, cleaned);
    } catch (const EngineError &) {
        // The picture holds the value all the same, as a value typed in the indexing window does.
    }
    known.insert(key, cleaned);
    return cleaned;
}

bool PhotoFiller::fill(std::array<QString, 12> &values, const PhotoData &data)
{
    if (!active() || data.isEmpty()) {
        return false;
    }
    const std::array<QString, 12> given = photoValues(data, mapping_);
    bool changed = false;
    for (int i = 0; i < characteristicCount; ++i) {
        QString &value = values[std::size_t(i)];
        const QString &photo = given[std::size_t(i)];
        if (!photo.isEmpty() && (value.isEmpty() || value == undefinedMark)) {
            value = tableSpelling(i, photo);
            changed = true;
        }
    }
    return changed;
}

bool PhotoFiller::fillRow(Recordset &rs, const PhotoData &data)
{
    std::array<QString, 12> values;
    for (int i = 0; i < characteristicCount; ++i) {
        values[std::size_t(i)] = rs.Fields(carField(i)).toString();
    }
    const std::array<QString, 12> before = values;
    if (!fill(values, data)) {
        return false;
    }
    for (int i = 0; i < characteristicCount; ++i) {
        if (values[std::size_t(i)] != before[std::size_t(i)]) {
            rs.Fields(carField(i)) = values[std::size_t(i)];
        }
    }
    return true;
}

PhotoDataAhead::PhotoDataAhead(QStringList files)
    : files_(std::move(files))
{
}

PhotoData PhotoDataAhead::dataOf(qsizetype index)
{
    if (index < 0 || index >= files_.size()) {
        return {};
    }
    if (index < first_ || index >= first_ + data_.size()) {
        first_ = index;
        const QStringList group = files_.mid(index, aheadGroup());
        data_ = QtConcurrent::blockingMapped<QVector<PhotoData>>(group, readPhotoData);
    }
    return data_[index - first_];
}

NewPictureFiller::NewPictureFiller(const QVector<FolderFiles> &folders)
    : filler_(PhotoMapping::ofAlbum())
{
    if (!filler_.active()) {
        return;
    }
    for (const FolderFiles &folder : folders) {
        for (const QString &name : folder.names) {
            files_.append(joinPath(folder.folder, name));
        }
    }
    ahead_ = std::make_unique<PhotoDataAhead>(files_);
}

void NewPictureFiller::fillNewRow(const QString &file)
{
    if (!ahead_) {
        return;
    }
    // Rows are added in list order, passing over the files the album holds already.
    qsizetype at = files_.indexOf(file, next_);
    if (at < 0) {
        at = files_.indexOf(file); // a group written again after the engine lost it
    }
    if (at < 0) {
        return;
    }
    next_ = at + 1;
    filler_.fillRow(*rsImage, ahead_->dataOf(at));
}

QStringList albumPictures(const QString &folder)
{
    QStringList files;
    const QString folderKey = CompareKey(folder.endsWith(u'/') || folder.isEmpty() ? folder : folder + u'/');
    for (rsImage->MoveFirst(); !rsImage->Eof(); rsImage->MoveNext()) {
        const QString file = rsImage->Fields(QStringLiteral("File")).toString();
        if (folder.isEmpty() || CompareKey(FolderOf(file)) == folderKey) {
            files.append(file);
        }
    }
    return files;
}

QStringList albumFolders()
{
    QHash<QString, QString> folders; // compare key -> folder
    for (rsImage->MoveFirst(); !rsImage->Eof(); rsImage->MoveNext()) {
        const QString folder = FolderOf(rsImage->Fields(QStringLiteral("File")).toString());
        folders.insert(CompareKey(folder), folder);
    }
    QStringList list = folders.values();
    list.sort(Qt::CaseInsensitive);
    return list;
}

qint32 fillFromPhotoData(
    const QStringList &files, const WriteProgress &progress, const std::function<bool()> &cancelled)
{
    PhotoFiller filler(PhotoMapping::ofAlbum());
    if (!filler.active() || files.isEmpty()) {
        return 0;
    }
    PhotoDataAhead ahead(files);
    qsizetype next = 0;
    const auto nextFile = [&](QString &file) {
        if (next >= files.size() || (cancelled && cancelled())) {
            return false;
        }
        file = files[next++];
        return true;
    };
    const auto fillOne = [&](const QString &file, bool again) {
        // A group written again after the engine lost it starts over from its first file.
        const PhotoData data = ahead.dataOf(files.indexOf(file, again ? 0 : next - 1));
        rsImage->FindFirst(TextEquals(QStringLiteral("File"), file));
        if (rsImage->NoMatch() || data.isEmpty()) {
            return false;
        }
        rsImage->Edit();
        if (!filler.fillRow(*rsImage, data)) {
            rsImage->CancelUpdate();
            return false;
        }
        rsImage->Update();
        return true;
    };
    return writeInBatches(*dbAlbum, nextFile, fillOne, progress);
}

} // namespace GeneralModule
