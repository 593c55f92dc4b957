#pragma once

#include <QDialog>

class DriveList;
class FileList;
class FolderList;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Sets the CD-ROM drive, the cache folder and the budget of the picture cache.
class frmCDBuffer : public QDialog {
    Q_OBJECT
public:
    // Calls Form_Load at its end, so the widgets are already filled when it returns.
    explicit frmCDBuffer(QWidget *parent = nullptr);

    QCheckBox *chkCDBuffer;
    QLabel *Label1;
    QLabel *Label2;
    DriveList *drvCDROM;
    QLabel *lblDroppedDrive; // why a remembered CD-ROM setting is not offered
    QLabel *Label5;
    DriveList *drvBuffer;
    FolderList *dirBuffer;
    FileList *filBuffer;
    QLabel *Label3;
    QLineEdit *txtBufferSize;
    QLabel *Label4;
    QPushButton *cmdNewFolder;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;

public slots:
    // Sets the widgets again from the album, dropping unsaved input.
    void Form_Load();
    void SetMenu();
    void chkCDBuffer_Click();
    void drvBuffer_Change();
    void dirBuffer_Change();
    void cmdNewFolder_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    bool droppedDrive_ = false; // the setting names a fixed disk: OK forgets it unless a drive is chosen
};
