#pragma once

#include <QDialog>

class DriveList;
class FolderList;
class QLabel;
class QListWidget;
class QPushButton;

// Re-points the album's pictures of one folder to the folder they were moved to.
class frmReloadPictures : public QDialog {
    Q_OBJECT
public:
    explicit frmReloadPictures(QWidget *parent = nullptr);

    QLabel *Label3;
    QListWidget *lstOldReferences;
    QLabel *lblOldReferences;
    QLabel *Label4;
    DriveList *drvNewReferences;
    FolderList *dirNewReferences;
    QLabel *lblNewReferences;
    QPushButton *cmdReloadPictures;
    QPushButton *cmdCancel;
    QLabel *lblFeedback;

public slots:
    void Form_Load();
    void lstOldReferences_Click();
    void drvNewReferences_Change();
    void dirNewReferences_Change();
    void cmdReloadPictures_Click();
    void cmdCancel_Click();
    void reject() override;

private:
    QString oldFolder_; // the chosen old folder, ending with '/'; empty while none is chosen
    bool reloading_ = false;
};
