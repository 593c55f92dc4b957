/*
 * Redirects the album's references from an old folder to the one its picture files were moved to.
 * The user picks the old folder from a list and the new one from the drive and folder lists, and a
 * label under each shows the choice as a reference pattern. cmdReloadPictures_Click passes
 * oldFolder_ and the folder taken from the new pattern to ReloadMovedPictures and displays a
 * running count. While that call runs, reloading_ keeps the window from closing.
 */
#include "catalogue/frmReloadPictures.h"

#include "catalogue/CommandButton.h"
#include "platform/AccessibleNames.h"
#include "catalogue/KeepAlive.h"
#include "catalogue/MovedPictures.h"
#include "catalogue/WindowParts.h"
#include "platform/Dialogs.h"
#include "platform/Volumes.h"
#include "store/AlbumAccess.h"
#include "store/CommonProcedures.h"
#include "store/EngineError.h"

#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {
QString updatedText(qint32 count)
{
    return QCoreApplication::translate("frmReloadPictures", "%n picture references updated", nullptr, int(count));
}
} // namespace

frmReloadPictures::frmReloadPictures(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmReloadPictures"));
    setWindowTitle(tr("Reload Moved Pictures"));
    Label3 = named<QLabel>("Label3", this, tr("Picture files were moved from :"));
    lstOldReferences = named<QListWidget>("lstOldReferences", this);
    lblOldReferences = named<QLabel>("lblOldReferences", this, tr("Old Reference"));
    Label4 = named<QLabel>("Label4", this, tr("To new folder :"));
    drvNewReferences = named<DriveList>("drvNewReferences", this);
    dirNewReferences = named<FolderList>("dirNewReferences", this);
    dirNewReferences->setToolTip(tr("Choose the directory containing the pictures to load"));
    lblNewReferences = named<QLabel>("lblNewReferences", this, tr("New reference"));
    AccessibleNames::nameByLabel(*Label3, *lstOldReferences);
    AccessibleNames::nameByLabel(*Label4, *dirNewReferences);
    cmdReloadPictures = makeButton(
        this, "cmdReloadPictures", tr("Reload Moved Pictures"), tr("Load the selected pictures in the database"));
    cmdCancel = makeButton(this, "cmdCancel", tr("Exit"), QString());
    lblFeedback = named<QLabel>("lblFeedback", this);

    auto *grid = new QGridLayout(this);
    grid->addWidget(Label3, 0, 0);
    grid->addWidget(lstOldReferences, 1, 0, 2, 1);
    grid->addWidget(lblOldReferences, 3, 0);
    grid->addWidget(Label4, 0, 1);
    grid->addWidget(drvNewReferences, 1, 1);
    grid->addWidget(dirNewReferences, 2, 1);
    grid->addWidget(lblNewReferences, 3, 1);
    grid->addWidget(lblFeedback, 4, 0);
    grid->addLayout(buttonRow({ cmdReloadPictures, cmdCancel }), 5, 0, 1, 2);
    grid->setRowStretch(2, 1);
    resize(640, 420);

    // currentRowChanged also reports moves by keyboard and by setCurrentRow, so the old pattern
    // keeps up with those as well.
    connect(lstOldReferences, &QListWidget::currentRowChanged, this, &frmReloadPictures::lstOldReferences_Click);
    connect(drvNewReferences, &DriveList::driveChanged, this, &frmReloadPictures::drvNewReferences_Change);
    connect(dirNewReferences, &FolderList::pathChanged, this, &frmReloadPictures::dirNewReferences_Change);
    connect(cmdReloadPictures, &QPushButton::clicked, this, &frmReloadPictures::cmdReloadPictures_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmReloadPictures::cmdCancel_Click);
    // Called after the connections, because selecting the first row in it has to reach
    // lstOldReferences_Click.
    Form_Load();
}

void frmReloadPictures::Form_Load()
{
    // The home folder stands for the first hard disk.
    const QString home = QDir::homePath();
    // The drive list moves only if the folder list accepted the folder, so the two keep showing
    // the same place.
    if (dirNewReferences->setPath(home)) {
        drvNewReferences->showDriveOf(home);
    }
    // Built from the path read back from the list, so it is right even when the home folder was
    // refused.
    lblNewReferences->setText(GeneralModule::NewReferencePattern(dirNewReferences->path()));
    lstOldReferences->clear();
    try {
        if (GeneralModule::albumIsOpen()) {
            lstOldReferences->addItems(GeneralModule::OldReferenceFolders());
        }
    } catch (const EngineError &e) {
        // The window still opens after an engine error, with an empty list of old folders.
        GeneralModule::dialogs().message(e.userMessage());
    }
    if (lstOldReferences->count() > 0) {
        // Runs lstOldReferences_Click, which sets oldFolder_ and its pattern; without a row
        // oldFolder_ stays empty and a reload changes nothing.
        lstOldReferences->setCurrentRow(0);
    }
}

void frmReloadPictures::lstOldReferences_Click()
{
    // The count shown belongs to the previous choice, so each new choice on either side removes
    // it.
    lblFeedback->clear();
    const QListWidgetItem *item = lstOldReferences->currentItem();
    // There is no current item while the list is being emptied; folder and label then keep their
    // values.
    if (item) {
        oldFolder_ = item->text();
        lblOldReferences->setText(GeneralModule::OldReferencePattern(oldFolder_));
    }
}

void frmReloadPictures::drvNewReferences_Change()
{
    lblFeedback->clear();
    openChosenDrive(drvNewReferences, dirNewReferences);
}

void frmReloadPictures::dirNewReferences_Change()
{
    lblFeedback->clear();
    lblNewReferences->setText(GeneralModule::NewReferencePattern(dirNewReferences->path()));
}

void frmReloadPictures::cmdReloadPictures_Click()
{
    GeneralModule::ShowBusyPointer();
    // Set before the work begins, since the progress callback lets events through and a request to
    // close could arrive in the middle.
    reloading_ = true;
    lblFeedback->setText(updatedText(0));
    lblFeedback->repaint();
    qint32 count = 0;
    // With no old folder the update is skipped and the window reports 0 references.
    if (!oldFolder_.isEmpty()) {
        KeepAlive pace;
        qint32 shown = 0;
        const auto progress = [&](qsizetype, qint32 n) {
            // Redraws only when the number has changed and enough time has passed: for n = 4, 4, 4
            // the label is written once at most.
            if (n != shown && pace.due()) {
                shown = n;
                lblFeedback->setText(updatedText(n));
                lblFeedback->repaint();
                pace.breathe();
            }
        };
        try {
            // The new folder is recovered from the label's text by FolderOf, so the label must
            // hold exactly what NewReferencePattern produced.
            count = GeneralModule::ReloadMovedPictures(
                oldFolder_, GeneralModule::FolderOf(lblNewReferences->text()), progress);
        } catch (const EngineError &e) {
            // The normal pointer returns before the message waits for an answer. The assignment to
            // count did not happen, so the final line says 0 whatever the progress had shown.
            GeneralModule::ShowNormalPointer();
            GeneralModule::dialogs().message(e.userMessage());
        }
    }
    lblFeedback->setText(updatedText(count));
    reloading_ = false;
    GeneralModule::ShowNormalPointer();
}

void frmReloadPictures::cmdCancel_Click()
{
    // The button takes the same path as Esc and the close box, so the test in reject() covers all
    // three.
    reject();
}

void frmReloadPictures::reject()
{
    // During an update the request is dropped, not remembered: the update runs to its end, and the
    // user has to ask again to close.
    if (!reloading_) {
        QDialog::reject();
    }
}
