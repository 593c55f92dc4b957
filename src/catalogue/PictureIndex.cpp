/*
 * Finds, edits and removes the album's picture rows, and maintains the tables of values that those
 * rows' characteristics may take. The picture rows are reached through the shared recordset
 * rsImage: a function searches for its row first and then works on the current one, so a call
 * moves the position of any other walk over rsImage. Value-table functions take an open recordset,
 * or a table number that they open through dbAlbum for that one call. Both dbAlbum and rsImage
 * must be open beforehand, since they are used here without a test.
 */
#include "catalogue/PictureIndex.h"

#include "platform/Dialogs.h"
#include "store/AlbumAccess.h"
#include "store/CommonProcedures.h"
#include "store/EngineError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace GeneralModule {

namespace {

const QString nameField = QStringLiteral("Name");
const QString undefinedMark = QStringLiteral("-");

// The same name serves twice: carField(3) gives "Car3", a field of the picture rows and also the
// name of a value table.
QString carField(int characteristic) { return QStringLiteral("Car") + QString::number(characteristic); }

QString fileCriteria(const QString &file) { return TextEquals(QStringLiteral("File"), file); }

QString nameCriteria(const QString &value) { return QStringLiteral("[Name] = '") + QuoteText(value) + u'\''; }

// Blanks for apostrophes, no semicolons: the first steps of cleaning a value.
QString withoutSeparators(const QString &value)
{
    QString v = value;
    v.remove(u';');
    return ReplaceAll(v, QStringLiteral("'"), QStringLiteral(" "), 1);
}


} // namespace

QString valueTableName(int table) { return carField(table); }

bool isSpecialMarker(const QString &value) { return !FollowsNameRule(value); }

QString cleanValue(const QString &value)
{
    // The cut comes before the trim, so a blank left at the cut goes too: 19 letters, a blank and
    // another word end as the 19 letters. Leading blanks count towards the 20.
    const QString v = withoutSeparators(value).left(valueLength).trimmed();
    return v.isEmpty() ? undefinedMark : v;
}

TypedValue cleanTypedValue(const QString &typed)
{
    const QString v = withoutSeparators(typed);
    // The rule is tested on the text before it is cut and trimmed. Unlike in cleanValue, an empty
    // value stays empty here.
    return {v.left(valueLength).trimmed(), FollowsNameRule(v)};
}

QString keepNameRule(const QString &text)
{
    QString t = text;
    // Each pass drops one leading character, so the loop ends, with an empty string if no
    // remainder passes. A "-" that comes to the front after earlier characters were dropped also
    // gives "-".
    while (!t.isEmpty() && !FollowsNameRule(t)) {
        if (t.startsWith(u'-')) {
            return undefinedMark;
        }
        t.remove(0, 1);
    }
    return t;
}

QStringList tableValues(Recordset &table)
{
    QStringList values;
    // The walk leaves the caller's recordset past its last row.
    for (table.MoveFirst(); !table.Eof(); table.MoveNext()) {
        values.append(table.Fields(nameField).toString());
    }
    return values;
}

bool addTableValue(Recordset &table, const QString &value)
{
    table.AddNew();
    table.Fields(nameField) = value;
    try {
        table.Update();
    } catch (const EngineError &e) {
        // The row begun by AddNew is still pending after a refusal and is dropped before either
        // way out, so the caller's recordset can be used again.
        table.CancelUpdate();
        if (e.Number() == EngineErrorNumber::Duplicate) {
            return false;
        }
        throw;
    }
    return true;
}

bool addTableValue(int table, const QString &value)
{
    const auto rs = dbAlbum->OpenRecordset(valueTableName(table));
    return addTableValue(*rs, value);
}

QStringList readValueTable(int table)
{
    const auto rs = dbAlbum->OpenRecordset(valueTableName(table));
    return tableValues(*rs);
}

bool deleteTableValue(Recordset &table, const QString &value)
{
    table.FindFirst(nameCriteria(value));
    if (table.NoMatch()) {
        return false;
    }
    table.Delete();
    return true;
}

bool replaceValueEverywhere(Recordset &table, int tableNumber, const QString &oldValue, const QString &newValue)
{
    QStringList fields{carField(tableNumber)};
    if (tableNumber >= 3 && tableNumber <= 5) {
        // For table 4 the fields are Car4 and Car7.
        fields.append(carField(tableNumber + 3));  // the second occurrence of the same characteristic
    }
    QStringList terms;
    for (const QString &field : fields) {
        terms.append(TextEquals(field, oldValue));
    }
    const QString criteria = terms.join(QStringLiteral(" OR "));

    // Commit is reached only when every step below went through; an exception skips it.
    Database::Transaction transaction(*dbAlbum);
    // One walk over the pictures that hold the value in either field, so that each is written once.
    for (rsImage->FindFirst(criteria); !rsImage->NoMatch(); rsImage->FindNext(criteria)) {
        rsImage->Edit();
        for (const QString &field : fields) {
            // The criteria join the fields with OR, so a row found through Car4 may hold another
            // value in Car7, which has to stay.
            if (CompareKey(rsImage->Fields(field).toString()) == CompareKey(oldValue)) {
                rsImage->Fields(field) = newValue;
            }
        }
        rsImage->Update();
    }
    // The old entry goes first, so that a new value the table counts as equal to it is not refused
    // as a duplicate. A refusal because of another entry gives false without throwing, and the
    // commit still follows.
    deleteTableValue(table, oldValue);
    const bool added = addTableValue(table, newValue);
    transaction.Commit();
    return added;
}

bool PictureRecord::isIndexed() const
{
    // An empty string differs from "-" and so counts as a value.
    return std::any_of(values.begin(), values.end(), [](const QString &v) { return v != undefinedMark; });
}

std::optional<PictureRecord> findPicture(const QString &file)
{
    rsImage->FindFirst(fileCriteria(file));
    if (rsImage->NoMatch()) {
        return std::nullopt;
    }
    PictureRecord record;
    record.file = rsImage->Fields(QStringLiteral("File")).toString();
    for (int i = 0; i < characteristicCount; ++i) {
        record.values[i] = rsImage->Fields(carField(i)).toString();
    }
    record.legend = rsImage->Fields(QStringLiteral("Legend")).toString();
    return record;
}

QString pictureDescription(const QString &file)
{
    try {
        const auto record = findPicture(file);
        // A legend of blanks counts as none, but one that is used is returned untrimmed.
        if (record && !record->legend.trimmed().isEmpty()) {
            return record->legend;
        }
    } catch (const EngineError &) {
        // the name alone then
    }
    return FileNameOf(file);
}

bool writePicture(const PictureRecord &record)
{
    rsImage->FindFirst(fileCriteria(record.file));
    if (rsImage->NoMatch()) {
        return false;
    }
    rsImage->Edit();
    // The row was found by this same path, so at most its spelling changes.
    rsImage->Fields(QStringLiteral("File")) = record.file;
    for (int i = 0; i < characteristicCount; ++i) {
        rsImage->Fields(carField(i)) = record.values[i];
    }
    rsImage->Fields(QStringLiteral("Legend")) = record.legend;
    rsImage->Update();
    return true;
}

bool DeletePicture(const QString &file)
{
    const Dialogs::Answer answer = dialogs().message(
        QCoreApplication::translate("PictureIndex", "Do you also want to delete the file %1 ?").arg(file),
        Dialogs::Buttons::YesNoCancel, Dialogs::Icon::Question, Dialogs::Answer::Cancel);
    // Any answer but Yes or No leaves both the file and the row alone.
    if (answer != Dialogs::Answer::Yes && answer != Dialogs::Answer::No) {
        return false;
    }
    if (answer == Dialogs::Answer::Yes) {
        trashPictureFile(file);  // a file that stays still leaves the album
    }
    removePictureRow(file);
    return true;
}

void trashPictureFile(const QString &file)
{
    // exists() follows links, so a link whose target is gone looks missing; the second test still
    // lets the link itself go to the trash.
    if (!QFileInfo::exists(file) && !QFileInfo(file).isSymLink()) {
        return;
    }
    // The home trash lives in the user's data folder, which a new account may not have yet.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    const QDir here = QDir::current();
    // Noted before the move, which may create these folders here; those already present must be
    // kept.
    const bool hadFiles = here.exists(QStringLiteral("files"));
    const bool hadInfo = here.exists(QStringLiteral("info"));
    QString inTrash;
    bool trashed = QFile::moveToTrash(file, &inTrash);
    if (trashed && QDir::isRelativePath(inTrash)) {
        // Without a trash folder Qt moves the file under the current folder instead: it goes back.
        const QString moved = here.absoluteFilePath(inTrash);
        QFile::rename(moved, file);
        // The record is named after the moved file, which may have been renamed on the way:
        // files/a.jpg goes with info/a.jpg.trashinfo.
        QFile::remove(here.absoluteFilePath(QStringLiteral("info/") + QFileInfo(moved).fileName()
                                            + QStringLiteral(".trashinfo")));
        if (!hadFiles) {
            // rmdir removes a folder only when it is empty.
            here.rmdir(QStringLiteral("files"));
        }
        if (!hadInfo) {
            here.rmdir(QStringLiteral("info"));
        }
        trashed = false;
    }
    if (!trashed) {
        dialogs().message(
            QCoreApplication::translate("PictureIndex", "%1 could not be moved to the trash, so it was not deleted.")
                .arg(file),
            Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
    }
}

bool removePictureRow(const QString &file)
{
    rsImage->FindFirst(fileCriteria(file));
    if (rsImage->NoMatch()) {
        return false;
    }
    rsImage->Delete();
    return true;
}

} // namespace GeneralModule
