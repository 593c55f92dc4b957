#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class Recordset;

// The picture index as the indexing window and the value-table editor change it.
namespace GeneralModule {

constexpr int characteristicCount = 12;
constexpr int valueLength = 20;  // a characteristic value holds at most 20 characters
// The characteristics that have a value table and a column label of their own; 6, 7 and 8 share those
// of 3, 4 and 5.
constexpr std::array<int, 9> valueTables = {0, 1, 2, 3, 4, 5, 9, 10, 11};

// The value table of a characteristic.
constexpr int valueTableOf(int characteristic)
{
    return characteristic >= 6 && characteristic <= 8 ? characteristic - 3 : characteristic;
}
QString valueTableName(int table);  // "Car" + number

// A value that breaks the name rule ("-" and the like) marks something special and is never renamed or
// deleted by the table editor.
bool isSpecialMarker(const QString &value);

// The value as the value tables (and the pictures) keep it: no ";", a blank for each apostrophe (they
// break filters and criteria), the first 20 characters, no outer blanks; "-" when nothing is left.
QString cleanValue(const QString &value);

// A value typed into the table editor, cleaned; `followsNameRule` tells whether it may be stored.
struct TypedValue {
    QString value;
    bool followsNameRule = false;
};
TypedValue cleanTypedValue(const QString &typed);

// What remains of a combo's text once the leading characters that break the name rule are gone:
// a leading "-" stands for the undefined mark and leaves just "-".
QString keepNameRule(const QString &text);

// Every Name of an open value table, in table order.
QStringList tableValues(Recordset &table);
// Adds a value to an open value table; false when the engine refuses it as already there.
bool addTableValue(Recordset &table, const QString &value);
// The same on the value table of a characteristic, opened for this one row.
bool addTableValue(int table, const QString &value);
QStringList readValueTable(int table);
// Removes a value from an open value table; false when it was not there.
bool deleteTableValue(Recordset &table, const QString &value);

// Replaces `oldValue` by `newValue` in every picture (both occurrences of the characteristics 3 to 5)
// and in the value table, in one transaction. Each picture is written once. False when the table held
// `newValue` already: the old entry is gone then and the pictures hold the new value all the same.
bool replaceValueEverywhere(Recordset &table, int tableNumber, const QString &oldValue, const QString &newValue);

struct PictureRecord {
    QString file;
    std::array<QString, characteristicCount> values;
    QString legend;

    bool isIndexed() const;  // a value other than "-"
};

std::optional<PictureRecord> findPicture(const QString &file);
// What a screen reader says for a picture of the album: its legend, or its file name when it has none.
QString pictureDescription(const QString &file);
// Writes values and legend to the picture's row; false when the row is gone.
bool writePicture(const PictureRecord &record);

// Removes a picture from the album after asking whether its file goes too. False when the user cancelled.
bool DeletePicture(const QString &file);
// A picture file the user chose to delete goes to the desktop's trash, never straight off the disk; where
// there is no trash the user is told and the file stays. A file already gone is nothing to do.
void trashPictureFile(const QString &file);
// Removes the picture's row, leaving its file; false when the album has no such picture.
bool removePictureRow(const QString &file);

} // namespace GeneralModule
