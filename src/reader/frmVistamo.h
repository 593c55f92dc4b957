#pragma once

#include "platform/WindowPlacement.h"
#include "reader/DecodePool.h"
#include "reader/GridPlacement.h"
#include "reader/ParagraphLookAhead.h"
#include "reader/PictureScreen.h"
#include "reader/ScreenCurtain.h"
#include "reader/StoryWalk.h"

#include <QPointer>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class PictureSelection;
class QPushButton;
class QTimer;
class frmFullScreen;

// Reads the album as an illustrated story, one paragraph at a time with a grid of pictures chosen for it,
// and browses all pictures or those not yet indexed. Created once, then hidden and shown. Its position
// (chapter, paragraph, browsing selection) is GeneralModule::reader, where the windows that open it write.
class frmVistamo : public PictureScreen {
    Q_OBJECT
    // The indexing window writes itself here when it brings the reader back.
    Q_PROPERTY(QWidget *CallingForm READ callingForm WRITE setCallingForm)
public:
    explicit frmVistamo(QWidget *parent = nullptr);
    ~frmVistamo() override;

    QWidget *callingForm() const;
    void setCallingForm(QWidget *form);

    PictureScreen *DisplayForm = this; // where the pictures and the legend appear
    QString LastImageDisplayed; // the picture placed last; the legend's markers describe it
    qint16 Nblines = 1; // zoom level: 0 one picture alone, else that many rows

    QPushButton *cmdEditParagraph = nullptr;
    QPushButton *cmdPreviousChapter = nullptr;
    QPushButton *cmdPreviousParagraph = nullptr;
    QPushButton *cmdNextImages = nullptr;
    QPushButton *cmdNextParagraph = nullptr;
    QPushButton *cmdNextChapter = nullptr;
    QPushButton *cmdZoomOut = nullptr;
    QPushButton *cmdZoomIn = nullptr;
    QPushButton *cmdHideMenu = nullptr;
    QPushButton *cmdTimer = nullptr;
    QPushButton *cmdRefresh = nullptr;
    QPushButton *cmdClose = nullptr;
    QTimer *timImage = nullptr;

    frmFullScreen &fullScreen(); // created the first time it is shown

    void Form_Activate() override;
    void Form_Resize();
    void ArrangeReaderControls();
    bool readingMode() const;

    // The grid, on the display form.
    void DisplayImagesFromList(qint16 Nblines, bool DisplayAgain);
    qint16 LoadAndDisplayImageOnLines(int TargetImage, const QString &ImageFile, bool NewSerie, qint16 Nblines,
        double TotalHeight, double TotalWidth);
    void DisplayCenteredImages(qint16 Nblines);
    void RelayoutShownPictures();

    // The story.
    void DisplayChapter();
    void DisplayParagraph();
    void DisplayUndefined(const QString &FileSelection, qint32 MaxImages = 30000);
    void DisplayNextParagraph();
    void DisplayPreviousParagraph();
    void GoToNextChapter();
    void GoToTopOfChapter();

    // Every key but F1, from this window or the full-screen view; false for F1.
    bool Form_KeyDown(const QKeyEvent &event, bool fromFullScreen);
    int hoveredPicture() const { return hoveredPicture_; }
    const DecodePool &decodePool() const { return decodePool_; }
    const ParagraphLookAhead &paragraphLookAhead() const { return paragraphAhead_; }

public slots:
    void cmdEditParagraph_Click();
    void cmdPreviousChapter_Click();
    void cmdPreviousParagraph_Click();
    void cmdNextImages_Click();
    void cmdNextParagraph_Click();
    void cmdNextChapter_Click();
    void cmdZoomOut_Click();
    void cmdZoomIn_Click();
    void cmdHideMenu_Click();
    void cmdTimer_Click();
    void cmdRefresh_Click();
    void cmdClose_Click();
    void timImage_Timer();
    void imgImage_MouseDown(int Index, Qt::MouseButton Button);
    void imgFullSize_MouseDown(Qt::MouseButton Button);
    void lblLegend_Click();

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Deactivate();
    void CloseReader();
    void EditCurrentParagraph();
    void recoverBadFile();
    void refresh();
    void zoomTo(qint16 level);
    void setNextPicturesLegend();
    void showParagraphLegend();
    void showEmptyChapterLegend(const QString &name);
    void go(const StoryWalk::Target &target);
    void walk(StoryWalk::Target (*step)(qint32 chapter, qint32 paragraph));
    void deletePictureInUse(); // the focused picture, else the one under the pointer
    qint16 askAboutInvalidPicture(const QString &file); // the status of the picture asked about
    // Reads ahead the headers of the pictures a screen will try from `file` on (`next` gives each following
    // one), and starts decoding those that will have room on a copy of the grid, so that the placement can
    // settle each picture in its turn while the others decode. The decodes start together, the largest file
    // first; those for the `nextScreen` after the shown one's.
    void readAhead(QString file, GridPlacement grid, int controls, qint16 rows, const std::function<QString()> &next,
        bool nextScreen = false);
    void finishScreen(qint16 rows);
    void showEnlarged(PictureScreen &form, const QString &file, QSize natural, const QImage &shownPicture);
    void openForIndexing(PictureScreen &form, const QString &file);
    void connectScreen(PictureScreen &screen);
    void restartTimerIfOn();
    void showTimerIcon(); // play while the show is off, pause while it runs
    bool editorAvailable() const;

    void scheduleLookAhead();
    void stopReadingAhead();
    void lookAhead();
    // Reads ahead the screen that `selection` (a copy) gives next.
    void readScreenAhead(PictureSelection selection);
    // Reads ahead the first screen of the next paragraph once its search has found its candidates.
    void readParagraphAhead(qint32 paragraph);

    // The next screen is built under a still of the one it replaces, lifted when the scope ends (or for a
    // question, which must not stand over pictures of another screen).
    class CurtainScope {
    public:
        explicit CurtainScope(frmVistamo &reader)
            : reader_(reader)
        {
            reader_.curtain_.emplace(*reader_.DisplayForm);
        }
        ~CurtainScope() { reader_.curtain_.reset(); }
        CurtainScope(const CurtainScope &) = delete;
        CurtainScope &operator=(const CurtainScope &) = delete;

    private:
        frmVistamo &reader_;
    };
    std::optional<ScreenCurtain> curtain_;

    GeneralModule::SharedPlacement placement_ { 1.0 / 3.0 };
    GridPlacement grid_;
    // While a screen is placed: reads ahead from a picture about to be placed on a control, the grid as it
    // stands before it.
    std::function<void(const QString &file, const GridPlacement &grid, int control)> readAheadFrom_;
    QSet<QString> answered_; // asked about on this screen with Yes or No: a replay passes over them
    DecodePool decodePool_;
    ParagraphLookAhead paragraphAhead_;
    QList<qint32> nextParagraphs_; // those the look-ahead of the screen shown prepares (Right, Page Down)
    QTimer *lookAheadTimer_ = nullptr;
    QSize arrangedSize_; // the size the controls were last arranged for
    int hoveredPicture_ = -1;
    bool emptyChapter_ = false; // the chapter read has no paragraph: the legend invites to write one
    QString emptyChapterName_;
    std::unique_ptr<frmFullScreen> fullScreen_;
    QPointer<QWidget> mainWindow_; // the main window that opened the reader last
};

namespace GeneralModule {
// The one reader of the run; installs itself as showReader.
frmVistamo &readerForm();
void installReader();
} // namespace GeneralModule
