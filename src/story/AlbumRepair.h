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

// A change to one row: the links to write, in the order the repair makes them.
struct LinkChange {
    qint32 id = 0;
    std::optional<qint32> previous;
    std::optional<qint32> next;
};

// Makes `rows` (one list, in table order) one valid chain and appends each change to `changes`; `rows` is
// updated as it goes. The head is `head` when it names a row, else the first row with no previous one, else
// the first row. From the head the list is followed as long as the next row is in `rows` and not met
// before; the rows it did not reach are appended in table order; then every back link is set to agree. Returns
// the Ids in chain order.
QVector<qint32> RelinkChain(QVector<ChainRow> &rows, qint32 head, QVector<LinkChange> &changes);

// Repairs the open album in one transaction: the chapters form one list; a paragraph whose chapter does not
// exist goes to the first chapter in table order; each chapter's paragraphs form one list, entered through
// the chapter's FirstParagraph (kept when it names one of them).
void RepairAlbum();

} // namespace AlbumRepair
