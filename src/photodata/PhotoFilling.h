#pragma once

#include "catalogue/BatchedWrites.h"
#include "catalogue/PictureTree.h"
#include "photodata/PhotoData.h"
#include "photodata/PhotoMapping.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class Recordset;

// Characteristics filled from the photographs' own data: only values still undefined ("-"), so that a value
// the user chose is never replaced; each new value goes into its value table, as the indexing window adds it.
namespace GeneralModule {

class PhotoFiller {
public:
    explicit PhotoFiller(const PhotoMapping &mapping);

    bool active() const { return mapping_.any(); }
    // Gives each undefined value of the characteristics the photograph's own, spelt as its value table
    // already holds it; true when a value changed.
    bool fill(std::array<QString, 12> &values, const PhotoData &data);
    // The same on the row being edited or added in `rs` (an Image record set).
    bool fillRow(Recordset &rs, const PhotoData &data);

private:
    QString tableSpelling(int characteristic, const QString &value);

    PhotoMapping mapping_;
    std::array<QHash<QString, QString>, 12> known_; // by value table: compare key -> Name
    std::array<bool, 12> loaded_ {};
};

// Reads the data of files ahead of a walk through them in order, a group at a time on every core.
class PhotoDataAhead {
public:
    explicit PhotoDataAhead(QStringList files);
    // The data of the file at `index` of the list.
    PhotoData dataOf(qsizetype index);

private:
    QStringList files_;
    qsizetype first_ = 0; // index of data_[0]
    QVector<PhotoData> data_;
};

// The hook of picture loading: the new rows of a folder's files get their photographs' data. Does nothing
// when the album maps no photo data.
class NewPictureFiller {
public:
    explicit NewPictureFiller(const QVector<FolderFiles> &folders);
    // Fills the row being added to rsImage for `file`.
    void fillNewRow(const QString &file);
    // False when the album maps no photo data: fillNewRow() then writes nothing.
    bool fills() const { return ahead_ != nullptr; }

private:
    PhotoFiller filler_;
    QStringList files_;
    qsizetype next_ = 0;
    std::unique_ptr<PhotoDataAhead> ahead_;
};

// The pictures of the album, or those of one folder (its own files, not its subfolders').
QStringList albumPictures(const QString &folder = {});
// The folders that hold the album's pictures, each ending with '/', sorted.
QStringList albumFolders();

// Fills the undefined characteristics of the pictures from their data, one transaction a group; stops
// before the next picture when `cancelled` says so. Returns the number of pictures changed.
qint32 fillFromPhotoData(
    const QStringList &files, const WriteProgress &progress = {}, const std::function<bool()> &cancelled = {});

} // namespace GeneralModule
