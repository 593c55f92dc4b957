#include "catalogue/frmLoadFiles.h"

#include "catalogue/CommandButton.h"
#include "catalogue/FileList.h"
#include "catalogue/KeepAlive.h"
#include "catalogue/PictureLoading.h"
#include "catalogue/WindowParts.h"
#include "store/CommonProcedures.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmLoadFiles::frmLoadFiles(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLoadFiles"));
    setWindowTitle(QStringLiteral("Load Picture Files"));
    drvPicturesToLoad = named<DriveList>("drvPicturesToLoad", this);
    dirPicturesToLoad = named<FolderList>("dirPicturesToLoad", this);
    dirPicturesToLoad->setToolTip(QStringLiteral("Choose the directory containing the pictures to load"));
    filPicturesToLoad = named<FileList>("filPicturesToLoad", this);
    // Besides the classic formats, those of phones and cameras (".hif" is the HEIF name some cameras use).
    filPicturesToLoad->setPattern(
        QStringLiteral("*.jpg;*.gif;*.bmp;*.png;*.jpeg;*.jpe;*.heic;*.heif;*.hif;*.avif;*.webp;*.tif;*.tiff"));
    txtPictureTypes = named<QLineEdit>("txtPictureTypes", this);
    txtPictureTypes->setToolTip(QStringLiteral("Indicates here the picture file types you want to load"));
    txtPictureTypes->setAccessibleName(tr("Picture file types"));
    lblFeedback = named<QLabel>("lblFeedback", this, QStringLiteral("Feedback"));
    cmdLoad = makeButton(
        this, "cmdLoad", QStringLiteral("Load Pictures"), QStringLiteral("Load the selected pictures in the database"));
    cmdCancel = makeButton(this, "cmdCancel", QStringLiteral("Exit"), QString());

    auto *grid = new QGridLayout(this);
    grid->addWidget(drvPicturesToLoad, 0, 0);
    grid->addWidget(dirPicturesToLoad, 1, 0);
    grid->addWidget(filPicturesToLoad, 0, 1, 2, 1);
    grid->addWidget(txtPictureTypes, 2, 1);
    grid->addWidget(lblFeedback, 2, 0);
    grid->addLayout(buttonRow({ cmdLoad, cmdCancel }), 3, 0, 1, 2);
    grid->setRowStretch(1, 1);
    resize(560, 420);

    connect(drvPicturesToLoad, &DriveList::driveChanged, this, &frmLoadFiles::drvPicturesToLoad_Change);
    connect(dirPicturesToLoad, &FolderList::pathChanged, this, &frmLoadFiles::dirPicturesToLoad_Change);
    connect(txtPictureTypes, &QLineEdit::textChanged, this, &frmLoadFiles::txtPictureTypes_Change);
    connect(cmdLoad, &QPushButton::clicked, this, &frmLoadFiles::cmdLoad_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLoadFiles::cmdCancel_Click);
    Form_Load();
}

void frmLoadFiles::ShowFeedbackCount()
{
    lblFeedback->setText(QString::number(filPicturesToLoad->count()) + QStringLiteral(" picture(s) selected"));
}

void frmLoadFiles::Form_Load()
{
    // The lists open on the current folder.
    filPicturesToLoad->setPath(dirPicturesToLoad->path());
    ShowFeedbackCount();
    txtPictureTypes->setText(filPicturesToLoad->pattern());
}

void frmLoadFiles::drvPicturesToLoad_Change()
{
    if (openChosenDrive(drvPicturesToLoad, dirPicturesToLoad)) {
        ShowFeedbackCount();
    }
}

void frmLoadFiles::dirPicturesToLoad_Change()
{
    filPicturesToLoad->setPath(dirPicturesToLoad->path());
    ShowFeedbackCount();
}

void frmLoadFiles::txtPictureTypes_Change()
{
    filPicturesToLoad->setPattern(txtPictureTypes->text()); // an unusable pattern leaves the list as it was
    ShowFeedbackCount();
}

void frmLoadFiles::cmdLoad_Click()
{
    GeneralModule::ShowBusyPointer();
    loading_ = true;
    lblFeedback->setText(QStringLiteral("Loading pictures..."));
    lblFeedback->repaint();
    const int total = filPicturesToLoad->count();
    QStringList names;
    names.reserve(total);
    for (int i = 0; i < total; ++i) {
        names.append(filPicturesToLoad->fileName(i));
    }
    KeepAlive pace;
    const auto progress = [&](qsizetype i, qint32) {
        if (pace.due() || i + 1 == total) {
            filPicturesToLoad->setCurrentRow(int(i));
            lblFeedback->setText(QStringLiteral("Loading pictures... %1 of %2").arg(i + 1).arg(total));
            lblFeedback->repaint();
            pace.breathe();
        }
    };
    const qint32 count = GeneralModule::LoadPictureFiles(dirPicturesToLoad->path(), names, progress);
    GeneralModule::ShowNormalPointer();
    loading_ = false;
    lblFeedback->setText(QString::number(count) + QStringLiteral(" new picture(s) loaded"));
}

void frmLoadFiles::cmdCancel_Click()
{
    reject();
}

void frmLoadFiles::reject()
{
    if (!loading_) {
        QDialog::reject();
    }
}
