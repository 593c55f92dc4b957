#include "story/ChapterOperations.h"

#include "platform/Dialogs.h"
#include "store/AlbumAccess.h"
#include "store/CommonProcedures.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

using namespace GeneralModule;

namespace ChapterOperations {

namespace {

const QString kId = QStringLiteral("Id");
const QString kName = QStringLiteral("Name");
const QString kPrevious = QStringLiteral("PreviousChapter");
const QString kNext = QStringLiteral("NextChapter");

bool findChapter(qint32 id)
{
    rsChapter->FindFirst(QStringLiteral("[Id]=") + QString::number(id));
    return !rsChapter->NoMatch();
}

// Reads the current row, so a successful find must come first, with no other find in between.
qint32 field(const QString &name) { return rsChapter->Fields(name).toInt(); }

// Makes `id` the current row as a side effect; a row that is not there is skipped.
void setLink(qint32 id, const QString &link, qint32 value)
{
    if (findChapter(id)) {
        rsChapter->Edit();
        rsChapter->Fields(link) = value;
        rsChapter->Update();
    }
}

// On success the selected chapter is the current row, which the callers rely on when they read its
// fields next.
bool findSelected(const ChapterListView &list)
{
    const int i = list.selectedIndex();
    return i >= 0 && findChapterByName(list.entry(i));
}

} // namespace

bool findChapterByName(const QString &name)
{
    // An equality, never a pattern: a name of any length or character is found. It also matches names that
    // differ in letter case only (an older album may hold both); of those the one spelt exactly is meant.
    const QString criteria = TextEquals(kName, name);
    rsChapter->FindFirst(criteria);
    if (rsChapter->NoMatch()) {
        return false;
    }
    const qint32 first = field(kId);
    for (; !rsChapter->NoMatch(); rsChapter->FindNext(criteria)) {
        if (rsChapter->Fields(kName).toString() == name) {
            return true;
        }
    }
    return findChapter(first);
}

QVector<ChapterEntry> chaptersInOrder()
{
    QVector<ChapterEntry> chapters;
    const qint32 count = rsChapter->RecordCount();
    if (count < 1) {
        return chapters;
    }
    chapters.reserve(count);
    // One read of the table in its order, then the walk along the links in memory: a look-up per chapter would
    // read the table again for each.
    struct Row {
        QString name;
        qint32 next;
    };
    QHash<qint32, Row> rows;
    rows.reserve(count);
    qint32 first = 0;
    bool hasFirst = false;
    for (const QVector<QVariant> &row : rsChapter->allRows({kId, kName, kPrevious, kNext})) {
        const qint32 id = row[0].toInt();
        if (!hasFirst && row[2].toInt() == 0) {
            first = id;  // the first in table order without a previous chapter, as a find would give
            hasFirst = true;
        }
        rows.insert(id, {row[1].toString(), row[3].toInt()});
    }
    if (!hasFirst) {
        return chapters;
    }
    QSet<qint32> listed;
    listed.reserve(count);
    qint32 id = first;
    qint32 reached = first;
    for (auto row = rows.constFind(id); row != rows.constEnd(); row = rows.constFind(id)) {
        reached = id;
        if (listed.contains(id)) {
            break;  // a damaged chain that loops back; the album repair mends it
        }
        listed.insert(id);
        chapters.append({id, row->name});
        if (row->next == 0) {
            break;
        }
        id = row->next;
    }
    // The record set stays on the last chapter the links reached, as a walk of look-ups leaves it.
    findChapter(reached);
    return chapters;
}

QStringList chapterNamesInOrder()
{
    QStringList names;
    for (const ChapterEntry &chapter : chaptersInOrder()) {
        names.append(chapter.name);
    }
    return names;
}

void FillChapterList(ChapterListView &list)
{
    list.clear();
    for (const QString &name : chapterNamesInOrder()) {
        list.append(name);
    }
    if (list.count() > 0) {
        list.select(0);
    }
}

qint32 selectedChapterId(const ChapterListView &list) { return findSelected(list) ? field(kId) : 0; }

std::optional<QString> AskChapterName(const ChapterListView &list, QString prompt, QString proposal, int ownIndex)
{
    for (;;) {
        const auto answer = dialogs().input(prompt, proposal);
        if (!answer || answer->isEmpty()) {
            return std::nullopt;
        }
        proposal = *answer;
        if (!FollowsNameRule(*answer)) {
            prompt = QCoreApplication::translate("ChapterOperations", "Chapter Names must begin with a letter or a figure");
            continue;
        }
        bool exists = false;
        for (int i = 0; i < list.count() && !exists; ++i) {
            // Names that differ only in letter case would be taken for one another by the look-up by name.
            exists = i != ownIndex && CompareKey(list.entry(i)) == CompareKey(*answer);
        }
        if (exists) {
            prompt = QCoreApplication::translate("ChapterOperations", "This chapter exists already");
            continue;
        }
        return answer;
    }
}

bool CreateChapter(ChapterListView &list)
{
    const auto name = AskChapterName(list, QCoreApplication::translate("ChapterOperations", "Please Enter Chapter Name"), QString(), -1);
    if (!name) {
        return false;
    }
    // After the selected chapter; with none selected, at the top, ahead of the first chapter.
    const bool afterSelected = list.selectedIndex() >= 0 && findSelected(list);
    qint32 p = 0;
    qint32 n = 0;
    if (afterSelected) {
        p = field(kId);
        n = field(kNext);
    } else if (list.count() > 0) {
        rsChapter->FindFirst(QStringLiteral("[PreviousChapter]=0"));
        if (!rsChapter->NoMatch()) {
            n = field(kId);
        }
    }
    Database::Transaction transaction(*dbAlbum);
    rsChapter->AddNew();
    rsChapter->Fields(kName) = *name;
    rsChapter->Fields(QStringLiteral("FirstParagraph")) = 0;
    rsChapter->Fields(kNext) = n;
    rsChapter->Fields(kPrevious) = p;
    const qint32 k = rsChapter->Fields(kId).toInt();
    rsChapter->Update();
    if (afterSelected) {
        setLink(p, kNext, k);
    }
    if (n > 0) {
        setLink(n, kPrevious, k);
    }
    transaction.Commit();
    const int at = afterSelected ? list.selectedIndex() + 1 : 0;
    list.insertEntry(at, *name);
    list.select(at);
    return true;
}

void RenameChapter(ChapterListView &list)
{
    const int i = list.selectedIndex();
    if (i < 0) {
        return;
    }
    const QString old = list.entry(i);
    const auto name = AskChapterName(list, QCoreApplication::translate("ChapterOperations", "Enter new name for chapter '") + old + u'\'', old, i);
    if (!name || !findChapterByName(old)) {
        return;
    }
    rsChapter->Edit();
    rsChapter->Fields(kName) = *name;
    rsChapter->Update();
    list.setEntry(i, *name);
}

bool DeleteChapter(ChapterListView &list)
{
    if (!findSelected(list)) {
        return true;
    }
    if (field(QStringLiteral("FirstParagraph")) > 0) {
        dialogs().message(QCoreApplication::translate("ChapterOperations", "This chapter contains paragraphs and can't be deleted"), Dialogs::Buttons::Ok,
                          Dialogs::Icon::Critical);
        return false;
    }
    const qint32 p = field(kPrevious);
    const qint32 n = field(kNext);
    Database::Transaction transaction(*dbAlbum);
    rsChapter->Delete();
    if (p > 0) {
        setLink(p, kNext, n);
    }
    if (n > 0) {
        setLink(n, kPrevious, p);
    }
    transaction.Commit();
    const int i = list.selectedIndex();
    if (list.count() > 1) {
        list.select(i > 0 ? i - 1 : 1);
    }
    list.removeEntry(i);
    return true;
}

namespace {

// Swaps the selected chapter C with its neighbour B on the `toward` side (PreviousChapter for up,
// NextChapter for down); the rows are written in the order that keeps an interrupted move repairable.
void moveChapter(ChapterListView &list, const QString &toward, const QString &away, int step)
{
    if (!findSelected(list)) {
        return;
    }
    // Example of a move up in 1, 2, 3, 4 with 3 selected: c is 3, b is 2, a is 4 and bb is 1. Row
    // 2 gets previous 3 and next 4, 1 gets next 3, 3 gets previous 1 and next 2, and 4 gets
    // previous 2, giving 1, 3, 2, 4.
    const qint32 c = field(kId);
    const qint32 b = field(toward);
    const qint32 a = field(away);
    if (b == 0 || !findChapter(b)) {
        return;
    }
    const int i = list.selectedIndex();
    Database::Transaction transaction(*dbAlbum);
    // Read from b, which the find above left current; `field` would give another row's link after
    // any further find.
    const qint32 bb = field(toward);
    rsChapter->Edit();
    rsChapter->Fields(toward) = c;
    rsChapter->Fields(away) = a;
    rsChapter->Update();
    if (bb > 0) {
        setLink(bb, away, c);
    }
    if (findChapter(c)) {
        rsChapter->Edit();
        rsChapter->Fields(toward) = bb;
        rsChapter->Fields(away) = b;
        rsChapter->Update();
    }
    if (a > 0) {
        setLink(a, toward, b);
    }
    transaction.Commit();
    FillChapterList(list);
    // Refilling selects the first entry, so the moved chapter has to be selected again afterwards.
    list.select(i + step);
}

} // namespace

void MoveChapterUp(ChapterListView &list) { moveChapter(list, kPrevious, kNext, -1); }

// Swapping the two link names turns the move round; the same code serves both directions.
void MoveChapterDown(ChapterListView &list) { moveChapter(list, kNext, kPrevious, +1); }

} // namespace ChapterOperations
