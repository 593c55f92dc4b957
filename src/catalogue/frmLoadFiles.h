#pragma once

#include "catalogue/PictureTree.h"

#include <QDialog>

#include <atomic>

class DriveList;
class FileList;
class FolderList;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Adds the picture files of one folder that match a file pattern to the album, skipping those it holds;
// with its subfolders when asked, and for folders and files dropped on the main window.
class frmLoadFiles : public QDialog {
    Q_OBJECT
public:
    explicit frmLoadFiles(QWidget *parent = nullptr);

    // A folder, or a file that the pattern selects: what the window can load.
    bool Accepts(const QString &path) const;
    // Loads dropped folders (with their subfolders when the box is ticked) and files as "Load Pictures"
    // loads the chosen folder; the folder list moves to the first of them.
    void LoadDropped(const QStringList &paths);

    DriveList *drvPicturesToLoad;
    FolderList *dirPicturesToLoad;
    FileList *filPicturesToLoad;
    QLineEdit *txtPictureTypes;
    QCheckBox *chkSubfolders;
    QLabel *lblFeedback;
    QPushButton *cmdLoad;
    QPushButton *cmdCancel;

public slots:
    void Form_Load();
    void drvPicturesToLoad_Change();
    void dirPicturesToLoad_Change();
    void txtPictureTypes_Change();
    void chkSubfolders_Click();
    void cmdLoad_Click();
    void cmdCancel_Click();
    void reject() override;

private:
    void ShowFeedbackCount();
    // Reads the folders' files off the user-interface thread (each with its subfolders when `tree`), the
    // window answering meanwhile and showing the folder being read.
    QVector<FolderFiles> readFolders(const QStringList &roots, bool tree);
    // Loads the files with the progress shown and Cancel offered; `followList` moves the file list along.
    void loadFolders(const QVector<FolderFiles> &folders, bool followList);
    void setLoading(bool loading);
    void showProgress(const QString &text, const QString &folder);
    bool loading_ = false;
    std::atomic_bool cancel_ = false;
};
