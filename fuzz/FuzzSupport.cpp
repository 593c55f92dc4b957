/*
 * Gives the fuzz harnesses one process-wide run and checks translated criteria by letting SQLite
 * evaluate them. startRun has to come first, because columnsOf and holdsFor query the album it
 * opens, through dbAlbum. The scratch folder is settled on first use and shared from then on. A
 * broken property ends in fail, which does not return.
 */
#include "FuzzSupport.h"

#include "platform/ProgramFolder.h"
#include "store/AlbumAccess.h"
#include "store/Database.h"
#include "store/EngineError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

namespace fuzzing {

namespace {

// Removed at exit, which is how libFuzzer ends a run that found nothing.
QTemporaryDir &temporary()
{
    static QTemporaryDir folder;
    return folder;
}

// The folder that $LUMIBOOK_FUZZ_SCRATCH names, emptied, else a temporary one. A run that must repeat
// itself names its folder: the paths of its files reach the harness's comparisons, whose operands libFuzzer
// takes into its mutations.
QDir scratch()
{
    // The lambda runs on the first call only, so later calls give the same path without emptying
    // the folder under the open album.
    static const QString folder = [] {
        const QString named = qEnvironmentVariable("LUMIBOOK_FUZZ_SCRATCH");
        if (named.isEmpty()) {
            return temporary().path();
        }
        // Everything below the named folder is deleted, so it must hold nothing worth keeping.
        QDir(named).removeRecursively();
        QDir().mkpath(named);
        return named;
    }();
    return QDir(folder);
}

} // namespace

void startRun(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    // The decoders' warnings about damaged files would bury libFuzzer's own report.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    qputenv("XDG_CONFIG_HOME", scratch().filePath(QStringLiteral("config")).toUtf8());
    GeneralModule::setProgramFolder(QStringLiteral(LUMIBOOK_BUILD_DIR));
    const QString album = scratch().filePath(QStringLiteral("fuzz.alb"));
    if (!QFile::copy(GeneralModule::albumTemplatePath(), album)) {
        fail("the album template can be copied", GeneralModule::albumTemplatePath());
    }
    // A copy takes over its source's permissions; a read-only template would otherwise give an
    // album that cannot be written.
    QFile::setPermissions(album, QFile::ReadOwner | QFile::WriteOwner);
    if (!GeneralModule::OpenAlbum(album)) {
        fail("the scratch album opens", album);
    }
}

QString scratchFolder()
{
    return scratch().absolutePath();
}

QString text(const uint8_t *data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
}

QStringList columnsOf(const QString &table)
{
    QStringList columns;
    sqlite3_stmt *stmt = nullptr;
    const QByteArray sql = "PRAGMA table_info(" + table.toUtf8() + ')';
    sqlite3_prepare_v2(GeneralModule::dbAlbum->handle(), sql.constData(), -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        columns.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1))));
    }
    sqlite3_finalize(stmt);
    // SQLite answers an unknown table with no rows, not an error, so an empty list is the sign
    // that it is missing.
    if (columns.isEmpty()) {
        fail("the album has the table", table);
    }
    return columns;
}

bool isSqliteLimit(const QString &message)
{
    return message.contains(QLatin1String("too large")) || message.contains(QLatin1String("stack overflow"))
        || message.contains(QLatin1String("too many"));
}

std::optional<bool> holdsFor(const SqlCondition &condition, const QStringList &columns, const QStringList &values)
{
    QStringList selected;
    for (const QString &column : columns) {
        selected.append(QStringLiteral("? AS \"") + column + u'"');
    }
    // For the single column File and a condition C this gives: SELECT 1 FROM (SELECT ? AS "File")
    // WHERE C. No stored table is read.
    const QString sql = QStringLiteral("SELECT 1 FROM (SELECT ") + selected.join(QStringLiteral(", "))
        + QStringLiteral(") WHERE ") + condition.sql;
    sqlite3_stmt *stmt = nullptr;
    try {
        stmt = GeneralModule::dbAlbum->prepare(sql);
    } catch (const EngineError &e) {
        if (isSqliteLimit(e.Description())) {
            return std::nullopt;
        }
        fail("a translated condition is valid SQL", condition.sql + QStringLiteral("\n") + e.Description());
    }
    QVector<QVariant> bound;
    for (const QString &value : values) {
        bound.append(value);
    }
    bindValues(stmt, bound);
    // The row's placeholders stand first in the text, so the condition's follow them: with one
    // column, its first value is parameter 2.
    bindValues(stmt, condition.values, int(bound.size()) + 1);
    const int rc = sqlite3_step(stmt);
    // Read before the statement is finalized, since a later SQLite call may replace the message.
    const QString error = QString::fromUtf8(sqlite3_errmsg(GeneralModule::dbAlbum->handle()));
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        fail("a translated condition runs", condition.sql + QStringLiteral("\n") + error);
    }
    // No row means the condition was false or NULL; both count as not holding.
    return rc == SQLITE_ROW;
}

void fail(const char *property, const QString &detail)
{
    std::fprintf(stderr, "\n*** broken: %s\n*** %s\n", property, detail.toUtf8().constData());
    std::abort();
}

} // namespace fuzzing
