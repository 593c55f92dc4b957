#include "story/frmRepairAlbum.h"

#include "catalogue/CommandButton.h"
#include "platform/Dialogs.h"
#include "store/CommonProcedures.h"
#include "store/EngineError.h"
#include "story/AlbumRepair.h"

#include <QLabel>
#include <QVBoxLayout>

frmRepairAlbum::frmRepairAlbum(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRepairAlbum"));
    setWindowTitle(tr("Check and Repair Album"));
    lblWarning = new QLabel(this);
    lblWarning->setObjectName(QStringLiteral("lblWarning"));
    lblWarning->setWordWrap(true);
    cmdProceed = makeButton(this, "cmdProceed", tr("Proceed"), QString());
    Command2 = makeButton(this, "Command2", tr("Cancel"), QString());
    cmdProceed->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblWarning, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdProceed);
    buttons->addWidget(Command2);
    buttons->addStretch();
    layout->addLayout(buttons);

    connect(cmdProceed, &QPushButton::clicked, this, &frmRepairAlbum::cmdProceed_Click);
    connect(Command2, &QPushButton::clicked, this, &frmRepairAlbum::Command2_Click);
    Form_Load();
    setFixedSize(sizeHint().expandedTo(QSize(420, 150)));
}

void frmRepairAlbum::Form_Load()
{
    lblWarning->setText(tr("Do you want to check and repair the links between Chapters and Paragraphs ?"));
}

QString frmRepairAlbum::Summary(qsizetype chaptersRestored, qsizetype paragraphsRelinked)
{
    QStringList mended;
    if (paragraphsRelinked > 0) {
        // English has no translation file: its singular is a message of its own, the other counts take plural forms.
        mended.append(paragraphsRelinked == 1 ? tr("1 paragraph relinked")
                                              : tr("%n paragraphs relinked", nullptr, int(paragraphsRelinked)));
    }
    if (chaptersRestored > 0) {
        mended.append(chaptersRestored == 1 ? tr("1 chapter restored") : tr("%n chapters restored", nullptr, int(chaptersRestored)));
    }
    return mended.isEmpty() ? tr("The album was sound") : mended.join(QStringLiteral(", "));
}

void frmRepairAlbum::cmdProceed_Click()
{
    GeneralModule::ShowBusyPointer();
    try {
        const AlbumRepair::RepairReport report = AlbumRepair::RepairAlbum();
        GeneralModule::ShowNormalPointer();
        // Said, so that the user knows the repair ran and whether the album needed it.
        GeneralModule::dialogs().message(
            Summary(report.chaptersRestored, report.paragraphsRelinked), Dialogs::Buttons::Ok, Dialogs::Icon::Information);
    } catch (const EngineError &e) {
        // A repair that fails writes nothing (one transaction): the user is told rather than left to think
        // the album mended.
        GeneralModule::ShowNormalPointer();
        GeneralModule::dialogs().message(e.userMessage(), Dialogs::Buttons::Ok, Dialogs::Icon::Critical);
    }
    accept();
}

void frmRepairAlbum::Command2_Click()
{
    reject();
}
