#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

struct sqlite3_stmt;
class Database;
class Recordset;

// A column of the current row, read or written: rs.Fields("Name") = "x"; rs.Fields("Id").toInt().
class Field {
public:
    Field(Recordset &rs, int column) : rs_(rs), column_(column) {}
    QVariant Value() const;
    operator QVariant() const { return Value(); }
    QString toString() const { return Value().toString(); }
    qint32 toInt() const { return Value().toInt(); }
    Field &operator=(const QVariant &value);
    Field &operator=(const QString &value) { return *this = QVariant(value); }
    Field &operator=(const char *value) { return *this = QVariant(QString::fromUtf8(value)); }
    Field &operator=(qint32 value) { return *this = QVariant(value); }

private:
    Recordset &rs_;
    int column_;
};

// An updatable view of all rows of one table, in table order (rowid order).
class Recordset {
public:
    Recordset(Database &db, const QString &table);
    ~Recordset();
    Recordset(const Recordset &) = delete;
    Recordset &operator=(const Recordset &) = delete;

    const QString &TableName() const { return table_; }
    const QStringList &ColumnNames() const { return columns_; }

    void FindFirst(const QString &criteria);
    void FindNext(const QString &criteria);
    bool NoMatch() const { return noMatch_; }

    Field Fields(const QString &name);
    QVariant Fields(const QString &name) const;

    void Edit();
    void AddNew();
    void Update();
    void CancelUpdate();
    void Delete();

    void MoveFirst();
    void MoveNext();
    bool Eof() const { return eof_; }
    bool hasCurrent() const { return rowValid_; }
    qint32 RecordCount();
    void Close();

    // Engine internals.
    QVariant value(int column) const;
    void setValue(int column, const QVariant &value);
    void dropScan();
    void releaseStatements();  // the connection closes or is replaced

private:
    enum class EditMode { None, Edit, AddNew };
    int columnIndex(const QString &name) const;
    // A prepared statement kept under `key`; `sql` is its text when it differs from the key.
    sqlite3_stmt *statement(const QString &key, const QString &sql = {});
    void startScan(sqlite3_stmt *stmt, const QVector<QVariant> &values, const QString &criteria, bool isMove);
    void runWrite(const QString &sql, const QVector<QVariant> &values);
    void leaveEdit();
    bool stepScan();
    void find(const QString &criteria, bool fromStart);
    void requireOpen() const;
    void requireCurrent() const;

    Database *db_;
    QString table_;
    QStringList columns_;
    QHash<QString, int> columnIndex_;  // lower-case name -> index
    int idColumn_ = -1;                // the auto-numbered Id, if the table has one
    QVector<QVariant> defaults_;
    QString selectList_;  // SELECT rowid, <columns> FROM <table>
    QHash<QString, sqlite3_stmt *> statements_;

    // The current row.
    qint64 position_ = -1;  // rowid of the current row, kept after Delete so MoveNext goes on from it
    bool rowValid_ = false;
    QVector<QVariant> row_;
    bool noMatch_ = false;
    bool eof_ = true;

    // The open scan of the last find or move, stepped on by FindNext/MoveNext while nothing was written.
    sqlite3_stmt *scan_ = nullptr;
    QString scanCriteria_;
    bool scanIsMove_ = false;

    EditMode mode_ = EditMode::None;
    QVector<QVariant> buffer_;
    QVector<bool> dirty_;
};
