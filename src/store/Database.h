#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;
class Recordset;
struct BackgroundState;
class SearchIndex;

// One open album file. Opened for exclusive use: no other program or instance can open it meanwhile.
// An album with a password is a SQLCipher database keyed with the password in lower case.
class Database {
public:
    // Throws EngineError: 3024 missing file, 3031 wrong or missing password, 3045 in use,
    // 3343 not an album, 3033 an album file that carries views or triggers other than its search index's.
    static std::unique_ptr<Database> Open(const QString &path, const QString &password);
    // The columns of Image that have an index of their own besides File, each named "Image" and the column.
    static QStringList indexedImageColumns();
    // True when the file is the beginning of an unencrypted album: shorter than its header says.
    static bool isCutShort(const QString &path);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    const QString &Path() const { return path_; }
    // True when this opening brought an album encrypted by SQLCipher 3 (earlier versions) to today's format.
    bool CipherUpgraded() const { return cipherUpgraded_; }

    // How the key of an encrypted album is derived: today's format, or SQLCipher 3's, which albums of earlier
    // versions keep until their first opening with the password.
    enum class Cipher { None, Current, Version3 };

    // Changes, adds or removes the password (both given as typed; the engine uses lower case).
    // Throws 3031 when `oldPassword` is not the album's password. The album stays open.
    void NewPassword(const QString &oldPassword, const QString &newPassword);

    std::unique_ptr<Recordset> OpenRecordset(const QString &table);
    void Close();
    bool isOpen() const { return db_ != nullptr; }
    // True while a transaction is open; the engine may end one by itself after a disk or lock error.
    bool InTransaction() const;

    // Groups writes into one transaction; RAII, rolls back unless committed.
    class Transaction {
    public:
        explicit Transaction(Database &db);
        ~Transaction();
        void Commit();
        Transaction(const Transaction &) = delete;
        Transaction &operator=(const Transaction &) = delete;

    private:
        Database &db_;
        bool open_ = false;
    };

    // Engine internals for record sets.
    sqlite3 *handle() const;
    sqlite3_stmt *prepare(const QString &sql);
    void exec(const QString &sql, const QVector<QVariant> &values = {});
    void throwLastError() const;
    QString errorText(int number, const QString &engineMessage) const;  // the engine's text for an error number
    void aboutToWrite();  // ends every record set's open scan so the write commits at once
    void attach(Recordset *rs);
    void detach(Recordset *rs);
    // Of the spellings that `spell` gives of a start of texts of `column` (quoted) in `table` (quoted), those
    // that some row's text begins with, as NOCASE compares. Remembered by `startKey` until a row of the table
    // is added or changed.
    QStringList existingStarts(const QString &table, const QString &column, const QString &startKey,
                               const std::function<QStringList()> &spell);
    // How many rows of `table` (quoted) have been added or changed through this album.
    quint64 writesTo(const QString &table) const;
    // How many rows have been added, changed or removed through this album, in every table but `besides`
    // (unquoted).
    quint64 rowChanges(const QString &besides = {}) const;

    // Which opening of an album this is: no two openings in the run have the same number, and a closing ends
    // one.
    quint64 Opening() const;

    // A read made on another thread than the user interface's. Each run() has the connection to itself, and
    // leaves no statement of its own open behind it: the user interface meets none half done, so that its
    // writes commit at once, and it waits at most for one run(). Close() waits for the run() under way, and
    // later ones do nothing; the read may outlive the Database.
    class BackgroundRead {
    public:
        explicit BackgroundRead(Database &db);
        // False, without running `step`, once the album has been closed since this read was made.
        bool run(const std::function<void(sqlite3 *)> &step);

    private:
        std::shared_ptr<BackgroundState> state_;
        quint64 opening_;
    };
    // The album's full-text index. Every write queues its rows (the triggers, in the same statement); the queue is
    // folded into the index at opening, when the Find window opens, before a search and at closing, so that a load
    // or a move of many pictures pays no indexing of its own.
    SearchIndex &searchIndex();

private:
    Database(sqlite3 *db, const QString &path, const QString &password);
    static sqlite3 *openConnection(const QString &path, const QString &password, Cipher &cipher);
    void reopen(const QString &password);
    // Creates the indexes of indexedImageColumns() that the album lacks, in one transaction.
    void addMissingIndexes();
    // Writes the album anew, keyed with `newPassword` (plain when empty), and puts it in place in one rename;
    // reopens with `oldPassword` when the rename fails.
    void replaceWithCopy(const QString &newPassword, const QString &oldPassword);

    sqlite3 *db_ = nullptr;
    QString path_;
    QByteArray passwordDigest_;  // salted, in memory only: checks the old password of NewPassword
    QVector<Recordset *> recordsets_;
    bool cipherUpgraded_ = false;
    std::unique_ptr<SearchIndex> search_;
    // Writes to each table, counted as they happen; a remembered answer of existingStarts() holds while its
    // table's count is unchanged.
    QHash<QByteArray, quint64> writes_;
    struct KnownStarts {
        quint64 writes;
        QStringList existing;
    };
    QHash<QString, KnownStarts> knownStarts_;
    QHash<QByteArray, quint64> rowChanges_;  // added, changed or removed rows of each table
    void watchWrites();
    std::shared_ptr<BackgroundState> background_;  // the connection as the background reads see it
    void shareConnection();
};

// The engine's versions as a line for --version: "SQLite 3.x.y, SQLCipher 4.x.y …".
QString engineVersions();

// Binds `values` to `stmt` in order; QString as text, integral as int64, null as NULL.
void bindValues(sqlite3_stmt *stmt, const QVector<QVariant> &values, int first = 1);
QVariant columnValue(sqlite3_stmt *stmt, int column);
