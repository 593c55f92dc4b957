#pragma once

#include <QVector>

#include <optional>

// Rebuilds the chapter list and each chapter's paragraph list from whatever rows there are, after an
// interrupted operation or a damaged file left them broken. Changes only link columns: no row is deleted and
// no name or text changes.
namespace AlbumRepair {

// One row of a list as the repair sees it.
struct ChainRow {
    qint32 id = 0;
    qint32 previous = 0;
    qint32 next = 0;
};

// The links to write into one row.
struct LinkChange {
    qint32 id = 0;
    std::optional<qint32> previous;
    std::optional<qint32> next;
};

// Makes `rows` (one list, in table order) one valid chain and appends the changes to `changes`, one per row
// changed; `rows` is updated as it goes. The head is `head` when it names a row, else the first row with no previous
// one, else the first row. From the head the list is followed as long as the next row is in `rows` and not met before;
// the rows it did not reach are appended in table order; then every back link is set to agree. Returns the Ids in chain
// order.
QVector<qint32> RelinkChain(QVector<ChainRow> &rows, qint32 head, QVector<LinkChange> &changes);

// The links of an album, each table in table order.
struct AlbumLinks {
    QVector<ChainRow> chapters;
    QVector<qint32> firstParagraphs; // of each chapter
    QVector<ChainRow> paragraphs;
    QVector<qint32> owners; // each paragraph's Chapter
};

// What a repair writes, in this order: chapter links, the new owner of paragraphs whose chapter does not
// exist, paragraph links, the chapters' first paragraphs.
struct RepairPlan {
    QVector<LinkChange> chapterLinks;
    QVector<qint32> movedParagraphs;
    qint32 newOwner = 0;
    QVector<LinkChange> paragraphLinks;
    QVector<std::pair<qint32, qint32>> firstParagraphs; // chapter, its first paragraph
};

// The chapters form one list; a paragraph whose chapter does not exist goes to the first chapter in table
// order; each chapter's paragraphs form one list, entered through the chapter's FirstParagraph (kept when it
// names one of them). Nothing to do without chapters.
RepairPlan PlanRepair(AlbumLinks links);

// What a repair mended: the chapters whose links or first paragraph it set, the paragraphs it linked anew or
// gave to a chapter.
struct RepairReport {
    qsizetype chaptersRestored = 0;
    qsizetype paragraphsRelinked = 0;
    bool sound() const { return chaptersRestored == 0 && paragraphsRelinked == 0; }
};
RepairReport reportOf(const RepairPlan &plan);

// Reads the open album's links, plans the repair and writes it in one transaction.
RepairReport RepairAlbum();

} // namespace AlbumRepair
