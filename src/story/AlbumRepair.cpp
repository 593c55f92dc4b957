/*
 * Mends the links in three stages: the links of both tables are read into memory, a plan of
 * changes is computed there, and the plan is written in one transaction. The same chain routine
 * serves the chapter list and each chapter's paragraph list. An Id of 0 stands for "no row" in
 * every link. The report is counted from the plan, so a sound album gives an empty plan and a
 * report of zeros.
 */
#include "story/AlbumRepair.h"

#include "store/AlbumAccess.h"

#include <QHash>
#include <QSet>

using namespace GeneralModule;

namespace AlbumRepair {

namespace {

// Makes the changes to the links of `rows` and records them, one change per row: a row relinked twice is
// written once, with its last links.
class Changes {
public:
    Changes(QVector<ChainRow> &rows, QVector<LinkChange> &changes)
        : rows_(rows)
        , changes_(changes)
        , at_(rows.size(), -1)
    {
    }

    // An empty optional leaves that side as it is, and a value equal to the present link is no
    // change. The row in memory is updated along with the record, so later steps compare with the
    // new links.
    void set(qsizetype k, std::optional<qint32> previous, std::optional<qint32> next)
    {
        ChainRow &row = rows_[k];
        const bool newPrevious = previous && *previous != row.previous;
        const bool newNext = next && *next != row.next;
        if (!newPrevious && !newNext) {
            return;
        }
        if (at_[k] < 0) {
            at_[k] = changes_.size();
            changes_.append({ row.id, {}, {} });
        }
        LinkChange &change = changes_[at_[k]];
        if (newPrevious) {
            change.previous = row.previous = *previous;
        }
        if (newNext) {
            change.next = row.next = *next;
        }
    }

private:
    QVector<ChainRow> &rows_;
    QVector<LinkChange> &changes_;
    // For each row, the position of its record in changes_, or -1 while it has none. Positions
    // count from the start of changes_, which may already hold the records of other lists.
    QVector<qsizetype> at_;
};

// Writes the changes into `rs`, whose link columns are `previous` and `next`.
void write(Recordset &rs, const QVector<LinkChange> &changes, const QString &previous, const QString &next)
{
    for (const LinkChange &change : changes) {
        rs.FindFirst(QStringLiteral("[Id]=") + QString::number(change.id));
        if (rs.NoMatch()) {
            continue;
        }
        rs.Edit();
        if (change.previous) {
            rs.Fields(previous) = *change.previous;
        }
        if (change.next) {
            rs.Fields(next) = *change.next;
        }
        rs.Update();
    }
}

void setField(Recordset &rs, qint32 id, const QString &field, qint32 value)
{
    rs.FindFirst(QStringLiteral("[Id]=") + QString::number(id));
    if (!rs.NoMatch()) {
        rs.Edit();
        rs.Fields(field) = value;
        rs.Update();
    }
}

} // namespace

// Example with rows (id, previous, next) of (1,0,2), (2,1,9), (3,0,0) and head 0: the walk starts
// at 1, reaches 2 and stops because 9 is not a row. Row 3 is then appended, which records next 3
// for row 2 and previous 2 for row 3, and the result is 1, 2, 3.
QVector<qint32> RelinkChain(QVector<ChainRow> &rows, qint32 head, QVector<LinkChange> &changes)
{
    QVector<qint32> order;
    if (rows.isEmpty()) {
        return order;
    }
    QHash<qint32, qsizetype> index;
    index.reserve(rows.size());
    qsizetype h = -1;
    for (qsizetype k = 0; k < rows.size(); ++k) {
        index.insert(rows[k].id, k);
        if (h < 0 && rows[k].previous == 0) {
            h = k;
        }
    }
    h = index.value(head, h);
    if (h < 0) {
        h = 0;
    }
    Changes relink(rows, changes);
    // A head taken from the middle of a chain loses its back link here; the rows that stood before
    // it are not reached by the walk and go to the end.
    relink.set(h, 0, {});

    // Forward from the head, as long as the next row is one of ours and new: a link to another list, to no
    // row or back into the walk ends it, and the last row reached is then cut off there.
    QVector<bool> reached(rows.size(), false);
    order.reserve(rows.size());
    qsizetype last = h;
    bool cut = false;
    for (qsizetype k = h;;) {
        reached[k] = true;
        order.append(rows[k].id);
        last = k;
        if (rows[k].next == 0) {
            break;
        }
        k = index.value(rows[k].next, -1);
        if (k < 0 || reached[k]) {
            cut = true;
            break;
        }
    }

    // The rows no walk reached go to the end, in table order.
    for (qsizetype k = 0; k < rows.size(); ++k) {
        if (!reached[k]) {
            relink.set(last, {}, rows[k].id);
            // The row's own old next link is dropped, so appended rows follow table order. If
            // another row is appended after it, the 0 is replaced in the same record.
            relink.set(k, rows[last].id, 0);
            order.append(rows[k].id);
            last = k;
            cut = false;
        }
    }
    // Still set only when no row was appended, since appending overwrites the bad link. With 1 ->
    // 2 -> 1, row 2 gets next 0.
    if (cut) {
        relink.set(last, {}, 0);
    }

    // Every back link agrees with the forward link before it.
    for (qsizetype i = 1; i < order.size(); ++i) {
        relink.set(index.value(order[i]), order[i - 1], {});
    }
    return order;
}

RepairPlan PlanRepair(AlbumLinks links)
{
    RepairPlan plan;
    if (links.chapters.isEmpty()) {
        return plan;
    }
    // No head is stored for the chapter list, so 0 is passed and the first chapter without a
    // previous one is chosen.
    RelinkChain(links.chapters, 0, plan.chapterLinks);

    QHash<qint32, qsizetype> chapterIndex;
    chapterIndex.reserve(links.chapters.size());
    for (qsizetype k = 0; k < links.chapters.size(); ++k) {
        chapterIndex.insert(links.chapters[k].id, k);
    }
    plan.newOwner = links.chapters[0].id;
    QVector<QVector<ChainRow>> lists(links.chapters.size());
    for (qsizetype i = 0; i < links.paragraphs.size(); ++i) {
        // owners runs parallel to paragraphs, as firstParagraphs does to chapters: the same
        // position means the same row.
        qsizetype owner = chapterIndex.value(links.owners[i], -1);
        if (owner < 0) {
            owner = 0;
            plan.movedParagraphs.append(links.paragraphs[i].id);
        }
        lists[owner].append(links.paragraphs[i]);
    }

    for (qsizetype k = 0; k < links.chapters.size(); ++k) {
        // A chapter without paragraphs gives an empty order and so first 0, which clears a
        // FirstParagraph that still names a row.
        const qint32 first = RelinkChain(lists[k], links.firstParagraphs[k], plan.paragraphLinks).value(0, 0);
        if (first != links.firstParagraphs[k]) {
            plan.firstParagraphs.append({ links.chapters[k].id, first });
        }
    }
    return plan;
}

RepairReport reportOf(const RepairPlan &plan)
{
    // Sets of Ids, because one row can be in two parts of the plan: a paragraph both moved and
    // relinked counts once.
    QSet<qint32> chapters;
    for (const LinkChange &change : plan.chapterLinks) {
        chapters.insert(change.id);
    }
    for (const auto &first : plan.firstParagraphs) {
        chapters.insert(first.first);
    }
    QSet<qint32> paragraphs(plan.movedParagraphs.cbegin(), plan.movedParagraphs.cend());
    for (const LinkChange &change : plan.paragraphLinks) {
        paragraphs.insert(change.id);
    }
    return { chapters.size(), paragraphs.size() };
}

// Moves the current row of rsChapter and rsParagraph and does not put it back.
RepairReport RepairAlbum()
{
    const QString kId = QStringLiteral("Id");
    AlbumLinks links;
    for (rsChapter->MoveFirst(); !rsChapter->Eof(); rsChapter->MoveNext()) {
        links.chapters.append(
            { rsChapter->Fields(kId).toInt(), rsChapter->Fields(QStringLiteral("PreviousChapter")).toInt(),
                rsChapter->Fields(QStringLiteral("NextChapter")).toInt() });
        links.firstParagraphs.append(rsChapter->Fields(QStringLiteral("FirstParagraph")).toInt());
    }
    if (links.chapters.isEmpty()) {
        return {};
    }
    for (rsParagraph->MoveFirst(); !rsParagraph->Eof(); rsParagraph->MoveNext()) {
        links.paragraphs.append(
            { rsParagraph->Fields(kId).toInt(), rsParagraph->Fields(QStringLiteral("PreviousParagraph")).toInt(),
                rsParagraph->Fields(QStringLiteral("NextParagraph")).toInt() });
        links.owners.append(rsParagraph->Fields(QStringLiteral("Chapter")).toInt());
    }
    const RepairPlan plan = PlanRepair(std::move(links));

    Database::Transaction transaction(*dbAlbum);
    write(*rsChapter, plan.chapterLinks, QStringLiteral("PreviousChapter"), QStringLiteral("NextChapter"));
    for (qint32 id : plan.movedParagraphs) {
        setField(*rsParagraph, id, QStringLiteral("Chapter"), plan.newOwner);
    }
    write(*rsParagraph, plan.paragraphLinks, QStringLiteral("PreviousParagraph"), QStringLiteral("NextParagraph"));
    for (const auto &[chapter, first] : plan.firstParagraphs) {
        setField(*rsChapter, chapter, QStringLiteral("FirstParagraph"), first);
    }
    transaction.Commit();
    return reportOf(plan);
}

} // namespace AlbumRepair
