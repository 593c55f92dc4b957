#pragma once

#include "photodata/ChapterSuggestions.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

// Chapter > "Suggest Chapters from Pictures...": one chapter proposed for each event of a folder's
// photographs, or of those taken in some days; the user renames, merges and drops them, and OK writes them
// after the chapter selected in the main window.
class frmSuggestChapters : public QDialog {
    Q_OBJECT
public:
    explicit frmSuggestChapters(QWidget *parent = nullptr);

    qint32 AfterChapter = 0; // set by the opener; 0 for the end of the story
    QVector<qint32> WrittenChapters; // after OK

    QRadioButton *optFolder = nullptr;
    QComboBox *cboFolder = nullptr;
    QRadioButton *optDates = nullptr;
    QDateEdit *dteFrom = nullptr;
    QDateEdit *dteTo = nullptr;
    QPushButton *cmdPropose = nullptr;
    QListWidget *lstProposals = nullptr;
    QPushButton *cmdRename = nullptr;
    QPushButton *cmdMerge = nullptr;
    QPushButton *cmdDrop = nullptr;
    QLabel *lblFeedback = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

public slots:
    void cmdPropose_Click();
    void cmdRename_Click();
    void cmdMerge_Click();
    void cmdDrop_Click();
    void cmdOK_Click();

private:
    void showProposals();
    void keepTypedNames();
    void refreshButtons();

    QVector<GeneralModule::SuggestedChapter> proposals_;
};
