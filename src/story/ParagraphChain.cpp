/*
 * Walks and rewrites the linked list of paragraphs that hangs off each chapter, working through
 * the shared record sets rsParagraph and rsChapter. Finding a row makes it the current one, and
 * field reads and edits act on the current row, so the order of look-ups matters throughout. The
 * free functions answer questions about the chain; ParagraphOrganizer builds on them to list a
 * chapter and to move a paragraph. A move first reads the neighbours it needs, then writes the new
 * links inside a transaction and ends by listing the chapter again from the tables.
 */
#include "story/ParagraphChain.h"

#include "selection/ParagraphMarkup.h"
#include "store/AlbumAccess.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

using namespace GeneralModule;

namespace {

const QString kId = QStringLiteral("Id");
const QString kChapter = QStringLiteral("Chapter");
const QString kPrevious = QStringLiteral("PreviousParagraph");
const QString kNext = QStringLiteral("NextParagraph");
const QString kFirst = QStringLiteral("FirstParagraph");

QString byId(qint32 id)
{
    return QStringLiteral("[Id]=") + QString::number(id);
}

// Reads the row rsParagraph stands on, so the paragraph must have been found first; after a
// further look-up the same call reads another row.
qint32 paragraphField(const QString &name)
{
    return rsParagraph->Fields(name).toInt();
}
qint32 chapterField(const QString &name)
{
    return rsChapter->Fields(name).toInt();
}

// The link, or 0 when it names no row: a move never writes a link to a missing row into the chain.
qint32 existing(qint32 id)
{
    // The look-up has a side effect that callers rely on: when the row exists, rsParagraph is left
    // on it, while an id of 0 or less leaves the record set where it was.
    return id > 0 && ParagraphChain::findParagraph(id) ? id : 0;
}

// Sets one or two fields of paragraph `id` in one edit; a paragraph that is gone is left alone.
void setParagraph(qint32 id, std::initializer_list<std::pair<const QString &, qint32>> values)
{
    // The row is found anew for each write, so a move can set its neighbours in turn without
    // minding which row the last write left current.
    if (ParagraphChain::findParagraph(id)) {
        rsParagraph->Edit();
        for (const auto &[field, value] : values) {
            rsParagraph->Fields(field) = value;
        }
        rsParagraph->Update();
    }
}

// Makes `paragraphId` the head of the chapter's chain; 0 marks the chapter as empty. A chapter
// that is gone is left alone.
void setFirstParagraph(qint32 chapterId, qint32 paragraphId)
{
    if (ParagraphChain::findChapter(chapterId)) {
        rsChapter->Edit();
        rsChapter->Fields(kFirst) = paragraphId;
        rsChapter->Update();
    }
}

// Follows `link` from paragraph `id` while it names a row not met before; the paragraph reached, current.
qint32 walkFrom(qint32 id, const QString &link)
{
    if (!ParagraphChain::findParagraph(id)) {
        return 0;
    }
    // The start counts as met, so a ring ends too: with 3 -> 5 -> 3 the walk from 3 goes to 5,
    // sees 3 again and returns 5.
    QSet<qint32> met { id };
    for (;;) {
        const qint32 next = paragraphField(link);
        if (next == 0 || met.contains(next) || !ParagraphChain::findParagraph(next)) {
            return id; // a failed find leaves the row reached current
        }
        met.insert(next);
        id = next;
    }
}

struct Listed {
    qint32 id;
    QString text;
};

// The paragraphs from `first` along their links, with their texts: the rows of the chapter read in one pass, in
// table order, and only a link that leaves the chapter looked up by itself.
QVector<Listed> listedFrom(qint32 first, qint32 chapter)
{
    struct Row {
        qint32 next;
        QString text;
    };
    if (first <= 0) {
        return {};
    }
    // Keyed by Id, so following a link within the chapter costs a hash look-up instead of a search
    // of the table.
    QHash<qint32, Row> rows;
    const QString ofChapter = QStringLiteral("[Chapter]=") + QString::number(chapter);
    for (rsParagraph->FindFirst(ofChapter); !rsParagraph->NoMatch(); rsParagraph->FindNext(ofChapter)) {
        rows.insert(paragraphField(kId), {paragraphField(kNext), rsParagraph->Fields(QStringLiteral("Text")).toString()});
    }
    QVector<Listed> listed;
    QSet<qint32> met;
    for (qint32 id = first; id > 0 && !met.contains(id);) {
        auto row = rows.constFind(id);
        if (row == rows.constEnd()) {
            // The link leads out of the chapter's own rows: the row is fetched, added to the hash
            // and listed like the others. A link to no row ends the list.
            if (!ParagraphChain::findParagraph(id)) {
                break;
            }
            row = rows.insert(id, {paragraphField(kNext), rsParagraph->Fields(QStringLiteral("Text")).toString()});
        }
        met.insert(id);
        listed.append({id, row->text});
        id = row->next;
    }
    return listed;
}

} // namespace

namespace ParagraphChain {

// Moves the shared rsParagraph, so a field still wanted from the previous row has to be read
// before this is called.
bool findParagraph(qint32 id)
{
    rsParagraph->FindFirst(byId(id));
    return !rsParagraph->NoMatch();
}

bool findChapter(qint32 id)
{
    rsChapter->FindFirst(byId(id));
    return !rsChapter->NoMatch();
}

qint32 NextParagraphOf(qint32 id)
{
    return findParagraph(id) ? existing(paragraphField(kNext)) : 0;
}

qint32 PreviousParagraphOf(qint32 id)
{
    return findParagraph(id) ? existing(paragraphField(kPrevious)) : 0;
}

qint32 LastParagraphFrom(qint32 id)
{
    return walkFrom(id, kNext);
}

qint32 FirstParagraphFrom(qint32 id)
{
    return walkFrom(id, kPrevious);
}

qint32 FirstParagraphOfChapter(qint32 chapterId)
{
    return findChapter(chapterId) ? existing(chapterField(kFirst)) : 0;
}

qint32 LastParagraphOfChapter(qint32 chapterId)
{
    return LastParagraphFrom(FirstParagraphOfChapter(chapterId));
}

QVector<qint32> ParagraphsFrom(qint32 first)
{
    QVector<qint32> ids;
    QSet<qint32> met;
    // The find in the condition makes `id` current, which is what lets the step expression read
    // its link. A row met twice ends the loop before it is added again.
    for (qint32 id = first; id > 0 && !met.contains(id) && findParagraph(id); id = paragraphField(kNext)) {
        met.insert(id);
        ids.append(id);
    }
    return ids;
}

QString ListLine(const QString &text)
{
    if (text.isEmpty()) {
        return QCoreApplication::translate("ParagraphChain", "<<Empty Paragraph>>");
    }
    // A list line is one line: line breaks of the text show as spaces.
    QString line = MarkersToDisplayForm(text);
    // The pair goes first: "a\r\nb" becomes "a b", whereas replacing the single characters first
    // would leave two spaces.
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(u'\n', u' ');
    line.replace(u'\r', u' ');
    return line;
}

} // namespace ParagraphChain

using namespace ParagraphChain;

// Takes the chapter from the paragraph's own row, then the head of the chain from the chapter, and
// walks from there. A missing paragraph empties the lines but keeps chapterShown_ and caption_, so
// stepping to a neighbouring chapter still has a starting point; a missing chapter gives an empty
// list and an empty caption.
void ParagraphOrganizer::FillParagraphList(qint32 paragraphId)
{
    ParagraphList.clear();
    lines_.clear();
    selectedLine_ = -1;
    if (!findParagraph(paragraphId)) {
        return;
    }
    chapterShown_ = paragraphField(kChapter);
    caption_.clear();
    qint32 first = 0;
    if (findChapter(chapterShown_)) {
        caption_ = rsChapter->Fields(QStringLiteral("Name")).toString();
        first = chapterField(kFirst);
    }
    int selected = 0;
    for (const Listed &paragraph : listedFrom(first, chapterShown_)) {
        if (paragraph.id == paragraphId) {
            selected = int(ParagraphList.size());
        }
        ParagraphList.append(paragraph.id);
        lines_.append(ListLine(paragraph.text));
    }
    selectedLine_ = ParagraphList.isEmpty() ? -1 : selected;
    // The record set stays where a walk of look-ups leaves it: on the last paragraph listed.
    findParagraph(ParagraphList.isEmpty() ? paragraphId : ParagraphList.last());
}

// Reads the caption from the current row of rsChapter, so the caller must have found `chapterId`
// there. FillParagraphList cannot do this work, since it needs a paragraph to take the chapter
// from.
void ParagraphOrganizer::listEmptyChapter(qint32 chapterId)
{
    ParagraphList.clear();
    lines_.clear();
    selectedLine_ = -1;
    chapterShown_ = chapterId;
    caption_ = rsChapter->Fields(QStringLiteral("Name")).toString();
}

// `link` names the field of the chapter row that holds the neighbour's Id. The neighbour is looked
// up before anything is cleared, so a false result leaves the present listing whole. A chapter
// with paragraphs opens on its first line, whichever way the step went.
bool ParagraphOrganizer::showChapter(const QString &link)
{
    if (!findChapter(chapterShown_)) {
        return false;
    }
    const qint32 k = chapterField(link);
    if (k == 0 || !findChapter(k)) {
        return false;
    }
    const qint32 first = chapterField(kFirst);
    if (first > 0 && findParagraph(first)) {
        FillParagraphList(first);
    } else {
        findChapter(k);
        listEmptyChapter(k);
    }
    return true;
}

bool ParagraphOrganizer::ShowPreviousChapter()
{
    return showChapter(QStringLiteral("PreviousChapter"));
}

bool ParagraphOrganizer::ShowNextChapter()
{
    return showChapter(QStringLiteral("NextChapter"));
}

// Swaps `c` with its successor. In A-B-C-D, moving B down gives p = A, n = C and nn = D: C gets
// next B and previous A, D gets previous B, B gets next D and previous C, and A gets next C, which
// reads A-C-B-D.
void ParagraphOrganizer::MoveDown(qint32 c)
{
    if (!findParagraph(c)) {
        return;
    }
    const qint32 p = existing(paragraphField(kPrevious));
    // existing() may have moved the record set to `p`; it has to be back on `c` before the other
    // link is read.
    findParagraph(c);
    const qint32 n = existing(paragraphField(kNext));
    if (n == 0) {
        moveToNextChapter(c, p);
        return;
    }
    Database::Transaction transaction(*dbAlbum);
    // rsParagraph is on `n` here, left there by existing(), so this is the link of `n`, read
    // before it is overwritten.
    const qint32 nn = existing(paragraphField(kNext));
    setParagraph(n, { { kNext, c }, { kPrevious, p } });
    if (nn > 0) {
        setParagraph(nn, { { kPrevious, c } });
    }
    setParagraph(c, { { kNext, nn }, { kPrevious, n } });
    if (p > 0) {
        setParagraph(p, { { kNext, n } });
    } else {
        // `c` was the head, so the chapter has to enter the chain at `n`. This takes `c` to belong
        // to chapterShown_.
        setFirstParagraph(chapterShown_, n);
    }
    transaction.Commit();
    FillParagraphList(c);
}

// The mirror of MoveDown: in A-B-C-D, moving C up gives n = D, p = B and pp = A, and the result is
// again A-C-B-D.
void ParagraphOrganizer::MoveUp(qint32 c)
{
    if (!findParagraph(c)) {
        return;
    }
    const qint32 n = existing(paragraphField(kNext));
    findParagraph(c);
    const qint32 p = existing(paragraphField(kPrevious));
    if (p == 0) {
        moveToPreviousChapter(c, n);
        return;
    }
    Database::Transaction transaction(*dbAlbum);
    findParagraph(p);
    const qint32 pp = existing(paragraphField(kPrevious));
    setParagraph(p, { { kPrevious, c }, { kNext, n } });
    if (pp > 0) {
        setParagraph(pp, { { kNext, c } });
    } else {
        setFirstParagraph(chapterShown_, c);
    }
    setParagraph(c, { { kPrevious, pp }, { kNext, p } });
    if (n > 0) {
        setParagraph(n, { { kPrevious, p } });
    }
    transaction.Commit();
    FillParagraphList(c);
}

// Puts `c` at the head of the next chapter: with chapters (A, B) and (C), B comes with p = A and
// the result is (A) and (B, C). Without a next chapter it returns before any write, and the
// listing stays as it was.
void ParagraphOrganizer::moveToNextChapter(qint32 c, qint32 p)
{
    if (!findChapter(chapterShown_)) {
        return;
    }
    const qint32 k = chapterField(QStringLiteral("NextChapter"));
    if (k == 0 || !findChapter(k)) {
        return;
    }
    // rsChapter is on `k` now. Its old head is read before setFirstParagraph replaces it; 0 means
    // the chapter was empty, and `c` then stands alone with both links 0.
    const qint32 f = existing(chapterField(kFirst));
    Database::Transaction transaction(*dbAlbum);
    if (f > 0) {
        setParagraph(f, { { kPrevious, c } });
    }
    setFirstParagraph(k, c);
    if (p > 0) {
        setParagraph(p, { { kNext, 0 } });
    } else {
        setFirstParagraph(chapterShown_, 0);
    }
    // The chapter changes in the same edit as the links, and FillParagraphList takes the chapter
    // to list from that field, so the display follows the paragraph.
    setParagraph(c, { { kNext, f }, { kPrevious, 0 }, { kChapter, k } });
    transaction.Commit();
    FillParagraphList(c);
}

// Appends `c` to the previous chapter: with chapters (A) and (B, C), B comes with n = C and the
// result is (A, B) and (C).
void ParagraphOrganizer::moveToPreviousChapter(qint32 c, qint32 n)
{
    if (!findChapter(chapterShown_)) {
        return;
    }
    const qint32 k = chapterField(QStringLiteral("PreviousChapter"));
    if (k == 0 || !findChapter(k)) {
        return;
    }
    // Found before the first write: once `c` is linked in, the walk would run past the old end. 0
    // means an empty chapter, of which `c` becomes the head.
    const qint32 l = LastParagraphOfChapter(k);
    Database::Transaction transaction(*dbAlbum);
    if (l > 0) {
        setParagraph(l, { { kNext, c } });
    } else {
        setFirstParagraph(k, c);
    }
    // Also right for a chapter left empty: `n` is then 0, and so is its FirstParagraph.
    setFirstParagraph(chapterShown_, n);
    if (n > 0) {
        setParagraph(n, { { kPrevious, 0 } });
    }
    setParagraph(c, { { kPrevious, l }, { kNext, 0 }, { kChapter, k } });
    transaction.Commit();
    FillParagraphList(c);
}
