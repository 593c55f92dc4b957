/*
 * Presents one table of an SQLite database as a cursor with a current row that is found, stepped
 * through, edited, added or deleted. A find or a move runs a scan in rowid order, and position_
 * holds the rowid reached, so a scan that has ended can be taken up again behind it. Values stay
 * in the scan's statement until a field is asked for; whatever resets that statement has to call
 * loadRow() first. Edits collect in buffer_ with a flag per column in dirty_, and reach the table
 * through runWrite() when Update() or AddUnlessHeld() is called. Prepared statements are kept in
 * statements_ for reuse, and scans narrow themselves to the columns that the walk reads.
 */
#include "store/Recordset.h"

#include "store/CommonProcedures.h"
#include "store/Criteria.h"
#include "store/Database.h"
#include "store/EngineError.h"

#include <QCoreApplication>

#include <sqlite3.h>

#include <algorithm>

namespace {

// An inner quote is doubled, so that a name like a"b becomes "a""b" and cannot end the identifier
// early.
QString quoted(const QString &name)
{
    QString q = name;
    return u'"' + q.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// The default of a column as the template declares it: a quoted text, a number or nothing.
QVariant parseDefault(const QString &sql)
{
    // The schema gives a default as SQL text, so 'it''s' becomes it's and 12 becomes a number. A
    // text that is neither quoted nor a whole number is kept as it stands.
    if (sql.isEmpty() || sql.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) {
        return {};
    }
    if (sql.size() >= 2 && sql.startsWith(u'\'') && sql.endsWith(u'\'')) {
        return sql.mid(1, sql.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    }
    bool ok = false;
    const qlonglong n = sql.toLongLong(&ok);
    return ok ? QVariant(n) : QVariant(sql);
}

// Reaching this number empties the whole cache of statements instead of dropping the oldest one.
const int kMaxStatements = 64;

} // namespace

// A Field holds no value of its own: each read or assignment goes to the record set, so it follows
// the current row.
QVariant Field::Value() const { return rs_.value(column_); }
QString Field::toString() const { return rs_.text(column_); }
qint32 Field::toInt() const { return rs_.integer(column_); }

Field &Field::operator=(const QVariant &value)
{
    rs_.setValue(column_, value);
    return *this;
}

// Learns columns, defaults and indexes from the schema, so that later SQL is built from the
// schema's names. Registration with the Database comes last: a constructor that throws runs no
// destructor, and an earlier registration would leave a pointer to a record set that does not
// exist.
Recordset::Recordset(Database &db, const QString &table) : db_(&db), table_(table)
{
    // The table's exact name comes from the schema, never from the caller's text.
    sqlite3_stmt *lookup = db.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"));
    bindValues(lookup, {table});
    const bool exists = sqlite3_step(lookup) == SQLITE_ROW;
    if (exists) {
        table_ = columnValue(lookup, 0).toString();
    }
    sqlite3_finalize(lookup);
    if (!exists) {
        throw EngineError(EngineErrorNumber::ItemNotFound,
                          QCoreApplication::translate("EngineError", "The engine cannot find the input table '%1'.").arg(table));
    }
    sqlite3_stmt *info = db.prepare(QStringLiteral("PRAGMA table_info(") + quoted(table_) + u')');
    while (sqlite3_step(info) == SQLITE_ROW) {
        const QString name = columnValue(info, 1).toString();
        // Field 5 of table_info is the column's place in the primary key. An INTEGER column in
        // first place is taken as the auto-number that AddNew() reserves.
        if (sqlite3_column_int(info, 5) == 1 && columnValue(info, 2).toString().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0) {
            idColumn_ = int(columns_.size());
        }
        // Two keys for a column: the lower-case one answers any spelling, the exact one spares the
        // usual caller the folding.
        columnIndex_.insert(name.toLower(), int(columns_.size()));
        columnIndex_.insert(name, int(columns_.size()));
        columns_.append(name);
        defaults_.append(parseDefault(columnValue(info, 4).toString()));
    }
    sqlite3_finalize(info);
    indexes_.table = quoted(table_);
    // Runs during a translation whose condition depends on the texts present in the table. It
    // notes this and the table's count of writes, which find() compares before it uses its kept
    // condition again.
    indexes_.existingStarts = [this](const QString &column, const QString &startKey, const std::function<QStringList()> &spell) {
        parsedFromContent_ = true;
        parsedWrites_ = db_->writesTo(indexes_.table);
        return db_->existingStarts(indexes_.table, column, startKey, spell);
    };
    sqlite3_stmt *indexes = db.prepare(QStringLiteral("PRAGMA index_list(") + quoted(table_) + u')');
    QVector<std::pair<QString, bool>> indexNames;  // name, unique
    while (sqlite3_step(indexes) == SQLITE_ROW) {
        indexNames.append({columnValue(indexes, 1).toString(), sqlite3_column_int(indexes, 2) == 1});
    }
    sqlite3_finalize(indexes);
    for (const auto &[index, unique] : std::as_const(indexNames)) {
        sqlite3_stmt *indexInfo = db.prepare(QStringLiteral("PRAGMA index_info(") + quoted(index) + u')');
        QVector<int> indexColumns;
        while (sqlite3_step(indexInfo) == SQLITE_ROW) {
            indexColumns.append(sqlite3_column_int(indexInfo, 1));
        }
        sqlite3_finalize(indexInfo);
        // index_info gives a negative number for the rowid or an expression, which is no column
        // that a criteria could name.
        if (indexColumns.isEmpty() || indexColumns.first() < 0 || indexColumns.first() >= columns_.size()) {
            continue;
        }
        indexes_.leading.insert(quoted(columns_[indexColumns.first()]));
        // Only an index over one column makes that column unique by itself: a unique index on A
        // and B still lets a value of A repeat.
        if (unique && indexColumns.size() == 1) {
            uniqueColumns_.append(indexColumns.first());
            indexes_.unique.insert(quoted(columns_[indexColumns.first()]));
        }
    }
    QStringList list;
    for (const QString &c : columns_) {
        list.append(quoted(c));
    }
    // The rowid comes first, so column i of the table is column i + 1 of the result; readRow()
    // counts on this.
    selectList_ = QStringLiteral("SELECT rowid, ") + list.join(u',') + QStringLiteral(" FROM ") + quoted(table_);
    for (int i = 0; i < columns_.size(); ++i) {
        allColumns_.append(i);
    }
    db.attach(this);
}

Recordset::~Recordset()
{
    Close();
}

void Recordset::Close()
{
    // Clearing db_ makes a second Close() do nothing and later calls fail in requireOpen(). The
    // statements go while the connection is still known.
    if (db_) {
        releaseStatements();
        db_->detach(this);
        db_ = nullptr;
    }
}

void Recordset::releaseStatements()
{
    // Saves what the scan still holds of the current row, as finalizing the statement would take
    // it away.
    loadRow();
    scan_ = nullptr;
    for (sqlite3_stmt *stmt : std::as_const(statements_)) {
        sqlite3_finalize(stmt);
    }
    statements_.clear();
    // This pointer and insertStmt_ point into the cache just emptied. Left set, the shortcuts in
    // startScan() and InsertUnlessHeld() would use finalized statements.
    lastScanStmt_ = nullptr;
    insertStmt_ = nullptr;
}

void Recordset::dropScan()
{
    // Ends the scan but keeps the row current, its selected values copied out first. The next
    // FindNext() or MoveNext() finds no open scan and starts one behind position_.
    loadRow();
    if (scan_) {
        sqlite3_reset(scan_);
        scan_ = nullptr;
    }
}

void Recordset::requireOpen() const
{
    // Fails both when this record set was closed and when the Database under it was.
    if (!db_ || !db_->isOpen()) {
        throw EngineError(EngineErrorNumber::ObjectInvalid, QCoreApplication::translate("EngineError", "Object invalid or no longer set."));
    }
}

void Recordset::requireCurrent() const
{
    requireOpen();
    if (!rowValid_) {
        throw EngineError(EngineErrorNumber::NoCurrentRecord, QCoreApplication::translate("EngineError", "No current record."));
    }
}

int Recordset::columnIndex(const QString &name) const
{
    // Callers that pass the same QString again are recognised by its data pointer and length,
    // without hashing or comparing letters. The slots are refilled in turn, so the oldest entry is
    // the one overwritten.
    for (const NameSlot &slot : recentNames_) {
        if (slot.index >= 0 && slot.name.constData() == name.constData() && slot.name.size() == name.size()) {
            return slot.index;
        }
    }
    // The name as the schema spells it, most often, else in any letter case.
    auto it = columnIndex_.constFind(name);
    if (it == columnIndex_.constEnd()) {
        it = columnIndex_.constFind(name.toLower());
    }
    if (it == columnIndex_.constEnd()) {
        throw EngineError(EngineErrorNumber::ItemNotFound, QCoreApplication::translate("EngineError", "Item '%1' not found in this collection.").arg(name));
    }
    // Kept by a copy that shares the caller's text, so that the text cannot change or go while it is here.
    recentNames_[nextNameSlot_] = {name, *it};
    nextNameSlot_ = (nextNameSlot_ + 1) % int(recentNames_.size());
    return *it;
}

Field Recordset::Fields(const QString &name) { return Field(*this, columnIndex(name)); }

QVariant Recordset::Fields(const QString &name) const { return value(columnIndex(name)); }

// Gives the edit buffer while an edit or a new row is open, else the current row, reading a value
// the first time it is asked for. The reference points into buffer_ or row_, so it must not be
// kept across a move, an edit or a write.
const QVariant &Recordset::value(int column) const
{
    if (mode_ != EditMode::None) {
        // Edit() copies only what was already read. A field that is neither assigned nor loaded is
        // fetched now, before the buffer's copy of it is trusted.
        if (mode_ == EditMode::Edit && !dirty_[column] && !loaded_[column]) {
            const_cast<Recordset *>(this)->readEditedRow();
        }
        return buffer_[column];
    }
    requireCurrent();
    if (!loaded_[column]) {
        // Noted even when the scan lacks the column, as fitScanToUse() chooses the columns of the
        // next scan from these flags.
        if (rowInScan_) {
            usedColumns_[column] = true;
        }
        // Slot 0 of a scan is the rowid, so 0 in scanSlot_ means that the scan does not select the
        // column.
        if (rowInScan_ && scanSlot_[column] > 0) {
            row_[column] = columnValue(scan_, scanSlot_[column]);
            loaded_[column] = true;
        } else {
            // Tells fitScanToUse() to widen the scan before the next step; otherwise each further
            // row would cost a second query by rowid.
            scanMissesColumns_ = scanMissesColumns_ || rowInScan_;
            // Reading a field is logically const; the values the scan did not select are read now.
            const_cast<Recordset *>(this)->readMissingValues();
        }
    }
    return row_[column];
}

bool Recordset::readsFromScan(int column, int type) const
{
    // True only when the value can be taken from the statement without conversion. Nulls, other
    // types, values already loaded and open edits go through value(). The value is not marked as
    // loaded, so loadRow() still saves it if the scan ends.
    if (mode_ == EditMode::None && rowInScan_ && !loaded_[column] && scanSlot_[column] > 0 &&
        sqlite3_column_type(scan_, scanSlot_[column]) == type) {
        usedColumns_[column] = true;
        return true;
    }
    return false;
}

QString Recordset::text(int column) const
{
    // A text that a walk reads straight from its scan, as walks do row after row.
    if (readsFromScan(column, SQLITE_TEXT)) {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(scan_, scanSlot_[column])),
                                 sqlite3_column_bytes(scan_, scanSlot_[column]));
    }
    return value(column).toString();
}

qint32 Recordset::integer(int column) const
{
    if (readsFromScan(column, SQLITE_INTEGER)) {
        return qint32(sqlite3_column_int64(scan_, scanSlot_[column]));
    }
    return value(column).toInt();
}

void Recordset::loadRow() const
{
    // Copies the selected values not yet read into row_ and cuts the tie to the scan. Columns that
    // the scan did not select stay unloaded and are read by rowid if asked for.
    if (!rowInScan_) {
        return;
    }
    for (int i = 0; i < row_.size(); ++i) {
        if (!loaded_[i] && scanSlot_[i] > 0) {
            row_[i] = columnValue(scan_, scanSlot_[i]);
            loaded_[i] = true;
        }
    }
    rowInScan_ = false;
}

void Recordset::readRow(bool missingOnly)
{
    // Reads the row at position_ by itself, independent of any scan. With missingOnly, values
    // already loaded stay as the walk saw them.
    sqlite3_stmt *stmt = statement(selectList_ + QStringLiteral(" WHERE rowid = ?"));
    bindValues(stmt, {position_});
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        for (int i = 0; i < row_.size(); ++i) {
            if (!missingOnly || !loaded_[i]) {
                row_[i] = columnValue(stmt, i + 1);
                loaded_[i] = true;
            }
        }
    }
    // The reset comes before any throw, so that a failed read does not leave the kept statement
    // open. SQLite still reports the step's error afterwards.
    sqlite3_reset(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        db_->throwLastError();
    }
    if (rc != SQLITE_ROW) {
        rowValid_ = false;  // deleted meanwhile through another record set
        throw EngineError(EngineErrorNumber::NoCurrentRecord, QCoreApplication::translate("EngineError", "No current record."));
    }
}

void Recordset::readMissingValues()
{
    // Taking what the scan holds first may spare the query altogether, and keeps the values safe
    // if statement() has to release the scan.
    loadRow();
    if (loaded_.contains(false)) {
        readRow(true);
    }
}

void Recordset::setValue(int column, const QVariant &value)
{
    if (mode_ == EditMode::None) {
        throw EngineError(EngineErrorNumber::UpdateWithoutEdit, QCoreApplication::translate("EngineError", "Update or CancelUpdate without AddNew or Edit."));
    }
    // Nothing reaches the table yet: dirty_ decides which columns Update() writes, even when the
    // new value equals the old one.
    buffer_[column] = value;
    dirty_[column] = true;
}

sqlite3_stmt *Recordset::reused(sqlite3_stmt *stmt)
{
    // The statement asked for may be the running scan itself. Its row is saved before the reset,
    // and scan_ is cleared so that nobody steps it as the old walk.
    if (stmt == scan_) {
        loadRow();
        scan_ = nullptr;
    }
    sqlite3_reset(stmt);
    return stmt;
}

// Gives the kept statement for the key, reset, or prepares it. An empty sql means that the key is
// itself the SQL text.
sqlite3_stmt *Recordset::statement(const QString &key, const QString &sql)
{
    requireOpen();
    if (sqlite3_stmt *cached = statements_.value(key)) {
        return reused(cached);
    }
    // At 64 statements all are finalized, the scan included. A pointer taken from an earlier call
    // is then invalid, so callers fetch a statement right before they use it.
    if (statements_.size() >= kMaxStatements) {
        releaseStatements();
    }
    sqlite3_stmt *stmt = db_->prepare(sql.isEmpty() ? key : sql);
    statements_.insert(key, stmt);
    return stmt;
}

bool Recordset::stepScan()
{
    // Moves to the next row without reading its values; loaded_ is cleared and value() fetches
    // them on demand. At the end position_ and rowValid_ are left alone, because a failed find
    // keeps its row while a move past the end gives it up.
    const int rc = sqlite3_step(scan_);
    if (rc == SQLITE_ROW) {
        position_ = sqlite3_column_int64(scan_, 0);
        const int n = int(columns_.size());
        row_.resize(n);
        loaded_.fill(false, n);
        rowInScan_ = true;
        rowValid_ = true;
        return true;
    }
    rowInScan_ = false;
    // The finished scan is reset at once, also after an error, so that it does not stay open as a
    // read.
    sqlite3_stmt *done = scan_;
    scan_ = nullptr;
    sqlite3_reset(done);
    if (rc != SQLITE_DONE) {
        db_->throwLastError();
    }
    return false;
}

void Recordset::beginWalk()
{
    // Forgets which columns were used but not walkColumns_: the new walk starts with the columns
    // that the last fitted one read.
    usedColumns_.fill(false, columns_.size());
    scanFitted_ = false;
    scanMissesColumns_ = false;
}

QString Recordset::scanSql(const QString &where, qint64 after, const QVector<int> &columns) const
{
    QString sql;
    // Lists of columns are built in ascending order without repeats, so one as long as the table
    // is the full list and the ready text serves.
    if (columns.size() == columns_.size()) {
        sql = selectList_;
    } else {
        QStringList list{QStringLiteral("rowid")};
        for (int c : columns) {
            list.append(quoted(columns_[c]));
        }
        sql = QStringLiteral("SELECT ") + list.join(u',') + QStringLiteral(" FROM ") + quoted(table_);
    }
    QStringList conditions;
    if (!where.isEmpty()) {
        // The parentheses keep an OR inside the criteria from taking the rowid condition into only
        // one of its branches.
        conditions.append(u'(' + (after >= 0 ? patternsInTableOrder(where) : where) + u')');
    }
    if (after >= 0) {
        conditions.append(QStringLiteral("rowid > ?"));
    }
    if (!conditions.isEmpty()) {
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    }
    return sql + QStringLiteral(" ORDER BY rowid");
}

void Recordset::startScan(const QString &where, const QVector<QVariant> &values, qint64 after, const QString &criteria,
                          bool isMove, const QVector<int> &columns)
{
    // Statements are kept by their condition and fields, so a look-up costs no SQL text beyond the criteria's.
    const bool columnsChanged = columns != keyColumns_;
    // The suffix tells apart scans with the same condition but other columns: columns 0 and 3 give
    // "|0,3,", all columns give none.
    if (columnsChanged) {
        keyColumns_ = columns;
        keySuffix_.clear();
        if (columns.size() != columns_.size()) {
            keySuffix_ += u'|';
            for (int c : columns) {
                keySuffix_ += QString::number(c) + u',';
            }
        }
    }
    // Compares the parts that make up the key, so that a repeated look-up need not build the key
    // again. The values are no part of it, as they are bound and not written into the SQL.
    const bool sameScan = !lastScanKey_.isNull() && where == lastScanWhere_ && (after >= 0) == lastScanAfter_
        && isMove == lastScanMove_ && !columnsChanged;
    if (!sameScan) {
        QString key = isMove ? QStringLiteral("move") : where;
        if (after >= 0) {
            key += QStringLiteral(" AND rowid > ?");
        }
        lastScanKey_ = key + keySuffix_;
        lastScanWhere_ = where;
        lastScanAfter_ = after >= 0;
        lastScanMove_ = isMove;
    }
    // A walk of look-ups by one field asks for the same statement each time: no hashing of its key.
    sqlite3_stmt *stmt = lastScanStmt_;
    // A walk that starts again keeps the values bound: binding a pattern again makes the engine compile the
    // statement anew, as a pattern's value may change its plan.
    bool keepValues = false;
    // lastScanStmt_ is null after releaseStatements(), and then the statement is made anew
    // although the scan is the same. This branch bypasses statement(), so it checks for an open
    // album itself.
    if (sameScan && stmt) {
        requireOpen();
        reused(stmt);
        // The type is compared too, because QVariant finds an integer 1 and a double 1.0 equal
        // although they are bound differently. A reset keeps the bindings.
        keepValues = values.size() == scanValues_.size()
            && std::equal(values.cbegin(), values.cend(), scanValues_.cbegin(), [](const QVariant &a, const QVariant &b) {
                   return a.typeId() == b.typeId() && a == b;
               });
    } else {
        const QString &key = lastScanKey_;
        stmt = statement(key, statements_.contains(key) ? QString() : scanSql(where, after, columns));
        lastScanStmt_ = stmt;
    }
    loadRow();
    if (scan_ && scan_ != stmt) {
        sqlite3_reset(scan_);  // a scan left open would hold back the commit of every later write
    }
    if (!keepValues) {
        bindValues(stmt, values);
    }
    // The rowid limit is the last mark in the SQL, after those of the condition: with two values
    // it is parameter 3.
    if (after >= 0) {
        bindValues(stmt, {after}, int(values.size()) + 1);
    }
    scan_ = stmt;
    scanCriteria_ = criteria;
    scanIsMove_ = isMove;
    scanWhere_ = where;
    scanValues_ = values;
    // For columns 0 and 3 the slots become 1 and 2, and the others stay 0 for not selected.
    if (columnsChanged || scanSlot_.size() != columns_.size()) {
        scanSlot_.fill(0, columns_.size());
        for (int k = 0; k < columns.size(); ++k) {
            scanSlot_[columns[k]] = k + 1;
        }
    }
}

// Runs before a walk goes on and fits the scan to what was read. If the first row of a walk over
// 10 columns used 2, the scan starts again with those 2; if a later row asks for a third, it
// starts again with 3. Widening keeps what was selected, so the scan does not swing back and
// forth.
void Recordset::fitScanToUse()
{
    if (scanFitted_ && !scanMissesColumns_) {
        return;
    }
    const bool wide = !scanSlot_.contains(0);
    const bool misses = scanMissesColumns_;
    scanFitted_ = true;
    scanMissesColumns_ = false;
    QVector<int> used;
    QVector<int> wanted;  // what the walk reads, and what the scan already selects unless it selects all
    for (int i = 0; i < usedColumns_.size(); ++i) {
        if (usedColumns_[i]) {
            used.append(i);
        }
        if (usedColumns_[i] || (!wide && scanSlot_[i] > 0)) {
            wanted.append(i);
        }
    }
    // The next walk begins with these columns, and so may need no second scan.
    walkColumns_ = used;
    if (misses || (wide && used.size() < columns_.size())) {
        // Starting behind position_ neither repeats the current row nor skips one.
        startScan(scanWhere_, scanValues_, position_, scanCriteria_, scanIsMove_, wanted);
    }
}

void Recordset::forgetRowValues()
{
    // The row stays current; only its values count as unread, so the next value() fetches them by
    // rowid.
    rowInScan_ = false;
    row_.resize(columns_.size());
    loaded_.fill(false, columns_.size());
}

void Recordset::leaveEdit()
{
    // Throws away an open edit or new row without writing. The finds, the moves and Delete() call
    // it, so changes not yet saved with Update() are lost there.
    mode_ = EditMode::None;
    buffer_.clear();
    dirty_.clear();
}

void Recordset::find(const QString &criteria, bool fromStart)
{
    requireOpen();
    leaveEdit();
    // An open scan goes on only for the same criteria; after a move, a write or another criteria a
    // new scan starts behind the current row.
    const bool continues = !fromStart && scan_ && !scanIsMove_ && scanCriteria_ == criteria;
    const qint64 before = position_;
    const bool wasValid = rowValid_;
    if (continues) {
        fitScanToUse();
    } else {
        forgetRowValues();  // a new scan replaces the row; reading it out first would be wasted
        // A walk that writes as it goes starts a scan at each find: its criteria is parsed once.
        if (criteria != parsedCriteria_ || parsedCriteria_.isNull()
            || (parsedFromContent_ && db_->writesTo(indexes_.table) != parsedWrites_)) {
            // Look-ups by one field and another value, as walks along links make them, keep the condition.
            QStringView field;
            QVariant value;
            // When only the value differs, as from [A]='x' to [A]='y', the SQL stays and the value
            // is replaced. simpleField_ is null after a criteria of another form, which rules the
            // shortcut out.
            if (splitSimpleEquality(criteria, field, value) && !simpleField_.isNull() && field == simpleField_) {
                parsedCondition_.values = {value};
            } else {
                // Cleared before the translation, because the existingStarts callback may set it
                // while translateCriteria() runs.
                parsedFromContent_ = false;
                parsedCondition_ = translateCriteria(criteria, columns_, indexes_);
                simpleField_ = splitSimpleEquality(criteria, field, value) ? field.toString() : QString();
            }
            parsedCriteria_ = criteria;
        }
        const SqlCondition &cond = parsedCondition_;
        beginWalk();
        startScan(cond.sql, cond.values, fromStart ? -1 : position_, criteria, false, walkColumns_.value_or(allColumns_));
    }
    // A failed find leaves the current row current; its values, gone with the scan, are read again by rowid
    // when asked for.
    noMatch_ = !stepScan();
    if (noMatch_) {
        position_ = before;
        rowValid_ = wasValid;
        forgetRowValues();
    } else {
        // A match ends the state of being past the last row, so MoveNext() works again from there.
        eof_ = false;
    }
}

SqlCondition Recordset::conditionOf(const QString &criteria) const
{
    requireOpen();
    CriteriaIndexes indexes = indexes_;
    Database *db = db_;
    // The copy gets a callback that holds only the Database and the table's name, so this
    // translation does not touch the notes that find() keeps about its own condition.
    indexes.existingStarts = [db, table = indexes_.table](const QString &column, const QString &startKey,
                                                          const std::function<QStringList()> &spell) {
        return db->existingStarts(table, column, startKey, spell);
    };
    return translateCriteria(criteria, columns_, indexes);
}

void Recordset::FindFirst(const QString &criteria) { find(criteria, true); }
void Recordset::FindNext(const QString &criteria) { find(criteria, false); }

void Recordset::MoveFirst()
{
    requireOpen();
    leaveEdit();
    beginWalk();
    startScan({}, {}, -1, {}, true, walkColumns_.value_or(allColumns_));
    // With no row found the position lies before the first one. An empty table sets eof_ and
    // throws nothing.
    position_ = -1;
    eof_ = !stepScan();
    if (eof_) {
        rowValid_ = false;
    }
}

void Recordset::MoveNext()
{
    requireOpen();
    leaveEdit();
    // The step that runs off the end only sets eof_; the next one throws.
    if (eof_) {
        throw EngineError(EngineErrorNumber::NoCurrentRecord, QCoreApplication::translate("EngineError", "No current record."));
    }
    // After a find, a delete or a dropped scan there is no move scan to continue, so one starts at
    // rowid > position_. With row 7 deleted, the walk goes on at the first row above 7.
    if (scan_ && scanIsMove_) {
        fitScanToUse();
    } else {
        beginWalk();
        startScan({}, {}, position_, {}, true, walkColumns_.value_or(allColumns_));
    }
    eof_ = !stepScan();
    if (eof_) {
        rowValid_ = false;
    }
}

qint32 Recordset::RecordCount()
{
    sqlite3_stmt *stmt = statement(QStringLiteral("SELECT count(*) FROM ") + quoted(table_));
    const int rc = sqlite3_step(stmt);
    const qint32 n = rc == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : 0;
    sqlite3_reset(stmt);
    if (rc != SQLITE_ROW) {
        db_->throwLastError();
    }
    return n;
}

qint64 Recordset::LastRowNumber()
{
    // Gives the highest rowid, not the number of rows: rows 1, 2 and 9 give 9, an empty table 0.
    sqlite3_stmt *stmt = statement(QStringLiteral("SELECT ifnull(max(rowid), 0) FROM ") + quoted(table_));
    const int rc = sqlite3_step(stmt);
    const qint64 n = rc == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
    sqlite3_reset(stmt);
    if (rc != SQLITE_ROW) {
        db_->throwLastError();
    }
    return n;
}

QVector<QVector<QVariant>> Recordset::allRows(const QStringList &fields)
{
    QStringList names;
    for (const QString &field : fields) {
        // columnIndex() throws for an unknown name, and the schema's spelling goes into the SQL,
        // not the caller's text.
        names.append(quoted(columns_[columnIndex(field)]));
    }
    sqlite3_stmt *stmt = statement(QStringLiteral("SELECT ") + names.join(u',') + QStringLiteral(" FROM ") + quoted(table_) +
                                   QStringLiteral(" ORDER BY rowid"));
    QVector<QVector<QVariant>> rows;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        QVector<QVariant> row;
        row.reserve(names.size());
        for (int i = 0; i < names.size(); ++i) {
            row.append(columnValue(stmt, i));
        }
        rows.append(std::move(row));
    }
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE) {
        db_->throwLastError();
    }
    return rows;
}

// Gives matching rowids in ascending order, a batch at a time: the last number of one call is
// `after` for the next. If rows 3, 8 and 12 match, a limit of 2 after 0 gives 3 and 8, and after 8
// it gives 12.
QVector<qint64> Recordset::rowNumbersWhere(const QString &criteria, qint64 after, qint64 limit)
{
    const SqlCondition cond = translateCriteria(criteria, columns_, indexes_);
    sqlite3_stmt *stmt = statement(QStringLiteral("SELECT rowid FROM ") + quoted(table_) + QStringLiteral(" WHERE (") + cond.sql +
                                   QStringLiteral(") AND rowid > ? ORDER BY rowid LIMIT ?"));
    bindValues(stmt, cond.values);
    bindValues(stmt, {after, limit}, int(cond.values.size()) + 1);
    QVector<qint64> rows;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        rows.append(sqlite3_column_int64(stmt, 0));
    }
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE) {
        db_->throwLastError();
    }
    return rows;
}

// Hands the texts over one by one in rowid order until take returns false; an empty criteria means
// all rows. The statement is in the middle of its read during each call of take.
void Recordset::textsWhere(const QString &field, const QString &criteria, const std::function<bool(QString)> &take)
{
    const SqlCondition cond = criteria.isEmpty() ? SqlCondition{} : readingTheTable(translateCriteria(criteria, columns_, indexes_), indexes_);
    sqlite3_stmt *stmt = statement(QStringLiteral("SELECT ") + quoted(columns_[columnIndex(field)]) + QStringLiteral(" FROM ") +
                                   quoted(table_) + (cond.sql.isEmpty() ? QString() : QStringLiteral(" WHERE ") + cond.sql) +
                                   QStringLiteral(" ORDER BY rowid"));
    bindValues(stmt, cond.values);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (!take(columnValue(stmt, 0).toString())) {
            // Stopping early is no error, so the code is set to what a finished read gives.
            rc = SQLITE_DONE;
            break;
        }
    }
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE) {
        db_->throwLastError();
    }
}

// Tests the given rows in the order given. A row that is gone or does not meet the criteria is
// passed over without a word to take.
void Recordset::textsOfRowsWhere(const QString &field, const QString &criteria, const QVector<qint64> &rows,
                                 const std::function<bool(QString)> &take)
{
    const SqlCondition cond = translateCriteria(criteria, columns_, indexes_);
    // One row a step: the condition is bound once, the row number at each.
    sqlite3_stmt *stmt = statement(QStringLiteral("SELECT ") + quoted(columns_[columnIndex(field)]) + QStringLiteral(" FROM ") +
                                   quoted(table_) + QStringLiteral(" WHERE rowid = ? AND (") + cond.sql + u')');
    // The values start at parameter 2, as parameter 1 is the row number.
    bindValues(stmt, cond.values, 2);
    for (const qint64 row : rows) {
        sqlite3_bind_int64(stmt, 1, row);
        const int rc = sqlite3_step(stmt);
        // The text is copied before the reset, which frees SQLite's own, so take runs with no read
        // open. The same statement serves the next row, so take must not make this record set
        // release its statements.
        QString text = rc == SQLITE_ROW ? columnValue(stmt, 0).toString() : QString();
        sqlite3_reset(stmt);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            db_->throwLastError();
        }
        if (rc == SQLITE_ROW && !take(std::move(text))) {
            break;
        }
    }
}

void Recordset::runWrite(const QString &key, const QVector<QVariant> &values, const QString &sql)
{
    // Open scans end before the write starts; after that, statement() may reuse or release what it
    // needs.
    db_->aboutToWrite();
    sqlite3_stmt *stmt = statement(key, sql);
    bindValues(stmt, values);
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE) {
        db_->throwLastError();
    }
}

void Recordset::Edit()
{
    requireCurrent();
    // An edit that only writes (most write a link or two) never reads the fields it does not ask for.
    loadRow();
    mode_ = EditMode::Edit;
    // Fields that are not loaded have no valid value in this copy; value() fills them in when they
    // are asked for.
    buffer_ = row_;
    dirty_.fill(false, columns_.size());
}

// Brings the unread fields into the buffer but leaves assigned ones alone, so that reading one
// field does not undo a change to another.
void Recordset::readEditedRow()
{
    readMissingValues();
    for (int i = 0; i < columns_.size(); ++i) {
        if (!dirty_[i]) {
            buffer_[i] = row_[i];
        }
    }
}

void Recordset::AddNew()
{
    requireOpen();
    mode_ = EditMode::AddNew;
    // A new row starts with the table's defaults, readable before Update(). position_ is not
    // touched, so the current row is the same one afterwards.
    buffer_ = defaults_;
    dirty_.fill(false, columns_.size());
    if (idColumn_ >= 0) {
        // The auto-number is reserved at once, so that it can be read before Update; a cancelled row
        // uses its number up, as with any auto-number.
        const QString t = quoted(table_);
        // The number is one above the larger of the sequence and the highest rowid: 12 and 15 give
        // 16. The sequence keeps the numbers of deleted rows from coming back, the rowid covers
        // rows that the sequence missed.
        sqlite3_stmt *next = statement(QStringLiteral("SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE name = ?), 0), "
                                                      "coalesce((SELECT max(rowid) FROM ") + t + QStringLiteral("), 0)) + 1"));
        bindValues(next, {table_});
        const int rc = sqlite3_step(next);
        const qint64 id = sqlite3_column_int64(next, 0);
        sqlite3_reset(next);
        if (rc != SQLITE_ROW) {
            db_->throwLastError();
        }
        runWrite(QStringLiteral("UPDATE sqlite_sequence SET seq = ? WHERE name = ?"), {id, table_});
        // No row changed means that the sequence has no entry for this table yet, so one is added.
        if (sqlite3_changes(db_->handle()) == 0) {
            runWrite(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"), {table_, id});
        }
        buffer_[idColumn_] = id;
        // Marked as written, so that the INSERT stores the reserved number.
        dirty_[idColumn_] = true;
    }
}

// The INSERT, INSERT OR IGNORE or UPDATE for one set of written columns, named by a key "\x01I0110...",
// "\x01A0110..." or "\x01U0110...": a flag per column.
QString Recordset::writeSql(const QString &key) const
{
    QStringList names;
    for (int i = 0; i < columns_.size(); ++i) {
        if (key[i + 2] == u'1') {
            names.append(quoted(columns_[i]));
        }
    }
    // For columns A, B and C a key ending in U011 gives SET "B" = ?, "C" = ? WHERE rowid = ?, so
    // the rowid is bound last.
    if (key[1] == u'U') {
        return QStringLiteral("UPDATE ") + quoted(table_) + QStringLiteral(" SET ") + names.join(QStringLiteral(" = ?, ")) +
               QStringLiteral(" = ? WHERE rowid = ?");
    }
    const QString insert = key[1] == u'A' ? QStringLiteral("INSERT OR IGNORE INTO ") : QStringLiteral("INSERT INTO ");
    // SQL allows no empty list of columns, so a row with nothing assigned is inserted from the
    // defaults.
    if (names.isEmpty()) {
        return insert + quoted(table_) + QStringLiteral(" DEFAULT VALUES");
    }
    QStringList marks;
    marks.fill(QStringLiteral("?"), names.size());
    return insert + quoted(table_) + QStringLiteral(" (") + names.join(u',') + QStringLiteral(") VALUES (") + marks.join(u',') + u')';
}

// Appends the values in column order, the order in which writeSql() names the columns; the two
// loops have to stay alike.
QString Recordset::updateKey(QVector<QVariant> &values) const
{
    // Statements are kept by the set of columns written, so a loop of like writes builds its SQL once.
    QString key(columns_.size() + 2, u'0');
    key[0] = u'\x01';  // no SQL text starts so
    key[1] = mode_ == EditMode::Edit ? u'U' : u'I';
    for (int i = 0; i < columns_.size(); ++i) {
        if (dirty_[i]) {
            key[i + 2] = u'1';
            values.append(buffer_[i]);
        }
    }
    return key;
}

// Adds the new row unless a unique value is already held, and reports that by false instead of an
// error. The edit is over either way.
bool Recordset::AddUnlessHeld()
{
    requireOpen();
    if (mode_ != EditMode::AddNew) {
        throw EngineError(EngineErrorNumber::UpdateWithoutEdit, QCoreApplication::translate("EngineError", "Update or CancelUpdate without AddNew or Edit."));
    }
    QVector<QVariant> values;
    QString key = updateKey(values);
    key[1] = u'A';
    // Asked before leaveEdit(), which clears the buffer, the flags and the mode that the check
    // reads.
    const bool held = heldUniqueColumn() >= 0;
    leaveEdit();
    if (held) {
        return false;
    }
    runWrite(key, values, statements_.contains(key) ? QString() : writeSql(key));
    // INSERT OR IGNORE succeeds even when the table refuses the row; zero changes reveal it.
    return sqlite3_changes(db_->handle()) > 0;
}

void Recordset::Update()
{
    requireOpen();
    if (mode_ == EditMode::None) {
        throw EngineError(EngineErrorNumber::UpdateWithoutEdit, QCoreApplication::translate("EngineError", "Update or CancelUpdate without AddNew or Edit."));
    }
    QVector<QVariant> values;
    const QString key = updateKey(values);
    if (const int c = heldUniqueColumn(); c >= 0) {
        // Thrown with the edit still open, so the caller can assign another value and call
        // Update() again, or cancel.
        throw EngineError(EngineErrorNumber::Duplicate,
                          db_->errorText(EngineErrorNumber::Duplicate, QStringLiteral("%1.%2").arg(table_, columns_[c])));
    }
    const QString sql = statements_.contains(key) ? QString() : writeSql(key);
    if (mode_ == EditMode::Edit) {
        // An edit that assigned nothing writes nothing.
        if (!values.isEmpty()) {
            values.append(position_);
            runWrite(key, values, sql);
            for (int i = 0; i < columns_.size(); ++i) {
                if (dirty_[i]) {
                    // The current row takes over the written values, so that reading them back
                    // needs no query.
                    row_[i] = buffer_[i];
                    loaded_[i] = true;
                }
            }
        }
    } else {
        runWrite(key, values, sql);
    }
    leaveEdit();
}

// Inserts a row of texts without AddNew() or the edit buffer, for many rows with the same fields.
// `values` must have an entry for each field. False means that the table ignored the row.
bool Recordset::InsertUnlessHeld(const QStringList &fields, const QStringList &values)
{
    requireOpen();
    db_->aboutToWrite();
    // The statement is prepared again when the fields differ or when releaseStatements() has
    // cleared the pointer.
    if (!insertStmt_ || fields != insertFields_) {
        QStringList names;
        for (const QString &field : fields) {
            names.append(quoted(columns_[columnIndex(field)]));
        }
        QStringList marks;
        marks.fill(QStringLiteral("?"), names.size());
        insertStmt_ = statement(QStringLiteral("INSERT OR IGNORE INTO ") + quoted(table_) + QStringLiteral(" (") + names.join(u',') +
                                QStringLiteral(") VALUES (") + marks.join(u',') + u')');
        insertFields_ = fields;
        insertTexts_.fill({}, fields.size());
    } else {
        reused(insertStmt_);
    }
    for (int i = 0; i < fields.size(); ++i) {
        const QString &value = values.at(i);
        BoundText &bound = insertTexts_[i];
        // The same text by its data, which the copy kept here holds unchanged.
        if (value.constData() != bound.text.constData() || value.size() != bound.text.size()) {
            bound = { value, value.toUtf8() };
        }
        // SQLITE_STATIC makes SQLite use these bytes without copying them, so they have to live in
        // insertTexts_ until the parameter is bound again.
        sqlite3_bind_text(insertStmt_, i + 1, bound.utf8.constData(), int(bound.utf8.size()), SQLITE_STATIC);
    }
    const int rc = sqlite3_step(insertStmt_);
    sqlite3_reset(insertStmt_);
    if (rc != SQLITE_DONE) {
        db_->throwLastError();
    }
    return sqlite3_changes(db_->handle()) > 0;
}

// Gives the first assigned unique column whose text another row holds, or -1. Only texts with
// characters beyond ASCII are looked up; the others are left to the table's own index at the
// write.
int Recordset::heldUniqueColumn()
{
    for (int c : std::as_const(uniqueColumns_)) {
        if (dirty_[c] && buffer_[c].typeId() == QMetaType::QString && !GeneralModule::isAscii(buffer_[c].toString())
            && heldElsewhere(c, buffer_[c].toString())) {
            return c;
        }
    }
    return -1;
}

bool Recordset::heldElsewhere(int column, const QString &value)
{
    // The same comparison as a find of "[Field]='value'", so that what a find takes as the same value the
    // table refuses twice.
    const SqlCondition same =
        translateCriteria(u'[' + columns_[column] + QStringLiteral("]='") + GeneralModule::QuoteText(value) + u'\'', columns_, indexes_);
    sqlite3_stmt *stmt = statement(QStringLiteral("SELECT 1 FROM ") + quoted(table_) + QStringLiteral(" WHERE (") + same.sql +
                                   QStringLiteral(") AND rowid <> ? LIMIT 1"));
    QVector<QVariant> values = same.values;
    // An edited row is left out of the search, or it would collide with itself. A new row has no
    // rowid yet, and -1 stands in for it.
    values.append(mode_ == EditMode::Edit ? position_ : qint64(-1));
    bindValues(stmt, values);
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        db_->throwLastError();
    }
    return rc == SQLITE_ROW;
}

void Recordset::CancelUpdate()
{
    requireOpen();
    if (mode_ == EditMode::None) {
        throw EngineError(EngineErrorNumber::UpdateWithoutEdit, QCoreApplication::translate("EngineError", "Update or CancelUpdate without AddNew or Edit."));
    }
    // Only the buffer goes; the current row and its position are as before the edit.
    leaveEdit();
}

void Recordset::Delete()
{
    requireCurrent();
    leaveEdit();
    // If the delete fails this throws, and the row stays current.
    runWrite(QStringLiteral("DELETE FROM ") + quoted(table_) + QStringLiteral(" WHERE rowid = ?"), {position_});
    rowValid_ = false;  // the position stays, so MoveNext goes on after the deleted row
}
