#pragma once

#include "store/Criteria.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <array>
#include <functional>
#include <optional>

struct sqlite3_stmt;
class Database;
class Recordset;

// A column of the current row, read or written: rs.Fields("Name") = "x"; rs.Fields("Id").toInt().
class Field {
public:
    Field(Recordset &rs, int column) : rs_(rs), column_(column) {}
    QVariant Value() const;
    operator QVariant() const { return Value(); }
    QString toString() const;
    qint32 toInt() const;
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

    void FindFirst(const QString &criteria);
    void FindNext(const QString &criteria);
    bool NoMatch() const { return noMatch_; }

    Field Fields(const QString &name);
    QVariant Fields(const QString &name) const;

    void Edit();
    void AddNew();
    void Update();
    // The Update of an AddNew that adds the row only when no row holds the values of its unique columns already,
    // as the album compares them; true when it added it. Either way the edit ends.
    bool AddUnlessHeld();
    void CancelUpdate();
    void Delete();
    // For loads of many like rows: adds a row that gives the texts `values` to `fields` (the other columns take
    // their defaults) in one INSERT OR IGNORE, prepared once while the same fields follow. False when a unique
    // index refused the row: a row held one of its values as NOCASE compares, which sees the case of ASCII
    // letters only, so that a value with other letters is the caller's to look up first. An edit under way is
    // left as it was.
    bool InsertUnlessHeld(const QStringList &fields, const QStringList &values);

    void MoveFirst();
    void MoveNext();
    bool Eof() const { return eof_; }
    qint32 RecordCount();
    // The largest row number of the table, 0 when it is empty: at least its row count, read without counting.
    qint64 LastRowNumber();
    // The values of `fields` of every row, in table order, read in one pass; the current row stays as it was.
    QVector<QVector<QVariant>> allRows(const QStringList &fields);
    // For a search narrowed through the indexes: the row numbers of at most `limit` rows that meet `criteria`,
    // after row `after`, in table order; and, of `rows` (in table order), the text of `field` of each that meets
    // `criteria`, handed to `take` until it returns false. The current row stays as it was.
    QVector<qint64> rowNumbersWhere(const QString &criteria, qint64 after, qint64 limit);
    void textsOfRowsWhere(const QString &field, const QString &criteria, const QVector<qint64> &rows,
                          const std::function<bool(QString)> &take);
    // The text of `field` of each row that meets `criteria` (every row when empty), in table order, read from the
    // table rather than through the index of a common value, handed to `take` until it returns false. The
    // current row stays as it was.
    void textsWhere(const QString &field, const QString &criteria, const std::function<bool(QString)> &take);
    void Close();

    const QString &table() const { return table_; }
    // The condition of `criteria` on this table, for a read made through other statements
    // (Database::BackgroundRead); the record set stays as it was.
    SqlCondition conditionOf(const QString &criteria) const;

    // Engine internals.
    const QVariant &value(int column) const;  // valid until the record set moves or writes
    QString text(int column) const;           // value(column).toString(), without a variant where it can
    qint32 integer(int column) const;         // value(column).toInt(), likewise
    void setValue(int column, const QVariant &value);
    void dropScan();
    void releaseStatements();  // the connection closes or is replaced

private:
    enum class EditMode { None, Edit, AddNew };
    int columnIndex(const QString &name) const;
    // True when the current row's `column` is read straight from the open scan and holds that SQLite type.
    bool readsFromScan(int column, int type) const;
    // A prepared statement kept under `key`; `sql` is its text when it differs from the key.
    sqlite3_stmt *statement(const QString &key, const QString &sql = {});
    // A kept statement made ready to run again; the scan it was running gives up its row first.
    sqlite3_stmt *reused(sqlite3_stmt *stmt);
    void beginWalk();
    QString scanSql(const QString &where, qint64 after, const QVector<int> &columns) const;
    // Scans the rows that meet `where` (an SQL condition with `values`), after rowid `after` when it is not
    // negative, selecting `columns`.
    void startScan(const QString &where, const QVector<QVariant> &values, qint64 after, const QString &criteria, bool isMove,
                   const QVector<int> &columns);
    // A walk that reads a few fields of each row goes on with a scan that selects just those fields, and the
    // next walk starts with them; a field read that the scan does not select is read by rowid, and the walk
    // goes on selecting it too.
    void fitScanToUse();
    // Runs the write kept under `key`; `sql` is its text when it is not kept yet and differs from the key.
    void runWrite(const QString &key, const QVector<QVariant> &values, const QString &sql = {});
    QString writeSql(const QString &key) const;
    void leaveEdit();
    // True when a row other than the current one holds the value under the album's rule for letter case; the
    // unique index itself sees the case of ASCII letters only.
    bool heldElsewhere(int column, const QString &value);
    // The first unique column whose written value another row holds so, or -1.
    int heldUniqueColumn();
    // The key of the statement of an Update of the dirty columns, and their values.
    QString updateKey(QVector<QVariant> &values) const;
    void forgetRowValues();
    bool stepScan();
    void loadRow() const;
    void readRow(bool missingOnly);
    void readMissingValues();
    void readEditedRow();  // the fields an edit asks for that were not read yet
    void find(const QString &criteria, bool fromStart);
    void requireOpen() const;
    void requireCurrent() const;

    Database *db_;
    QString table_;
    QStringList columns_;
    QHash<QString, int> columnIndex_;  // name as in the schema, and in lower case -> index
    // The names looked up last, by the text they share with the caller's constant: walks ask for the same
    // fields row after row, a load or an indexing for every field of the picture table (14).
    struct NameSlot {
        QString name;
        int index = -1;
    };
    mutable std::array<NameSlot, 16> recentNames_;
    mutable int nextNameSlot_ = 0;
    int idColumn_ = -1;                // the auto-numbered Id, if the table has one
    QVector<int> uniqueColumns_;       // text columns with a unique index of their own
    CriteriaIndexes indexes_;
    QVector<QVariant> defaults_;
    QString selectList_;  // SELECT rowid, <columns> FROM <table>
    QVector<int> allColumns_;
    QHash<QString, sqlite3_stmt *> statements_;
    QString parsedCriteria_;  // the last criteria parsed, and its condition
    SqlCondition parsedCondition_;
    QString simpleField_;  // the field of parsedCondition_ when it is a simple equality
    // parsedCondition_ holds the spellings of a text that the table held: good until the table is written.
    bool parsedFromContent_ = false;
    quint64 parsedWrites_ = 0;
    // The statement key of the last scan started, and what it was made from.
    QString lastScanWhere_;
    bool lastScanAfter_ = false;
    bool lastScanMove_ = false;
    QString lastScanKey_;
    sqlite3_stmt *lastScanStmt_ = nullptr; // the statement of lastScanKey_, while statements_ holds it
    QStringList insertFields_;  // the fields of insertStmt_, the last InsertUnlessHeld's statement
    sqlite3_stmt *insertStmt_ = nullptr;
    // By field of insertStmt_: the last value bound and its UTF-8 bytes. Rows of a load share most values
    // (one text held by many rows), which are so converted once.
    struct BoundText {
        QString text;
        QByteArray utf8;
    };
    QVector<BoundText> insertTexts_;

    // The current row. While it is the row the open scan stands on, its values are read from the scan as
    // they are asked for (walks read one or two fields a row) and copied out before the scan moves; values
    // the scan does not select are read by rowid when asked for.
    qint64 position_ = -1;  // rowid of the current row, kept after Delete so MoveNext goes on from it
    bool rowValid_ = false;
    mutable QVector<QVariant> row_;
    mutable QVector<bool> loaded_;
    mutable bool rowInScan_ = false;
    bool noMatch_ = false;
    bool eof_ = true;

    // The open scan of the last find or move, stepped on by FindNext/MoveNext while nothing was written.
    sqlite3_stmt *scan_ = nullptr;
    QString scanCriteria_;
    bool scanIsMove_ = false;
    QString scanWhere_;  // the scan's condition and values, to go on with other fields
    QVector<QVariant> scanValues_;
    QVector<int> scanSlot_;              // for each column, its result column in the scan, or 0
    mutable QVector<bool> usedColumns_;  // fields read from rows of this walk
    bool scanFitted_ = false;
    std::optional<QVector<int>> walkColumns_;  // the fields the last walk read
    QVector<int> keyColumns_;  // the fields of keySuffix_, the part of a scan's statement key they make
    QString keySuffix_;
    mutable bool scanMissesColumns_ = false;  // a field was read that the scan does not select

    EditMode mode_ = EditMode::None;
    QVector<QVariant> buffer_;
    QVector<bool> dirty_;
};
