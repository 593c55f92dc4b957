/*
 * Lets the user turn the cache of CD-ROM pictures on or off and choose its drive, folder and
 * budget, all of which are kept in the open album. The constructor builds the controls, connects
 * them and then loads the settings, and only OK writes settings back. A budget of 0 in the album
 * means that the cache is off, so the check box has no setting of its own. A change of folder
 * refreshes the list of its files. When OK changes the folder or the budget, the cache's running
 * count is dropped, because it was made for the old ones.
 */
#include "cache/frmCDBuffer.h"

#include "cache/PictureCache.h"
#include "catalogue/FileList.h"
#include "catalogue/WindowParts.h"
#include "platform/AccessibleNames.h"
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

// Shown in megabytes when the album has no budget, even while the box is unchecked. It reaches the
// album only through OK with the box checked.
constexpr int kDefaultBudget = 100;

// The budget typed, rounded to a whole number of megabytes; nullopt unless it is from 1 to 32767.
std::optional<qint16> typedBudget(const QString &text)
{
    // Tied to the start of the text only, so what follows the number is ignored: "120 Mb" gives
    // 120, and "1e3" gives 1.
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?(\\d+(\\.\\d*)?|\\.\\d+))"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    // Halves go to the even neighbour under the default rounding mode: 1.5 and 2.5 both give 2,
    // and 0.5 gives 0, which is then refused.
    const double value = std::nearbyint(m.captured(1).toDouble());
    // Checked before the conversion, since a qint16 holds nothing above 32767. A negative number
    // passes the pattern and is turned away here.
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
    setWindowTitle(tr("Set CD-ROM Buffer"));
    chkCDBuffer = named<QCheckBox>("chkCDBuffer", this, tr("Bufferize CD-ROM pictures"));
    Label1 = named<QLabel>("Label1", this,
        tr("Check this option if you want Lumibook to copy on hard disk all pictures shown from CD-ROMS. "
                       "Lumibook will keep those pictures on the hard disk as long as there is enough free space on "
                       "it. Using this feature lets you see pictures from different CD-ROMS without having to play "
                       "disk-jokey."));
    Label1->setWordWrap(true);
    Label2 = named<QLabel>("Label2", this, tr("CD-ROM reader is on drive :"));
    // Only a disc or a removable volume is worth caching; copying from the hard disk would fill the cache
    // with pictures that are always at hand.
    drvCDROM = named<DriveList>("drvCDROM", this, DriveList::Offer::RemovableVolumes);
    drvCDROM->setPlaceholderText(tr("No CD-ROM or removable drive is mounted"));
    lblDroppedDrive = named<QLabel>("lblDroppedDrive", this);
    lblDroppedDrive->setWordWrap(true);
    // Form_Load decides whether this notice is shown, once it knows the drive that the album
    // records.
    lblDroppedDrive->hide();
    Label5 = named<QLabel>(
        "Label5", this, tr("Choose the directory where you want Lumibook to bufferize the files"));
    drvBuffer = named<DriveList>("drvBuffer", this);
    dirBuffer = named<FolderList>("dirBuffer", this);
    filBuffer = named<FileList>("filBuffer", this);
    // The list only shows what the chosen folder holds, so the keyboard passes it by.
    filBuffer->setFocusPolicy(Qt::NoFocus);
    Label3 = named<QLabel>("Label3", this, tr("Maximum space to be taken by the buffered files [Mb] : "));
    txtBufferSize = named<QLineEdit>("txtBufferSize", this);
    Label4 = named<QLabel>("Label4", this, tr("(Allow at least 50 Mb for good results)"));
    AccessibleNames::nameByLabel(*Label2, *drvCDROM);
    AccessibleNames::nameByLabel(*Label5, *dirBuffer);
    AccessibleNames::nameByLabel(*Label3, *txtBufferSize);
    // This list has no label beside it to take a name from, unlike the controls above.
    filBuffer->setAccessibleName(tr("Buffered files"));
    cmdNewFolder = named<QPushButton>("cmdNewFolder", this, tr("New Folder"));
    cmdOK = named<QPushButton>("cmdOK", this, tr("OK"));
    cmdOK->setDefault(true);
    cmdCancel = named<QPushButton>("cmdCancel", this, tr("Cancel"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(chkCDBuffer);
    layout->addWidget(Label1);
    auto *cdrom = new QHBoxLayout;
    cdrom->addWidget(Label2);
    cdrom->addWidget(drvCDROM, 1);
    layout->addLayout(cdrom);
    layout->addWidget(lblDroppedDrive);
    layout->addWidget(Label5);
    auto *folders = new QGridLayout;
    folders->addWidget(drvBuffer, 0, 0);
    folders->addWidget(dirBuffer, 1, 0);
    // Spans two rows, beside both the drive list and the folder list.
    folders->addWidget(filBuffer, 0, 1, 2, 1);
    folders->addWidget(cmdNewFolder, 2, 0, Qt::AlignLeft);
    layout->addLayout(folders, 1);
    auto *budget = new QHBoxLayout;
    budget->addWidget(Label3);
    budget->addWidget(txtBufferSize);
    budget->addWidget(Label4, 1);
    layout->addLayout(budget);
    layout->addLayout(buttonRow({ cmdOK, cmdCancel }));
    resize(560, 520);

    // Connected before Form_Load, so that changes made while loading reach the same slots as the
    // user's own.
    connect(chkCDBuffer, &QCheckBox::toggled, this, &frmCDBuffer::chkCDBuffer_Click);
    connect(drvBuffer, &DriveList::driveChanged, this, &frmCDBuffer::drvBuffer_Change);
    connect(dirBuffer, &FolderList::pathChanged, this, &frmCDBuffer::dirBuffer_Change);
    connect(cmdNewFolder, &QPushButton::clicked, this, &frmCDBuffer::cmdNewFolder_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmCDBuffer::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmCDBuffer::cmdCancel_Click);
    Form_Load();
}

// Fills the controls from the album. With no album open, or when the reading fails, the values not
// yet read keep their defaults: cache off, no drive, no folder.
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
    // Called directly because toggled comes only with a change: the box starts unchecked, so a
    // budget of 0 sends no signal and the controls would stay enabled.
    SetMenu();
    // The first optical or removable volume is proposed; the setting is chosen while it is mounted. A fixed
    // disk, which earlier versions let be chosen, would copy every picture of that disk into the cache.
    drvCDROM->setDrive(volumes().opticalRoot());
    // True only for a drive that is mounted now and is not removable. A drive that is not mounted,
    // such as one whose disc is out, does not count as dropped and its setting is not forgotten.
    droppedDrive_
        = !cdrom.isEmpty() && volumes().roots().contains(cdrom) && !volumes().removableRoots().contains(cdrom);
    if (droppedDrive_) {
        lblDroppedDrive->setText(tr("The CD-ROM drive set before, %1, is a fixed disk and not an optical or "
                                    "removable drive: it is no longer offered, and OK forgets it.")
                                     .arg(cdrom));
    } else if (!cdrom.isEmpty()) {
        drvCDROM->setDrive(cdrom);
    }
    lblDroppedDrive->setVisible(droppedDrive_);
    // The saved folder is opened only if it can be read. Otherwise, and when none is saved, the
    // home folder is shown.
    if (!(isReadableFolder(folder) && dirBuffer->setPath(folder))) {
        dirBuffer->setPath(QDir::homePath());
    }
    // The drive and the files follow the folder that was really opened, which may be the home
    // folder and not the saved one.
    drvBuffer->showDriveOf(dirBuffer->path());
    filBuffer->setPath(dirBuffer->path());
    txtBufferSize->setText(QString::number(budget != 0 ? budget : kDefaultBudget));
}

// Enables the settings only while the cache is switched on. The check box, OK and Cancel are left
// out, so the cache can always be switched on again.
void frmCDBuffer::SetMenu()
{
    const bool on = chkCDBuffer->isChecked();
    // The casts give the braced list a single element type; with pointers to different classes the
    // loop would not compile.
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
    openChosenDrive(drvBuffer, dirBuffer);
}

void frmCDBuffer::dirBuffer_Change()
{
    filBuffer->setPath(dirBuffer->path());
}

void frmCDBuffer::cmdNewFolder_Click()
{
    // Taken before the question is asked, so the folder is created in the place the user was
    // looking at.
    const QString current = dirBuffer->path();
    const auto answer = GeneralModule::dialogs().input(
        tr("Please enter new folder name"), QStringLiteral("NewFolder"), false, current);
    if (!answer || answer->isEmpty()) {
        return;
    }
    // A name, not a path: nothing is created outside the current folder.
    const QString name = *answer;
    if (name.contains(u'/') || name == QLatin1String(".") || name == QLatin1String("..")) {
        return;
    }
    // False when the name already exists or the folder cannot be made; the list then stays where
    // it is. On success the dialog moves into the new folder.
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
        // Kept for the comparison at the end, which tells whether the cache's count still holds.
        const qint16 before = GetBufferSize();
        const QString folderBefore = GetBufferFolder();
        if (chkCDBuffer->isChecked()) {
            // Checked before anything is stored, so a refused number leaves the album as it was
            // and the dialog open, with the text selected for retyping.
            const auto budget = typedBudget(txtBufferSize->text());
            if (!budget) {
                dialogs().message(
                    tr("Please give the maximum space as a whole number of Mb from 1 to 32767"),
                    Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
                txtBufferSize->setFocus();
                txtBufferSize->selectAll();
                return;
            }
            const QString folder = dirBuffer->path();
            if (!drvCDROM->drive().isEmpty()) { // with no drive to choose from, the setting stays
                SetCDROMDrive(drvCDROM->drive());
            } else if (droppedDrive_) {
                // The fixed disk is forgotten with nothing to replace it. BufferPicture copies
                // nothing while the drive is empty, even with the cache switched on.
                SetCDROMDrive(QString());
            }
            // The cache joins folder and file name directly, so the final slash is needed: without
            // it, /cache and TEMP12a.jpg would become /cacheTEMP12a.jpg, a file outside the
            // folder.
            SetBufferFolder(folder.endsWith(u'/') ? folder : folder + u'/');
            SetBufferSize(*budget);
        } else {
            // Switching off stores only the zero: the folder and a removable drive stay recorded
            // for the next time, and copies already made are not deleted here.
            SetBufferSize(0);
            if (droppedDrive_) {
                SetCDROMDrive(QString());
            }
        }
        // The count describes one folder under one budget.
        if (GetBufferSize() != before || GetBufferFolder() != folderBefore) {
            ResetCacheCount();
        }
    } catch (const EngineError &e) {
        // The dialog stays open after the message, so the user can try again or cancel.
        dialogs().message(e.userMessage());
        return;
    }
    accept();
}

void frmCDBuffer::cmdCancel_Click()
{
    // No setting is written, but a folder made with New Folder stays on the disk.
    reject();
}
