/*
 * Drives the window in which a paragraph is written, given its filters and previewed with its
 * pictures. LoadParagraph puts a row, or its kept draft, into the text box and the grid, and
 * edited gathers both again for saving. Choosing a grid row fills the value list, and selections
 * there rebuild that row's filter. The commands that go to another paragraph save first, as does
 * the preview before it searches for pictures. The shared editor state says which paragraph and
 * chapter are meant; on leaving, the reader's shared state receives them.
 */
#include "editor/frmEditParagraph.h"

#include "cache/PictureCache.h"
#include "catalogue/CommandButton.h"
#include "catalogue/EngineErrorReport.h"
#include "catalogue/LabelWidths.h"
#include "catalogue/PictureBox.h"
#include "catalogue/frmEditImage.h"
#include "editor/FilterGrid.h"
#include "editor/ParagraphTextBox.h"
#include "editor/SpellCheck.h"
#include "platform/CaptionWidth.h"
#include "platform/Dialogs.h"
#include "platform/TabChain.h"
#include "platform/WindowScale.h"
#include "selection/ParagraphMarkup.h"
#include "selection/PictureSelection.h"
#include "store/AlbumAccess.h"
#include "store/GeneralModule.h"
#include "story/ParagraphChain.h"
#include "story/frmOrganizeParagraphs.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>

#include <algorithm>

using namespace GeneralModule;
using ParagraphEditing::Filters;

namespace {

// Translated at each call: a constant at namespace level would be set before a translator is
// installed and keep the untranslated text.
QString filterTip()
{
    return QCoreApplication::translate("frmEditParagraph", "Click to select filter");
}
// While lstCarTag_ holds this, selection changes come from SetCurrentCar filling the list, and
// lstCar_Click ignores them.
const QString kSetCurrentCar = QStringLiteral("SetCurrentCar");

// The search's count, shown in the feedback label as it grows.
class FeedbackProgress : public ProgressLabel {
public:
    explicit FeedbackProgress(QLabel &label)
        : label_(label)
    {
    }
    void setText(const QString &text) override { label_.setText(text); }
    // Draws at once, without waiting for the event loop, so the count can move while the search
    // keeps the thread busy.
    void repaint() override { label_.repaint(); }

private:
    QLabel &label_;
};

// Characteristics 6 to 8 carry the labels of 3 to 5.
QString characteristicLabel(int i)
{
    return GetCarLabel(valueTableOf(i));
}

// Becomes null by itself when the window is deleted, which the functions at the end of the file
// test for.
QPointer<frmEditParagraph> theEditor;

} // namespace

frmEditParagraph::frmEditParagraph(QWidget *parent)
    : FullSizeWindow(parent)
{
    setObjectName(QStringLiteral("frmEditParagraph"));
    setWindowTitle(tr("Edit Paragraph"));

    txtParagraph = new ParagraphTextBox(this);
    txtParagraph->setObjectName(QStringLiteral("txtParagraph"));
    txtParagraph->checkSpelling(Speller::desktop()); // where the desktop has a dictionary for the language
    txtParagraphPreview = new ParagraphTextBox(this);
    txtParagraphPreview->setObjectName(QStringLiteral("txtParagraphPreview"));
    txtParagraphPreview->setReadOnly(true);
    txtParagraphPreview->hide();
    connect(txtParagraph, &ParagraphTextBox::keyAboutToApply, this, &frmEditParagraph::txtParagraph_KeyPress);
    connect(txtParagraph, &ParagraphTextBox::mouseReleased, this, &frmEditParagraph::txtParagraph_MouseUp);
    connect(txtParagraphPreview, &ParagraphTextBox::mousePressed, this, &frmEditParagraph::txtParagraphPreview_Click);
    draftTimer_.setSingleShot(true);
    draftTimer_.setInterval(draftDelay);
    connect(&draftTimer_, &QTimer::timeout, this, &frmEditParagraph::keepDraft);
    // Loading a paragraph changes the text too and so arms the timer; keepDraft then compares with
    // saved_ and writes only if something differs.
    connect(txtParagraph, &QTextEdit::textChanged, this, &frmEditParagraph::armDraft);

    lblText = new QLabel(tr("Paragraph Text"), this);
    lblText->setObjectName(QStringLiteral("lblText"));
    lblText->setToolTip(tr("Click to edit paragraph text"));
    // A QLabel has no signal for a click, so its presses, like those on the grid cells, are caught
    // in eventFilter.
    lblText->installEventFilter(this);
    lblText->setBuddy(txtParagraph);
    txtParagraphPreview->setAccessibleName(tr("Paragraph Text, as the reader shows it"));

    // Cells are numbered row by row, three to a row: group label, characteristic label, filter
    // value. Cell 2 is the value of row 0 and cell 14 the value of row 4.
    for (int i = 0; i < int(grdCar.size()); ++i) {
        auto *cell = new QLabel(this);
        cell->setObjectName(QStringLiteral("grdCar_%1").arg(i));
        cell->setToolTip(filterTip());
        cell->setAutoFillBackground(true);
        cell->setTextFormat(Qt::PlainText);
        cell->setMargin(2);
        // The keyboard reaches the grid through its first value cell; the arrows go on from there.
        cell->setFocusPolicy(i == 2 ? Qt::StrongFocus : Qt::ClickFocus);
        cell->installEventFilter(this);
        grdCar[i] = cell;
    }
    lblExchangedGroups = new QLabel(this);
    lblExchangedGroups->setObjectName(QStringLiteral("lblExchangedGroups"));
    lblExchangedGroups->setWordWrap(true);
    lblExchangedGroups->hide();
    lstCar = new QListWidget(this);
    lstCar->setObjectName(QStringLiteral("lstCar"));
    lstCar->setToolTip(tr("Click to add or remove filter value"));
    lstCar->setSelectionMode(QAbstractItemView::MultiSelection);
    lstCar->setAccessibleName(tr("Filter values"));
    connect(lstCar, &QListWidget::itemSelectionChanged, this, &frmEditParagraph::lstCar_Click);

    imgImage = new PictureBox(this);
    imgImage->setObjectName(QStringLiteral("imgImage"));
    imgImage->setToolTip(tr("Click to edit image"));
    imgImage->setCursor(Qt::PointingHandCursor);
    imgImage->setFocusPolicy(Qt::StrongFocus); // Enter or Space indexes it, as a click does
    imgImage->installEventFilter(this);
    imgImage->hide();
    lblFeedback = new QLabel(this);
    lblFeedback->setObjectName(QStringLiteral("lblFeedback"));
    lblFeedback->hide();
    chkLinkedImage = new QCheckBox(tr("Link Picture to Paragraph"), this);
    chkLinkedImage->setObjectName(QStringLiteral("chkLinkedImage"));
    // toggled also fires when the program changes the box, so code that only shows a link's state
    // has to block it, as ShowNextPreviewPicture does.
    connect(chkLinkedImage, &QCheckBox::toggled, this, &frmEditParagraph::chkLinkedImage_Click);

    cmdInsertCar = makeButton(
        this, "cmdInsertCar", tr("Insert Characteristic"), tr("Insert characteristic name into the paragraph text"));
    lstInsertCar = new QListWidget(this);
    lstInsertCar->setObjectName(QStringLiteral("lstInsertCar"));
    lstInsertCar->setToolTip(tr("Click on characteristic to insert it"));
    lstInsertCar->setAccessibleName(tr("Characteristics"));
    lstInsertCar->hide();
    cmdCancelInsert = makeButton(this, "cmdCancelInsert", tr("Cancel Insert"), QString());
    cmdCancelInsert->hide();
    connect(cmdInsertCar, &QPushButton::clicked, this, &frmEditParagraph::cmdInsertCar_Click);
    connect(lstInsertCar, &QListWidget::itemClicked, this, &frmEditParagraph::lstInsertCar_Click);
    connect(cmdCancelInsert, &QPushButton::clicked, this, &frmEditParagraph::cmdCancelInsert_Click);

    cmdPreview
        = makeButton(this, "cmdPreview", tr("Preview"), tr("Select and preview pictures associated to this paragraph"));
    cmdNextImage = makeButton(this, "cmdNextImage", tr("Next Picture"), tr("Show next image"));
    cmdNextImage->hide();
    cmdCreateNext
        = makeButton(this, "cmdCreateNext", tr("Create Next"), tr("Create a new paragraph after the current one"));
    cmdDelete = makeButton(this, "cmdDelete", tr("Delete"), QString());
    cmdFirstParagraph = makeButton(this, "cmdFirstParagraph", tr("First"), tr("Go to first paragraph of chapter"));
    cmdPreviousParagraph = makeButton(this, "cmdPreviousParagraph", tr("Previous"), tr("Go to previous paragraph"));
    cmdNextParagraph = makeButton(this, "cmdNextParagraph", tr("Next"), tr("Go to next paragraph"));
    cmdEndOfChapter = makeButton(this, "cmdEndOfChapter", tr("Last"), tr("Go to last paragraph of chapter"));
    cmdOrganize = makeButton(this, "cmdOrganize", tr("Organize"), QString());
    cmdExit = makeButton(this, "cmdExit", tr("Exit"), QString());
    connect(cmdPreview, &QPushButton::clicked, this, &frmEditParagraph::cmdPreview_Click);
    connect(cmdNextImage, &QPushButton::clicked, this, &frmEditParagraph::cmdNextImage_Click);
    connect(cmdCreateNext, &QPushButton::clicked, this, &frmEditParagraph::cmdCreateNext_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmEditParagraph::cmdDelete_Click);
    connect(cmdFirstParagraph, &QPushButton::clicked, this, &frmEditParagraph::cmdFirstParagraph_Click);
    connect(cmdPreviousParagraph, &QPushButton::clicked, this, &frmEditParagraph::cmdPreviousParagraph_Click);
    connect(cmdNextParagraph, &QPushButton::clicked, this, &frmEditParagraph::cmdNextParagraph_Click);
    connect(cmdEndOfChapter, &QPushButton::clicked, this, &frmEditParagraph::cmdEndOfChapter_Click);
    connect(cmdOrganize, &QPushButton::clicked, this, &frmEditParagraph::cmdOrganize_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmEditParagraph::cmdExit_Click);
    // Q leaves wherever the focus is, the lists included, except in the text, which claims the letter first.
    auto *leave = new QShortcut(this);
    leave->setKeys({ QKeySequence(Qt::Key_Q), QKeySequence(Qt::SHIFT | Qt::Key_Q) });
    connect(leave, &QShortcut::activated, this, &frmEditParagraph::cmdExit_Click);
    // Tab passes over hidden widgets, so both members of a pair that shares one place can stand in
    // the chain.
    setTabChain({ grdCar[2], lstCar, cmdInsertCar, cmdCancelInsert, lstInsertCar, chkLinkedImage, imgImage, txtParagraph,
        txtParagraphPreview, cmdDelete, cmdPreview, cmdNextImage, cmdCreateNext, cmdOrganize, cmdFirstParagraph,
        cmdPreviousParagraph, cmdNextParagraph, cmdEndOfChapter, cmdExit });
}

bool frmEditParagraph::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == imgImage) {
            imgImage_Click();
            return true;
        }
        if (watched == lblText) {
            lblText_Click();
            return true;
        }
        for (int i = 0; i < int(grdCar.size()); ++i) {
            if (watched == grdCar[i]) {
                // The label cells choose their row just as the value cell does, since grdCar_Click
                // divides the index by three.
                grdCar_Click(i);
                return true;
            }
        }
    }
    if (watched == imgImage && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
            imgImage_Click();
            return true;
        }
    }
    const auto cell = std::find(grdCar.begin(), grdCar.end(), watched);
    if (cell != grdCar.end()) {
        const int i = int(cell - grdCar.begin());
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            // The cell with the focus is framed: the highlight alone marks the current row.
            grdCar[i]->setFrameStyle(event->type() == QEvent::FocusIn ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
        } else if (event->type() == QEvent::KeyPress && gridKey(i, *static_cast<QKeyEvent *>(event))) {
            return true;
        }
    }
    // Focus changes go on to the base class after the frame is set; only presses and keys that
    // were acted on are swallowed above.
    return QWidget::eventFilter(watched, event);
}

// Activation, placement and layout.

void frmEditParagraph::Form_Activate()
{
    const bool placed = takeSharedPlacement(*this);
    // A new layout needs a reason, either a placement just taken over or a size other than the one
    // last arranged, and also handleResize's consent.
    if ((placed || size() != arrangedSize_) && placement_.handleResize(*this)) {
        ArrangeEditorControls();
    }
    if (!albumIsOpen()) {
        return;
    }
    reportEngineErrors([&] {
        // Emptied first, so that no filter of an earlier paragraph stays in view if a step below
        // throws.
        for (int i = 0; i < int(grdCar.size()); ++i) {
            grdCar[i]->clear();
            grdCar[i]->setToolTip(filterTip());
        }
        ShowCharacteristicLabels();
        // With no paragraph chosen, a new one is put at the head of editor.ChapterId and becomes
        // the chosen one, so that LoadParagraph finds a row.
        if (editor.ParagraphId == 0) {
            CreateParagraph();
        }
        // Draws the labels now, because LoadParagraph may ask about a draft or run the picture
        // search before it returns.
        repaint();
        LoadParagraph();
    });
}

void frmEditParagraph::Form_Resize()
{
    if (!placement_.handleResize(*this)) {
        return;
    }
    ArrangeEditorControls();
    // shownArea_ is the area the picture was last loaded for; while it is unchanged, the file is
    // not loaded again.
    if (pictureArea() != shownArea_ && !imgImageTag.isEmpty()) {
        LoadPreviewPicture(*imgImage, imgImageTag);
    }
}

QRect frmEditParagraph::pictureArea() const
{
    // Rests on ArrangeEditorControls having placed lblFeedback and set pictureMaxHeight. The area
    // starts one unit below the label and reaches to 98 across the window, in hundredths of its
    // size.
    const WindowScale s(size());
    const QRect box = lblFeedback->geometry();
    const int top = box.bottom() + s.y(1);
    return QRect(box.left(), top, s.x(98) - box.left(), s.y(pictureMaxHeight) - top);
}

void frmEditParagraph::ArrangeEditorControls()
{
    // The layout is worked out from the bottom up, in hundredths of the window: the button row
    // fixes buttonTop, the text boxes and their label stand on it, and the grid, the value list
    // and the picture share what is left above. Each part uses heights found by the one before, so
    // the order matters.
    const WindowScale s(size());
    const auto wide = [&](const QWidget *w) { return s.unitsX(w->sizeHint().width() + 2); }; // whole pixels
    const auto high = [&](const QWidget *w) { return s.unitsY(w->sizeHint().height()); };
    const auto place = [&](QWidget *w, double left, double top, double width, double height) {
        w->setGeometry(s.rect(left, top, width, height));
    };

    // The buttons in one row at the bottom; "Preview" and "Next Picture" share one place, as wide as the wider
    // of them. The gap g comes from the ten widths, but the row holds nine buttons and fourteen gaps: where it
    // would run past the right edge, the gaps shrink to leave one on the right. In a window too narrow for the
    // captions the buttons narrow alike and keep small gaps.
    const std::array<QPushButton *, 9> row { cmdDelete, cmdPreview, cmdCreateNext, cmdOrganize, cmdFirstParagraph,
        cmdPreviousParagraph, cmdNextParagraph, cmdEndOfChapter, cmdExit };
    const double narrowestGap = 0.5;
    // A caption is never cut. Where the buttons at their usual width leave the window, each is as wide as its
    // caption, and the captions' text gets smaller, down to a readable size, before the buttons narrow.
    bool compact = false;
    const auto buttonWide = [&](const QPushButton *b) {
        return compact ? s.unitsX(captionWidth(*b)) : qMax(wide(b), s.unitsX(captionWidth(*b)));
    };
    const auto rowNeeds = [&] {
        // Fifteen gaps at their narrowest and the shared place at the wider of its two buttons;
        // the loop adds the other eight buttons.
        double needed = 15 * narrowestGap + qMax(buttonWide(cmdPreview), buttonWide(cmdNextImage));
        for (const QPushButton *b : row) {
            needed += b == cmdPreview ? 0 : buttonWide(b);
        }
        return needed;
    };
    const auto setButtonFont = [&](const QFont &font) {
        for (QPushButton *b : row) {
            b->setFont(font);
        }
        cmdNextImage->setFont(font);
    };
    // Starts again from the application's font at each layout, so a window made wider gets its
    // full-size captions back.
    QFont buttonFont = QApplication::font();
    setButtonFont(buttonFont);
    constexpr int smallestPoints = 6;
    // If the row fits at its usual widths, the loop does not run and compact stays false. From 10
    // points it tries 10, 9, 8, 7 and 6; the first round only drops the spare button width. A font
    // sized in pixels reports -1 points and is left as it is.
    for (int points = buttonFont.pointSize(); rowNeeds() > 100 && points >= smallestPoints; --points) {
        compact = true;
        buttonFont.setPointSize(points);
        setButtonFont(buttonFont);
    }
    const double previewWidth = qMax(buttonWide(cmdPreview), buttonWide(cmdNextImage));
    const auto widthOf = [&](const QPushButton *b) { return b == cmdPreview ? previewWidth : buttonWide(b); };
    double rowWidths = 0;
    for (const QPushButton *b : row) {
        rowWidths += widthOf(b);
    }
    // previewWidth is the wider of the two sharing buttons; taking it out and adding both gives
    // the sum over all ten.
    const double tenWidths = rowWidths - previewWidth + buttonWide(cmdPreview) + buttonWide(cmdNextImage);
    double g = (100 - tenWidths) / 12;
    // With nine widths of 70 and ten of 78, g is 22 / 12 = 1.83, and 70 + 15 * 1.83 = 97.5 fits.
    // With 40 and 45, g would be 4.58 and the row 108.75 wide, so g becomes 60 / 15 = 4.
    if (rowWidths + 15 * g > 100) {
        g = (100 - rowWidths) / 15;
    }
    double shrink = 1;
    // Widths adding up to 120 make g negative; it is then set to 0.5 and the buttons shrink by
    // (100 - 7.5) / 120, about 0.77, which fills the row exactly.
    if (g < narrowestGap) {
        g = narrowestGap;
        shrink = (100 - 15 * g) / rowWidths;
    }
    const double buttonHeight = high(cmdExit);
    const double buttonTop = 100 - buttonHeight;
    // These add up to 14 g, and the fifteenth gap stays free at the right edge. The 4 g sets
    // "Delete" apart from the buttons that follow it.
    const std::array<double, 9> gaps { g, 4 * g, 2 * g, g, g, g, g, g, 2 * g };
    double left = 0;
    for (std::size_t k = 0; k < row.size(); ++k) {
        left += gaps[k];
        place(row[k], left, buttonTop, widthOf(row[k]) * shrink, buttonHeight);
        left += widthOf(row[k]) * shrink;
    }
    cmdNextImage->setGeometry(cmdPreview->geometry());

    // The text boxes above the buttons, with their label: 3.6 lines at least, and in a larger window the
    // room the filter grid does not need (up to 40 % of the window), so that there is room to write.
    const double lineHeight = s.unitsY(
        qCeil(QFontMetricsF(txtParagraph->font()).boundingRect(QStringLiteral("1234567890ABCDEF")).height()));
    const double frame = s.unitsY(2 * txtParagraph->frameWidth() + 8);
    const double preferredCell = s.unitsY(qRound((grdCar[0]->fontMetrics().height() + 6) * 1.5));
    // Below the grid, three lines are kept for the hint on the groups matched exchanged (it wraps in a
    // narrow window).
    const double hintHeight = s.unitsY(3 * lblExchangedGroups->fontMetrics().lineSpacing() + 4);
    const double gridWants = 1 + gridRows * preferredCell + hintHeight + 1;
    // What is left of the height after the buttons, the label and the grid with its hint. It turns
    // negative in a low window.
    const double spare = buttonTop - 1 - (high(lblText) + 0.3) - gridWants;
    // Where the minimum is smaller, a spare of 55 gives the text 40 and a spare of 25 gives it 25.
    // Below the minimum the text keeps its 3.6 lines and the grid's rows get lower instead.
    const double textHeight = qMax(3.6 * lineHeight + frame, qMin(spare, 40.0));
    const double textTop = buttonTop - 1 - textHeight;
    place(txtParagraph, 5, textTop, 90, textHeight);
    place(txtParagraphPreview, 5, textTop, 90, textHeight);
    const double labelHeight = high(lblText);
    const double labelTop = textTop - labelHeight - 0.3;
    place(lblText, 5, labelTop, 90, labelHeight);

    // The filter grid at the top left: group label, characteristic label and filter value of each row.
    const double top = 1;
    const double roomHeight = labelTop - 1 - top - hintHeight;
    // Rows a little apart where there is room, so that the grid reads easily in a large window.
    const double cellHeight = qMin(preferredCell, roomHeight / gridRows);
    QFont bold = font(); // the current row's labels are bold
    bold.setBold(true);
    const QFontMetricsF metrics(bold);
    double groupWidth = 0;
    double labelWidth = 0;
    for (int g4 = 0; g4 < 4; ++g4) {
        // The added M leaves the room of one wide letter beside the longest label.
        groupWidth = qMax(groupWidth, metrics.horizontalAdvance(GetCaractLabel(g4) + u'M'));
    }
    for (int i = 0; i < gridRows; ++i) {
        labelWidth = qMax(labelWidth, metrics.horizontalAdvance(characteristicLabel(i) + u'M'));
    }
    const double gridLeft = 2.5;
    const double gridWidth = 44;
    // The labels whole where the value column keeps a third of the grid.
    const double column0 = qMin(s.unitsX(qCeil(groupWidth)), gridWidth * 0.3);
    // Of the 44 units the group column takes at most 13.2 and both label columns together at most
    // 29.3, so at least 14.7 remain for the values.
    const double column1 = qMin(s.unitsX(qCeil(labelWidth)), gridWidth * 2 / 3 - column0);
    const double column2 = gridWidth - column0 - column1;
    for (int r = 0; r < gridRows; ++r) {
        const double y = top + r * cellHeight;
        place(grdCar[r * 3], gridLeft, y, column0, cellHeight);
        place(grdCar[r * 3 + 1], gridLeft + column0, y, column1, cellHeight);
        place(grdCar[r * 3 + 2], gridLeft + column0 + column1, y, column2, cellHeight);
    }
    const double gridHeight = gridRows * cellHeight;
    // Spans the grid, the gap of 1 and the value list at its widest, 16.
    place(lblExchangedGroups, gridLeft, top + gridHeight + 0.3, gridWidth + 1 + 16, hintHeight);

    // The value list beside the grid, then the marker list, the check box, the counts and the picture.
    const double listLeft = gridLeft + gridWidth + 1;
    // The list gives up some of its width where the check box and the insert button would be cut.
    const double rightNeeds = std::max({ wide(chkLinkedImage), s.unitsX(captionWidth(*cmdInsertCar)),
        s.unitsX(captionWidth(*cmdCancelInsert)) });
    // listLeft is 47.5, so 48.5 units are shared with the right-hand column: if that needs 30, the
    // list gets its full 16; if 35, it gets 13.5; if 45, it still gets 10.
    const double listWidth = qBound(10.0, 98 - 2 - rightNeeds - listLeft, 16.0);
    place(lstCar, listLeft, top, listWidth, gridHeight);
    const double rightLeft = listLeft + listWidth + 2;
    const double rightWidth = 98 - rightLeft;
    // One above the other: the insert button, the check box, the counts; the marker list drops down over
    // them while it is open.
    const double buttonRow = qMax(high(cmdInsertCar), high(cmdCancelInsert));
    place(cmdInsertCar, rightLeft, top, qMax(wide(cmdInsertCar), s.unitsX(captionWidth(*cmdInsertCar))), buttonRow);
    place(cmdCancelInsert, rightLeft, top, qMax(wide(cmdCancelInsert), s.unitsX(captionWidth(*cmdCancelInsert))),
        buttonRow);
    const double checkTop = top + buttonRow + 0.5;
    place(chkLinkedImage, rightLeft, checkTop, rightWidth, high(chkLinkedImage));
    const double feedbackTop = checkTop + high(chkLinkedImage) + 0.3;
    place(lblFeedback, rightLeft, feedbackTop, rightWidth, high(lblFeedback));
    const double listTop = top + buttonRow + 0.5;
    // Room for thirteen rows. An empty list reports a row height of -1, and the font's line
    // spacing then decides.
    const double insertListHeight
        = s.unitsY(qMax(lstInsertCar->sizeHintForRow(0), lstInsertCar->fontMetrics().lineSpacing() + 2) * 13
            + 2 * lstInsertCar->frameWidth() + 4);
    place(lstInsertCar, rightLeft, listTop, rightWidth, qMin(insertListHeight, qMax(0.0, labelTop - 1 - listTop)));
    // Raised because it overlaps the check box, the counts and the picture, which would otherwise
    // cover it.
    lstInsertCar->raise();
    pictureMaxHeight = labelTop - 1;
    // Form_Activate compares the window's size with this and skips a layout that already fits.
    arrangedSize_ = size();
}

// The grid.

void frmEditParagraph::SetGridCaption(int row, int column, const QString &text)
{
    QLabel *cell = grdCar[row * 3 + column];
    cell->setText(text);
    // A value cell says whose value it is: "*" alone tells a screen reader's user nothing.
    const QString label = grdCar[row * 3 + 1]->text();
    // Built again whichever column changed, because the name joins the label and the value.
    grdCar[row * 3 + 2]->setAccessibleName((label.isEmpty() ? tr("Characteristic %1").arg(row + 1) : label)
        + QStringLiteral(": ") + grdCar[row * 3 + 2]->text());
    if (column == 2) {
        // The cell shows what fits; its tool tip the whole filter, wrapped between its values.
        cell->setToolTip(QStringLiteral("<p>") + text.toHtmlEscaped().replace(u';', QStringLiteral("; "))
            + QStringLiteral("</p>"));
        showExchangedGroupsHint();
    }
}

void frmEditParagraph::showExchangedGroupsHint()
{
    // Characteristics 3 to 5 and 6 to 8 describe the same kind of thing twice: a picture matches with them
    // exchanged too, so an exclusion there does not keep out a picture whose other group lacks the value.
    bool excluding = false;
    for (int row = 3; row <= 8; ++row) {
        // A filter excludes when it starts with "!;", as "!;Beach" does; a "!" later in the value
        // is not taken for one.
        excluding = excluding || GetGridCaption(row, 2).startsWith(FilterGrid::negationItem + u';');
    }
    if (excluding) {
        lblExchangedGroups->setText(tr("\"%1\" and \"%2\" also match the other way round: a picture that \"!\" "
                                       "leaves out in one of them still shows when the other does not hold the value.")
                                        .arg(GetGridCaption(3, 0), GetGridCaption(6, 0)));
    }
    lblExchangedGroups->setVisible(excluding);
}

QString frmEditParagraph::GetGridCaption(int row, int column) const
{
    return grdCar[row * 3 + column]->text();
}

void frmEditParagraph::highlightRow(int row, bool highlighted)
{
    const QPalette &system = QApplication::palette();
    const QPalette::ColorRole text = highlighted ? QPalette::HighlightedText : QPalette::WindowText;
    const QPalette::ColorRole background = highlighted ? QPalette::Highlight : QPalette::Window;
    // The group label stands in the first of the group's three rows, hence (row / 3) * 9: row 7
    // colours cells 18, 22 and 23.
    for (const int cell : { (row / 3) * 9, row * 3 + 1, row * 3 + 2 }) {
        QPalette p = grdCar[cell]->palette();
        p.setColor(QPalette::WindowText, system.color(text));
        p.setColor(QPalette::Window, system.color(background));
        grdCar[cell]->setPalette(p);
        // Bold too: the current row is told by more than its colours.
        QFont f = grdCar[cell]->font();
        f.setBold(highlighted);
        grdCar[cell]->setFont(f);
    }
}

void frmEditParagraph::ShowCharacteristicLabels()
{
    lstInsertCar->clear();
    // The item's text is what lstInsertCar_Click puts between "<<" and ">>", so it is a marker
    // name and not translated.
    lstInsertCar->addItem(QStringLiteral("Picture Legend"));
    for (int i = 0; i < gridRows; ++i) {
        lstInsertCar->addItem(CharacteristicDisplayName(i));
    }
    for (int g = 0; g < 4; ++g) {
        // Only rows 0, 3, 6 and 9 carry a group label; the first cells of the other rows stay
        // empty.
        SetGridCaption(3 * g, 0, GetCaractLabel(g));
    }
    for (int i = 0; i < gridRows; ++i) {
        SetGridCaption(i, 1, characteristicLabel(i));
    }
}

void frmEditParagraph::SetCurrentCar(int row)
{
    SetEditMode(true);
    // The old row loses its highlight before the new one gets it; in the other order, choosing the
    // current row again, or another row of its group, would leave the label plain.
    highlightRow(currentRow_, false);
    currentRow_ = row;
    highlightRow(currentRow_, true);
    const QStringList items = FilterGrid::valueListItems(row);
    // Must be set before the list is touched: clearing and selecting emit itemSelectionChanged,
    // and lstCar_Click would rebuild the filter from a half-filled selection. The items are read
    // before this, so an engine error there does not leave the tag set.
    lstCarTag_ = kSetCurrentCar;
    lstCar->clear();
    lstCar->addItems(items);
    const QString label = GetGridCaption(row, 1);
    lstCar->setAccessibleName(tr("Filter values of %1").arg(label.isEmpty() ? tr("Characteristic %1").arg(row + 1) : label));
    const QVector<bool> selected = FilterGrid::selectionOf(items, GetGridCaption(row, 2));
    for (int i = 0; i < items.size(); ++i) {
        lstCar->item(i)->setSelected(selected[i]);
    }
    lstCar->setFocus();
    lstCarTag_.clear();
}

bool frmEditParagraph::gridKey(int index, const QKeyEvent &key)
{
    const int row = index / 3;
    const int column = index % 3;
    switch (key.key()) {
    case Qt::Key_Left:
        // Movement stops at the edges instead of wrapping: from cell 5, Down goes to cell 8, while
        // Right stays on 5.
        grdCar[row * 3 + qMax(0, column - 1)]->setFocus();
        return true;
    case Qt::Key_Right:
        grdCar[row * 3 + qMin(2, column + 1)]->setFocus();
        return true;
    case Qt::Key_Up:
        grdCar[qMax(0, row - 1) * 3 + column]->setFocus();
        return true;
    case Qt::Key_Down:
        grdCar[qMin(gridRows - 1, row + 1) * 3 + column]->setFocus();
        return true;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        grdCar_Click(index);
        return true;
    default:
        return false;
    }
}

void frmEditParagraph::grdCar_Click(int index)
{
    reportEngineErrors([&] { SetCurrentCar(index / 3); });
}

void frmEditParagraph::lstCar_Click()
{
    if (lstCarTag_ == kSetCurrentCar) {
        return;
    }
    SetEditMode(true);
    QStringList items;
    QVector<bool> selected;
    for (int i = 0; i < lstCar->count(); ++i) {
        items.append(lstCar->item(i)->text());
        selected.append(lstCar->item(i)->isSelected());
    }
    const FilterGrid::Rebuilt rebuilt = FilterGrid::rebuildFilterValue(items, selected);
    SetGridCaption(currentRow_, 2, rebuilt.value);
    // Typing arms the draft through the text box's signal; a filter change has to do it itself.
    armDraft();
    if (rebuilt.reset) {
        // Blocked so that clearing does not lead back into this slot, which would rebuild the
        // value again; the redraw is then asked for by hand.
        const QSignalBlocker quiet(lstCar);
        lstCar->clearSelection();
        lstCar->viewport()->update();
    }
}

Filters frmEditParagraph::gridFilters() const
{
    Filters filters;
    for (int i = 0; i < gridRows; ++i) {
        // The value cells are where edited filters are kept, so their text must stay the exact
        // filter value and may not be shortened for display.
        filters[i] = GetGridCaption(i, 2);
    }
    return filters;
}

// The paragraph.

ParagraphEditing::Paragraph frmEditParagraph::edited() const
{
    // The box holds the display form of the markers, and the row takes the stored form. The
    // chapter comes from the shared editor state, so a save puts the paragraph into
    // editor.ChapterId, whatever the row held before.
    return { MarkersToStoredForm(txtParagraph->toPlainText()), gridFilters(), editor.ChapterId };
}

void frmEditParagraph::CreateParagraph()
{
    editor.ParagraphId = ParagraphEditing::CreateFirstParagraph(editor.ChapterId);
}

void frmEditParagraph::armDraft()
{
    // Not restarted by every key: a draft is written while the user keeps typing, too.
    if (!draftTimer_.isActive()) {
        draftTimer_.start();
    }
}

void frmEditParagraph::keepDraft()
{
    // The timer may still fire after the window was left, the album closed or the last paragraph
    // deleted; there is then no paragraph to keep a draft for.
    if (!albumIsOpen() || editor.ParagraphId == 0 || !isVisible()) {
        return;
    }
    const ParagraphEditing::Paragraph typed = edited();
    if (typed.text == saved_.text && typed.filters == saved_.filters) {
        return;
    }
    try {
        ParagraphEditing::keepDraft(editor.ParagraphId, typed);
    } catch (const EngineError &) {
        // Only a safety net: the text stays in the window, and the save that follows reports what fails.
    }
}

void frmEditParagraph::LoadParagraph()
{
    const auto row = ParagraphEditing::readParagraph(editor.ParagraphId);
    if (!row) {
        // Nothing to edit: leaving then writes nothing, so the window never holds the user.
        const qint32 missing = editor.ParagraphId;
        editor.ParagraphId = 0;
        txtParagraph->clear();
        throw EngineError(
            EngineErrorNumber::NoCurrentRecord, tr("The paragraph %1 is no longer in the album.").arg(missing));
    }
    // Holds the row's own values even when a draft is shown below, so that keepDraft still counts
    // the draft as unsaved.
    saved_ = *row;
    ParagraphEditing::Paragraph shown = *row;
    if (const auto draft = ParagraphEditing::draftOf(editor.ParagraphId)) {
        // Only a draft that differs leads to a question. One equal to the row is dropped silently,
        // and so is one the user declines.
        const bool differs = draft->text != row->text || draft->filters != row->filters;
        if (differs
            && dialogs().message(tr("Lumibook stopped while this paragraph was being written. Do you want back "
                                    "what was typed after it was last saved ?"),
                   Dialogs::Buttons::YesNo, Dialogs::Icon::Question, Dialogs::Answer::Yes)
                == Dialogs::Answer::Yes) {
            // Shown, not yet saved: the draft stays until the paragraph is.
            shown.text = draft->text;
            shown.filters = draft->filters;
        } else {
            ParagraphEditing::dropDraft(editor.ParagraphId);
        }
    }
    txtParagraph->setPlainText(MarkersToDisplayForm(shown.text));
    for (int i = 0; i < gridRows; ++i) {
        SetGridCaption(i, 2, shown.filters[i]);
    }
    if (row->chapter > 0) {
        // A chapter without a row leaves the window title as it was.
        if (const auto name = ParagraphEditing::chapterName(row->chapter)) {
            setWindowTitle(tr("Edit Paragraph from Chapter '%1'").arg(*name));
        }
    }
    // Fills the value list again for the row that was current, now with this paragraph's filters,
    // and puts the window into edit mode.
    SetCurrentCar(currentRow_);
    // Coming back to the same paragraph ends in edit mode without a new search; a different one
    // goes on to the preview.
    if (editor.ParagraphId == lastShownParagraph) {
        return;
    }
    lastShownParagraph = editor.ParagraphId;
    // The bound is 100 without filters and 5000 with them. PreviewParagraph saves what is shown,
    // so a draft that was taken back enters the row here.
    PreviewParagraph(ParagraphEditing::previewBound(shown.filters));
}

void frmEditParagraph::SaveParagraph()
{
    // After the chapter's last paragraph was deleted there is nothing to write.
    if (editor.ParagraphId != 0) {
        const ParagraphEditing::Paragraph typed = edited();
        ParagraphEditing::SaveParagraph(editor.ParagraphId, typed); // which drops the draft
        // Reached only when the write did not throw; after a failure, saved_ and the timer stay as
        // they were and a draft can still be kept.
        saved_ = typed;
        draftTimer_.stop();
    }
}

bool frmEditParagraph::SaveEdits()
{
    // With no album open there is nothing to write, and callers may go on. False means that the
    // save failed, and they stay in the window.
    if (!albumIsOpen()) {
        return true;
    }
    return reportEngineErrors([&] { SaveParagraph(); });
}

// Edit and preview modes.

void frmEditParagraph::SetEditMode(bool edit)
{
    // Two pairs share a place each, the text box with its preview and "Preview" with "Next
    // Picture", so one of each pair is shown and the other hidden.
    previewMode_ = !edit;
    txtParagraph->setVisible(edit);
    txtParagraphPreview->setVisible(!edit);
    cmdPreview->setVisible(edit);
    cmdNextImage->setVisible(!edit);
    lblFeedback->setVisible(!edit);
    if (!edit) {
        chkLinkedImage->show();
    }
}

void frmEditParagraph::showPreviewText()
{
    // Uses the text as it stands in the box and fills the markers in for previewFile, so it has to
    // run after ShowNextPreviewPicture has chosen the picture.
    txtParagraphPreview->setPlainText(
        ExpandPictureMarkers(MarkersToStoredForm(txtParagraph->toPlainText()), previewFile));
}

void frmEditParagraph::PreviewParagraph(qint32 bound)
{
    // Saved first, so that a failed save leaves the text in view.
    SaveParagraph();
    SetEditMode(false);
    // The save may have moved rsParagraph to a neighbour; the search is handed the recordset
    // itself, so it must stand on this paragraph again.
    rsParagraph->FindFirst(QStringLiteral("[Id]=") + QString::number(editor.ParagraphId));
    FeedbackProgress progress(*lblFeedback);
    pictureSelection().SelectParagraphPictures(*rsParagraph, progress, bound);
    ShowNextPreviewPicture();
    showPreviewText();
}

void frmEditParagraph::ShowNextPreviewPicture()
{
    PictureSelection &selection = pictureSelection();
    // Goes on past pictures that do not load, until one does or the candidates run out.
    for (;;) {
        const QString file = selection.NextPictureFile(false, true);
        if (file.isEmpty()) {
            // The box keeps its value, but no picture that is not on show can be linked.
            imgImage->hide();
            chkLinkedImage->setEnabled(false);
            return;
        }
        const bool loaded = LoadPreviewPicture(*imgImage, file);
        // Called for a file that failed to load as well, so that it is done with before the loop
        // asks for the next one.
        selection.AcceptPicture();
        if (!loaded) {
            continue;
        }
        // Changes only with a picture that loaded: this is the file that chkLinkedImage_Click
        // links and that the preview text describes.
        previewFile = file;
        chkLinkedImage->setEnabled(true);
        const QSignalBlocker quiet(chkLinkedImage); // the box shows the album's link; nothing to write
        chkLinkedImage->setChecked(ParagraphEditing::isLinked(editor.ParagraphId, file));
        return;
    }
}

bool frmEditParagraph::LoadPreviewPicture(PictureBox &control, const QString &file)
{
    // Noted before the load and kept even if it fails, for Form_Resize to compare with.
    shownArea_ = pictureArea();
    QString path;
    if (showAlbumPicture(control, file, shownArea_, &path) != PictureLoad::Loaded) {
        return false;
    }
    BufferPicture(path);
    // Set only after a success, so a file that fails leaves the tag on the last picture that
    // loaded, which a click then opens for indexing.
    imgImageTag = file;
    return true;
}

void frmEditParagraph::cmdPreview_Click()
{
    // The button allows 5000 candidates even for a paragraph without filters, where LoadParagraph
    // settles for 100.
    reportEngineErrors([&] { PreviewParagraph(5000); });
}

void frmEditParagraph::cmdNextImage_Click()
{
    reportEngineErrors([&] {
        ShowNextPreviewPicture();
        showPreviewText();
        // With candidates left, their number is shown. At 0 the window returns to editing, and
        // "Preview" takes the place of "Next Picture".
        const int left = pictureSelection().candidateCount();
        if (left > 0) {
            lblFeedback->setText(tr("%n images left", nullptr, int(left)));
        } else {
            SetEditMode(true);
        }
    });
}

void frmEditParagraph::chkLinkedImage_Click()
{
    // Before the first picture has been shown there is no file to link.
    if (previewFile.isEmpty()) {
        return;
    }
    reportEngineErrors(
        [&] { ParagraphEditing::setLinked(editor.ParagraphId, previewFile, chkLinkedImage->isChecked()); });
}

void frmEditParagraph::imgImage_Click()
{
    // Form_Activate reads the row again, so edits not saved before this window hides would be
    // replaced by the old ones. After a failed save the window stays.
    if (!SaveEdits()) {
        return;
    }
    frmEditImage &indexing = editImageForm();
    indexing.CallingForm = this;
    indexing.PictureFile = imgImageTag;
    indexing.show();
    hide();
}

// The text and its markers.

void frmEditParagraph::cmdInsertCar_Click()
{
    // The marker goes into txtParagraph, which is hidden during a preview.
    SetEditMode(true);
    lstInsertCar->show();
    cmdCancelInsert->show();
    cmdInsertCar->hide();
}

void frmEditParagraph::lstInsertCar_Click(QListWidgetItem *item)
{
    if (item) {
        const QString marker = QStringLiteral("<<") + item->text() + QStringLiteral(">>");
        // With the caret at 5, "Picture Legend" makes a marker of 18 characters and the caret goes
        // to 23, right behind it. The position is read before replaceText resets it.
        const int caret = txtParagraph->selectionStart();
        txtParagraph->replaceText(
            InsertText(txtParagraph->toPlainText(), marker, qint16(caret)), caret + int(marker.size()));
    }
    cmdCancelInsert_Click();
    txtParagraph->setFocus();
}

void frmEditParagraph::cmdCancelInsert_Click()
{
    lstInsertCar->hide();
    cmdCancelInsert->hide();
    cmdInsertCar->show();
}

void frmEditParagraph::txtParagraph_KeyPress()
{
    const QString text = txtParagraph->toPlainText();
    // This runs before the key is applied, so an entity just completed is decoded at the key that
    // follows it.
    const QString decoded = DecodeHtmlText(text);
    // Replacing the text discards the undo history, so it is done only when decoding changed
    // something. With the caret at 9, behind "Tom &amp;", the part before it decodes to "Tom &"
    // and the caret goes to 5.
    if (decoded != text) {
        // The caret stays after what it followed, now decoded.
        txtParagraph->replaceText(decoded, int(DecodeHtmlText(text.left(txtParagraph->selectionStart())).size()));
    }
}

void frmEditParagraph::txtParagraph_MouseUp()
{
    const int start = txtParagraph->selectionStart();
    const int length = txtParagraph->selectionLength();
    // On release the selection is final, a drag included. It is set again only when another range
    // comes back, so an ordinary selection is left alone.
    const TextSelection marker = SelectMarkerAtCaret(txtParagraph->toPlainText(), start, length);
    if (marker.start != start || marker.length != length) {
        txtParagraph->setSelection(marker.start, marker.length);
    }
}

void frmEditParagraph::txtParagraphPreview_Click()
{
    SetEditMode(true);
    txtParagraph->setFocus();
}

void frmEditParagraph::lblText_Click()
{
    txtParagraphPreview_Click();
}

// The chain of paragraphs.

void frmEditParagraph::goToParagraph(qint32 paragraph)
{
    // An Id of 0 leaves the window on its paragraph, as when the chain goes no further.
    if (paragraph > 0) {
        editor.ParagraphId = paragraph;
        LoadParagraph();
    }
}

void frmEditParagraph::runChainCommand(const std::function<qint32()> &command)
{
    reportEngineErrors([&] {
        // The save comes first, and if it throws, the command does not run and the window keeps
        // its text. The command then follows the links as they stand in the album after the save.
        SaveParagraph();
        goToParagraph(command());
    });
}

void frmEditParagraph::cmdCreateNext_Click()
{
    // CreateNext saves the current paragraph itself, in the same transaction as the insertion, so
    // no separate save comes before it.
    reportEngineErrors([&] { goToParagraph(ParagraphEditing::CreateNext(editor.ParagraphId, edited())); });
}

void frmEditParagraph::cmdDelete_Click()
{
    if (dialogs().message(tr("Are you sure you want to DELETE current paragraph ?"), Dialogs::Buttons::OkCancel,
            Dialogs::Icon::Question)
        != Dialogs::Answer::Ok) {
        return;
    }
    qint32 shown = 0;
    // Deleting and showing the next paragraph are reported separately: if the deletion fails, the
    // window stays on the paragraph with its text.
    if (!reportEngineErrors([&] { shown = ParagraphEditing::DeleteParagraph(editor.ParagraphId, edited()); })) {
        return;
    }
    if (shown > 0) {
        reportEngineErrors([&] { goToParagraph(shown); });
        return;
    }
    // With the Id at 0, the save within cmdExit_Click passes over the row that no longer exists,
    // and the reader is given no paragraph.
    editor.ParagraphId = 0; // the chapter is empty
    cmdExit_Click();
}

void frmEditParagraph::cmdFirstParagraph_Click()
{
    runChainCommand([] { return ParagraphChain::FirstParagraphFrom(editor.ParagraphId); });
}

void frmEditParagraph::cmdPreviousParagraph_Click()
{
    runChainCommand([] { return ParagraphChain::PreviousParagraphOf(editor.ParagraphId); });
}

void frmEditParagraph::cmdNextParagraph_Click()
{
    runChainCommand([] { return ParagraphChain::NextParagraphOf(editor.ParagraphId); });
}

void frmEditParagraph::cmdEndOfChapter_Click()
{
    runChainCommand([] { return ParagraphChain::LastParagraphFrom(editor.ParagraphId); });
}

void frmEditParagraph::cmdOrganize_Click()
{
    // The organizer works while this window's text is unsaved otherwise, and LoadParagraph below
    // would replace that text with the row's.
    if (!SaveEdits()) {
        return;
    }
    qint32 picked = 0;
    {
        // Lives in its own block, so it is destroyed before the editor loads a paragraph.
        // ParagraphId carries the choice both ways: the current one in, the picked one out.
        frmOrganizeParagraphs organizer(this);
        organizer.ParagraphId = editor.ParagraphId;
        organizer.exec();
        picked = organizer.ParagraphId;
    }
    // Left on a chapter without paragraphs: the editor stays on its paragraph, wherever it was moved to.
    if (picked == 0) {
        picked = editor.ParagraphId;
    }
    reportEngineErrors([&] {
        // The chapter is taken from the row, since the paragraph may have been moved; with the old
        // ChapterId, the next save would write it back into its former chapter. If the picked row
        // is not found, the editor keeps its own paragraph.
        if (const auto row = ParagraphEditing::readParagraph(picked)) {
            editor.ParagraphId = picked;
            editor.ChapterId = row->chapter;
        }
        LoadParagraph();
    });
}

// Leaving.

void frmEditParagraph::leaveWindow()
{
    cmdExit_Click();
}

void frmEditParagraph::cmdExit_Click()
{
    if (!SaveEdits()) {
        return; // stay, so that nothing typed is lost
    }
    // Filled before the reader is shown, so that it can open on the paragraph and chapter just
    // edited.
    reader.CallingForm = this;
    reader.CurrentParagraph = editor.ParagraphId;
    reader.CurrentChapter = editor.ChapterId;
    // The reader comes first, and the calling window is used only where no reader is installed.
    // Either is shown before this window hides.
    if (showReader) {
        showReader();
    } else if (editor.CallingForm) {
        editor.CallingForm->show();
    }
    hide();
}

namespace GeneralModule {

frmEditParagraph &paragraphEditorForm()
{
    // Made at the first use, and again if it has been deleted since.
    if (!theEditor) {
        theEditor = new frmEditParagraph;
        // The window has no parent to delete it, so its deletion is asked for when the application
        // quits.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, theEditor, &QObject::deleteLater);
    }
    return *theEditor;
}

void installParagraphEditor()
{
    showParagraphEditor = [] {
        // Fetched at each call instead of captured, so the function does not hold on to a window
        // that has been deleted.
        frmEditParagraph &form = paragraphEditorForm();
        form.show();
        form.raise();
        form.activateWindow();
    };
    // Tests theEditor directly, so that asking does not create the window. True means that nothing
    // is left to save: no window, a hidden one, or a save that worked.
    saveOpenParagraph = [] { return !theEditor || !theEditor->isVisible() || theEditor->SaveEdits(); };
}

} // namespace GeneralModule
