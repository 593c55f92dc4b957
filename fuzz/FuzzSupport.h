#pragma once

#include "store/Criteria.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <optional>

// What every harness shares: a run set up like the program's own (an application object, a fresh album
// copied from the build's template opened as the album of the run, settings in a scratch folder), the
// input as text, and the report of a broken property.
namespace fuzzing {

// The extensions the picture harness names its file with, chosen by the input's first byte.
inline constexpr const char *pictureExtensions[]
    = { ".jpg", ".png", ".gif", ".bmp", ".webp", ".tif", ".heic", ".ico", ".JPEG", "" };

// Once per run, from LLVMFuzzerInitialize.
void startRun(int *argc, char ***argv);
QString scratchFolder();

// The input as text, decoded as UTF-8 the way a file read would decode it.
QString text(const uint8_t *data, size_t size);

// The columns of an album table, as the engine matches criteria against them.
QStringList columnsOf(const QString &table);

// An engine error that SQLite gives for its own limits, not for a fault of the statement.
bool isSqliteLimit(const QString &message);

// Whether `condition` holds for one row whose `columns` hold `values`, compared as they are (without the
// album's collations); nothing when SQLite refuses the statement for its own limits (expressions nested
// deeper than it allows). Any other SQL error breaks a property.
std::optional<bool> holdsFor(const SqlCondition &condition, const QStringList &columns, const QStringList &values);

// Prints the broken property and aborts, so that libFuzzer keeps the input.
[[noreturn]] void fail(const char *property, const QString &detail);

} // namespace fuzzing
