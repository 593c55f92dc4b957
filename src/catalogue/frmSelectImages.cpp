#include "catalogue/frmSelectImages.h"

#include "catalogue/DriveList.h"
#include "catalogue/FileList.h"
#include "catalogue/FolderList.h"
#include "catalogue/FolderListing.h"
#include "store/AlbumAccess.h"
#include "store/CommonProcedures.h"
#include "store/EngineError.h"
#include "store/GeneralModule.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

frmSelectImages::frmSelectImages(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelectImages"));
    setWindowTitle(QStringLiteral("Select Image Files"));
    drvPicturesToSelect = new DriveList(this);
    drvPicturesToSelect->setObjectName(QStringLiteral("drvPicturesToSelect"));
    dirPicturesToSelect = new FolderList(this);
    dirPicturesToSelect->setObjectName(QStringLiteral("dirPicturesToSelect"));
    dirPicturesToSelect->setToolTip(QStringLiteral("Choose the directory containing the pictures to load"));
    filPicturesToSelect = new FileList(this);
    filPicturesToSelect->setObjectName(QStringLiteral("filPicturesToSelect"));
    filPicturesToSelect->setPattern(QStringLiteral("*.jpg;*.gif;*.bmp"));
    txtPictureTypes = new QLineEdit(this);
    txtPictureTypes->setObjectName(QStringLiteral("txtPictureTypes"));
    txtPictureTypes->setToolTip(QStringLiteral("Indicates here the picture file types you want to load"));
    chkAtRandom = new QCheckBox(QStringLiteral("At Random"), this);
    chkAtRandom->setObjectName(QStringLiteral("chkAtRandom"));
    cmdSelect = new QPushButton(QStringLiteral("Select "), this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    cmdSelect->setToolTip(QStringLiteral("Load the selected pictures in the database"));
    cmdSelect->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(drvPicturesToSelect, 0, 0);
    grid->addWidget(dirPicturesToSelect, 1, 0);
    grid->addWidget(filPicturesToSelect, 0, 1, 2, 1);
    grid->addWidget(chkAtRandom, 2, 0);
    grid->addWidget(txtPictureTypes, 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 3, 0, 1, 2);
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
    filPicturesToSelect->setPath(dirPicturesToSelect->path());
    try {
        if (FileSelection.isEmpty() && albumIsOpen()) {
            FileSelection = GetLastFileSelection();
        }
    } catch (const EngineError &) {
    }
    // A remembered folder that no longer exists leaves the lists on the current folder.
    const QString folder = FolderOf(FileSelection);
    if (isReadableFolder(folder) && dirPicturesToSelect->setPath(folder)) {
        drvPicturesToSelect->showDriveOf(folder);
    }
    // The pattern of the remembered selection is not restored.
    filPicturesToSelect->setPattern(QStringLiteral("*.*"));
    txtPictureTypes->setText(filPicturesToSelect->pattern());
    chkAtRandom->setChecked(true);
}

void frmSelectImages::drvPicturesToSelect_Change()
{
    if (!dirPicturesToSelect->setPath(drvPicturesToSelect->drive())) {
        drvPicturesToSelect->showDriveOf(dirPicturesToSelect->path());
    }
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
    GeneralModule::pickAtRandom = chkAtRandom->isChecked();
    accept();
}

void frmSelectImages::cmdCancel_Click()
{
    reject();
}

void frmSelectImages::reject()
{
    FileSelection.clear();
    QDialog::reject();
}
