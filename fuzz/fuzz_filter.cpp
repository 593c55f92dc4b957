// The filter builder: a paragraph's twelve filter values (one line each, "*" when missing) and its folder
// restriction (the thirteenth line) always make criteria the engine takes, which select exactly the
// pictures the filter syntax describes; the exchange of the characteristic triples keeps the text's
// length and undoes itself.
#include "FuzzSupport.h"

#include "selection/FilterExpressions.h"
#include "store/AlbumAccess.h"
#include "store/CommonProcedures.h"
#include "store/EngineError.h"

using namespace GeneralModule;

namespace {

const int kCharacteristics = 12;
QStringList imageColumns;
QStringList characteristicColumns;

SqlCondition mustTranslate(const QString &criteria, const char *property)
{
    try {
        return translateCriteria(criteria, imageColumns);
    } catch (const EngineError &e) {
        fuzzing::fail(property, criteria + u'\n' + e.userMessage());
    }
}

void checkSwap(const QString &criteria)
{
    const QString swapped = SwapCharacteristicTriples(criteria);
    if (swapped.size() != criteria.size() || SwapCharacteristicTriples(swapped) != criteria) {
        fuzzing::fail("exchanging the triples twice gives the text back", criteria + u'\n' + swapped);
    }
}

// A group as the filter syntax reads it: its values up to the first empty one, and whether a "!" makes it
// an exclusion.
struct Group {
    QStringList values;
    bool negated = false;
};

Group groupOf(const QString &list)
{
    Group group;
    if (list == u"*") {
        return group;
    }
    for (const QString &token : list.split(u';')) {
        if (token.isEmpty()) {
            break;
        }
        if (token == u"!") {
            group.negated = true;
        } else {
            group.values.append(token);
        }
    }
    return group;
}

// Builds a picture that meets some groups and misses others, and checks that the criteria select it
// exactly when every restricting group holds for it.
void checkSelection(const QStringList &lists, const QString &criteria)
{
    QStringList picture;
    bool expected = true;
    for (int i = 0; i < kCharacteristics; ++i) {
        const Group group = groupOf(lists[i]);
        QString value = group.values.isEmpty() ? QStringLiteral("-") : group.values[i % group.values.size()];
        if (i % 3 == 2) {
            value += u'~'; // most likely in no list
        }
        if (!group.values.isEmpty()) {
            expected = expected && group.values.contains(value) != group.negated;
        }
        picture.append(value);
    }
    if (criteria.isEmpty()) {
        return; // every picture
    }
    const auto holds
        = fuzzing::holdsFor(mustTranslate(criteria, "the filter's criteria parse"), characteristicColumns, picture);
    if (holds && *holds != expected) {
        fuzzing::fail("the filter selects the pictures its groups describe", lists.join(u'\n') + u'\n' + criteria);
    }
}

// The folder of the restriction matches itself, whatever characters it holds, and no other folder ending
// in it; the first pattern matches a name made from it.
void checkFolder(const QString &fileSelection)
{
    const QString folder = FolderOf(fileSelection);
    if (folder.isEmpty()) {
        return;
    }
    const QString criteria = FileSelectionCriteria(fileSelection);
    const SqlCondition condition = mustTranslate(criteria, "the folder restriction parses");
    const QStringList file { QStringLiteral("File") };
    // Patterns are taken without their surrounding blanks, as the file list takes them: a blank one is none.
    QString pattern;
    for (const QString &part : fileSelection.mid(folder.size()).split(u';')) {
        if (!part.trimmed().isEmpty()) {
            pattern = part.trimmed();
            break;
        }
    }
    if (!pattern.contains(u'[')) {
        QString name = pattern;
        name.remove(u'*').replace(u'?', u'a');
        if (fuzzing::holdsFor(condition, file, { folder + name }) == false) {
            fuzzing::fail("the folder restriction selects its own files", fileSelection + u'\n' + folder + name);
        }
    }
    if (fuzzing::holdsFor(condition, file, { u'Q' + folder + QStringLiteral("x.jpg") }) == true) {
        fuzzing::fail("the folder restriction selects no other folder", fileSelection + u'\n' + criteria);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzing::startRun(argc, argv);
    imageColumns = fuzzing::columnsOf(QStringLiteral("Image"));
    for (int i = 0; i < kCharacteristics; ++i) {
        characteristicColumns.append(QStringLiteral("Car%1").arg(i));
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = fuzzing::text(data, size);
    if (input.contains(QChar(0))) {
        return 0; // no text field of an album holds one: SQLite's LIKE stops at it
    }
    QStringList lines = input.split(u'\n');
    const QString fileSelection = lines.size() > kCharacteristics ? lines[kCharacteristics] : QString();
    while (lines.size() < kCharacteristics) {
        lines.append(QStringLiteral("*"));
    }

    rsParagraph->AddNew();
    for (int i = 0; i < kCharacteristics; ++i) {
        rsParagraph->Fields(characteristicColumns[i]) = lines[i];
    }
    rsParagraph->Fields(QStringLiteral("FileSelection")) = fileSelection;
    const QString filter = BuildFilterCriteria(*rsParagraph);
    const QString criteria = BuildParagraphCriteria(*rsParagraph);
    rsParagraph->CancelUpdate();

    checkSwap(input);
    checkSwap(filter);
    checkSelection(lines, filter);
    checkFolder(fileSelection);
    if (!criteria.isEmpty()) {
        mustTranslate(criteria, "the paragraph's criteria parse");
        try {
            rsImage->FindFirst(criteria);
        } catch (const EngineError &e) {
            if (!fuzzing::isSqliteLimit(e.Description())) {
                fuzzing::fail("the record set finds with the paragraph's criteria", criteria + u'\n' + e.userMessage());
            }
        }
    }
    return 0;
}
