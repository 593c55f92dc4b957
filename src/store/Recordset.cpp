#include "store/Recordset.h"

#include "store/Criteria.h"
#include "store/Database.h"
#include "store/EngineError.h"

#include <sqlite3.h>

namespace {

QString quoted(const QString &name)
{
    QString q = name;
    return u'"' + q.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// The default of a column as the template declares it: a quoted text, a number or nothing.
QVariant parseDefault(const QString &sql)
{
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

const int kMaxStatements = 64;

} // namespace

QVariant Field::Value() const { return rs_.value(column_); }

Field &Field::operator=(const QVariant &value)
{
    rs_.setValue(column_, value);
    return *this;
}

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
                          QStringLiteral("The engine cannot find the input table '%1'.").arg(table));
    }
    sqlite3_stmt *info = db.prepare(QStringLiteral("PRAGMA table_info(") + quoted(table_) + u')');
    while (sqlite3_step(info) == SQLITE_ROW) {
        const QString name = columnValue(info, 1).toString();
        if (sqlite3_column_int(info, 5) == 1 && columnValue(info, 2).toString().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0) {
            idColumn_ = int(columns_.size());
        }
        columnIndex_.insert(name.toLower(), int(columns_.size()));
        columns_.append(name);
        defaults_.append(parseDefault(columnValue(info, 4).toString()));
    }
    sqlite3_finalize(info);
    QStringList list;
    for (const QString &c : columns_) {
        list.append(quoted(c));
    }
    selectList_ = QStringLiteral("SELECT rowid, ") + list.join(u',') + QStringLiteral(" FROM ") + quoted(table_);
    db.attach(this);
}

Recordset::~Recordset()
{
    Close();
}

void Recordset::Close()
{
    if (db_) {
        releaseStatements();
        db_->detach(this);
        db_ = nullptr;
    }
}

void Recordset::releaseStatements()
{
    scan_ = nullptr;
    for (sqlite3_stmt *stmt : std::as_const(statements_)) {
        sqlite3_finalize(stmt);
    }
    statements_.clear();
}

void Recordset::dropScan()
{
    if (scan_) {
        sqlite3_reset(scan_);
        scan_ = nullptr;
    }
}

void Recordset::requireOpen() const
{
    if (!db_ || !db_->isOpen()) {
        throw EngineError(EngineErrorNumber::ObjectInvalid, QStringLiteral("Object invalid or no longer set."));
    }
}

void Recordset::requireCurrent() const
{
    requireOpen();
    if (!rowValid_) {
        throw EngineError(EngineErrorNumber::NoCurrentRecord, QStringLiteral("No current record."));
    }
}

int Recordset::columnIndex(const QString &name) const
{
    const auto it = columnIndex_.constFind(name.toLower());
    if (it == columnIndex_.constEnd()) {
        throw EngineError(EngineErrorNumber::ItemNotFound, QStringLiteral("Item '%1' not found in this collection.").arg(name));
    }
    return *it;
}

Field Recordset::Fields(const QString &name) { return Field(*this, columnIndex(name)); }

QVariant Recordset::Fields(const QString &name) const { return value(columnIndex(name)); }

QVariant Recordset::value(int column) const
{
    if (mode_ != EditMode::None) {
        return buffer_[column];
    }
    requireCurrent();
    return row_[column];
}

void Recordset::setValue(int column, const QVariant &value)
{
    if (mode_ == EditMode::None) {
        throw EngineError(EngineErrorNumber::UpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    }
    buffer_[column] = value;
    dirty_[column] = true;
}

sqlite3_stmt *Recordset::statement(const QString &key, const QString &sql)
{
    requireOpen();
    if (sqlite3_stmt *cached = statements_.value(key)) {
        if (cached == scan_) {
            scan_ = nullptr;
        }
        sqlite3_reset(cached);
        return cached;
    }
    if (statements_.size() >= kMaxStatements) {
        releaseStatements();
    }
    sqlite3_stmt *stmt = db_->prepare(sql.isEmpty() ? key : sql);
    statements_.insert(key, stmt);
    return stmt;
}

bool Recordset::stepScan()
{
    const int rc = sqlite3_step(scan_);
    if (rc == SQLITE_ROW) {
        position_ = sqlite3_column_int64(scan_, 0);
        const int n = int(columns_.size());
        row_.resize(n);
        for (int i = 0; i < n; ++i) {
            row_[i] = columnValue(scan_, i + 1);
        }
        rowValid_ = true;
        return true;
    }
    sqlite3_stmt *done = scan_;
    scan_ = nullptr;
    sqlite3_reset(done);
    if (rc != SQLITE_DONE) {
        db_->throwLastError();
    }
    return false;
}

void Recordset::startScan(sqlite3_stmt *stmt, const QVector<QVariant> &values, const QString &criteria, bool isMove)
{
    if (stmt == scan_) {
        scan_ = nullptr;
    }
    sqlite3_reset(stmt);
    bindValues(stmt, values);
    scan_ = stmt;
    scanCriteria_ = criteria;
    scanIsMove_ = isMove;
}

void Recordset::leaveEdit()
{
    mode_ = EditMode::None;
    buffer_.clear();
    dirty_.clear();
}

void Recordset::find(const QString &criteria, bool fromStart)
{
    requireOpen();
    leaveEdit();
    const bool continues = !fromStart && scan_ && !scanIsMove_ && scanCriteria_ == criteria;
    if (!continues) {
        SqlCondition cond = translateCriteria(criteria, columns_);
        const bool after = !fromStart && position_ >= 0;
        if (after) {
            cond.values.append(position_);
        }
        // Statements are kept by their condition, so a look-up costs no SQL text beyond the criteria's.
        const QString key = after ? cond.sql + QStringLiteral(" AND rowid > ?") : cond.sql;
        sqlite3_stmt *stmt = statements_.value(key);
        if (!stmt) {
            stmt = statement(key, selectList_ + QStringLiteral(" WHERE (") + cond.sql + u')' +
                                      (after ? QStringLiteral(" AND rowid > ?") : QString()) + QStringLiteral(" ORDER BY rowid"));
        }
        startScan(stmt, cond.values, criteria, false);
    }
    // A failed find leaves the current row as it was.
    const qint64 before = position_;
    const bool wasValid = rowValid_;
    QVector<QVariant> row;
    row.swap(row_);
    noMatch_ = !stepScan();
    if (noMatch_) {
        position_ = before;
        rowValid_ = wasValid;
        row_.swap(row);
    } else {
        eof_ = false;
    }
}

void Recordset::FindFirst(const QString &criteria) { find(criteria, true); }
void Recordset::FindNext(const QString &criteria) { find(criteria, false); }

void Recordset::MoveFirst()
{
    requireOpen();
    leaveEdit();
    startScan(statement(selectList_ + QStringLiteral(" ORDER BY rowid")), {}, {}, true);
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
    if (eof_) {
        throw EngineError(EngineErrorNumber::NoCurrentRecord, QStringLiteral("No current record."));
    }
    if (!(scan_ && scanIsMove_)) {
        startScan(statement(selectList_ + QStringLiteral(" WHERE rowid > ? ORDER BY rowid")), {position_}, {}, true);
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

void Recordset::runWrite(const QString &sql, const QVector<QVariant> &values)
{
    db_->aboutToWrite();
    sqlite3_stmt *stmt = statement(sql);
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
    mode_ = EditMode::Edit;
    buffer_ = row_;
    dirty_.fill(false, columns_.size());
}

void Recordset::AddNew()
{
    requireOpen();
    mode_ = EditMode::AddNew;
    buffer_ = defaults_;
    dirty_.fill(false, columns_.size());
    if (idColumn_ >= 0) {
        // The auto-number is reserved at once, so that it can be read before Update; a cancelled row
        // uses its number up, as with any auto-number.
        const QString t = quoted(table_);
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
        if (sqlite3_changes(db_->handle()) == 0) {
            runWrite(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"), {table_, id});
        }
        buffer_[idColumn_] = id;
        dirty_[idColumn_] = true;
    }
}

void Recordset::Update()
{
    requireOpen();
    if (mode_ == EditMode::None) {
        throw EngineError(EngineErrorNumber::UpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    }
    QStringList names;
    QVector<QVariant> values;
    for (int i = 0; i < columns_.size(); ++i) {
        if (dirty_[i]) {
            names.append(quoted(columns_[i]));
            values.append(buffer_[i]);
        }
    }
    if (mode_ == EditMode::Edit) {
        if (!names.isEmpty()) {
            values.append(position_);
            runWrite(QStringLiteral("UPDATE ") + quoted(table_) + QStringLiteral(" SET ") + names.join(QStringLiteral(" = ?, ")) +
                         QStringLiteral(" = ? WHERE rowid = ?"),
                     values);
            row_ = buffer_;
        }
    } else if (names.isEmpty()) {
        runWrite(QStringLiteral("INSERT INTO ") + quoted(table_) + QStringLiteral(" DEFAULT VALUES"), {});
    } else {
        QStringList marks;
        marks.fill(QStringLiteral("?"), names.size());
        runWrite(QStringLiteral("INSERT INTO ") + quoted(table_) + QStringLiteral(" (") + names.join(u',') + QStringLiteral(") VALUES (") +
                     marks.join(u',') + u')',
                 values);
    }
    leaveEdit();
}

void Recordset::CancelUpdate()
{
    requireOpen();
    if (mode_ == EditMode::None) {
        throw EngineError(EngineErrorNumber::UpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    }
    leaveEdit();
}

void Recordset::Delete()
{
    requireCurrent();
    leaveEdit();
    runWrite(QStringLiteral("DELETE FROM ") + quoted(table_) + QStringLiteral(" WHERE rowid = ?"), {position_});
    rowValid_ = false;  // the position stays, so MoveNext goes on after the deleted row
}
