/*
 * Builds the About window in code and starts a system information program on request. The
 * constructor creates the labels and buttons as children of the dialog, which deletes them with
 * itself, lays them out in a grid and connects the two buttons. The System Info button looks for a
 * known tool on the search path and starts it apart from this program, or shows a message when
 * that is not possible.
 */
#include "shell/frmAbout.h"

#include "platform/Dialogs.h"
#include "platform/ProgramIcon.h"

#include <QGridLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QShortcut>
#include <QStandardPaths>

frmAbout::frmAbout(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    const QString title = GeneralModule::programTitle();
    setWindowTitle(tr("About ") + title);

    picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->setPixmap(GeneralModule::programIcon().pixmap(64, 64));
    lblTitle = new QLabel(title, this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont big = lblTitle->font();
    // Scales the label's own font, so the title follows the user's font size: 10 points become 18.
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    lblTitle->setFont(big);
    lblVersion = new QLabel(versionText(), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblDescription = new QLabel(tr("Turns your pictures into an illustrated story and reads it back."), this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblLicense
        = new QLabel(tr("Lumibook is free software under the GNU General Public License, version 3 or later."), this);
    lblLicense->setObjectName(QStringLiteral("lblLicense"));
    lblLicense->setWordWrap(true);
    lblDisclaimer = new QLabel(QString(), this);
    lblDisclaimer->setObjectName(QStringLiteral("lblDisclaimer"));
    cmdOK = new QPushButton(tr("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);  // Enter
    cmdSysInfo = new QPushButton(tr("&System Info..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    // Buttons in a dialog are auto-default and would take over Enter when they get the focus; this
    // one leaves Enter to OK.
    cmdSysInfo->setAutoDefault(false);

    auto *grid = new QGridLayout(this);
    // The icon spans the three rows of title, version and description, and is held at the top when
    // they grow taller than it.
    grid->addWidget(picIcon, 0, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(lblTitle, 0, 1, 1, 2);
    grid->addWidget(lblVersion, 1, 1, 1, 2);
    grid->addWidget(lblDescription, 2, 1, 1, 2);
    grid->addWidget(lblLicense, 3, 1, 1, 2);
    grid->addWidget(lblDisclaimer, 4, 0, 1, 3);
    grid->addWidget(cmdOK, 5, 2);
    grid->addWidget(cmdSysInfo, 6, 2);
    // The middle column takes the spare width, which keeps the buttons at the right edge.
    grid->setColumnStretch(1, 1);

    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);
    // Esc closes the window as OK does (QDialog's own Esc handling rejects, which is the same here).
}

QString frmAbout::versionText()
{
    // Each arg() fills the lowest marker left, so the order of the calls decides the order of the
    // numbers: 1, 2 and 3 give "Version 1.2.3".
    return tr("Version %1.%2.%3").arg(LUMIBOOK_VERSION_MAJOR).arg(LUMIBOOK_VERSION_MINOR).arg(LUMIBOOK_VERSION_PATCH);
}

void frmAbout::cmdOK_Click() { accept(); }

void frmAbout::cmdSysInfo_Click() { StartSysInfo(); }

// Returns the full path of the first tool found, so the order of the list is the order of
// preference. The empty text means that none is installed on the search path.
QString frmAbout::systemInfoTool()
{
    static const char *tools[] = {"hardinfo2", "hardinfo", "kinfocenter", "gnome-system-monitor", "plasma-systemmonitor",
                                  "xfce4-taskmanager", "lxtask"};
    for (const char *tool : tools) {
        const QString path = QStandardPaths::findExecutable(QLatin1String(tool));
        if (!path.isEmpty()) {
            return path;
        }
    }
    return {};
}

void frmAbout::StartSysInfo()
{
    const QString tool = systemInfoTool();
    // The empty path is tested first, so nothing is started without a tool. A detached process
    // keeps running after this program ends; the message covers both a missing tool and one that
    // fails to start.
    if (tool.isEmpty() || !QProcess::startDetached(tool, {})) {
        GeneralModule::dialogs().message(tr("System Information Is Unavailable At This Time"));
    }
}
