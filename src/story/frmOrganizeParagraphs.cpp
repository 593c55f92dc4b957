/*
 * Drives a ParagraphOrganizer from a list box and buttons and shows what it has listed. Clicks and
 * keys end either in a change of the current row or in runCommand, which performs the command,
 * refills the list and sets the buttons. A change of row is passed back to the organizer and
 * updates ParagraphId, which therefore names the paragraph the next move acts on and, when the
 * dialog closes, the one picked.
 */
#include "story/frmOrganizeParagraphs.h"

#include "catalogue/CommandButton.h"
#include "catalogue/EngineErrorReport.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QStyle>

frmOrganizeParagraphs::frmOrganizeParagraphs(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOrganizeParagraphs"));
    lstParagraph = new QListWidget(this);
    lstParagraph->setAccessibleName(tr("Paragraphs"));
    lstParagraph->setObjectName(QStringLiteral("lstParagraph"));
    lstParagraph->setUniformItemSizes(true); // long chapters list at once
    // Lets eventFilter see the keys before the list handles them itself.
    lstParagraph->installEventFilter(this);
    cmdUp = makeButton(this, "cmdUp", QString(), tr("Go to previous paragraph"));
    cmdUp->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    cmdDown = makeButton(this, "cmdDown", QString(), tr("Go to next paragraph"));
    cmdDown->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    cmdPreviousChapter = makeButton(this, "cmdPreviousChapter", tr("    Previous          Chapter"),
        tr("Go to previous chapter"));
    cmdNextChapter
        = makeButton(this, "cmdNextChapter", tr("Next Chapter"), tr("Go to next chapter"));
    cmdMoveUp = makeButton(
        this, "cmdMoveUp", tr("MoveUp"), tr("Move selected paragraph one line up"));
    cmdMoveDown = makeButton(
        this, "cmdMoveDown", tr("MoveDown"), tr("Move selected paragraph one line down"));
    cmdExit = makeButton(this, "cmdExit", tr("Exit"), QString());

    auto *layout = new QGridLayout(this);
    layout->addWidget(lstParagraph, 0, 0, 3, 5);
    layout->addWidget(cmdUp, 0, 5);
    layout->addWidget(cmdDown, 1, 5);
    // Row 2 holds no button and takes the spare height, which keeps the two arrows at the top
    // beside the list.
    layout->setRowStretch(2, 1);
    layout->addWidget(cmdPreviousChapter, 3, 0);
    layout->addWidget(cmdNextChapter, 3, 1);
    layout->addWidget(cmdMoveUp, 3, 2);
    layout->addWidget(cmdMoveDown, 3, 3);
    layout->setColumnStretch(4, 1);
    layout->addWidget(cmdExit, 3, 5);
    // Large enough for the buttons, but no smaller than 640 x 420: a hint of 700 x 300 gives 700 x
    // 420.
    setFixedSize(layout->sizeHint().expandedTo(QSize(640, 420)));

    // The change of row is used rather than a click, so that keys and the setCurrentRow calls of
    // this class update ParagraphId as well.
    connect(lstParagraph, &QListWidget::currentRowChanged, this, &frmOrganizeParagraphs::lstParagraph_Click);
    connect(lstParagraph, &QListWidget::itemDoubleClicked, this, &frmOrganizeParagraphs::lstParagraph_DblClick);
    connect(cmdUp, &QPushButton::clicked, this, &frmOrganizeParagraphs::cmdUp_Click);
    connect(cmdDown, &QPushButton::clicked, this, &frmOrganizeParagraphs::cmdDown_Click);
    connect(cmdPreviousChapter, &QPushButton::clicked, this, &frmOrganizeParagraphs::cmdPreviousChapter_Click);
    connect(cmdNextChapter, &QPushButton::clicked, this, &frmOrganizeParagraphs::cmdNextChapter_Click);
    connect(cmdMoveUp, &QPushButton::clicked, this, &frmOrganizeParagraphs::cmdMoveUp_Click);
    connect(cmdMoveDown, &QPushButton::clicked, this, &frmOrganizeParagraphs::cmdMoveDown_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmOrganizeParagraphs::cmdExit_Click);
}

void frmOrganizeParagraphs::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show loads: a dialog hidden and shown again keeps its listing.
    if (!loaded_) {
        loaded_ = true; // ParagraphId is set between construction and exec()
        Form_Load();
    }
}

void frmOrganizeParagraphs::Form_Load()
{
    FillParagraphList(); // which enables the move buttons for what it lists
}

// After a failed command the organizer may hold a partial listing, so the chapter is read again
// from ParagraphId, guarded in turn because that can fail as well. The window is refreshed in
// either case, to match what the organizer then holds.
void frmOrganizeParagraphs::runCommand(const std::function<void()> &command)
{
    if (!reportEngineErrors(command)) {
        reportEngineErrors([this] { organizer_.FillParagraphList(ParagraphId); });
    }
    showListing();
    EnableMoveButtons();
}

void frmOrganizeParagraphs::showListing()
{
    const int line = organizer_.selectedLine();
    setWindowTitle(organizer_.caption());
    {
        const QSignalBlocker quiet(lstParagraph); // emptying the list is no choice of the user's
        lstParagraph->clear();
        lstParagraph->addItems(organizer_.lines());
    }
    // Outside the blocked scope, so that the new row is signalled and lstParagraph_Click runs for
    // it.
    lstParagraph->setCurrentRow(line);
    // Set here as well, because an empty list stays at row -1 and signals no change.
    ParagraphId = organizer_.paragraphAt(line); // 0 on a chapter without paragraphs
}

void frmOrganizeParagraphs::FillParagraphList()
{
    runCommand([this] { organizer_.FillParagraphList(ParagraphId); });
}

// Both move buttons stay enabled on the first and last lines, since a move from there can cross
// into another chapter. The focus goes back to the list so that the next key reaches eventFilter.
void frmOrganizeParagraphs::EnableMoveButtons()
{
    const bool lines = lstParagraph->count() > 0;
    cmdMoveUp->setEnabled(lines);
    cmdMoveDown->setEnabled(lines);
    lstParagraph->setFocus();
}

// With no current row, selectLine keeps the organizer's line while ParagraphId becomes 0.
void frmOrganizeParagraphs::lstParagraph_Click()
{
    organizer_.selectLine(lstParagraph->currentRow());
    ParagraphId = organizer_.paragraphAt(lstParagraph->currentRow());
    EnableMoveButtons();
}

void frmOrganizeParagraphs::lstParagraph_DblClick()
{
    // On an empty list Enter picks nothing and the dialog stays open.
    if (lstParagraph->currentRow() >= 0) {
        lstParagraph_Click();
        accept();
    }
}

// From the top line, or from an empty list, this goes on to the previous chapter, which opens on
// its first line rather than its last.
void frmOrganizeParagraphs::cmdUp_Click()
{
    const int row = lstParagraph->currentRow();
    if (row <= 0) {
        ShowPreviousChapter();
    } else {
        lstParagraph->setCurrentRow(row - 1);
    }
}

// In a list of 5, rows 0 to 3 step down and row 4 goes on to the next chapter; an empty list has
// row -1 and goes on too.
void frmOrganizeParagraphs::cmdDown_Click()
{
    const int row = lstParagraph->currentRow();
    if (row < 0 || row >= lstParagraph->count() - 1) {
        ShowNextChapter();
    } else {
        lstParagraph->setCurrentRow(row + 1);
    }
}

// The organizer's false for a missing neighbour is not needed here: the unchanged listing is shown
// again on the same line.
void frmOrganizeParagraphs::ShowPreviousChapter()
{
    runCommand([this] { organizer_.ShowPreviousChapter(); });
}

void frmOrganizeParagraphs::ShowNextChapter()
{
    runCommand([this] { organizer_.ShowNextChapter(); });
}

void frmOrganizeParagraphs::cmdPreviousChapter_Click()
{
    ShowPreviousChapter();
}

void frmOrganizeParagraphs::cmdNextChapter_Click()
{
    ShowNextChapter();
}

void frmOrganizeParagraphs::cmdMoveUp_Click()
{
    EnableMoveButtons();
    // ParagraphId is read when the command runs; showListing then sets it again from the selected
    // line, which is the same paragraph in its new place.
    runCommand([this] { organizer_.MoveUp(ParagraphId); });
}

void frmOrganizeParagraphs::cmdMoveDown_Click()
{
    EnableMoveButtons();
    runCommand([this] { organizer_.MoveDown(ParagraphId); });
}

void frmOrganizeParagraphs::cmdExit_Click()
{
    // Closes with the same result as picking a line, the current paragraph being in ParagraphId.
    accept();
}

bool frmOrganizeParagraphs::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != lstParagraph || event->type() != QEvent::KeyPress) {
        return QDialog::eventFilter(watched, event);
    }
    // The organizer takes the list's keys; Tab still moves the focus, Esc leaves, Enter picks the line.
    switch (static_cast<QKeyEvent *>(event)->key()) {
    case Qt::Key_Up:
        cmdUp_Click();
        return true;
    case Qt::Key_Down:
        cmdDown_Click();
        return true;
    case Qt::Key_PageUp:
        ShowPreviousChapter();
        return true;
    case Qt::Key_PageDown:
        ShowNextChapter();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        lstParagraph_DblClick();
        return true;
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false;
    default:
        // Other keys are swallowed, so that typing a letter does not start the list's own search
        // and move the row.
        return true;
    }
}
