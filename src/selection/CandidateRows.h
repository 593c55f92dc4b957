#pragma once

#include <QMap>
#include <QStringList>
#include <QVector>

#include <optional>

class Recordset;

namespace GeneralModule {

// The rows of the pictures (`images`) that can meet a filter whose ways of matching are `alternatives` (the values
// each characteristic must take, FilterAlternatives()): found through the characteristics' indexes when every way
// has a list of few enough pictures, so that reading their index entries beats reading the table. A superset of the
// rows the filter selects, in table order; nothing when the table is the shorter read.
std::optional<QVector<qint64>> candidateRows(Recordset &images, const QVector<QMap<int, QStringList>> &alternatives);

} // namespace GeneralModule
