/*
 * Groups a folder's pictures, or those taken between two days, into proposed chapters that the
 * user can rename, merge or drop before they are written. proposals_ holds the chapters and
 * lstProposals shows them, row i being proposals_[i], so each edit must change both alike. Names
 * are typed in the list alone and reach proposals_ through keepTypedNames, which has to run before
 * the list is rebuilt or the chapters are written. Nothing is written until OK.
 */
#include "photodata/frmSuggestChapters.h"

#include "catalogue/EngineErrorReport.h"
#include "catalogue/PictureDecoder.h"
#include "photodata/AlbumFolderChoice.h"
#include "photodata/PhotoFilling.h"
#include "platform/Dialogs.h"
#include "store/AlbumAccess.h"
#include "store/CommonProcedures.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace GeneralModule;

namespace {

constexpr int thumbnailSide = 64;

// Decodes the picture at a size that fits the thumbnail square, keeping its proportions: 4000 x
// 3000 becomes 64 x 48. A picture that does not load gives an empty icon, so its chapter is still
// listed, by name alone.
QIcon thumbnailOf(const QString &file)
{
    const DecodedPicture picture = decodePicture(
        file, [](QSize natural) { return natural.scaled(thumbnailSide, thumbnailSide, Qt::KeepAspectRatio); });
    return picture.status == PictureLoad::Loaded ? QIcon(QPixmap::fromImage(picture.image)) : QIcon();
}

} // namespace

frmSuggestChapters::frmSuggestChapters(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSuggestChapters"));
    setWindowTitle(tr("Suggest Chapters from Pictures"));
    optFolder = new QRadioButton(tr("The pictures of the &folder:"), this);
    optFolder->setObjectName(QStringLiteral("optFolder"));
    cboFolder = new QComboBox(this);
    cboFolder->setObjectName(QStringLiteral("cboFolder"));
    cboFolder->setAccessibleName(tr("Folder"));
    optDates = new QRadioButton(tr("The pictures taken &from:"), this);
    optDates->setObjectName(QStringLiteral("optDates"));
    dteFrom = new QDateEdit(QDate::currentDate().addYears(-1), this);
    dteFrom->setObjectName(QStringLiteral("dteFrom"));
    dteFrom->setAccessibleName(tr("First day"));
    dteFrom->setCalendarPopup(true);
    auto *lblTo = new QLabel(tr("&to:"), this);
    lblTo->setObjectName(QStringLiteral("lblTo"));
    dteTo = new QDateEdit(QDate::currentDate(), this);
    dteTo->setObjectName(QStringLiteral("dteTo"));
    dteTo->setAccessibleName(tr("Last day"));
    dteTo->setCalendarPopup(true);
    lblTo->setBuddy(dteTo);
    cmdPropose = new QPushButton(tr("&Propose"), this);
    cmdPropose->setObjectName(QStringLiteral("cmdPropose"));
    cmdPropose->setToolTip(tr("Group the pictures into events by the time and the distance between them"));
    lstProposals = new QListWidget(this);
    lstProposals->setObjectName(QStringLiteral("lstProposals"));
    lstProposals->setAccessibleName(tr("Proposed chapters"));
    lstProposals->setIconSize(QSize(thumbnailSide, thumbnailSide));
    // These triggers work only on items flagged editable, which showProposals sees to.
    lstProposals->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::DoubleClicked);
    cmdRename = new QPushButton(tr("&Rename"), this);
    cmdRename->setObjectName(QStringLiteral("cmdRename"));
    cmdMerge = new QPushButton(tr("&Merge with Next"), this);
    cmdMerge->setObjectName(QStringLiteral("cmdMerge"));
    cmdDrop = new QPushButton(tr("&Drop"), this);
    cmdDrop->setObjectName(QStringLiteral("cmdDrop"));
    lblFeedback = new QLabel(this);
    lblFeedback->setObjectName(QStringLiteral("lblFeedback"));
    lblFeedback->setWordWrap(true);
    cmdOK = new QPushButton(tr("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(tr("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Buttons in a dialog are auto-default unless told otherwise, and Enter pressed in a date
    // field would then click one of them.
    for (QPushButton *b : { cmdPropose, cmdRename, cmdMerge, cmdDrop, cmdOK, cmdCancel }) {
        b->setAutoDefault(false);
    }
    connect(cmdPropose, &QPushButton::clicked, this, &frmSuggestChapters::cmdPropose_Click);
    connect(cmdRename, &QPushButton::clicked, this, &frmSuggestChapters::cmdRename_Click);
    connect(cmdMerge, &QPushButton::clicked, this, &frmSuggestChapters::cmdMerge_Click);
    connect(cmdDrop, &QPushButton::clicked, this, &frmSuggestChapters::cmdDrop_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmSuggestChapters::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lstProposals, &QListWidget::currentRowChanged, this, &frmSuggestChapters::refreshButtons);
    connect(optDates, &QRadioButton::toggled, dteFrom, &QWidget::setEnabled);
    connect(optDates, &QRadioButton::toggled, dteTo, &QWidget::setEnabled);

    auto *source = new QGridLayout;
    source->addWidget(optFolder, 0, 0);
    source->addWidget(cboFolder, 0, 1, 1, 3);
    source->addWidget(optDates, 1, 0);
    source->addWidget(dteFrom, 1, 1);
    source->addWidget(lblTo, 1, 2);
    source->addWidget(dteTo, 1, 3);
    source->addWidget(cmdPropose, 0, 4, 2, 1);
    auto *edits = new QVBoxLayout;
    edits->addWidget(cmdRename);
    edits->addWidget(cmdMerge);
    edits->addWidget(cmdDrop);
    edits->addStretch();
    auto *middle = new QHBoxLayout;
    middle->addWidget(lstProposals, 1);
    middle->addLayout(edits);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(lblFeedback, 1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(source);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);
    QWidget *previous = optFolder;
    for (QWidget *next : std::initializer_list<QWidget *> { cboFolder, optDates, dteFrom, dteTo, cmdPropose,
             lstProposals, cmdRename, cmdMerge, cmdDrop, cmdOK, cmdCancel }) {
        setTabOrder(previous, next);
        previous = next;
    }
    resize(620, 460);

    // Runs after the toggled connections are made, but toggled is sent only when a button changes
    // state, so the date fields are also set by hand below.
    offerAlbumFolders(*optFolder, *cboFolder, *optDates);
    dteFrom->setEnabled(optDates->isChecked());
    dteTo->setEnabled(optDates->isChecked());
    lblFeedback->setText(tr("A gap of more than %1 hours, or a move of more than %2 km, starts a new chapter.")
                             .arg(eventGapHours)
                             .arg(eventReachKm));
    // The list is still empty, so this disables OK and the three edit buttons until there are
    // proposals.
    refreshButtons();
}

void frmSuggestChapters::cmdPropose_Click()
{
    ShowBusyPointer();
    reportEngineErrors([&] {
        if (optFolder->isChecked()) {
            proposals_ = suggestChapters(datedPhotos(albumPictures(cboFolder->currentText())));
        } else {
            // The dates are filtered after the whole album has been read, whichever folder is
            // chosen in the box.
            proposals_ = suggestChapters(takenBetween(datedPhotos(albumPictures()), dteFrom->date(), dteTo->date()));
        }
    });
    // Stays under the busy pointer because a picture is decoded for each row.
    showProposals();
    ShowNormalPointer();
    lblFeedback->setText(proposals_.isEmpty() ? tr("No picture there tells when it was taken.")
                                              : tr("%n chapter(s) proposed.", nullptr, int(proposals_.size())));
}

// Rebuilds the list from proposals_. Names typed but not yet taken over by keepTypedNames are lost
// with the old rows.
void frmSuggestChapters::showProposals()
{
    lstProposals->clear();
    for (const SuggestedChapter &chapter : std::as_const(proposals_)) {
        // The middle picture stands for the chapter: index 2 of 5 files, index 1 of 2. With no
        // files, value() gives an empty name instead of reading out of range.
        auto *item = new QListWidgetItem(thumbnailOf(chapter.files.value(chapter.files.size() / 2)), chapter.name);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        item->setToolTip(tr("%n picture(s)", nullptr, int(chapter.files.size())));
        lstProposals->addItem(item);
    }
    lstProposals->setCurrentRow(proposals_.isEmpty() ? -1 : 0);
    // Called outright because selecting row -1 in an empty list changes no row and so need not
    // send currentRowChanged.
    refreshButtons();
}

// Copies the list's names, trimmed, into the chapters of the same rows. Both lengths bound the
// loop, so neither side is read past its end.
void frmSuggestChapters::keepTypedNames()
{
    for (int i = 0; i < lstProposals->count() && i < proposals_.size(); ++i) {
        proposals_[i].name = lstProposals->item(i)->text().trimmed();
    }
}

void frmSuggestChapters::refreshButtons()
{
    const int row = lstProposals->currentRow();
    cmdRename->setEnabled(row >= 0);
    cmdDrop->setEnabled(row >= 0);
    // Merging needs a following row: with 3 rows it is offered on rows 0 and 1, not on 2.
    cmdMerge->setEnabled(row >= 0 && row + 1 < lstProposals->count());
    cmdOK->setEnabled(lstProposals->count() > 0);
}

void frmSuggestChapters::cmdRename_Click()
{
    if (QListWidgetItem *item = lstProposals->currentItem()) {
        lstProposals->editItem(item);
    }
}

void frmSuggestChapters::cmdMerge_Click()
{
    const int row = lstProposals->currentRow();
    if (row < 0 || row + 1 >= proposals_.size()) {
        return;
    }
    // Must come before the merge, so that it works on the typed names and the rebuilt list keeps
    // those of the other rows.
    keepTypedNames();
    // The merged chapter takes the upper row and the lower one goes: merging row 1 of 4 leaves 3
    // chapters, with row 1 selected again instead of the first row that showProposals selects.
    proposals_[row] = mergeChapters(proposals_[row], proposals_[row + 1]);
    proposals_.remove(row + 1);
    showProposals();
    lstProposals->setCurrentRow(row);
}

void frmSuggestChapters::cmdDrop_Click()
{
    const int row = lstProposals->currentRow();
    if (row < 0) {
        return;
    }
    // Runs while rows and chapters still match; after either removal the names below would land on
    // the wrong chapters.
    keepTypedNames();
    proposals_.remove(row);
    // takeItem hands the item over to the caller, so it is deleted here. Removing the single row
    // spares decoding all the thumbnails again.
    delete lstProposals->takeItem(row);
    // The signal for the new current row can come while the dropped row is still counted, so the
    // buttons are set again once it is gone.
    refreshButtons();
}

void frmSuggestChapters::cmdOK_Click()
{
    keepTypedNames();
    // All names are checked before any chapter is written. The first that breaks the rule stops
    // here, with the dialog and its proposals kept for correction.
    for (const SuggestedChapter &chapter : std::as_const(proposals_)) {
        if (!FollowsNameRule(chapter.name)) {
            dialogs().message(
                tr("Chapter Names must begin with a letter or a figure"), Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
            return;
        }
    }
    // The dialog closes only when the writing succeeds; after a reported error it stays open with
    // the proposals still listed.
    if (reportEngineErrors([&] { WrittenChapters = writeSuggestedChapters(proposals_, AfterChapter); })) {
        accept();
    }
}
