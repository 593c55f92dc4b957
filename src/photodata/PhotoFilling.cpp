#include "photodata/PhotoFilling.h"

#include "catalogue/FolderListing.h"
#include "catalogue/PictureIndex.h"
#include "store/AlbumAccess.h"
#include "store/CommonProcedures.h"
#include "store/EngineError.h"

#include <QThread>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>

namespace GeneralModule {

namespace {

const QString undefinedMark = QStringLiteral("-");

const QString &carField(int i)
{
    static const std::array<QString, 12> names = [] {
        std::array<QString, 12> list;
        for (int n = 0; n < characteristicCount; ++n) {
            list[std::size_t(n)] = QStringLiteral("Car") + QString::number(n);
        }
        return list;
    }();
    return names[std::size_t(i)];
}

// The columns a new picture row is written with: a template's defaults may differ from a new row's values.
const QStringList &rowFields()
{
    static const QStringList fields = [] {
        QStringList list { QStringLiteral("File") };
        for (int n = 0; n < characteristicCount; ++n) {
            list.append(carField(n));
        }
        list.append(QStringLiteral("Legend"));
        return list;
    }();
    return fields;
}

// Enough files to keep every core busy, few enough that the first rows wait little.
qsizetype aheadGroup()
{
    return qMax(256, QThread::idealThreadCount() * 64);
}

} // namespace

PhotoFiller::PhotoFiller(const PhotoMapping &mapping)
    : mapping_(mapping)
{
}

GivenValues givenValues(const PhotoData &data, const PhotoMapping &mapping)
{
    GivenValues given;
    const std::array<QString, 12> values = photoValues(data, mapping);
    for (int i = 0; i < characteristicCount; ++i) {
        if (!values[std::size_t(i)].isEmpty()) {
            const QString cleaned = cleanValue(values[std::size_t(i)]);
            given[std::size_t(i)] = { cleaned, CompareKey(cleaned) };
        }
    }
    return given;
}

QString PhotoFiller::tableSpelling(int characteristic, const GivenValue &value, TableAdditions &additions)
{
    const int table = valueTableOf(characteristic);
    if (!loaded_[std::size_t(table)]) {
        loadTable(table);
    }
    const auto &known = known_[std::size_t(table)];
    GivenValue &last = last_[std::size_t(table)];
    if (!last.key.isNull() && last.key == value.key) {
        return last.value;
    }
    const auto held = known.constFind(value.key);
    if (held != known.constEnd()) {
        last = { held.value(), value.key };
        return held.value();
    }
    // Characteristics that share a table may both give it the same new value.
    for (const TableAddition &addition : std::as_const(additions)) {
        if (addition.table == table && addition.value.key == value.key) {
            return addition.value.value;
        }
    }
    additions.append({ table, value });
    return value.value;
}

void PhotoFiller::loadTable(int table)
{
    auto &known = known_[std::size_t(table)];
    known.clear();
    for (const QString &name : readValueTable(table)) {
        known.insert(CompareKey(name), name);
    }
    loaded_[std::size_t(table)] = true;
}

const ValueTables &PhotoFiller::knownValues()
{
    for (const int characteristic : mapping_.target) {
        if (characteristic != notMapped && !loaded_[std::size_t(valueTableOf(characteristic))]) {
            loadTable(valueTableOf(characteristic));
        }
    }
    return known_;
}

bool PhotoFiller::beforeWrite(bool again)
{
    const bool lost = again && !again_;
    again_ = again;
    if (lost) {
        loaded_ = {};
        last_ = {};
        knownValues();
    }
    return lost;
}

void PhotoFiller::addToTables(const TableAdditions &additions)
{
    for (const TableAddition &addition : additions) {
        try {
            addTableValue(addition.table, addition.value.value);
        } catch (const EngineError &) {
            // The picture holds the value all the same, as a value typed in the indexing window does.
        }
        known_[std::size_t(addition.table)].insert(addition.value.key, addition.value.value);
        last_[std::size_t(addition.table)] = addition.value;
    }
}

bool PhotoFiller::fill(std::array<QString, 12> &values, const GivenValues &given, TableAdditions &additions)
{
    if (!active()) {
        return false;
    }
    bool changed = false;
    for (int i = 0; i < characteristicCount; ++i) {
        QString &value = values[std::size_t(i)];
        const GivenValue &photo = given[std::size_t(i)];
        if (!photo.value.isEmpty() && (value.isEmpty() || value == undefinedMark)) {
            value = photo.spelled ? *photo.spelled : tableSpelling(i, photo, additions);
            changed = true;
        }
    }
    return changed;
}

bool PhotoFiller::fillRow(Recordset &rs, const GivenValues &given)
{
    // Only the columns the photograph gives a value for are read.
    std::array<QString, 12> values;
    for (int i = 0; i < characteristicCount; ++i) {
        if (!given[std::size_t(i)].value.isEmpty()) {
            values[std::size_t(i)] = rs.Fields(carField(i)).toString();
        }
    }
    const std::array<QString, 12> before = values;
    TableAdditions additions;
    if (!fill(values, given, additions)) {
        return false;
    }
    addToTables(additions);
    for (int i = 0; i < characteristicCount; ++i) {
        if (values[std::size_t(i)] != before[std::size_t(i)]) {
            rs.Fields(carField(i)) = values[std::size_t(i)];
        }
    }
    return true;
}

PhotoValuesAhead::PhotoValuesAhead(QStringList files, const PhotoMapping &mapping, const ValueTables *known)
    : files_(std::move(files))
    , mapping_(mapping)
    , known_(known)
{
    for (Group &group : groups_) {
        startGroup(group);
    }
}

PhotoValuesAhead::~PhotoValuesAhead()
{
    for (Group &group : groups_) {
        group.reading.waitForFinished();
    }
}

void PhotoValuesAhead::startGroup(Group &group)
{
    // The slots of the group read before are used again, and their values replaced on the reading threads:
    // strings freed by the thread that did not allocate them cost the walk more than writing its rows.
    group.first = end_;
    group.read = false;
    group.photos.resize(qBound<qsizetype>(0, files_.size() - end_, aheadGroup()));
    for (qsizetype i = 0; i < group.photos.size(); ++i) {
        group.photos[i].file = files_[end_ + i];
    }
    end_ += group.photos.size();
    // The values are found, cleaned and spelt on the reading threads too: the walk that uses them is left the
    // writing. The group's copy of the tables stays as it is while the walk adds to the tables.
    if (known_) {
        group.known = *known_;
    }
    const PhotoMapping mapping = mapping_;
    const ValueTables *known = known_ ? &group.known : nullptr;
    group.reading = QtConcurrent::map(group.photos, [mapping, known](Photo &photo) {
        photo.values = givenValues(readPhotoData(photo.file), mapping);
        for (int i = 0; known && i < characteristicCount; ++i) {
            GivenValue &given = photo.values[std::size_t(i)];
            if (!given.value.isEmpty()) {
                const auto &table = (*known)[std::size_t(valueTableOf(i))];
                const auto held = table.constFind(given.key);
                given.spelled = held != table.constEnd() ? &held.value() : nullptr;
            }
        }
    });
}

void PhotoValuesAhead::forgetSpellings()
{
    for (Group &group : groups_) {
        waitFor(group);
        group.known = {};
        for (Photo &photo : group.photos) {
            for (GivenValue &given : photo.values) {
                given.spelled = nullptr;
            }
        }
    }
}

void PhotoValuesAhead::waitFor(Group &group)
{
    if (!group.read) {
        group.reading.waitForFinished();
        group.read = true;
    }
}

const GivenValues &PhotoValuesAhead::valuesOf(qsizetype index)
{
    static const GivenValues none;
    if (index < 0 || index >= files_.size()) {
        return none;
    }
    std::size_t ahead = 0;
    while (ahead < groups_.size() && !groups_[(inUse_ + ahead) % groups_.size()].holds(index)) {
        ++ahead;
    }
    if (ahead == groups_.size()) {
        // A jump back, or beyond the groups read ahead: all are read again from there.
        for (Group &group : groups_) {
            group.reading.waitForFinished();
        }
        end_ = index;
        for (std::size_t k = 0; k < groups_.size(); ++k) {
            startGroup(groups_[(inUse_ + k) % groups_.size()]);
        }
        ahead = 0;
    }
    // The groups passed go on beyond the last one.
    for (; ahead > 0; --ahead) {
        Group &passed = groups_[inUse_];
        waitFor(passed);
        startGroup(passed);
        inUse_ = (inUse_ + 1) % groups_.size();
    }
    Group &group = groups_[inUse_];
    waitFor(group);
    return group.photos[index - group.first].values;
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
    ahead_ = std::make_unique<PhotoValuesAhead>(files_, filler_.mapping(), &filler_.knownValues());
}

bool NewPictureFiller::addNewRow(const QString &file, bool again)
{
    if (filler_.beforeWrite(again)) {
        ahead_->forgetSpellings();
    }
    // The insert's unique index compares ASCII letters as the album does; others are compared by a find.
    if (!isAscii(file)) {
        rsImage->FindFirst(TextEquals(QStringLiteral("File"), file));
        if (!rsImage->NoMatch()) {
            return false;
        }
    }
    // Rows are added in list order, passing over the files the album holds already.
    qsizetype at = files_.indexOf(file, next_);
    if (at < 0) {
        at = files_.indexOf(file); // a group written again after the engine lost it
    }
    next_ = at + 1;
    std::array<QString, 12> values;
    values.fill(undefinedMark);
    additions_.clear();
    filler_.fill(values, ahead_->valuesOf(at), additions_);
    row_.resize(rowFields().size());
    row_[0] = file;
    std::copy(values.cbegin(), values.cend(), row_.begin() + 1);
    row_.last() = QString(); // the legend
    if (!rsImage->InsertUnlessHeld(rowFields(), row_)) {
        return false;
    }
    filler_.addToTables(additions_);
    return true;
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
    PhotoValuesAhead ahead(files, filler.mapping());
    qsizetype next = 0;
    const auto nextFile = [&](QString &file) {
        if (next >= files.size() || (cancelled && cancelled())) {
            return false;
        }
        file = files[next++];
        return true;
    };
    const auto fillOne = [&](const QString &file, bool again) {
        filler.beforeWrite(again);
        // A group written again after the engine lost it starts over from its first file.
        const GivenValues &given = ahead.valuesOf(files.indexOf(file, again ? 0 : next - 1));
        if (std::all_of(given.begin(), given.end(), [](const GivenValue &v) { return v.value.isEmpty(); })) {
            return false;
        }
        rsImage->FindFirst(TextEquals(QStringLiteral("File"), file));
        if (rsImage->NoMatch()) {
            return false;
        }
        rsImage->Edit();
        if (!filler.fillRow(*rsImage, given)) {
            rsImage->CancelUpdate();
            return false;
        }
        rsImage->Update();
        return true;
    };
    return writeInBatches(*dbAlbum, nextFile, fillOne, progress);
}

} // namespace GeneralModule
