#include "cache/frmCDBuffer.h"

#include "cache/PictureCache.h"
#include "catalogue/DriveList.h"
#include "catalogue/FileList.h"
#include "catalogue/FolderList.h"
#include "platform/Dialogs.h"
#include "platform/Volumes.h"
#include "store/AlbumAccess.h"
#include "store/CommonProcedures.h"
#include "store/EngineError.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

namespace {

constexpr int kDefaultBudget = 100;

QLabel *label(const char *name, const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

QPushButton *button(const char *name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// The budget typed, rounded to a whole number of megabytes; nullopt unless it is from 1 to 32767.
std::optional<qint16> typedBudget(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?(\\d+(\\.\\d*)?|\\.\\d+))"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    const double value = std::nearbyint(m.captured(1).toDouble());
    if (value < 1 || value > 32767) {
        return std::nullopt;
    }
    return qint16(value);
}

} // namespace

frmCDBuffer::frmCDBuffer(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCDBuffer"));
    setWindowTitle(QStringLiteral("Set CD-ROM Buffer"));
    chkCDBuffer = new QCheckBox(QStringLiteral("Bufferize CD-ROM pictures"), this);
    chkCDBuffer->setObjectName(QStringLiteral("chkCDBuffer"));
    Label1 = label("Label1",
        QStringLiteral("Ckeck this option if you want Lumibook to copy on hard disk all pictures shown from CD-ROMS. "
                       "Lumibook will keep those pictures on the hard disk as long as there is enough free space on "
                       "it. Using this feature lets you see pictures from different CD-ROMS without having to play "
                       "disk-jokey."),
        this);
    Label1->setWordWrap(true);
    Label2 = label("Label2", QStringLiteral("CD-ROM reader is on drive :"), this);
    drvCDROM = new DriveList(this);
    drvCDROM->setObjectName(QStringLiteral("drvCDROM"));
    Label5
        = label("Label5", QStringLiteral("Choose the directory where you want Lumibook to bufferize the files"), this);
    drvBuffer = new DriveList(this);
    drvBuffer->setObjectName(QStringLiteral("drvBuffer"));
    dirBuffer = new FolderList(this);
    dirBuffer->setObjectName(QStringLiteral("dirBuffer"));
    filBuffer = new FileList(this);
    filBuffer->setObjectName(QStringLiteral("filBuffer"));
    filBuffer->setFocusPolicy(Qt::NoFocus);
    Label3 = label("Label3", QStringLiteral("Maximum space to be taken by the buffered files [Mb] : "), this);
    txtBufferSize = new QLineEdit(this);
    txtBufferSize->setObjectName(QStringLiteral("txtBufferSize"));
    Label4 = label("Label4", QStringLiteral("(Allow at least 50 Mb for good results)"), this);
    cmdNewFolder = button("cmdNewFolder", QStringLiteral("New Folder"), this);
    cmdOK = button("cmdOK", QStringLiteral("OK"), this);
    cmdOK->setDefault(true);
    cmdCancel = button("cmdCancel", QStringLiteral("Cancel"), this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(chkCDBuffer);
    layout->addWidget(Label1);
    auto *cdrom = new QHBoxLayout;
    cdrom->addWidget(Label2);
    cdrom->addWidget(drvCDROM, 1);
    layout->addLayout(cdrom);
    layout->addWidget(Label5);
    auto *folders = new QGridLayout;
    folders->addWidget(drvBuffer, 0, 0);
    folders->addWidget(dirBuffer, 1, 0);
    folders->addWidget(filBuffer, 0, 1, 2, 1);
    folders->addWidget(cmdNewFolder, 2, 0, Qt::AlignLeft);
    layout->addLayout(folders, 1);
    auto *budget = new QHBoxLayout;
    budget->addWidget(Label3);
    budget->addWidget(txtBufferSize);
    budget->addWidget(Label4, 1);
    layout->addLayout(budget);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    resize(560, 520);

    connect(chkCDBuffer, &QCheckBox::toggled, this, &frmCDBuffer::chkCDBuffer_Click);
    connect(drvBuffer, &DriveList::driveChanged, this, &frmCDBuffer::drvBuffer_Change);
    connect(dirBuffer, &FolderList::pathChanged, this, &frmCDBuffer::dirBuffer_Change);
    connect(cmdNewFolder, &QPushButton::clicked, this, &frmCDBuffer::cmdNewFolder_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmCDBuffer::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmCDBuffer::cmdCancel_Click);
    Form_Load();
}

void frmCDBuffer::Form_Load()
{
    using namespace GeneralModule;
    qint16 budget = 0;
    QString cdrom;
    QString folder;
    try {
        if (albumIsOpen()) {
            budget = GetBufferSize();
            cdrom = GetCDROMDrive();
            folder = GetBufferFolder();
        }
    } catch (const EngineError &) {
    }
    chkCDBuffer->setChecked(budget != 0);
    SetMenu();
    // The home folder's volume stands for the hard disk, the first optical or removable volume for the CD-ROM.
    drvCDROM->setDrive(homeVolume());
    drvCDROM->setDrive(volumes().opticalRoot());
    if (!cdrom.isEmpty()) {
        drvCDROM->addDrive(cdrom); // kept while the disc is out
        drvCDROM->setDrive(cdrom);
    }
    if (!(isReadableFolder(folder) && dirBuffer->setPath(folder))) {
        dirBuffer->setPath(QDir::homePath());
    }
    drvBuffer->showDriveOf(dirBuffer->path());
    filBuffer->setPath(dirBuffer->path());
    txtBufferSize->setText(QString::number(budget != 0 ? budget : kDefaultBudget));
}

void frmCDBuffer::SetMenu()
{
    const bool on = chkCDBuffer->isChecked();
    for (QWidget *w :
        { static_cast<QWidget *>(drvCDROM), static_cast<QWidget *>(drvBuffer), static_cast<QWidget *>(dirBuffer),
            static_cast<QWidget *>(txtBufferSize), static_cast<QWidget *>(cmdNewFolder) }) {
        w->setEnabled(on);
    }
}

void frmCDBuffer::chkCDBuffer_Click()
{
    SetMenu();
}

void frmCDBuffer::drvBuffer_Change()
{
    if (!dirBuffer->setPath(drvBuffer->drive())) {
        drvBuffer->showDriveOf(dirBuffer->path());
    }
}

void frmCDBuffer::dirBuffer_Change()
{
    filBuffer->setPath(dirBuffer->path());
}

void frmCDBuffer::cmdNewFolder_Click()
{
    const QString current = dirBuffer->path();
    const auto answer
        = GeneralModule::dialogs().input(QStringLiteral("Please enter new folder name"), QStringLiteral("NewFolder"));
    if (!answer || answer->isEmpty()) {
        return;
    }
    // A name, not a path: nothing is created outside the current folder.
    const QString name = *answer;
    if (name.contains(u'/') || name == QLatin1String(".") || name == QLatin1String("..")) {
        return;
    }
    if (QDir(current).mkdir(name)) {
        dirBuffer->setPath(GeneralModule::joinPath(current, name));
    }
}

void frmCDBuffer::cmdOK_Click()
{
    using namespace GeneralModule;
    if (!albumIsOpen()) {
        reject(); // the settings live in the album
        return;
    }
    try {
        const qint16 before = GetBufferSize();
        const QString folderBefore = GetBufferFolder();
        if (chkCDBuffer->isChecked()) {
            const auto budget = typedBudget(txtBufferSize->text());
            if (!budget) {
                dialogs().message(
                    QStringLiteral("Please give the maximum space as a whole number of Mb from 1 to 32767"),
                    Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
                txtBufferSize->setFocus();
                txtBufferSize->selectAll();
                return;
            }
            const QString folder = dirBuffer->path();
            SetCDROMDrive(drvCDROM->drive());
            SetBufferFolder(folder.endsWith(u'/') ? folder : folder + u'/');
            SetBufferSize(*budget);
        } else {
            SetBufferSize(0);
        }
        // The count describes one folder under one budget.
        if (GetBufferSize() != before || GetBufferFolder() != folderBefore) {
            ResetCacheCount();
        }
    } catch (const EngineError &e) {
        dialogs().message(e.userMessage());
        return;
    }
    accept();
}

void frmCDBuffer::cmdCancel_Click()
{
    reject();
}
