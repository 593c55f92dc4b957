#pragma once

#include "catalogue/BatchedWrites.h"
#include "catalogue/PictureTree.h"
#include "photodata/PhotoData.h"
#include "photodata/PhotoMapping.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <QFuture>

#include <array>
#include <functional>

class Recordset;

// Characteristics filled from the photographs' own data: only values still undefined ("-"), so that a value
// the user chose is never replaced; each new value goes into its value table, as the indexing window adds it.
namespace GeneralModule {

// A value a photograph gives a characteristic, cleaned as a typed value is, with the key its value table
// compares it by; empty where the photograph gives none.
struct GivenValue {
    QString value;
    QString key;
    const QString *spelled = nullptr; // the value table's spelling of it, where the reading found it there
};
using GivenValues = std::array<GivenValue, 12>;
GivenValues givenValues(const PhotoData &data, const PhotoMapping &mapping);

// A value new to its value table, to be added there with the row that first gives it.
struct TableAddition {
    int table;
    GivenValue value;
};
using TableAdditions = QVector<TableAddition>;
using ValueTables = std::array<QHash<QString, QString>, 12>; // by value table: compare key -> Name

class PhotoFiller {
public:
    explicit PhotoFiller(const PhotoMapping &mapping);

    bool active() const { return mapping_.any(); }
    const PhotoMapping &mapping() const { return mapping_; }
    // Gives each undefined value of the characteristics the one the photograph gives, spelt as its value
    // table already holds it; the values new to their tables go to `additions`, for addToTables() once the
    // row is written. True when a value changed.
    bool fill(std::array<QString, 12> &values, const GivenValues &given, TableAdditions &additions);
    void addToTables(const TableAdditions &additions);
    // Fills the row being edited in `rs` (an Image record set) and adds its new values to their tables.
    bool fillRow(Recordset &rs, const GivenValues &given);
    // Told before each row of a batch is written (`again` as the batch gives it): a group written again after
    // the engine lost it lost the values it added to the value tables too, which are then read again; true
    // when they were.
    bool beforeWrite(bool again);
    // The value tables of the mapped characteristics, read now, as their values are spelt.
    const ValueTables &knownValues();

private:
    QString tableSpelling(int characteristic, const GivenValue &value, TableAdditions &additions);
    void loadTable(int table);

    PhotoMapping mapping_;
    ValueTables known_;
    std::array<GivenValue, 12> last_; // by value table: the last value spelt (the photographs of a folder share most)
    std::array<bool, 12> loaded_ {};
    bool again_ = false;
};

// Reads the data of files ahead of a walk through them in order, a group at a time on every core, the next
// groups while the current one is used, and gives the values each photograph gives under `mapping`. With
// `known`, each value is also looked up in its value table as `known` holds it when its group starts.
class PhotoValuesAhead {
public:
    PhotoValuesAhead(QStringList files, const PhotoMapping &mapping, const ValueTables *known = nullptr);
    ~PhotoValuesAhead(); // waits for the groups being read
    PhotoValuesAhead(const PhotoValuesAhead &) = delete;
    PhotoValuesAhead &operator=(const PhotoValuesAhead &) = delete;
    // The values of the file at `index` of the list.
    const GivenValues &valuesOf(qsizetype index);
    // The spellings found so far are dropped: the value tables were read again.
    void forgetSpellings();

private:
    struct Photo {
        QString file;
        GivenValues values;
    };
    struct Group {
        qsizetype first = 0; // index of photos[0] in the list
        QVector<Photo> photos;
        QFuture<void> reading;
        ValueTables known; // as the values were looked up
        bool read = false; // waited for since started
        bool holds(qsizetype index) const { return index >= first && index < first + photos.size(); }
    };
    // Starts reading `group` with the files from end_ on, and moves end_ past them.
    void startGroup(Group &group);
    void waitFor(Group &group);

    QStringList files_;
    PhotoMapping mapping_;
    const ValueTables *known_;
    // Several groups are read ahead, so that the cores stay busy while a group ends on the slowest of them;
    // groups_[inUse_] is the one in use, the others follow it in turn.
    std::array<Group, 4> groups_;
    std::size_t inUse_ = 0;
    qsizetype end_ = 0; // the first file no group reads
};

// The hook of picture loading: the new rows of a folder's files get their photographs' data. Does nothing
// when the album maps no photo data.
class NewPictureFiller {
public:
    explicit NewPictureFiller(const QVector<FolderFiles> &folders);
    // False when the album maps no photo data: its rows are added as by a load without it.
    bool fills() const { return ahead_ != nullptr; }
    // Adds the row of `file` to rsImage with its photograph's data, in one insert, unless the album holds the
    // file already; true when added. `again` as the write of a batch gives it.
    bool addNewRow(const QString &file, bool again);

private:
    PhotoFiller filler_;
    QStringList files_;
    qsizetype next_ = 0;
    QStringList row_; // the values of the row being added, in the order of rowFields()
    TableAdditions additions_;
    std::unique_ptr<PhotoValuesAhead> ahead_;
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
