#pragma once

#include "story/ParagraphChain.h"

#include <QDialog>

#include <functional>

class QListWidget;
class QPushButton;

// Lists the paragraphs of one chapter, steps through them and through the chapters, and moves a paragraph
// up or down, also across chapter boundaries. Opened modally by the paragraph editor's "Organize".
class frmOrganizeParagraphs : public QDialog {
    Q_OBJECT
public:
    explicit frmOrganizeParagraphs(QWidget *parent = nullptr);

    // In: the paragraph to show (its chapter is listed), set before exec(). Out: the paragraph the user
    // picked; 0 when the organizer was left on a chapter without paragraphs.
    qint32 ParagraphId = 0;

    QListWidget *lstParagraph;
    QPushButton *cmdUp;
    QPushButton *cmdDown;
    QPushButton *cmdPreviousChapter;
    QPushButton *cmdNextChapter;
    QPushButton *cmdMoveUp;
    QPushButton *cmdMoveDown;
    QPushButton *cmdExit;

public slots:
    void Form_Load();
    void lstParagraph_Click();
    void lstParagraph_DblClick();
    void cmdUp_Click();
    void cmdDown_Click();
    void cmdPreviousChapter_Click();
    void cmdNextChapter_Click();
    void cmdMoveUp_Click();
    void cmdMoveDown_Click();
    void cmdExit_Click();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FillParagraphList();
    void EnableMoveButtons();
    void ShowPreviousChapter();
    void ShowNextChapter();
    // Shows what the organizer lists and selects its line, which sets ParagraphId.
    void showListing();
    // Runs a command on the album; an engine error is shown and the chapter listed again from the album.
    void runCommand(const std::function<void()> &command);

    ParagraphOrganizer organizer_;
    bool loaded_ = false;
};
