/*
 * Keeps a model of the album in memory, writes and reads the journal of operations, and judges
 * whether an album found after a kill fits that journal. The begin, progress and done lines
 * become, through readJournal(), a list of committed operations and at most one pending.
 * departures() replays the committed ones with apply() on the starting state and accepts the album
 * if it looks as it did before the pending operation or as after it. The child uses the same
 * apply() for its own model, so a change there affects both sides.
 */
#include "CrashJournal.h"

#include "TestSupport.h"

#include "catalogue/FolderListing.h"
#include "catalogue/PictureIndex.h"
#include "store/CommonProcedures.h"

#include <sqlite3.h>

#include <gtest/gtest-spi.h>

#include <functional>

using namespace GeneralModule;

namespace crash {

namespace {

// Indexed by the value of OpKind, so the order must be that of the enum. The names are also what
// the journal contains and what kindNamed() looks up.
const char *const kindNames[opKindCount]
    = { "Load", "Index", "MoveChapter", "MoveParagraph", "SaveText", "CreateNext", "DeleteParagraph", "Password" };

// The chapter holding paragraph `id` and its place there; (-1, -1) when no chapter does.
std::pair<int, int> placeOf(const AlbumState &state, qint32 id)
{
    for (int c = 0; c < state.chapters.size(); ++c) {
        const int at = int(state.paragraphs.value(state.chapters[c]).indexOf(id));
        if (at >= 0) {
            return { c, at };
        }
    }
    return { -1, -1 };
}

// Within a chapter the paragraph changes places with its neighbour. At the edge it crosses over:
// with chapters [1,2] and [3], moving 2 down gives [1] and [2,3], and moving it up again restores
// both. At the very start or end of the story, or for an unknown paragraph, nothing changes.
void moveParagraph(AlbumState &state, qint32 id, bool down)
{
    const auto [c, at] = placeOf(state, id);
    if (c < 0) {
        return;
    }
    QVector<qint32> &list = state.paragraphs[state.chapters[c]];
    const int to = down ? at + 1 : at - 1;
    if (to >= 0 && to < list.size()) {
        list.swapItemsAt(at, to);
    } else if (down && c + 1 < state.chapters.size()) {
        list.removeAt(at);
        state.paragraphs[state.chapters[c + 1]].prepend(id);
    } else if (!down && c > 0) {
        list.removeAt(at);
        state.paragraphs[state.chapters[c - 1]].append(id);
    }
}

QString idList(const QVector<qint32> &ids)
{
    QStringList parts;
    for (qint32 id : ids) {
        parts.append(QString::number(id));
    }
    return u'[' + parts.join(u',') + u']';
}

// The '@' tells journal lines from other output on the same stream, and the line break shows that
// a line is whole. A field must contain neither a tab nor a line break.
QByteArray line(const QByteArrayList &fields)
{
    return '@' + fields.join('\t') + '\n';
}

// Steps through the result and finalizes the statement, so no scan is left open. The callback may
// use the statement only during its call.
void eachRow(const QString &sql, const std::function<void(sqlite3_stmt *)> &row)
{
    sqlite3_stmt *stmt = dbAlbum->prepare(sql);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        row(stmt);
    }
    sqlite3_finalize(stmt);
}

QString text(sqlite3_stmt *stmt, int column)
{
    return columnValue(stmt, column).toString();
}

// Stops after three findings, as a lost load would otherwise fill the message with thousands of
// lines; the two totals are added to show the extent. The first pass finds missing and changed
// pictures, the second those that should not be there.
QString pictureDifferences(const AlbumState &expected, const AlbumState &actual)
{
    QStringList found;
    for (auto it = expected.pictures.cbegin(); it != expected.pictures.cend() && found.size() < 3; ++it) {
        const auto held = actual.pictures.constFind(it.key());
        if (held == actual.pictures.cend()) {
            found.append(QStringLiteral("picture %1 is missing").arg(it.key()));
        } else if (*held != *it) {
            found.append(
                QStringLiteral("picture %1 holds %2 | %3, expected %4 | %5")
                    .arg(it.key(), QStringList(held->values.begin(), held->values.end()).join(u','), held->legend,
                        QStringList(it->values.begin(), it->values.end()).join(u','), it->legend));
        }
    }
    for (auto it = actual.pictures.cbegin(); it != actual.pictures.cend() && found.size() < 3; ++it) {
        if (!expected.pictures.contains(it.key())) {
            found.append(QStringLiteral("picture %1 should not be there").arg(it.key()));
        }
    }
    if (!found.isEmpty() && expected.pictures.size() != actual.pictures.size()) {
        found.append(
            QStringLiteral("%1 pictures, expected %2").arg(actual.pictures.size()).arg(expected.pictures.size()));
    }
    return found.join(QStringLiteral("; "));
}

// Every committed value is in its table, and nothing is there that neither state gave.
QString valueDifferences(const AlbumState &lower, const AlbumState &upper, const AlbumState &actual)
{
    // The tables are held between two limits because an index operation adds its values before it
    // writes the picture. With {a} committed and {a,b} pending, {a} and {a,b} both pass, while {b}
    // lacks a and {a,c} has one too many. The entries are comparison keys, so case differences do
    // not show up as faults.
    QStringList found;
    for (int table : valueTables) {
        const QSet<QString> held = actual.values.value(table);
        const QSet<QString> committed = lower.values.value(table);
        const QSet<QString> pending = upper.values.value(table);
        for (const QString &key : committed) {
            if (!held.contains(key)) {
                found.append(QStringLiteral("value %1 of table %2 is missing").arg(key).arg(table));
            }
        }
        for (const QString &key : held) {
            if (!committed.contains(key) && !pending.contains(key)) {
                found.append(QStringLiteral("value %1 of table %2 should not be there").arg(key).arg(table));
            }
        }
    }
    return found.join(QStringLiteral("; "));
}

// The password, story and pictures must equal the expected state exactly; the value tables need
// only lie between lower and upper. An empty result means no difference.
QString differences(
    const AlbumState &expected, const AlbumState &lower, const AlbumState &upper, const AlbumState &actual)
{
    QStringList found;
    if (actual.password != expected.password) {
        found.append(
            QStringLiteral("opened with password \"%1\", expected \"%2\"").arg(actual.password, expected.password));
    }
    for (const QString &part : { storyDifferences(expected, actual), pictureDifferences(expected, actual),
             valueDifferences(lower, upper, actual) }) {
        if (!part.isEmpty()) {
            found.append(part);
        }
    }
    return found.join(QStringLiteral("; "));
}

} // namespace

QString kindName(OpKind kind)
{
    return QLatin1String(kindNames[int(kind)]);
}

// The comparison is exact, case included. Any other name, an empty one too, gives nullopt.
std::optional<OpKind> kindNamed(const QString &name)
{
    for (int i = 0; i < opKindCount; ++i) {
        if (name == QLatin1String(kindNames[i])) {
            return OpKind(i);
        }
    }
    return std::nullopt;
}

// Pads the number to six digits, so 7 becomes "p000007.jpg". The loader and the model both take
// their names from here, which lets a path be worked out from its number.
QString loadFileName(int i)
{
    return QStringLiteral("p%1.jpg").arg(i, 6, 10, QLatin1Char('0'));
}

QStringList loadFileNames(int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i) {
        names.append(loadFileName(i));
    }
    return names;
}

// Does to the model what the operation does to the album. A negative `loaded` means the whole
// load, any other number only that many of its first files. `created` matters to CreateNext alone.
void apply(AlbumState &state, const Op &op, qint32 created, int loaded)
{
    const qint32 id = op.args.value(0).toInt();
    switch (op.kind) {
    case OpKind::Load: {
        const int count = loaded < 0 ? op.args.value(1).toInt() : loaded;
        Picture fresh;
        // A freshly loaded picture has "-" for each characteristic and an empty legend.
        fresh.values.fill(QStringLiteral("-"));
        for (int i = 0; i < count; ++i) {
            state.pictures.insert(joinPath(op.args[0], loadFileName(i)), fresh);
        }
        break;
    }
    case OpKind::Index: {
        // Adds the picture if the model does not know it, as happens when the model was read
        // without pictures.
        Picture &picture = state.pictures[op.args[0]];
        for (int i = 0; i < characteristicCount; ++i) {
            picture.values[i] = op.args.value(1 + i);
            // Values are added and never taken away, so one that no picture uses any longer stays
            // expected in its table.
            state.values[valueTableOf(i)].insert(CompareKey(picture.values[i]));
        }
        picture.legend = op.args.value(1 + characteristicCount);
        break;
    }
    case OpKind::MoveChapter: {
        const int at = int(state.chapters.indexOf(id));
        const int to = op.args.value(1) == u"down" ? at + 1 : at - 1;
        // An unknown chapter gives -1 and is stopped by the first condition; a move past either
        // end changes nothing.
        if (at >= 0 && to >= 0 && to < state.chapters.size()) {
            state.chapters.swapItemsAt(at, to);
        }
        break;
    }
    case OpKind::MoveParagraph:
        moveParagraph(state, id, op.args.value(1) == u"down");
        break;
    case OpKind::SaveText:
        state.texts[id] = op.args.value(1);
        break;
    case OpKind::CreateNext: {
        // The edited paragraph's text is saved along with the creation. The new one follows it
        // directly and starts empty: in [4,5], creating 9 after 4 gives [4,9,5]. With no Id known
        // only the text is changed.
        state.texts[id] = op.args.value(1);
        const auto [c, at] = placeOf(state, id);
        if (c >= 0 && created > 0) {
            state.paragraphs[state.chapters[c]].insert(at + 1, created);
            state.texts[created] = QString();
        }
        break;
    }
    case OpKind::DeleteParagraph: {
        const auto [c, at] = placeOf(state, id);
        if (c >= 0) {
            state.paragraphs[state.chapters[c]].removeAt(at);
        }
        state.texts.remove(id);
        break;
    }
    case OpKind::Password:
        state.password = op.args.value(1).toLower(); // as the password window passes it on
        break;
    }
}

QByteArray beginLine(const Op &op)
{
    QByteArrayList fields { "begin", kindName(op.kind).toLatin1() };
    for (const QString &arg : op.args) {
        // Percent-encoding removes tabs and line breaks from the arguments, which may contain
        // them, so the fields can be split again without doubt.
        fields.append(arg.toUtf8().toPercentEncoding());
    }
    return line(fields);
}

// The number is the total of files committed so far in this load, not the size of the last group.
QByteArray progressLine(qint32 committedFiles)
{
    return line({ "progress", QByteArray::number(committedFiles) });
}

// The Id is 0 for operations that create no paragraph.
QByteArray doneLine(qint32 createdId)
{
    return line({ "done", QByteArray::number(createdId) });
}

QByteArray readyLine()
{
    return line({ "ready" });
}

QByteArray openingLine()
{
    return line({ "opening" });
}

// Works as a small state machine: begin sets the pending operation, progress updates it, done
// moves it to the committed ones. What is left pending at the end was under way when the child was
// killed. A journal line that does not fit this order is kept in errors.
Journal readJournal(const QList<QByteArray> &lines)
{
    Journal journal;
    for (const QByteArray &raw : lines) {
        // Skips output that is not the journal's, and also a line cut short before its line break.
        if (!raw.startsWith('@') || !raw.endsWith('\n')) {
            continue;
        }
        // Drops the '@' and the line break. split() gives at least one field, so fields[0] exists.
        const QByteArrayList fields = raw.mid(1).chopped(1).split('\t');
        const QByteArray &what = fields[0];
        // Nothing to record, but without this branch the line would count as an error.
        if (what == "opening") {
        } else if (what == "ready") {
            journal.ready = true;
        } else if (what == "begin" && fields.size() >= 2 && !journal.pending
            && kindNamed(QString::fromLatin1(fields[1]))) {
            Op op { *kindNamed(QString::fromLatin1(fields[1])), {} };
            for (qsizetype i = 2; i < fields.size(); ++i) {
                op.args.append(QString::fromUtf8(QByteArray::fromPercentEncoding(fields[i])));
            }
            journal.pending = op;
            journal.pendingProgress = 0;
        } else if (what == "progress" && journal.pending && journal.pending->kind == OpKind::Load
            && fields.size() == 2) {
            // Each number includes the earlier ones, so the latest replaces them.
            journal.pendingProgress = fields[1].toInt();
        } else if (what == "done" && journal.pending && fields.size() == 2) {
            journal.committed.append({ *journal.pending, fields[1].toInt() });
            journal.pending.reset();
        } else {
            journal.errors.append(QString::fromUtf8(raw.trimmed()));
        }
    }
    return journal;
}

AlbumState readAlbum(bool withPictures, QStringList *chainFaults)
{
    AlbumState state;
    fixtures::Chains chains;
    {
        testing::TestPartResultArray faults;
        // checkChains() reports a broken chain as a test failure. The reporter catches those on
        // this thread for as long as the block lasts, and the messages go to the caller, who
        // decides what they mean. `chainFaults` must point to a list whenever there is a fault to
        // hand over.
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &faults);
        chains = fixtures::checkChains();
        for (int i = 0; i < faults.size(); ++i) {
            chainFaults->append(QString::fromUtf8(faults.GetTestPartResult(i).message()));
        }
    }
    state.chapters = chains.chapters;
    state.paragraphs = chains.paragraphs;
    eachRow(QStringLiteral("SELECT Id, Text FROM Paragraph"),
        [&](sqlite3_stmt *row) { state.texts.insert(sqlite3_column_int(row, 0), text(row, 1)); });
    // Without pictures the value tables are left out as well. The password is not filled in either
    // way.
    if (!withPictures) {
        return state;
    }
    // The order of the columns sets the indexes used below: 0 for the path, 1 + i for
    // characteristic i, and the legend last.
    QStringList columns { QStringLiteral("File") };
    for (int i = 0; i < characteristicCount; ++i) {
        columns.append(QStringLiteral("Car%1").arg(i));
    }
    columns.append(QStringLiteral("Legend"));
    eachRow(QStringLiteral("SELECT %1 FROM Image").arg(columns.join(u',')), [&](sqlite3_stmt *row) {
        Picture &picture = state.pictures[text(row, 0)];
        for (int i = 0; i < characteristicCount; ++i) {
            picture.values[i] = text(row, 1 + i);
        }
        picture.legend = text(row, 1 + characteristicCount);
    });
    for (int table : valueTables) {
        // Stored as comparison keys, the form apply() uses, so both sides can be compared as sets.
        eachRow(QStringLiteral("SELECT Name FROM %1").arg(valueTableName(table)),
            [&](sqlite3_stmt *row) { state.values[table].insert(CompareKey(text(row, 0))); });
    }
    return state;
}

QString storyDifferences(const AlbumState &expected, const AlbumState &actual)
{
    QStringList found;
    if (actual.chapters != expected.chapters) {
        found.append(
            QStringLiteral("chapters %1, expected %2").arg(idList(actual.chapters), idList(expected.chapters)));
    }
    // Only the expected chapters are gone through; an additional one has already shown up in the
    // comparison of the two lists.
    for (qint32 chapter : expected.chapters) {
        const QVector<qint32> held = actual.paragraphs.value(chapter);
        if (held != expected.paragraphs.value(chapter)) {
            found.append(QStringLiteral("chapter %1 has paragraphs %2, expected %3")
                             .arg(chapter)
                             .arg(idList(held), idList(expected.paragraphs.value(chapter))));
        }
    }
    // The texts are compared in both directions, independently of the chapters. A paragraph row
    // that no chapter refers to is therefore found as well.
    for (auto it = expected.texts.cbegin(); it != expected.texts.cend(); ++it) {
        if (!actual.texts.contains(it.key())) {
            found.append(QStringLiteral("paragraph %1 is missing").arg(it.key()));
        } else if (actual.texts[it.key()] != *it) {
            found.append(QStringLiteral("paragraph %1 reads \"%2\", expected \"%3\"")
                             .arg(it.key())
                             .arg(actual.texts[it.key()], *it));
        }
    }
    for (auto it = actual.texts.cbegin(); it != actual.texts.cend(); ++it) {
        if (!expected.texts.contains(it.key())) {
            found.append(QStringLiteral("paragraph %1 should not be there").arg(it.key()));
        }
    }
    return found.join(QStringLiteral("; "));
}

// The operations must be replayed in the order of the journal, as later ones refer to paragraphs
// that earlier ones created.
AlbumState committedState(const AlbumState &start, const Journal &journal)
{
    AlbumState state = start;
    for (const auto &[op, created] : journal.committed) {
        apply(state, op, created);
    }
    return state;
}

QString departures(const AlbumState &start, const Journal &journal, const AlbumState &actual)
{
    AlbumState before = committedState(start, journal);
    if (!journal.pending) {
        // With nothing under way both limits are the same state, so the value tables have to match
        // exactly too.
        return differences(before, before, before, actual);
    }
    const Op &op = *journal.pending;
    AlbumState after = before;
    qint32 created = 0;
    int loaded = -1;
    if (op.kind == OpKind::Load) {
        // The groups reported as committed belong to the state before, since they can no longer be
        // lost.
        apply(before, op, 0, journal.pendingProgress);
        // A prefix of the folder's files: as many as are there, and at least the committed groups.
        loaded = 0;
        // Counts up to the first file that is missing. Of 10 files with 4 committed and numbers 0
        // to 5 present, this gives 6: `before` has 4, `after` has 6, and the album matches
        // `after`. A file beyond a gap is not counted and later appears as one that should not be
        // there.
        while (
            loaded < op.args.value(1).toInt() && actual.pictures.contains(joinPath(op.args[0], loadFileName(loaded)))) {
            ++loaded;
        }
        if (loaded < journal.pendingProgress) {
            return QStringLiteral("the load holds %1 files of its %2 committed ones")
                .arg(loaded)
                .arg(journal.pendingProgress);
        }
    } else if (op.kind == OpKind::CreateNext) {
        // The new paragraph's Id is the one the album holds beyond the committed ones.
        for (auto it = actual.texts.cbegin(); it != actual.texts.cend(); ++it) {
            if (!before.texts.contains(it.key())) {
                created = it.key();
            }
        }
    }
    apply(after, op, created, loaded);
    // Values of the pending operation are allowed even here, as they may have been written before
    // the kill although the picture was not.
    const QString asBefore = differences(before, before, after, actual);
    if (asBefore.isEmpty()) {
        return {};
    }
    // The lower limit remains `before`: the values of the pending operation are permitted but not
    // required.
    const QString asAfter = differences(after, before, after, actual);
    if (asAfter.isEmpty()) {
        return {};
    }
    // Both comparisons are given, because which of them comes closer shows how far the operation
    // had got.
    return QStringLiteral("neither as before the %1 under way (%2) nor as after it (%3)")
        .arg(kindName(op.kind), asBefore, asAfter);
}

} // namespace crash
