#include "story/AlbumRepair.h"

#include "store/AlbumAccess.h"

#include <QHash>
#include <QSet>

using namespace GeneralModule;

namespace AlbumRepair {

namespace {

// Records the links of row `k` that differ, as one change, and makes them in `rows`.
void setLinks(QVector<ChainRow> &rows, qsizetype k, std::optional<qint32> previous, std::optional<qint32> next,
    QVector<LinkChange> &changes)
{
    ChainRow &row = rows[k];
    LinkChange change { row.id, {}, {} };
    if (previous && *previous != row.previous) {
        change.previous = row.previous = *previous;
    }
    if (next && *next != row.next) {
        change.next = row.next = *next;
    }
    if (change.previous || change.next) {
        changes.append(change);
    }
}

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

struct ParagraphRow {
    ChainRow links;
    qint32 chapter = 0;
};

} // namespace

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
    setLinks(rows, h, 0, {}, changes);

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
            setLinks(rows, last, {}, rows[k].id, changes);
            setLinks(rows, k, rows[last].id, 0, changes);
            order.append(rows[k].id);
            last = k;
            cut = false;
        }
    }
    if (cut) {
        setLinks(rows, last, {}, 0, changes);
    }

    // Every back link agrees with the forward link before it.
    for (qsizetype i = 1; i < order.size(); ++i) {
        setLinks(rows, index.value(order[i]), order[i - 1], {}, changes);
    }
    return order;
}

void RepairAlbum()
{
    const QString kId = QStringLiteral("Id");
    QVector<ChainRow> chapters;
    QVector<qint32> firstParagraphs;
    for (rsChapter->MoveFirst(); !rsChapter->Eof(); rsChapter->MoveNext()) {
        chapters.append({ rsChapter->Fields(kId).toInt(), rsChapter->Fields(QStringLiteral("PreviousChapter")).toInt(),
            rsChapter->Fields(QStringLiteral("NextChapter")).toInt() });
        firstParagraphs.append(rsChapter->Fields(QStringLiteral("FirstParagraph")).toInt());
    }
    if (chapters.isEmpty()) {
        return;
    }
    QVector<ParagraphRow> paragraphs;
    for (rsParagraph->MoveFirst(); !rsParagraph->Eof(); rsParagraph->MoveNext()) {
        paragraphs.append(
            { { rsParagraph->Fields(kId).toInt(), rsParagraph->Fields(QStringLiteral("PreviousParagraph")).toInt(),
                  rsParagraph->Fields(QStringLiteral("NextParagraph")).toInt() },
                rsParagraph->Fields(QStringLiteral("Chapter")).toInt() });
    }

    QVector<LinkChange> chapterChanges;
    RelinkChain(chapters, 0, chapterChanges);

    // Paragraphs of a chapter that does not exist belong to the first chapter in table order.
    QHash<qint32, qsizetype> chapterIndex;
    chapterIndex.reserve(chapters.size());
    for (qsizetype k = 0; k < chapters.size(); ++k) {
        chapterIndex.insert(chapters[k].id, k);
    }
    QVector<qint32> newOwners; // the paragraphs given to the first chapter
    QVector<QVector<ChainRow>> lists(chapters.size());
    for (ParagraphRow &p : paragraphs) {
        qsizetype owner = chapterIndex.value(p.chapter, -1);
        if (owner < 0) {
            owner = 0;
            p.chapter = chapters[0].id;
            newOwners.append(p.links.id);
        }
        lists[owner].append(p.links);
    }

    QVector<LinkChange> paragraphChanges;
    QVector<std::pair<qint32, qint32>> heads; // chapter, its new FirstParagraph
    for (qsizetype k = 0; k < chapters.size(); ++k) {
        const QVector<qint32> order = RelinkChain(lists[k], firstParagraphs[k], paragraphChanges);
        const qint32 first = order.value(0, 0);
        if (first != firstParagraphs[k]) {
            heads.append({ chapters[k].id, first });
        }
    }

    Database::Transaction transaction(*dbAlbum);
    write(*rsChapter, chapterChanges, QStringLiteral("PreviousChapter"), QStringLiteral("NextChapter"));
    for (qint32 id : std::as_const(newOwners)) {
        rsParagraph->FindFirst(QStringLiteral("[Id]=") + QString::number(id));
        rsParagraph->Edit();
        rsParagraph->Fields(QStringLiteral("Chapter")) = chapters[0].id;
        rsParagraph->Update();
    }
    write(*rsParagraph, paragraphChanges, QStringLiteral("PreviousParagraph"), QStringLiteral("NextParagraph"));
    for (const auto &[chapter, first] : std::as_const(heads)) {
        rsChapter->FindFirst(QStringLiteral("[Id]=") + QString::number(chapter));
        rsChapter->Edit();
        rsChapter->Fields(QStringLiteral("FirstParagraph")) = first;
        rsChapter->Update();
    }
    transaction.Commit();
}

} // namespace AlbumRepair
