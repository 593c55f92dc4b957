#include "store/Database.h"

#include "store/CommonProcedures.h"
#include "store/Criteria.h"
#include "store/EngineError.h"
#include "store/FileReplacement.h"
#include "store/Recordset.h"
#include "store/SearchIndex.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QRandomGenerator>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <cstring>

#include <sys/prctl.h>
#include <sys/resource.h>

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
        return QCoreApplication::translate("EngineError", "The changes you requested were not successful because they would create "
                              "duplicate values in the index or primary key (%1).")
            .arg(engineMessage);
    case EngineErrorNumber::FileInUse:
        return QCoreApplication::translate("EngineError", "Could not use '%1'; file already in use.").arg(path);
    case EngineErrorNumber::UnrecognizedFormat:
        return QCoreApplication::translate("EngineError", "Unrecognized database format '%1'.").arg(path);
    case EngineErrorNumber::UnsafeSchema:
        return QStringLiteral("'%1' holds triggers or views that no album has: it is not opened, so that nothing "
                              "hidden in it runs.")
            .arg(path);
    case EngineErrorNumber::DiskError:
        return QCoreApplication::translate("EngineError", "Disk or file error on '%1' (%2).").arg(path, engineMessage);
    default:
        return engineMessage;
    }
}

QString argumentText(sqlite3_value *v)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

bool anyNull(int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            return true;
        }
    }
    return false;
}

// The comparisons that SQL's NOCASE cannot make for letters other than ASCII ones. They live on the
// connection only, never in the album's schema, so that any SQLite tool reads the album.
// jetlike(pattern, value): the criteria's patterns that plain LIKE cannot express.
void jetLikeFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int(ctx, matchesPattern(argumentText(argv[0]), argumentText(argv[1])) ? 1 : 0);
}

// foldeq(a, b): equal under the album's rule for letter case.
void foldEqualFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int(ctx, GeneralModule::CompareKey(argumentText(argv[0])) == GeneralModule::CompareKey(argumentText(argv[1])) ? 1 : 0);
}

// foldin(value, list): the value is one of a long list; the list's keys are made once per statement.
void foldInFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    auto *keys = static_cast<QSet<QString> *>(sqlite3_get_auxdata(ctx, 1));
    if (!keys) {
        keys = new QSet<QString>(valueListKeys(argumentText(argv[1])));
        sqlite3_set_auxdata(ctx, 1, keys, [](void *p) { delete static_cast<QSet<QString> *>(p); });
        keys = static_cast<QSet<QString> *>(sqlite3_get_auxdata(ctx, 1));
        if (!keys) {
            sqlite3_result_error_nomem(ctx);
            return;
        }
    }
    sqlite3_result_int(ctx, keys->contains(GeneralModule::CompareKey(argumentText(argv[0]))) ? 1 : 0);
}

enum class FileKind { Plain, PlainCutShort, MaybeEncrypted, NotAnAlbum };

// Tells a plain album from an encrypted one before the engine reads it. A plain file shorter than its
// header says is either damaged or was cut short by a kill during a checkpoint, in which case its journal
// makes it whole again. An encrypted album is made of whole pages of 1 KiB or a multiple of it.
FileKind classify(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        return FileKind::NotAnAlbum;
    }
    const qint64 size = f.size();
    const QByteArray header = f.read(100);
    static const QByteArray magic("SQLite format 3\0", 16);
    if (header.startsWith(magic)) {
        if (header.size() < 100) {
            return FileKind::PlainCutShort;
        }
        const auto byte = [&](int i) { return quint32(quint8(header[i])); };
        const auto word = [&](int i) { return (byte(i) << 24) | (byte(i + 1) << 16) | (byte(i + 2) << 8) | byte(i + 3); };
        quint32 pageSize = (byte(16) << 8) | byte(17);
        if (pageSize == 1) {
            pageSize = 65536;
        }
        const quint32 pages = word(28);
        const bool pagesValid = pages > 0 && word(24) == word(92);
        if (pageSize < 512 || size % pageSize != 0 || (pagesValid && qint64(pages) * pageSize > size)) {
            return FileKind::PlainCutShort;
        }
        return FileKind::Plain;
    }
    return size > 0 && size % 1024 == 0 ? FileKind::MaybeEncrypted : FileKind::NotAnAlbum;
}

[[noreturn]] void refuse(int number, const QString &path, const QString &engineMessage = {})
{
    if (number == EngineErrorNumber::WrongPassword) {
        throw EngineError(number, QCoreApplication::translate("EngineError", "Not a valid password."));
    }
    throw EngineError(number, describe(number, path, engineMessage));
}

using Cipher = Database::Cipher;

// While the key of an album is in memory, no core dump may carry it: once an encrypted album has been open, the
// run writes none (decrypted pages may stay in freed memory after the album is closed).
void keepOutOfCoreDumps()
{
    const struct rlimit none = {0, 0};
    setrlimit(RLIMIT_CORE, &none);
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

// Keys `schema` of the connection with the password in lower case, and wipes the copy made for the engine.
void setKey(sqlite3 *db, const char *schema, const QString &password)
{
    QByteArray key = password.toLower().toUtf8();
    sqlite3_key_v2(db, schema, key.constData(), int(key.size()));
    explicit_bzero(key.data(), size_t(key.size()));
}

void useKey(sqlite3 *db, Cipher cipher, const QString &password)
{
    if (cipher == Cipher::None) {
        return;
    }
    keepOutOfCoreDumps();
    setKey(db, "main", password);
    if (cipher == Cipher::Version3) {
        sqlite3_exec(db, "PRAGMA cipher_compatibility = 3", nullptr, nullptr, nullptr);
    }
}

// What a file the program did not write may not do to a connection: change the schema behind SQLite's back,
// run functions from its schema that are not known to be harmless, or make SQLite trust a cell's size. (An
// album with triggers or views is refused before.)
void harden(sqlite3 *db)
{
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_exec(db, "PRAGMA cell_size_check=ON", nullptr, nullptr, nullptr);
}

struct Look {
    int rc = SQLITE_OK;
    int tables = 0;
    int triggersAndViews = 0;  // an album has none
    QString message;
};

// Counts the album's tables through a new connection, which reads the album for the first time with `flags`.
Look lookAt(const QString &path, Cipher cipher, const QString &password, int flags)
{
    Look look;
    sqlite3 *db = nullptr;
    look.rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (look.rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        useKey(db, cipher, password);
        harden(db);
        sqlite3_busy_timeout(db, 0);
        sqlite3_stmt *stmt = nullptr;
        // The search index's own triggers, word for word, are the only ones an album carries.
        const QStringList &known = SearchIndex::triggers();
        const QByteArray sql = "SELECT (SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN ('Chapter', "
                               "'Paragraph', 'Image', 'LinkedImages', 'Params', 'Car0', 'Car1', 'Car2', 'Car3', 'Car4', "
                               "'Car5', 'Car9', 'Car10', 'Car11')), "
                               "(SELECT count(*) FROM sqlite_master WHERE type = 'view' OR (type = 'trigger' AND sql NOT IN (?"
            + QByteArray(", ?").repeated(known.size() - 1) + ")))";
        look.rc = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr);
        if (look.rc == SQLITE_OK) {
            bindValues(stmt, QVector<QVariant>(known.cbegin(), known.cend()));
            look.rc = sqlite3_step(stmt);
            look.tables = look.rc == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : 0;
            look.triggersAndViews = look.rc == SQLITE_ROW ? sqlite3_column_int(stmt, 1) : 0;
            look.rc = look.rc == SQLITE_ROW ? SQLITE_OK : sqlite3_extended_errcode(db);
        }
        sqlite3_finalize(stmt);
    } else if (db) {
        look.rc = sqlite3_extended_errcode(db);
    }
    look.message = db ? engineText(db) : QString();
    sqlite3_close(db);
    return look;
}

// Decides whether the file is an album through a connection that cannot write, so that a refused file stays
// byte for byte as it was, and tells how its key is derived. Throws the reason of a refusal.
Cipher probe(const QString &path, FileKind kind, const QString &password)
{
    // A read-only look at a file in WAL mode makes its -wal and -shm files; those it made go again. SQLite
    // makes them beside the file a symbolic link leads to.
    const QString real = QFileInfo(path).canonicalFilePath();
    const QString beside[] = {real + QStringLiteral("-wal"), real + QStringLiteral("-shm")};
    bool existed[2];
    for (int i = 0; i < 2; ++i) {
        existed[i] = QFileInfo::exists(beside[i]);
    }
    Look look;
    Cipher cipher = Cipher::None;
    for (const Cipher tried : kind == FileKind::MaybeEncrypted ? QVector<Cipher>{Cipher::Current, Cipher::Version3}
                                                             : QVector<Cipher>{Cipher::None}) {
        cipher = tried;
        look = lookAt(path, cipher, password, SQLITE_OPEN_READONLY);
        if (look.rc == SQLITE_READONLY_ROLLBACK) {
            // A kill left the album's rollback journal hot (earlier versions and other tools write one): SQLite
            // rolls it back at the first reading that may write, as any SQLite tool would.
            look = lookAt(path, cipher, password, SQLITE_OPEN_READWRITE);
        }
        if ((look.rc & 0xff) != SQLITE_NOTADB) {
            break;
        }
    }
    for (int i = 0; i < 2; ++i) {
        if (!existed[i]) {
            QFile::remove(beside[i]);
        }
    }
    if ((look.rc & 0xff) == SQLITE_NOTADB) {
        refuse(kind == FileKind::MaybeEncrypted ? EngineErrorNumber::WrongPassword : EngineErrorNumber::UnrecognizedFormat, path);
    }
    if (look.rc != SQLITE_OK) {
        refuse(numberFor(look.rc), path, look.message);
    }
    if (look.tables != 14) {
        refuse(EngineErrorNumber::UnrecognizedFormat, path);
    }
    if (look.triggersAndViews > 0) {
        refuse(EngineErrorNumber::UnsafeSchema, path);
    }
    return cipher;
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

QString engineVersions()
{
    QString cipher;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA cipher_version", -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
            cipher = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return QStringLiteral("SQLite %1, SQLCipher %2").arg(QString::fromUtf8(sqlite3_libversion()), cipher);
}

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

sqlite3 *Database::openConnection(const QString &path, const QString &password, Cipher &cipher)
{
    if (!QFileInfo(path).isFile()) {
        throw EngineError(EngineErrorNumber::FileNotFound, QCoreApplication::translate("EngineError", "Could not find file '%1'.").arg(path));
    }
    FileKind kind = classify(path);
    if (kind == FileKind::PlainCutShort) {
        // Opening is never stricter than SQLite: with journal frames to recover from, SQLite is the judge.
        const QString real = QFileInfo(path).canonicalFilePath();
        const bool journal = QFileInfo(real + QStringLiteral("-wal")).size() > 0 || QFileInfo(real + QStringLiteral("-journal")).size() > 0;
        kind = journal ? FileKind::Plain : FileKind::NotAnAlbum;
    }
    if (kind == FileKind::NotAnAlbum) {
        refuse(EngineErrorNumber::UnrecognizedFormat, path);
    }
    if (kind == FileKind::MaybeEncrypted && password.isEmpty()) {
        refuse(EngineErrorNumber::WrongPassword, path);
    }
    cipher = probe(path, kind, password);
    sqlite3 *db = nullptr;
    // Serialized: a look-ahead reads the album on another thread (BackgroundRead) through the same connection,
    // since the album's exclusive lock admits no second one.
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
    const auto fail = [&](int code) {
        const QString message = db ? engineText(db) : QString();
        sqlite3_close(db);
        const bool wrongKey = (code & 0xff) == SQLITE_NOTADB && kind == FileKind::MaybeEncrypted;
        refuse(wrongKey ? EngineErrorNumber::WrongPassword : numberFor(code), path, message);
    };
    if (rc != SQLITE_OK) {
        fail(rc);
    }
    useKey(db, cipher, password);
    harden(db);
    // The program's own statements call these; an album's schema may not.
    sqlite3_create_function(db, "jetlike", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY, nullptr, jetLikeFunction, nullptr, nullptr);
    sqlite3_create_function(db, "foldeq", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY, nullptr, foldEqualFunction, nullptr, nullptr);
    sqlite3_create_function(db, "foldin", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY, nullptr, foldInFunction, nullptr, nullptr);
    sqlite3_busy_timeout(db, 0);
    // Take the lock now and keep it: no second program may open the album meanwhile.
    for (const char *sql : {"PRAGMA locking_mode=EXCLUSIVE", "BEGIN EXCLUSIVE", "COMMIT", "PRAGMA journal_mode=WAL",
                            "PRAGMA synchronous=NORMAL"}) {
        const int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) {
            fail(code);
        }
    }
    return db;
}

std::unique_ptr<Database> Database::Open(const QString &path, const QString &password)
{
    Cipher cipher = Cipher::None;
    sqlite3 *db = openConnection(path, password, cipher);
    // A password change that was stopped before its rename leaves its copy and the copy's journal behind;
    // while we hold the album's lock nobody else can be writing one.
    FileReplacement::removeLeftovers(path);
    auto album = std::unique_ptr<Database>(new Database(db, path, cipher != Cipher::None ? password : QString()));
    if (cipher == Cipher::Version3) {
        // The album is written anew in today's format, keyed with the same password, as a password change does.
        album->replaceWithCopy(password, password);
        album->cipherUpgraded_ = true;
    }
    album->search_->makeCurrent();
    album->addMissingIndexes();
    return album;
}

void Database::addMissingIndexes()
{
    // Albums made before the cache looked its copies up by index, or before filters found their values through
    // indexes, get the indexes once: plain indexes of one column, which every SQLite tool reads.
    QStringList missing;
    const QStringList wanted = indexedImageColumns();
    sqlite3_stmt *known = prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?"));
    for (const QString &column : wanted) {
        bindValues(known, {QStringLiteral("Image") + column});
        if (sqlite3_step(known) != SQLITE_ROW) {
            missing.append(column);
        }
        sqlite3_reset(known);
    }
    sqlite3_finalize(known);
    if (missing.isEmpty()) {
        return;
    }
    Transaction building(*this);
    for (const QString &column : std::as_const(missing)) {
        exec(QStringLiteral("CREATE INDEX IF NOT EXISTS Image%1 ON Image (%1)").arg(column));
    }
    building.Commit();
}

QStringList Database::indexedImageColumns()
{
    QStringList columns{QStringLiteral("SourceFile")};
    for (int i = 0; i < 12; ++i) {
        columns.append(QStringLiteral("Car%1").arg(i));
    }
    return columns;
}

bool Database::isCutShort(const QString &path) { return classify(path) == FileKind::PlainCutShort; }

Database::Database(sqlite3 *db, const QString &path, const QString &password)
    : db_(db), path_(path), search_(std::make_unique<SearchIndex>(*this))
{
    passwordDigest_ = passwordDigest(sessionSalt(), password);
    watchWrites();
    shareConnection();
}

void Database::watchWrites()
{
    knownStarts_.clear();
    sqlite3_update_hook(
        db_,
        [](void *self, int operation, const char *, const char *table, sqlite3_int64) {
            const auto count = [table](QHash<QByteArray, quint64> &counts) {
                const auto it = counts.find(QByteArray::fromRawData(table, qsizetype(std::strlen(table))));
                if (it != counts.end()) {
                    ++*it;
                } else {
                    counts.insert(QByteArray(table), 1);
                }
            };
            count(static_cast<Database *>(self)->rowChanges_);
            if (operation == SQLITE_DELETE) {
                return;  // a removed row makes no start exist that did not
            }
            count(static_cast<Database *>(self)->writes_);
        },
        this);
}

quint64 Database::writesTo(const QString &table) const
{
    return writes_.value(table.mid(1, table.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\"")).toUtf8());
}

QStringList Database::existingStarts(const QString &table, const QString &column, const QString &startKey,
                                     const std::function<QStringList()> &spell)
{
    const quint64 writes = writesTo(table);
    const QString key = table + u'.' + column + u'\n' + startKey;
    const auto known = knownStarts_.constFind(key);
    if (known != knownStarts_.constEnd() && known->writes == writes) {
        return known->existing;
    }
    const QStringList starts = spell();
    QStringList existing;
    sqlite3_stmt *stmt = prepare(QStringLiteral("SELECT 1 FROM ") + table + QStringLiteral(" WHERE ") + column + QStringLiteral(" >= ? AND ") +
                                 column + QStringLiteral(" < ? LIMIT 1"));
    for (const QString &start : starts) {
        bindValues(stmt, {start, start + QString::fromUcs4(U"\U0010FFFF\U0010FFFF", 2)});
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        if (rc == SQLITE_ROW) {
            existing.append(start);
        } else if (rc != SQLITE_DONE) {
            sqlite3_finalize(stmt);
            throwLastError();
        }
    }
    sqlite3_finalize(stmt);
    if (knownStarts_.size() >= 4096) {
        knownStarts_.clear();  // as many folders as that are looked up in turn, not again and again
    }
    knownStarts_.insert(key, {writes, existing});
    return existing;
}

quint64 Database::rowChanges(const QString &besides) const
{
    quint64 changes = 0;
    for (auto it = rowChanges_.cbegin(); it != rowChanges_.cend(); ++it) {
        if (QString::fromUtf8(it.key()).compare(besides, Qt::CaseInsensitive) != 0) {
            changes += *it;
        }
    }
    return changes;
}

// The connection as the reads on other threads see it: null once closed.
struct BackgroundState {
    std::mutex lock;
    std::condition_variable done;
    sqlite3 *db = nullptr;
    quint64 opening = 0;
    int runs = 0; // under way
};

namespace {
std::atomic<quint64> openingsInRun { 0 };
} // namespace

void Database::shareConnection()
{
    if (!background_) {
        background_ = std::make_shared<BackgroundState>();
    }
    std::unique_lock lock(background_->lock);
    background_->done.wait(lock, [this] { return background_->runs == 0; });
    background_->db = db_;
    background_->opening = ++openingsInRun;
}

quint64 Database::Opening() const
{
    const std::lock_guard lock(background_->lock);
    return background_->opening;
}

Database::BackgroundRead::BackgroundRead(Database &db) : state_(db.background_), opening_(db.Opening()) {}

bool Database::BackgroundRead::run(const std::function<void(sqlite3 *)> &step)
{
    sqlite3 *db = nullptr;
    {
        const std::lock_guard lock(state_->lock);
        if (opening_ != state_->opening || !state_->db) {
            return false;
        }
        db = state_->db;
        ++state_->runs;
    }
    const auto done = qScopeGuard([this] {
        const std::lock_guard lock(state_->lock);
        --state_->runs;
        state_->done.notify_all();
    });
    sqlite3_mutex *connection = sqlite3_db_mutex(db);
    sqlite3_mutex_enter(connection);
    const auto leave = qScopeGuard([connection] { sqlite3_mutex_leave(connection); });
    step(db);
    return true;
}

Database::~Database()
{
    Close();
}

void Database::Close()
{
    {
        std::unique_lock lock(background_->lock);
        background_->done.wait(lock, [this] { return background_->runs == 0; });
        background_->db = nullptr;
        background_->opening = ++openingsInRun;
    }
    // The album is left with its index whole, as other programs may read it; rows the folding cannot take stay
    // queued for the next opening.
    if (db_ && !InTransaction()) {
        try {
            search_->update();
        } catch (const EngineError &) {
        }
    }
    for (Recordset *rs : recordsets_) {
        rs->releaseStatements();
    }
    if (db_) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

SearchIndex &Database::searchIndex() { return *search_; }

bool Database::InTransaction() const { return db_ && !sqlite3_get_autocommit(db_); }

sqlite3 *Database::handle() const
{
    if (!db_) {
        throw EngineError(EngineErrorNumber::ObjectInvalid, QCoreApplication::translate("EngineError", "Object invalid or no longer set."));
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

QString Database::errorText(int number, const QString &engineMessage) const { return describe(number, path_, engineMessage); }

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
        throw EngineError(EngineErrorNumber::WrongPassword, QCoreApplication::translate("EngineError", "Not a valid password."));
    }
    replaceWithCopy(newPassword, oldPassword);
}

void Database::replaceWithCopy(const QString &newPassword, const QString &oldPassword)
{
    // Write the album anew beside itself, keyed with the new password (or plain) in today's format, then put
    // it in place with one rename: at any moment either the old or the new album is whole on disk.
    const QString temporary = FileReplacement::temporaryBeside(path_);
    aboutToWrite();
    try {
        // The album's connection may not create files; an empty file is an empty database to attach. It has
        // the album's mode from the start, so the album keeps its mode across the rename.
        if (!FileReplacement::createLike(temporary, path_)) {
            throw EngineError(EngineErrorNumber::DiskError, describe(EngineErrorNumber::DiskError, temporary, QString::fromLocal8Bit(std::strerror(errno))));
        }
        // Attached plain; the key, when there is one, is given apart so that its copy can be wiped.
        exec(QStringLiteral("ATTACH DATABASE ? AS rekeyed KEY ''"), {temporary});
        if (!newPassword.isEmpty()) {
            keepOutOfCoreDumps();
            setKey(db_, "rekeyed", newPassword);
        }
        exec(QStringLiteral("SELECT sqlcipher_export('rekeyed')"));
        // The copy takes the album's journal mode before it takes the album's place: switching the album itself
        // at its reopening would write a rollback journal beside it, which a kill leaves behind.
        exec(QStringLiteral("PRAGMA rekeyed.journal_mode=WAL"));
        exec(QStringLiteral("DETACH DATABASE rekeyed"));
    } catch (...) {
        sqlite3_exec(db_, "DETACH DATABASE rekeyed", nullptr, nullptr, nullptr);
        QFile::remove(temporary);
        throw;
    }
    Close();  // checkpoints and removes the journal of the old album before it is replaced
    if (!FileReplacement::replace(temporary, path_)) {
        reopen(oldPassword);
        throw EngineError(EngineErrorNumber::DiskError, describe(EngineErrorNumber::DiskError, path_, QStringLiteral("rename failed")));
    }
    reopen(newPassword);
}

void Database::reopen(const QString &password)
{
    Cipher cipher = Cipher::None;
    db_ = openConnection(path_, password, cipher);
    passwordDigest_ = passwordDigest(sessionSalt(), cipher != Cipher::None ? password : QString());
    watchWrites();
    shareConnection();
    search_->makeCurrent();  // the copy numbered the pictures anew
}
