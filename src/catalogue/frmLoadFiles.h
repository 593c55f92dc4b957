#pragma once

#include <QDialog>

class DriveList;
class FileList;
class FolderList;
class QLabel;
class QLineEdit;
class QPushButton;

// Adds the picture files of one folder that match a file pattern to the album, skipping those it holds.
class frmLoadFiles : public QDialog {
    Q_OBJECT
public:
    explicit frmLoadFiles(QWidget *parent = nullptr);

    DriveList *drvPicturesToLoad;
    FolderList *dirPicturesToLoad;
    FileList *filPicturesToLoad;
    QLineEdit *txtPictureTypes;
    QLabel *lblFeedback;
    QPushButton *cmdLoad;
    QPushButton *cmdCancel;

public slots:
    void Form_Load();
    void drvPicturesToLoad_Change();
    void dirPicturesToLoad_Change();
    void txtPictureTypes_Change();
    void cmdLoad_Click();
    void cmdCancel_Click();
    void reject() override;

private:
    void ShowFeedbackCount();
    bool loading_ = false;
};
