#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// Asks whether to check and repair the links between chapters and paragraphs, and does so on "Proceed".
class frmRepairAlbum : public QDialog {
    Q_OBJECT
public:
    explicit frmRepairAlbum(QWidget *parent = nullptr);

    QLabel *lblWarning;
    QPushButton *cmdProceed;
    QPushButton *Command2;

    // What the message after a repair says: "3 paragraphs relinked, 1 chapter restored", or that there was
    // nothing to mend.
    static QString Summary(qsizetype chaptersRestored, qsizetype paragraphsRelinked);

public slots:
    void Form_Load();
    void cmdProceed_Click();
    void Command2_Click();
};
