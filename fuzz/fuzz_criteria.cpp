// The criteria parser and its SQL: any text either parses into a condition that SQLite runs with one bound
// value per placeholder, the same inside brackets, or is refused with the engine's syntax errors or as too complex; the record
// set finds with it as the parser says. An input with a line break also compares the LIKE translation with
// the pattern matcher: the first line is a pattern, the rest a value.
#include "FuzzSupport.h"

#include "store/AlbumAccess.h"
#include "store/CommonProcedures.h"
#include "store/EngineError.h"

#include <optional>

using namespace GeneralModule;

namespace {

QStringList imageColumns;

std::optional<SqlCondition> translated(const QString &criteria)
{
    try {
        return translateCriteria(criteria, imageColumns);
    } catch (const EngineError &e) {
        // Nesting or lists past the engine's bounds are refused as too complex, never by a crash.
        if (e.Number() != EngineErrorNumber::SyntaxError && e.Number() != EngineErrorNumber::UnknownField
            && e.Number() != EngineErrorNumber::TooComplex) {
            fuzzing::fail("the parser refuses with a syntax error, an unknown field or as too complex", e.userMessage());
        }
        return std::nullopt;
    }
}

bool sameCondition(const SqlCondition &a, const SqlCondition &b)
{
    return a.sql == b.sql && a.values == b.values;
}

void checkCriteria(const QString &criteria)
{
    const auto condition = translated(criteria);
    if (condition) {
        if (condition->sql.count(u'?') != condition->values.size()) {
            fuzzing::fail("one bound value per placeholder", condition->sql);
        }
        // The quick path for plain equalities must read them as the parser does.
        const auto bracketed = translated(u'(' + criteria + u')');
        if (bracketed && !sameCondition(*bracketed, *condition)
            && !sameCondition(*bracketed, { u'(' + condition->sql + u')', condition->values })) {
            fuzzing::fail("a criteria means the same inside brackets",
                criteria + u'\n' + condition->sql + u'\n' + bracketed->sql);
        }
        fuzzing::holdsFor(*condition, imageColumns, QStringList(imageColumns.size(), QStringLiteral("x")));
    }
    try {
        rsImage->FindFirst(criteria);
        if (!rsImage->NoMatch()) {
            rsImage->FindNext(criteria);
        }
        if (!condition) {
            fuzzing::fail("the record set refuses what the parser refuses", criteria);
        }
    } catch (const EngineError &e) {
        if (condition && !fuzzing::isSqliteLimit(e.Description())) {
            fuzzing::fail("the record set finds with what the parser takes", criteria + u'\n' + e.userMessage());
        }
    }
}

bool isPlainAscii(const QString &s)
{
    for (const QChar c : s) {
        if (c.unicode() == 0 || c.unicode() >= 128) {
            return false;
        }
    }
    return true;
}

// SQLite's LIKE ignores the case of ASCII letters only and counts characters as UTF-8 does: the comparison
// holds for ASCII texts.
void checkPattern(const QString &pattern, const QString &value)
{
    if (!isPlainAscii(pattern) || !isPlainAscii(value)) {
        return;
    }
    const QStringList file { QStringLiteral("File") };
    const auto like = translated(QStringLiteral("[File] LIKE '") + QuoteText(pattern) + u'\'');
    if (!like) {
        fuzzing::fail("any quoted pattern parses", pattern);
    }
    const auto holds = fuzzing::holdsFor(*like, file, { value });
    if (holds && *holds != matchesPattern(pattern, value)) {
        fuzzing::fail("LIKE in SQL matches as the pattern matcher does", pattern + u'\n' + value + u'\n' + like->sql);
    }
    for (const QString &criteria : { QStringLiteral("[File]='") + QuoteText(value) + u'\'',
             QStringLiteral("([File]='") + QuoteText(value) + QStringLiteral("')") }) {
        const auto equal = translated(criteria);
        if (!equal || fuzzing::holdsFor(*equal, file, { value }) != true) {
            fuzzing::fail("a quoted value equals itself", criteria);
        }
    }
}

void addPicture(const QString &file, const QString &legend)
{
    rsImage->AddNew();
    rsImage->Fields(QStringLiteral("File")) = file;
    rsImage->Fields(QStringLiteral("Legend")) = legend;
    rsImage->Update();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzing::startRun(argc, argv);
    imageColumns = fuzzing::columnsOf(QStringLiteral("Image"));
    addPicture(QStringLiteral("/photos/IMG_0001.jpg"), QStringLiteral("Lake at dawn"));
    addPicture(QStringLiteral("/photos/\u00c9t\u00e9 2001/a b.png"), QStringLiteral("l'\u00e9t\u00e9"));
    addPicture(QStringLiteral("/cd/[1]#x?.gif"), QString());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = fuzzing::text(data, size);
    const qsizetype lineBreak = input.indexOf(u'\n');
    if (lineBreak >= 0) {
        checkPattern(input.left(lineBreak), input.mid(lineBreak + 1));
    }
    checkCriteria(input);
    return 0;
}
