#pragma once

#include "catalogue/FullSizeWindow.h"
#include "editor/ParagraphEditing.h"
#include "platform/WindowPlacement.h"

#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>

class ParagraphTextBox;
class PictureBox;
class QCheckBox;
class QKeyEvent;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// Edits one paragraph of a chapter: its text with markers, its twelve filter values, the pictures linked to
// it; previews the pictures it shows, and walks and changes the chapter's chain. Created once, then hidden
// and shown; its public variables are GeneralModule::editor. Everything typed is saved on every way out.
class frmEditParagraph : public FullSizeWindow {
    Q_OBJECT
public:
    static constexpr int gridRows = ParagraphEditing::filterCount;
    static constexpr int gridColumns = 3;
    // What was typed is kept as a draft this long after the key that changed it, at the latest.
    static constexpr int draftDelay = 1500; // milliseconds

    explicit frmEditParagraph(QWidget *parent = nullptr);

    // Saves what the window shows, if it shows a paragraph; false when the save failed (the error was shown
    // and the text stays in the window).
    bool SaveEdits();

    ParagraphTextBox *txtParagraph = nullptr;
    ParagraphTextBox *txtParagraphPreview = nullptr;
    QLabel *lblText = nullptr;
    std::array<QLabel *, gridRows * gridColumns> grdCar {};
    QListWidget *lstCar = nullptr;
    // Under the grid while a Who group is filtered with "!": that group also matches exchanged.
    QLabel *lblExchangedGroups = nullptr;
    PictureBox *imgImage = nullptr;
    QLabel *lblFeedback = nullptr;
    QCheckBox *chkLinkedImage = nullptr;
    QPushButton *cmdInsertCar = nullptr;
    QListWidget *lstInsertCar = nullptr;
    QPushButton *cmdCancelInsert = nullptr;
    QPushButton *cmdPreview = nullptr;
    QPushButton *cmdNextImage = nullptr;
    QPushButton *cmdCreateNext = nullptr;
    QPushButton *cmdDelete = nullptr;
    QPushButton *cmdFirstParagraph = nullptr;
    QPushButton *cmdPreviousParagraph = nullptr;
    QPushButton *cmdNextParagraph = nullptr;
    QPushButton *cmdEndOfChapter = nullptr;
    QPushButton *cmdOrganize = nullptr;
    QPushButton *cmdExit = nullptr;

    QString previewFile; // the picture the preview shows, as in Image.File
    double pictureMaxHeight = 0; // height of the picture's room, in the 0-100 scale
    qint32 lastShownParagraph = 0;
    QString imgImageTag; // the file imgImage was last given

    int currentRow() const { return currentRow_; }
    bool inPreviewMode() const { return previewMode_; }
    QString GetGridCaption(int row, int column) const;

public slots:
    void Form_Activate() override;
    void Form_Resize() override;
    void cmdExit_Click();
    void cmdPreview_Click();
    void cmdNextImage_Click();
    void chkLinkedImage_Click();
    void imgImage_Click();
    void cmdInsertCar_Click();
    void lstInsertCar_Click(QListWidgetItem *item);
    void cmdCancelInsert_Click();
    void txtParagraph_KeyPress();
    void txtParagraph_MouseUp();
    void txtParagraphPreview_Click();
    void lblText_Click();
    void grdCar_Click(int index);
    void lstCar_Click();
    void cmdCreateNext_Click();
    void cmdDelete_Click();
    void cmdFirstParagraph_Click();
    void cmdPreviousParagraph_Click();
    void cmdNextParagraph_Click();
    void cmdEndOfChapter_Click();
    void cmdOrganize_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void leaveWindow() override;

private:
    // Keeps what the window holds as the paragraph's draft when it differs from what the album holds.
    void keepDraft();
    void armDraft();
    void CreateParagraph();
    void LoadParagraph();
    void SaveParagraph();
    void SetEditMode(bool edit);
    void PreviewParagraph(qint32 bound);
    void ShowNextPreviewPicture();
    bool LoadPreviewPicture(PictureBox &control, const QString &file);
    void ShowCharacteristicLabels();
    void ArrangeEditorControls();
    void SetGridCaption(int row, int column, const QString &text);
    void showExchangedGroupsHint();
    void SetCurrentCar(int row);

    ParagraphEditing::Paragraph edited() const;
    ParagraphEditing::Filters gridFilters() const;
    void showPreviewText();
    void highlightRow(int row, bool highlighted);
    // The arrows move the focus from cell to cell, Space or Enter makes the cell's row current.
    bool gridKey(int index, const QKeyEvent &key);
    // Makes `paragraph` the one edited and shows it; 0 keeps the current one.
    void goToParagraph(qint32 paragraph);
    // Saves, then runs a chain command that names the paragraph to show; engine errors are shown.
    void runChainCommand(const std::function<qint32()> &command);
    QRect pictureArea() const;

    GeneralModule::SharedPlacement placement_ { 0.5 };
    QSize arrangedSize_; // the size the controls were last arranged for
    QRect shownArea_; // the area the picture was last fitted into
    int currentRow_ = 0;
    bool previewMode_ = false;
    QString lstCarTag_; // "SetCurrentCar" while the grid sets the list's selection
    ParagraphEditing::Paragraph saved_; // the paragraph as the album holds it
    QTimer draftTimer_;
};

namespace GeneralModule {
// The one paragraph editor of the run, created by its first opener.
frmEditParagraph &paragraphEditorForm();
// Installs showParagraphEditor and saveOpenParagraph.
void installParagraphEditor();
} // namespace GeneralModule
