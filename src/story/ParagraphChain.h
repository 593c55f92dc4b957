#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// The paragraphs of a chapter are a doubly linked list in the Paragraph table, entered through the chapter's
// FirstParagraph. Every walk here follows the links through rsParagraph and ends at a link of 0, at a link
// that names no row, or at a row it has already met, so a damaged chain never makes it run forever. A
// function that returns a paragraph other than 0 leaves rsParagraph on it.
namespace ParagraphChain {

// Position rsParagraph / rsChapter on the row with that Id; false when there is none.
bool findParagraph(qint32 id);
bool findChapter(qint32 id);

// The neighbour of paragraph `id` (0 when it has none, when the link names no row, or when `id` names none).
qint32 NextParagraphOf(qint32 id);
qint32 PreviousParagraphOf(qint32 id);

// The paragraph reached from `id` by following NextParagraph (Last) or PreviousParagraph (First) as far as
// the chain goes: `id` itself when it has no such neighbour, 0 when `id` names no row.
qint32 LastParagraphFrom(qint32 id);
qint32 FirstParagraphFrom(qint32 id);

// The chapter's FirstParagraph when it names a row, else 0; its last paragraph, walking from there.
qint32 FirstParagraphOfChapter(qint32 chapterId);
qint32 LastParagraphOfChapter(qint32 chapterId);
// The paragraphs of the chain from `first` on, in reading order.
QVector<qint32> ParagraphsFrom(qint32 first);

// How a paragraph stands in the organizer's list: its text with markers in display form, on one line, or
// "<<Empty Paragraph>>".
QString ListLine(const QString &text);

} // namespace ParagraphChain

// The paragraph organizer's work, without its window: lists the paragraphs of one chapter in chain order and
// moves a paragraph one line up or down, across chapter boundaries at either end. Each move writes its links
// in one transaction, so an interruption leaves the old chain or the new one.
class ParagraphOrganizer {
public:
    // Lists the chapter of `paragraphId` and selects that paragraph's line (line 0 when the walk did not meet
    // it). A paragraph that names no row lists nothing.
    void FillParagraphList(qint32 paragraphId);
    // List the chapter before / after the one shown; false (and nothing changes) when there is none.
    bool ShowPreviousChapter();
    bool ShowNextChapter();
    // Move paragraph `paragraphId` one line up / down; the first paragraph of a chapter goes to the end of the
    // previous chapter, the last one to the start of the next. The chapter it then belongs to is listed with
    // it selected. At the very start of the first chapter or the end of the last nothing changes.
    void MoveUp(qint32 paragraphId);
    void MoveDown(qint32 paragraphId);

    qint32 chapterShown() const { return chapterShown_; }
    const QString &caption() const { return caption_; }
    const QStringList &lines() const { return lines_; }
    int count() const { return int(ParagraphList.size()); }
    int selectedLine() const { return selectedLine_; } // -1 when the list is empty
    // The user's choice of line: a command that has nothing to do lists the chapter again on it.
    void selectLine(int line)
    {
        if (line >= 0 && line < count()) {
            selectedLine_ = line;
        }
    }
    qint32 paragraphAt(int line) const { return line >= 0 && line < count() ? ParagraphList[line] : 0; }

private:
    bool showChapter(const QString &link);
    void listEmptyChapter(qint32 chapterId);
    // `c` is the chapter's last paragraph, `p` the one before it (0 for none).
    void moveToNextChapter(qint32 c, qint32 p);
    // `c` is the chapter's first paragraph, `n` the one after it (0 for none).
    void moveToPreviousChapter(qint32 c, qint32 n);

    qint32 chapterShown_ = 0;
    QString caption_;
    QVector<qint32> ParagraphList; // the paragraph of each line
    QStringList lines_;
    int selectedLine_ = -1;
};
