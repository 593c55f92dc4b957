/*
 * Runs a dialog that fills characteristics for one folder's pictures or for the whole album, with
 * progress and cancelling. The filling runs inside the click handler on the interface's own
 * thread, and events are processed after each picture so that the bar repaints and Cancel is
 * heard. Two flags join the handlers: filling_ tells that a run is under way, and cancelled_
 * carries the request to stop into that run.
 */
#include "photodata/frmFillPhotoData.h"

#include "catalogue/EngineErrorReport.h"
#include "photodata/AlbumFolderChoice.h"
#include "photodata/PhotoFilling.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

using namespace GeneralModule;

frmFillPhotoData::frmFillPhotoData(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFillPhotoData"));
    setWindowTitle(tr("Fill Characteristics from Photo Data"));
    optFolder = new QRadioButton(tr("The pictures of the &folder:"), this);
    optFolder->setObjectName(QStringLiteral("optFolder"));
    cboFolder = new QComboBox(this);
    cboFolder->setObjectName(QStringLiteral("cboFolder"));
    cboFolder->setAccessibleName(tr("Folder"));
    optAlbum = new QRadioButton(tr("&All the pictures of the album"), this);
    optAlbum->setObjectName(QStringLiteral("optAlbum"));
    prgFill = new QProgressBar(this);
    prgFill->setObjectName(QStringLiteral("prgFill"));
    prgFill->setAccessibleName(tr("Progress"));
    prgFill->setValue(0);
    lblFeedback = new QLabel(tr("Only the characteristics not yet chosen are filled."), this);
    lblFeedback->setObjectName(QStringLiteral("lblFeedback"));
    cmdFill = new QPushButton(tr("F&ill"), this);
    cmdFill->setObjectName(QStringLiteral("cmdFill"));
    cmdFill->setDefault(true);
    cmdCancel = new QPushButton(tr("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    connect(cmdFill, &QPushButton::clicked, this, &frmFillPhotoData::cmdFill_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmFillPhotoData::cmdCancel_Click);

    auto *grid = new QGridLayout(this);
    grid->addWidget(optFolder, 0, 0);
    grid->addWidget(cboFolder, 0, 1);
    grid->addWidget(optAlbum, 1, 0, 1, 2);
    grid->addWidget(prgFill, 2, 0, 1, 2);
    grid->addWidget(lblFeedback, 3, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdFill);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 4, 0, 1, 2);
    setTabOrder(optFolder, cboFolder);
    setTabOrder(cboFolder, optAlbum);
    setTabOrder(optAlbum, cmdFill);
    setTabOrder(cmdFill, cmdCancel);

    offerAlbumFolders(*optFolder, *cboFolder, *optAlbum);
}

void frmFillPhotoData::cmdFill_Click()
{
    // The run processes events, so a second call could arrive inside the first; it is turned away
    // here, before it can reset cancelled_.
    if (filling_) {
        return;
    }
    filling_ = true;
    cancelled_ = false;
    cmdFill->setEnabled(false);
    QStringList files;
    qint32 changed = 0;
    const bool done = reportEngineErrors([&] {
        // An empty folder name stands for the whole album.
        files = albumPictures(optFolder->isChecked() ? cboFolder->currentText() : QString());
        // A range of 0 to 0 would turn the bar into an endless busy display, so an empty list
        // still gets a maximum of 1.
        prgFill->setRange(0, int(qMax<qsizetype>(1, files.size())));
        lblFeedback->setText(tr("Reading the photo data of %n picture(s)...", nullptr, int(files.size())));
        changed = fillFromPhotoData(
            files,
            [&](qsizetype index, qint32) {
                // The index counts from 0: with 3 files the last is 2, which sets 3 and fills the
                // bar.
                prgFill->setValue(int(index + 1));
                QCoreApplication::processEvents(); // Cancel is pressed meanwhile
            },
            [&] { return cancelled_; });
    });
    filling_ = false;
    cmdFill->setEnabled(true);
    if (done) {
        lblFeedback->setText(
            (cancelled_ ? tr("Cancelled: ") : QString()) + tr("%n picture(s) filled.", nullptr, int(changed)));
    }
}

void frmFillPhotoData::cmdCancel_Click()
{
    if (filling_) {
        // Only asks for the stop: the dialog stays open, and a second press, once the run has
        // ended, closes it.
        cancelled_ = true; // the groups written so far stay
        return;
    }
    // Named with its class because a plain reject() would come back here through the override.
    QDialog::reject();
}

// Escape and the window's close box arrive here, so during a run they cancel it instead of closing
// the dialog under it.
void frmFillPhotoData::reject()
{
    cmdCancel_Click();
}
