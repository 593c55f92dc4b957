/*
 * Runs the dialog in which a folder, a file pattern and random order are chosen, and leaves the
 * result in FileSelection. A change in the drive list is passed on to the folder list, and a
 * change there to the file list, while the type box gives its text to the file list as the
 * pattern. Form_Load ends the constructor, after the signals are connected, so what it sets
 * travels the same path. Select builds the result and remembers it in the open album; the other
 * ways out empty it through reject.
 */
#include "catalogue/frmSelectImages.h"

#include "catalogue/FileList.h"
#include "catalogue/FolderListing.h"
#include "catalogue/WindowParts.h"
#include "store/AlbumAccess.h"
#include "store/CommonProcedures.h"
#include "store/EngineError.h"
#include "store/GeneralModule.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

frmSelectImages::frmSelectImages(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelectImages"));
    setWindowTitle(tr("Select Image Files"));
    drvPicturesToSelect = named<DriveList>("drvPicturesToSelect", this);
    dirPicturesToSelect = named<FolderList>("dirPicturesToSelect", this);
    dirPicturesToSelect->setToolTip(tr("Choose the directory containing the pictures to load"));
    filPicturesToSelect = named<FileList>("filPicturesToSelect", this);
    filPicturesToSelect->setPattern(QStringLiteral("*.jpg;*.gif;*.bmp"));
    txtPictureTypes = named<QLineEdit>("txtPictureTypes", this);
    txtPictureTypes->setToolTip(tr("Indicates here the picture file types you want to load"));
    txtPictureTypes->setAccessibleName(tr("Picture file types"));
    chkAtRandom = named<QCheckBox>("chkAtRandom", this, tr("At Random"));
    cmdSelect = named<QPushButton>("cmdSelect", this, tr("Select "));
    cmdSelect->setToolTip(tr("Load the selected pictures in the database"));
    cmdSelect->setDefault(true);
    cmdCancel = named<QPushButton>("cmdCancel", this, tr("Cancel"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(drvPicturesToSelect, 0, 0);
    grid->addWidget(dirPicturesToSelect, 1, 0);
    grid->addWidget(filPicturesToSelect, 0, 1, 2, 1);
    grid->addWidget(chkAtRandom, 2, 0);
    grid->addWidget(txtPictureTypes, 2, 1);
    grid->addLayout(buttonRow({ cmdSelect, cmdCancel }), 3, 0, 1, 2);
    grid->setRowStretch(1, 1);
    resize(560, 420);

    connect(drvPicturesToSelect, &DriveList::driveChanged, this, &frmSelectImages::drvPicturesToSelect_Change);
    connect(dirPicturesToSelect, &FolderList::pathChanged, this, &frmSelectImages::dirPicturesToSelect_Change);
    connect(txtPictureTypes, &QLineEdit::textChanged, this, &frmSelectImages::txtPictureTypes_Change);
    connect(cmdSelect, &QPushButton::clicked, this, &frmSelectImages::cmdSelect_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSelectImages::cmdCancel_Click);
    Form_Load();
}

void frmSelectImages::Form_Load()
{
    using namespace GeneralModule;
    // The folder list had its starting path before its signal was connected, so the file list is
    // given that path by hand.
    filPicturesToSelect->setPath(dirPicturesToSelect->path());
    try {
        // A selection already in FileSelection wins; the album is asked only when there is none,
        // and an engine error then leaves it empty.
        if (FileSelection.isEmpty() && albumIsOpen()) {
            FileSelection = GetLastFileSelection();
        }
    } catch (const EngineError &) {
    }
    // A remembered folder that no longer exists leaves the lists on the current folder.
    const QString folder = FolderOf(FileSelection);
    // The drive list follows only when the folder list took the folder, so the two do not show
    // different places.
    if (isReadableFolder(folder) && dirPicturesToSelect->setPath(folder)) {
        drvPicturesToSelect->showDriveOf(folder);
    }
    // The pattern of the remembered selection is not restored.
    filPicturesToSelect->setPattern(QStringLiteral("*.*"));
    // Read back from the file list so that box and list agree; a changed text fires textChanged,
    // which sets the same pattern once more.
    txtPictureTypes->setText(filPicturesToSelect->pattern());
    chkAtRandom->setChecked(true);
}

void frmSelectImages::drvPicturesToSelect_Change()
{
    openChosenDrive(drvPicturesToSelect, dirPicturesToSelect);
}

void frmSelectImages::dirPicturesToSelect_Change()
{
    filPicturesToSelect->setPath(dirPicturesToSelect->path());
}

void frmSelectImages::txtPictureTypes_Change()
{
    filPicturesToSelect->setPattern(txtPictureTypes->text());
}

void frmSelectImages::cmdSelect_Click()
{
    const QString folder = dirPicturesToSelect->path();
    FileSelection = folder + (folder.endsWith(u'/') ? QString() : QStringLiteral("/")) + filPicturesToSelect->pattern();
    try {
        if (GeneralModule::albumIsOpen()) {
            GeneralModule::SetLastFileSelection(FileSelection);
        }
    } catch (const EngineError &) {
        // The selection is still handed back; only the next opening forgets it.
    }
    // Set on Select only, so cancelling leaves the earlier choice of order as it was.
    GeneralModule::pickAtRandom = chkAtRandom->isChecked();
    accept();
}

void frmSelectImages::cmdCancel_Click()
{
    reject();
}

void frmSelectImages::reject()
{
    // accept does not pass through here, so a selection that was confirmed survives the closing.
    FileSelection.clear();
    QDialog::reject();
}
