#include "store/Database.h"

#include "store/Criteria.h"
#include "store/EngineError.h"
#include "store/Recordset.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace {

QString engineText(sqlite3 *db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

int numberFor(int code)
{
    switch (code & 0xff) {
    case SQLITE_CONSTRAINT:
        return EngineErrorNumber::Duplicate;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return EngineErrorNumber::FileInUse;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return EngineErrorNumber::UnrecognizedFormat;
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
        return EngineErrorNumber::DiskError;
    default:
        return EngineErrorNumber::Unexpected;
    }
}

QString describe(int number, const QString &path, const QString &engineMessage)
{
    switch (number) {
    case EngineErrorNumber::Duplicate:
        return QStringLiteral("The changes you requested were not successful because they would create "
                              "duplicate values in the index or primary key (%1).")
            .arg(engineMessage);
    case EngineErrorNumber::FileInUse:
        return QStringLiteral("Could not use '%1'; file already in use.").arg(path);
    case EngineErrorNumber::UnrecognizedFormat:
        return QStringLiteral("Unrecognized database format '%1'.").arg(path);
    case EngineErrorNumber::DiskError:
        return QStringLiteral("Disk or file error on '%1' (%2).").arg(path, engineMessage);
    default:
        return engineMessage;
    }
}

// sqlite function jetlike(pattern, value) for patterns that plain LIKE cannot express.
void jetLikeFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto text = [](sqlite3_value *v) {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
    };
    sqlite3_result_int(ctx, matchesPattern(text(argv[0]), text(argv[1])) ? 1 : 0);
}

enum class FileKind { Plain, MaybeEncrypted, NotAnAlbum };

// Tells a plain album from an encrypted one before the engine reads it, and refuses files that cannot be
// either: empty, cut short, or of the wrong size for encrypted pages.
FileKind classify(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        return FileKind::NotAnAlbum;
    }
    const qint64 size = f.size();
    const QByteArray header = f.read(100);
    static const QByteArray magic("SQLite format 3\0", 16);
    if (header.startsWith(magic) && header.size() == 100) {
        const auto byte = [&](int i) { return quint32(quint8(header[i])); };
        quint32 pageSize = (byte(16) << 8) | byte(17);
        if (pageSize == 1) {
            pageSize = 65536;
        }
        if (pageSize < 512 || size % pageSize != 0) {
            return FileKind::NotAnAlbum;
        }
        const quint32 pages = (byte(28) << 24) | (byte(29) << 16) | (byte(30) << 8) | byte(31);
        const quint32 changes = (byte(24) << 24) | (byte(25) << 16) | (byte(26) << 8) | byte(27);
        const quint32 validFor = (byte(92) << 24) | (byte(93) << 16) | (byte(94) << 8) | byte(95);
        if (pages > 0 && changes == validFor && qint64(pages) * pageSize > size) {
            return FileKind::NotAnAlbum;
        }
        return FileKind::Plain;
    }
    if (size > 0 && size % 1024 == 0) {
        return FileKind::MaybeEncrypted;
    }
    return FileKind::NotAnAlbum;
}

QByteArray passwordDigest(const QByteArray &salt, const QString &password)
{
    return QCryptographicHash::hash(salt + password.toLower().toUtf8(), QCryptographicHash::Sha256);
}

QByteArray &sessionSalt()
{
    static QByteArray salt = [] {
        QByteArray s(16, '\0');
        for (char &c : s) {
            c = char(QRandomGenerator::system()->generate());
        }
        return s;
    }();
    return salt;
}

} // namespace

void bindValues(sqlite3_stmt *stmt, const QVector<QVariant> &values, int first)
{
    int index = first;
    for (const QVariant &v : values) {
        switch (v.typeId()) {
        case QMetaType::UnknownType:
        case QMetaType::Nullptr:
            sqlite3_bind_null(stmt, index);
            break;
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            sqlite3_bind_int64(stmt, index, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            sqlite3_bind_double(stmt, index, v.toDouble());
            break;
        default: {
            const QByteArray utf8 = v.toString().toUtf8();
            sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            break;
        }
        }
        ++index;
    }
}

QVariant columnValue(sqlite3_stmt *stmt, int column)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, column));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, column)),
                                          sqlite3_column_bytes(stmt, column)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, column)),
                                   sqlite3_column_bytes(stmt, column)));
    default:
        return QVariant();
    }
}

sqlite3 *Database::openConnection(const QString &path, const QString &password, bool &encrypted)
{
    if (!QFileInfo(path).isFile()) {
        throw EngineError(EngineErrorNumber::FileNotFound, QStringLiteral("Could not find file '%1'.").arg(path));
    }
    const FileKind kind = classify(path);
    if (kind == FileKind::NotAnAlbum) {
        throw EngineError(EngineErrorNumber::UnrecognizedFormat, describe(EngineErrorNumber::UnrecognizedFormat, path, {}));
    }
    if (kind == FileKind::MaybeEncrypted && password.isEmpty()) {
        throw EngineError(EngineErrorNumber::WrongPassword, QStringLiteral("Not a valid password."));
    }
    encrypted = kind == FileKind::MaybeEncrypted;
    sqlite3 *db = nullptr;
    // Only the user-interface thread uses the album, so the connection needs no lock of its own.
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    const auto fail = [&](int number) {
        const QString message = db ? engineText(db) : QString();
        sqlite3_close(db);
        if (number == EngineErrorNumber::WrongPassword) {
            throw EngineError(number, QStringLiteral("Not a valid password."));
        }
        throw EngineError(number, describe(number, path, message));
    };
    if (rc != SQLITE_OK) {
        fail(numberFor(rc));
    }
    if (kind == FileKind::MaybeEncrypted) {
        const QByteArray key = password.toLower().toUtf8();
        sqlite3_key(db, key.constData(), int(key.size()));
    }
    sqlite3_create_function(db, "jetlike", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, jetLikeFunction, nullptr, nullptr);
    sqlite3_busy_timeout(db, 0);
    const auto run = [&](const char *sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); };
    int code = run("PRAGMA locking_mode=EXCLUSIVE");
    if (code == SQLITE_OK) {
        code = run("SELECT count(*) FROM sqlite_master");
    }
    if ((code & 0xff) == SQLITE_NOTADB) {
        fail(kind == FileKind::MaybeEncrypted ? EngineErrorNumber::WrongPassword : EngineErrorNumber::UnrecognizedFormat);
    }
    if (code == SQLITE_OK) {
        // Take the lock now and keep it: no second program may open the album meanwhile.
        code = run("BEGIN EXCLUSIVE");
        if (code == SQLITE_OK) {
            code = run("COMMIT");
        }
    }
    if (code == SQLITE_OK) {
        code = run("PRAGMA journal_mode=WAL");
    }
    if (code == SQLITE_OK) {
        code = run("PRAGMA synchronous=NORMAL");
    }
    if (code != SQLITE_OK) {
        fail(numberFor(code));
    }
    // An album holds at least these tables.
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT count(*) FROM sqlite_master WHERE type='table' AND name IN "
                       "('Chapter','Paragraph','Image','LinkedImages','Params')",
                       -1, &stmt, nullptr);
    const bool complete = stmt && sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_int(stmt, 0) == 5;
    sqlite3_finalize(stmt);
    if (!complete) {
        sqlite3_close(db);
        throw EngineError(EngineErrorNumber::UnrecognizedFormat, describe(EngineErrorNumber::UnrecognizedFormat, path, {}));
    }
    return db;
}

std::unique_ptr<Database> Database::Open(const QString &path, const QString &password)
{
    bool encrypted = false;
    sqlite3 *db = openConnection(path, password, encrypted);
    // A password change that was stopped before its rename leaves its copy behind; while we hold the
    // album's lock nobody else can be writing one.
    const QFileInfo info(path);
    for (const QFileInfo &stale : QDir(info.absolutePath()).entryInfoList({u'.' + info.fileName() + QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden)) {
        QFile::remove(stale.absoluteFilePath());
    }
    return std::unique_ptr<Database>(new Database(db, path, encrypted ? password : QString()));
}

Database::Database(sqlite3 *db, const QString &path, const QString &password)
    : db_(db), path_(path)
{
    passwordDigest_ = passwordDigest(sessionSalt(), password);
}

Database::~Database()
{
    Close();
}

void Database::Close()
{
    for (Recordset *rs : recordsets_) {
        rs->releaseStatements();
    }
    if (db_) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

bool Database::InTransaction() const { return db_ && !sqlite3_get_autocommit(db_); }

sqlite3 *Database::handle() const
{
    if (!db_) {
        throw EngineError(EngineErrorNumber::ObjectInvalid, QStringLiteral("Object invalid or no longer set."));
    }
    return db_;
}

sqlite3_stmt *Database::prepare(const QString &sql)
{
    sqlite3_stmt *stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(handle(), utf8.constData(), int(utf8.size()), &stmt, nullptr) != SQLITE_OK) {
        throwLastError();
    }
    return stmt;
}

void Database::throwLastError() const
{
    const int number = numberFor(sqlite3_extended_errcode(handle()));
    throw EngineError(number, describe(number, path_, engineText(db_)));
}

void Database::exec(const QString &sql, const QVector<QVariant> &values)
{
    sqlite3_stmt *stmt = prepare(sql);
    bindValues(stmt, values);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        throwLastError();
    }
}

void Database::aboutToWrite()
{
    for (Recordset *rs : recordsets_) {
        rs->dropScan();
    }
}

void Database::attach(Recordset *rs) { recordsets_.append(rs); }
void Database::detach(Recordset *rs) { recordsets_.removeAll(rs); }

std::unique_ptr<Recordset> Database::OpenRecordset(const QString &table)
{
    return std::make_unique<Recordset>(*this, table);
}

Database::Transaction::Transaction(Database &db) : db_(db)
{
    if (sqlite3_get_autocommit(db_.handle())) {
        db_.aboutToWrite();
        db_.exec(QStringLiteral("BEGIN"));
        open_ = true;
    }
}

Database::Transaction::~Transaction()
{
    if (open_ && db_.db_) {
        db_.aboutToWrite();
        sqlite3_exec(db_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void Database::Transaction::Commit()
{
    if (open_) {
        db_.aboutToWrite();
        db_.exec(QStringLiteral("COMMIT"));
        open_ = false;
    }
}

void Database::NewPassword(const QString &oldPassword, const QString &newPassword)
{
    handle();
    if (passwordDigest(sessionSalt(), oldPassword) != passwordDigest_) {
        throw EngineError(EngineErrorNumber::WrongPassword, QStringLiteral("Not a valid password."));
    }
    // Write the album anew beside itself, keyed with the new password (or plain), then put it in place
    // with one rename: at any moment either the old or the new album is whole on disk.
    const QFileInfo info(path_);
    QString temporary;
    do {
        temporary = info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                    QStringLiteral(".%1.tmp").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    } while (QFileInfo::exists(temporary));
    aboutToWrite();
    try {
        // The album's connection may not create files; an empty file is an empty database to attach.
        QFile empty(temporary);
        if (!empty.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            throw EngineError(EngineErrorNumber::DiskError, describe(EngineErrorNumber::DiskError, temporary, empty.errorString()));
        }
        empty.close();
        exec(QStringLiteral("ATTACH DATABASE ? AS rekeyed KEY ?"), {temporary, newPassword.toLower()});
        exec(QStringLiteral("SELECT sqlcipher_export('rekeyed')"));
        exec(QStringLiteral("DETACH DATABASE rekeyed"));
    } catch (...) {
        sqlite3_exec(db_, "DETACH DATABASE rekeyed", nullptr, nullptr, nullptr);
        QFile::remove(temporary);
        throw;
    }
    Close();  // checkpoints and removes the journal of the old album before it is replaced
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path_).constData()) != 0) {
        QFile::remove(temporary);
        reopen(oldPassword);
        throw EngineError(EngineErrorNumber::DiskError, describe(EngineErrorNumber::DiskError, path_, QStringLiteral("rename failed")));
    }
    reopen(newPassword);
}

void Database::reopen(const QString &password)
{
    bool encrypted = false;
    db_ = openConnection(path_, password, encrypted);
    passwordDigest_ = passwordDigest(sessionSalt(), encrypted ? password : QString());
}
