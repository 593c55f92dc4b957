#pragma once

#include <QDialog>

class DriveList;
class FileList;
class FolderList;
class QCheckBox;
class QLineEdit;
class QPushButton;

// Chooses a folder, a file pattern and the picture order for browsing; hands back a file selection.
class frmSelectImages : public QDialog {
    Q_OBJECT
public:
    explicit frmSelectImages(QWidget *parent = nullptr);

    // The folder, ending with '/', followed by the file pattern; empty when the user cancelled.
    QString FileSelection;

    DriveList *drvPicturesToSelect;
    FolderList *dirPicturesToSelect;
    FileList *filPicturesToSelect;
    QLineEdit *txtPictureTypes;
    QCheckBox *chkAtRandom;
    QPushButton *cmdSelect;
    QPushButton *cmdCancel;

public slots:
    void Form_Load();
    void drvPicturesToSelect_Change();
    void dirPicturesToSelect_Change();
    void txtPictureTypes_Change();
    void cmdSelect_Click();
    void cmdCancel_Click();
    // Closing the window in any other way than "Select " counts as cancelling.
    void reject() override;
};
