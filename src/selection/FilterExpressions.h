#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

class Recordset;

// A paragraph's filter (one value list per characteristic, and a folder restriction) as a criteria text for
// the album engine, which parses it and binds its values.
namespace GeneralModule {

// Returns the text before the first ";" and leaves the rest after it in `list`; without a ";", the whole
// list, which becomes empty.
QString NextFilterToken(QString &list);

// The groups of the twelve filter values Car0..Car11 of the record the paragraph record set stands on (a
// saved row, or the buffer of an unsaved one); empty when none restricts anything.
QString BuildFilterCriteria(const Recordset &paragraph);

// Exchanges the references to characteristics 3, 4, 5 and 6, 7, 8; quoted values are left as they are.
QString SwapCharacteristicTriples(const QString &criteria);

// The test of Image.File for a file selection (a folder ending in '/' and ';'-separated file patterns): the
// folder matches only itself, the patterns act with '*' and '?'. Empty for an empty selection.
QString FileSelectionCriteria(const QString &fileSelection);

// The values that each characteristic must take, for each way in which the paragraph's groups can match: as
// written, and with the triples exchanged when that reads otherwise. A list that excludes values is left out, so
// a picture that the groups select has one of the listed values in every characteristic of some way. Empty
// when the groups restrict nothing.
QVector<QMap<int, QStringList>> FilterAlternatives(const Recordset &paragraph);

// Everything the paragraph selects: its groups, or the same with the triples exchanged, within its file
// selection. Empty means every picture.
QString BuildParagraphCriteria(const Recordset &paragraph);

} // namespace GeneralModule
