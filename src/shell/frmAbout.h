#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The program's title, version and licence, and a way to the system-information tool.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget *parent = nullptr);

    QLabel *picIcon;
    QLabel *lblTitle;
    QLabel *lblVersion;
    QLabel *lblDescription;
    QLabel *lblLicense;
    QLabel *lblDisclaimer;
    QPushButton *cmdOK;
    QPushButton *cmdSysInfo;

    // The first system-information tool found on PATH; empty when there is none.
    static QString systemInfoTool();
    static QString versionText();

public slots:
    void cmdOK_Click();
    void cmdSysInfo_Click();
    void StartSysInfo();
};
