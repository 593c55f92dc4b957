/*
 * Runs the reader's window: it builds and arranges the buttons and turns clicks, keys and the
 * slide show's timer into steps through pictures, paragraphs and chapters. All three sources share
 * the same command methods, which draw on DisplayForm, either this window or its full-screen view.
 * The place shown lives in the shared reader state, where a chapter above 0 means reading and
 * otherwise browsing. Activation first waits for running decodes, then settles the layout, and
 * only then shows pictures.
 */
#include "reader/frmVistamo.h"

#include "catalogue/CommandButton.h"
#include "catalogue/EngineErrorReport.h"
#include "catalogue/PictureBox.h"
#include "catalogue/PictureIndex.h"
#include "platform/DesktopIcons.h"
#include "platform/Dialogs.h"
#include "platform/WindowScale.h"
#include "reader/BadFileRecovery.h"
#include "reader/ReaderLayout.h"
#include "reader/SlideShowDelay.h"
#include "reader/ZoomButton.h"
#include "reader/frmFullScreen.h"
#include "selection/PictureSelection.h"
#include "store/AlbumAccess.h"
#include "store/GeneralModule.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>

using namespace GeneralModule;

namespace {

// The buttons' sizes as the design gives them in twips, at 15 twips a pixel.
constexpr int twipsPerPixel = 15;
// 495 / 15 = 33 pixels.
constexpr int buttonHeight = 495 / twipsPerPixel;

bool named(const QWidget *w, const char *name)
{
    return w && w->objectName() == QLatin1String(name);
}

// Found by its object name among the top-level windows; null when there is none.
QWidget *mainWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (named(w, "frmOpenChapter")) {
            return w;
        }
    }
    return nullptr;
}

} // namespace

frmVistamo::frmVistamo(QWidget *parent)
    : PictureScreen(parent)
{
    setObjectName(QStringLiteral("frmVistamo"));
    // Makes one button, stores it in the member passed by reference and connects its click. The
    // design width is kept as a property in pixels, 1215 / 15 = 81 for example, for
    // ArrangeReaderControls() to read.
    const auto button = [this](QPushButton *&b, const char *name, const QString &caption, const QString &tip,
                            int widthTwips, void (frmVistamo::*slot)(), bool wordsAroundIcon = false) {
        b = wordsAroundIcon ? makeButton<ZoomButton>(this, name, caption, tip) : makeButton(this, name, caption, tip);
        b->setProperty("designWidth", widthTwips / twipsPerPixel);
        // Reached with Tab after the pictures; a click leaves the keys with the window.
        b->setFocusPolicy(Qt::TabFocus);
        // Sends the button's key presses through eventFilter(), so the reader's keys work while a
        // button has the focus.
        b->installEventFilter(this);
        // Stays hidden until ArrangeReaderControls() shows the buttons that belong to the present
        // mode.
        b->hide();
        connect(b, &QPushButton::clicked, this, slot);
    };
    button(cmdEditParagraph, "cmdEditParagraph", tr("Edit Paragraph"),
        tr("Click to edit paragraph text and to filter pictures"), 1215, &frmVistamo::cmdEditParagraph_Click);
    button(cmdPreviousChapter, "cmdPreviousChapter", QString(), tr("Click to go back to previous chapter"), 615,
        &frmVistamo::cmdPreviousChapter_Click);
    button(cmdPreviousParagraph, "cmdPreviousParagraph", QString(), tr("Click to go back to previous paragraph"), 615,
        &frmVistamo::cmdPreviousParagraph_Click);
    button(cmdNextImages, "cmdNextImages", tr("Next Pictures"), tr("Click to see the next pictures"), 1215,
        &frmVistamo::cmdNextImages_Click);
    button(cmdNextParagraph, "cmdNextParagraph", QString(), tr("Click to go to next paragraph"), 615,
        &frmVistamo::cmdNextParagraph_Click);
    button(cmdNextChapter, "cmdNextChapter", QString(), tr("Click to go to next chapter"), 615,
        &frmVistamo::cmdNextChapter_Click);
    button(cmdZoomOut, "cmdZoomOut", tr("Zoom Out"), tr("Click to see more pictures on each screen"), 615,
        &frmVistamo::cmdZoomOut_Click, true);
    button(cmdZoomIn, "cmdZoomIn", tr("Zoom In"), tr("Click to view less (but bigger) images on one screen"), 615,
        &frmVistamo::cmdZoomIn_Click, true);
    button(cmdHideMenu, "cmdHideMenu", tr("Hide"), tr("Click to hide the buttons (ESC=Exit)"), 495,
        &frmVistamo::cmdHideMenu_Click);
    button(cmdTimer, "cmdTimer", QString(), tr("Click to start autoview"), 495, &frmVistamo::cmdTimer_Click);
    button(cmdRefresh, "cmdRefresh", tr("Refresh Selection"), QString(), 1215, &frmVistamo::cmdRefresh_Click);
    button(cmdClose, "cmdClose", tr("Exit"), QString(), 1215, &frmVistamo::cmdClose_Click);
    const QColor text = palette().color(QPalette::ButtonText);
    cmdEditParagraph->setIcon(desktopIcon(QStringLiteral("document-edit"), QStyle::SP_FileDialogContentsView));
    cmdPreviousChapter->setIcon(desktopIcon(QStringLiteral("media-skip-backward"), QStyle::SP_MediaSkipBackward));
    cmdPreviousParagraph->setIcon(desktopIcon(QStringLiteral("go-previous"), QStyle::SP_ArrowLeft));
    cmdNextImages->setIcon(desktopIcon(QStringLiteral("go-down"), QStyle::SP_ArrowDown));
    cmdNextParagraph->setIcon(desktopIcon(QStringLiteral("go-next"), QStyle::SP_ArrowRight));
    cmdNextChapter->setIcon(desktopIcon(QStringLiteral("media-skip-forward"), QStyle::SP_MediaSkipForward));
    cmdZoomOut->setIcon(zoomIcon(false, text));
    cmdZoomIn->setIcon(zoomIcon(true, text));
    cmdHideMenu->setIcon(desktopIcon(QStringLiteral("view-fullscreen"), QStyle::SP_TitleBarMaxButton));
    cmdRefresh->setIcon(desktopIcon(QStringLiteral("view-refresh"), QStyle::SP_BrowserReload));
    cmdClose->setIcon(desktopIcon(QStringLiteral("application-exit"), QStyle::SP_DialogCloseButton));
    showTimerIcon();

    timImage = new QTimer(this);
    timImage->setObjectName(QStringLiteral("timImage"));
    connect(timImage, &QTimer::timeout, this, &frmVistamo::timImage_Timer);

    // The window is a picture screen itself and gets the same connections as the full-screen view.
    connectScreen(*this);
    connect(&paragraphAhead_, &ParagraphLookAhead::ready, this, &frmVistamo::readParagraphAhead);
    // Remembered for the Delete key, which falls back on the picture under the mouse when none has
    // the focus.
    connect(this, &PictureScreen::pictureHovered, this, [this](int index) { hoveredPicture_ = index; });
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        resize(screen->availableGeometry().size() * 2 / 3);
    }
}

// Defined here, where frmFullScreen is a complete type, as the pointer that owns it needs.
frmVistamo::~frmVistamo() = default;

void frmVistamo::connectScreen(PictureScreen &screen)
{
    connect(&screen, &PictureScreen::imageMouseDown, this, &frmVistamo::imgImage_MouseDown);
    connect(&screen, &PictureScreen::fullSizeMouseDown, this, &frmVistamo::imgFullSize_MouseDown);
    connect(&screen, &PictureScreen::legendClicked, this, &frmVistamo::lblLegend_Click);
    connect(&screen, &PictureScreen::hidden, this, [this, &screen] {
        // Only the reader's own hiding records the position and clears its pictures; the hiding of
        // either screen stops the reading ahead.
        if (&screen == this) {
            Form_Deactivate();
        }
        stopReadingAhead();
    });
}

// Built at first use and connected once; afterwards the same view is returned.
frmFullScreen &frmVistamo::fullScreen()
{
    if (!fullScreen_) {
        fullScreen_ = std::make_unique<frmFullScreen>(*this);
        connectScreen(*fullScreen_);
    }
    return *fullScreen_;
}

QWidget *frmVistamo::callingForm() const
{
    return reader.CallingForm;
}

void frmVistamo::setCallingForm(QWidget *form)
{
    reader.CallingForm = form;
}

bool frmVistamo::readingMode() const
{
    return reader.CurrentChapter > 0;
}

// True once a function that opens the editor has been installed. The edit button, the legend's
// click and the E key all depend on it, since EditCurrentParagraph() calls that function untested.
bool frmVistamo::editorAvailable() const
{
    return bool(showParagraphEditor);
}

bool frmVistamo::event(QEvent *event)
{
    if (event->type() == QEvent::WindowDeactivate) {
        // Recorded here as well as on hiding, so that switching to another window while the reader
        // stays visible also updates the shared position.
        recordSharedPosition(*this);
    }
    return PictureScreen::event(event);
}

void frmVistamo::resizeEvent(QResizeEvent *event)
{
    PictureScreen::resizeEvent(event);
    Form_Resize();
}

void frmVistamo::closeEvent(QCloseEvent *event)
{
    if (QCoreApplication::closingDown()) {
        event->accept();
        return;
    }
    // Closing the window only hides it and brings back the main window; the event is accepted just
    // when the application itself is ending.
    event->ignore();
    CloseReader();
}

bool frmVistamo::eventFilter(QObject *watched, QEvent *event)
{
    // A focused button presses on Space or Enter and moves on with Tab; every other key is the reader's.
    if (event->type() == QEvent::KeyPress && qobject_cast<QPushButton *>(watched)) {
        const auto &key = *static_cast<QKeyEvent *>(event);
        static const QList<int> buttonKeys { Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Tab, Qt::Key_Backtab };
        if (!buttonKeys.contains(key.key())) {
            // True keeps the key from the button. For F1 Form_KeyDown() returns false, and the key
            // takes its ordinary way.
            return Form_KeyDown(key, false);
        }
    }
    return PictureScreen::eventFilter(watched, event);
}

void frmVistamo::keyPressEvent(QKeyEvent *event)
{
    if (!Form_KeyDown(*event, false)) {
        PictureScreen::keyPressEvent(event);
    }
}

void frmVistamo::Form_Activate()
{
    // Only a picture of a run that stopped is left in "BadFile" once this run's decodes are over.
    decodePool_.waitIdle();
    reportEngineErrors([] { BadFileRecovery::recoverBadFile(); });
    // A layout for a size the controls were never arranged for is due too (the first opening).
    const bool placed = takeSharedPlacement(*this);
    // handleResize() is asked only after a new placement or when the size differs from the one
    // last arranged. If it returns false, the controls stay as they are.
    const bool arranged = (placed || size() != arrangedSize_) && placement_.handleResize(*this);
    if (arranged) {
        ArrangeReaderControls();
    }
    DisplayForm = this;
    if (!autoviewOn) {
        timImage->stop(); // the main window's browsing commands end the show
    }
    showTimerIcon();
    QWidget *caller = reader.CallingForm;
    if (named(caller, "frmOpenChapter")) {
        // Remembered for CloseReader(), because the calling form may be another window by then.
        mainWindow_ = caller;
    }
    if (caller && !named(caller, "frmOpenChapter") && !named(caller, "frmEditParagraph")) {
        // Back from the indexing window: the same pictures again.
        if (arranged) {
            // The places worked out earlier belong to the old layout; without a new one they still
            // hold.
            RelayoutShownPictures();
        }
        showTaggedPictures();
        return;
    }
    refresh();
    lblLegend->show();
}

void frmVistamo::refresh()
{
    // Comes before the pictures, since it sets MaxTotalHeight, the height left above the legend.
    ArrangeReaderControls();
    repaint();
    if (!readingMode()) {
        // Browsing has no paragraph. With 0 here the slide show asks for the next pictures and the
        // paragraph steps do nothing.
        reader.CurrentParagraph = 0;
        setPictureToolTips(tr("Click to index picture"));
        lblLegend->show();
        DisplayUndefined(reader.FileSelection, 30000);
        return;
    }
    setPictureToolTips(tr("Click to edit image"));
    if (reader.CurrentParagraph != 0) {
        DisplayParagraph();
    } else {
        DisplayChapter();
    }
}

void frmVistamo::Form_Deactivate()
{
    recordSharedPosition(*this);
    hidePictures();
}

void frmVistamo::stopReadingAhead()
{
    // Nothing is read while another window shows pictures under its own guard, nor before the next
    // activation has looked for a picture that stopped the program.
    if (lookAheadTimer_) {
        // The timer is stopped before the wait; otherwise it could start reading again once the
        // wait is over.
        lookAheadTimer_->stop();
    }
    decodePool_.waitIdle();
}

void frmVistamo::Form_Resize()
{
    if (!placement_.handleResize(*this)) {
        return;
    }
    // The controls go first, as their height decides how much room the pictures get.
    ArrangeReaderControls();
    RelayoutShownPictures();
}

// Stacks the window from the bottom up, in hundredths of its size: one or two rows of buttons, the
// legend, then the room for pictures. It can be repeated at any time, as it hides all twelve
// buttons and shows again those of the present mode.
void frmVistamo::ArrangeReaderControls()
{
    const WindowScale s(size());
    const std::array<QPushButton *, 12> all { cmdEditParagraph, cmdPreviousChapter, cmdPreviousParagraph, cmdNextImages,
        cmdNextParagraph, cmdNextChapter, cmdZoomOut, cmdZoomIn, cmdHideMenu, cmdTimer, cmdRefresh, cmdClose };
    for (QPushButton *b : all) {
        b->hide();
    }
    // Groups in their order on the row.
    const std::vector<std::vector<QPushButton *>> groups = readingMode()
        ? std::vector<std::vector<QPushButton *>> { { cmdEditParagraph },
              { cmdPreviousChapter, cmdPreviousParagraph, cmdNextImages, cmdNextParagraph, cmdNextChapter },
              { cmdZoomOut, cmdZoomIn }, { cmdHideMenu, cmdTimer }, { cmdClose } }
        : std::vector<std::vector<QPushButton *>> { { cmdRefresh }, { cmdNextImages }, { cmdZoomOut, cmdZoomIn },
              { cmdTimer }, { cmdClose } };
    // A caption is never cut: a button is at least as wide as its text, and in a narrow window the
    // buttons' text gets smaller until the row fits.
    constexpr int smallestPoints = 6;
    constexpr int smallestGap = 4; // pixels
    std::vector<std::vector<double>> widths;
    QFont buttonFont = QApplication::font();
    // First the design's widths, then just the text's, then smaller text.
    const auto fits = [&](bool compact) {
        // Each trial sets the font on the buttons and refills the widths, so after the loop both
        // belong to the last trial: the one that fitted, or the compact one in the smallest text.
        widths.clear();
        // 4 * 21 = 84 pixels are set aside for gaps before a button is counted.
        int total = smallestGap * 21;
        for (const auto &group : groups) {
            auto &w = widths.emplace_back();
            for (QPushButton *b : group) {
                b->setFont(buttonFont);
                const int text = b->fontMetrics().horizontalAdvance(b->text())
                    + (b->icon().isNull() ? 0 : b->iconSize().width()) + 10;
                // A button with 50 pixels of text and a 16 pixel icon needs 50 + 16 + 10 = 76 when
                // compact; with a design width of 81 it takes at least 81 otherwise.
                const int pixels = compact ? text : qMax(b->property("designWidth").toInt(), b->sizeHint().width());
                w.push_back(s.unitsX(pixels));
                total += pixels;
            }
        }
        return total <= width();
    };
    bool oneRow = false;
    for (int points = buttonFont.pointSize(); points >= smallestPoints && !oneRow; --points) {
        buttonFont.setPointSize(points);
        // The compact widths are tried only when the full ones do not fit, and both before the
        // text shrinks by another point.
        oneRow = fits(false) || fits(true);
    }
    // Read after the loop because the size hint depends on the font chosen there. The Exit button
    // can stand for the others, as it is on the row in both modes.
    const double height = s.unitsY(qMax(buttonHeight, cmdClose->sizeHint().height()));
    // Where even the smallest text leaves the window (a third of a small or high-density screen), the
    // groups go on two rows rather than cut their captions.
    const std::size_t firstRowGroups = oneRow ? groups.size() : groups.size() / 2;
    // Places the groups from "from" up to but not including "to". Both modes have five groups, so
    // two rows hold 5 / 2 = 2 groups and the other 3.
    const auto placeRow = [&](std::size_t from, std::size_t to, double top) {
        const std::vector<std::vector<double>> rowWidths(widths.begin() + long(from), widths.begin() + long(to));
        const ButtonRow row = arrangeButtonRow(rowWidths, 8, readingMode() ? 8 : 7);
        // The row's positions come as one flat list over its groups, so this index runs on from
        // group to group.
        std::size_t k = 0;
        for (std::size_t g = from; g < to; ++g) {
            for (QPushButton *b : groups[g]) {
                b->setGeometry(s.rect(row.lefts[k], top, row.widths[k], height));
                b->show();
                ++k;
            }
        }
    };
    const double rowsHeight = oneRow ? height : 2 * height;
    // With rows 5 units high, a single row starts at 95; two rows start at 90 and 95.
    placeRow(0, firstRowGroups, 100 - rowsHeight);
    if (!oneRow) {
        placeRow(firstRowGroups, groups.size(), 100 - height);
    }
    cmdEditParagraph->setEnabled(editorAvailable());

    const double lines = readingMode() ? 3.1 : 1.1;
    const double legendHeight
        = lines * s.unitsY(fontMetrics().boundingRect(QStringLiteral("1234567890ABCDEF")).height());
    // With a text line of 2 units and one row of 5, reading gives 100 - 6.2 - 5 - 0.5 = 88.3, and
    // MaxTotalHeight ends at 87.8.
    const double legendTop = 100 - legendHeight - rowsHeight - 0.5;
    setLegendGeometry(s.rect(5, legendTop, 90, legendHeight));
    setLegendClickable(readingMode() && editorAvailable());
    MaxTotalHeight = legendTop - 0.5;

    // Form_Activate() compares this with the present size to see whether a new layout is due.
    arrangedSize_ = size();
    // The level runs from 0, the fewest and largest pictures, to 4. Both buttons are set here, so
    // each change of level has to come back to this method.
    cmdZoomOut->setEnabled(Nblines < 4);
    cmdZoomIn->setEnabled(Nblines > 0);
}

// Next Pictures, zoom and the legend ------------------------------------------------------------------

void frmVistamo::cmdNextImages_Click()
{
    // While candidates are left the place in the story stays and more of them are shown. Once they
    // run out the reader moves to the next paragraph; when browsing there is none, and nothing
    // happens.
    if (pictureSelection().candidateCount() > 0) {
        const CurtainScope covered(*this);
        DisplayImagesFromList(Nblines, false);
        setNextPicturesLegend();
    } else {
        DisplayNextParagraph();
    }
}

// Puts back the legend that fits the mode: the count of pictures left when browsing, the
// invitation in an empty chapter, otherwise the paragraph's text, whose markers depend on the
// pictures now shown.
void frmVistamo::setNextPicturesLegend()
{
    if (!readingMode()) {
        DisplayForm->setLegend(tr("%n images left", nullptr, int(pictureSelection().candidateCount())));
    } else if (emptyChapter_) {
        showEmptyChapterLegend(emptyChapterName_);
    } else {
        showParagraphLegend();
    }
}

void frmVistamo::zoomTo(qint16 level)
{
    Nblines = level;
    const CurtainScope covered(*this);
    DisplayImagesFromList(Nblines, true);
    setNextPicturesLegend();
    // Run last to enable or disable the zoom buttons for the new level.
    ArrangeReaderControls();
}

void frmVistamo::cmdZoomIn_Click()
{
    // Tested here as well as on the button, because the zoom keys call this method directly.
    if (Nblines > 0) {
        zoomTo(qint16(Nblines - 1));
    }
}

void frmVistamo::cmdZoomOut_Click()
{
    if (Nblines < 4) {
        zoomTo(qint16(Nblines + 1));
    }
}

// Leaving the reader ------------------------------------------------------------------------------------

void frmVistamo::cmdEditParagraph_Click()
{
    if (readingMode() && editorAvailable()) {
        EditCurrentParagraph();
    }
}

void frmVistamo::lblLegend_Click()
{
    cmdEditParagraph_Click();
}

void frmVistamo::EditCurrentParagraph()
{
    // Taken once, so that the form named to the editor as its caller is also the one hidden at the
    // end.
    PictureScreen *form = DisplayForm;
    if (form != this) {
        sharedWindowState = windowStateMaximized; // the editor opens maximized too
    }
    editor.CallingForm = form;
    editor.ChapterId = reader.CurrentChapter;
    // 0 in an empty chapter, where clicking the legend is the way to its first paragraph.
    editor.ParagraphId = reader.CurrentParagraph;
    showParagraphEditor();
    form->hide();
}

void frmVistamo::cmdClose_Click()
{
    CloseReader();
}

void frmVistamo::CloseReader()
{
    // The main window remembered from the last activation, or else one found by name. If there is
    // neither, the reader just hides.
    if (QWidget *main = mainWindow_ ? mainWindow_.data() : mainWindow()) {
        main->show();
    }
    hide();
}

void frmVistamo::cmdRefresh_Click()
{
    DisplayUndefined(reader.FileSelection, 30000);
}

// Slide show and full-screen view ----------------------------------------------------------------------

void frmVistamo::cmdTimer_Click()
{
    QString legend;
    if (!autoviewOn) {
        // Stays empty only if an error came before an answer was read. A cancelled question still
        // yields 10 seconds, "2.5" yields 2500 milliseconds, and "40" is cut to 32767 and marked
        // as reduced.
        std::optional<SlideShowDelay::Delay> delay;
        reportEngineErrors([&] {
            const auto answer = dialogs().input(tr("Please enter delay in seconds : "),
                SlideShowDelay::proposal(GetTimerDelay()), false, tr("Autoview Mode"));
            delay = SlideShowDelay::fromAnswer(answer);
            // The delay given runs even when the album cannot keep it (the error is shown).
            timImage->setInterval(delay->milliseconds);
            SetTimerDelay(delay->milliseconds);
        });
        if (!delay) {
            return; // no question could be asked: no show without a delay
        }
        const bool reduced = delay->reduced;
        legend = tr("Timer On");
        if (reduced) {
            legend += tr(" (the longest delay is 32.767 seconds)");
        }
    } else {
        legend = tr("Timer Off");
    }
    // Changed only after the question has been dealt with, so leaving above keeps the show off.
    autoviewOn = !autoviewOn;
    if (autoviewOn) {
        timImage->start();
    } else {
        timImage->stop();
    }
    showTimerIcon();
    DisplayForm->setLegendNote(legend); // beside the paragraph's text, which stays
}

void frmVistamo::showTimerIcon()
{
    cmdTimer->setIcon(autoviewOn ? desktopIcon(QStringLiteral("media-playback-pause"), QStyle::SP_MediaPause)
                                 : desktopIcon(QStringLiteral("media-playback-start"), QStyle::SP_MediaPlay));
}

// Starting a running QTimer begins its interval anew, so the screen just shown gets the full
// delay.
void frmVistamo::restartTimerIfOn()
{
    if (autoviewOn) {
        timImage->start();
    }
}

void frmVistamo::timImage_Timer()
{
    const QWidget *active = QApplication::activeWindow();
    // The show advances only while the reader or its full-screen view is the active window. The
    // timer is not stopped here, so a later tick goes on once one of them is active again.
    if (active != this && (!fullScreen_ || active != fullScreen_.get())) {
        return;
    }
    // In a paragraph each tick moves to the next paragraph, even if pictures are left; without one
    // it pages through the pictures.
    if (reader.CurrentParagraph != 0) {
        DisplayNextParagraph();
        return;
    }
    // As the Down arrow.
    timImage->stop();
    cmdNextImages_Click();
    restartTimerIfOn();
}

void frmVistamo::cmdHideMenu_Click()
{
    // The full-screen view is for reading only; when browsing, the F11 key ends here too.
    if (!readingMode()) {
        return;
    }
    frmFullScreen &view = fullScreen();
    if (const QScreen *screen = this->screen()) {
        view.setGeometry(screen->geometry()); // its size from the start, before the desktop makes it full screen
    }
    // Set before the view is shown, since its resize and activation make the reader draw on
    // DisplayForm.
    DisplayForm = &view;
    view.CallingForm = this;
    view.show();
    hide();
}

// Keys -------------------------------------------------------------------------------------------------

bool frmVistamo::Form_KeyDown(const QKeyEvent &event, bool fromFullScreen)
{
    const int key = event.key();
    if (key == Qt::Key_F1) {
        // Left to the base class, and the slide show's timer is not touched.
        return false;
    }
    // Stopped while the command runs, so that no tick moves the reader on in the middle of it or
    // behind a question. The end of the method starts it again with a full interval.
    timImage->stop();
    const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
    switch (key) {
    case Qt::Key_E:
        cmdEditParagraph_Click();
        break;
    case Qt::Key_Down:
    case Qt::Key_Space:
        cmdNextImages_Click();
        break;
    case Qt::Key_Right:
    case Qt::Key_N:
        cmdNextParagraph_Click();
        break;
    case Qt::Key_Left:
    case Qt::Key_P:
        cmdPreviousParagraph_Click();
        break;
    case Qt::Key_PageDown:
        GoToNextChapter();
        break;
    case Qt::Key_PageUp:
        GoToTopOfChapter();
        break;
    // "+" makes the pictures larger, "-" smaller, as in every viewer: on the keypad, on the main row
    // (where "+" is shifted "=") and with Ctrl.
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        cmdZoomIn_Click();
        break;
    case Qt::Key_Minus:
        cmdZoomOut_Click();
        break;
    case Qt::Key_Asterisk:
        // Only the keypad's asterisk switches the slide show; the one on the main keys does
        // nothing.
        if (keypad) {
            cmdTimer_Click();
        }
        break;
    case Qt::Key_T:
        cmdTimer_Click();
        break;
    case Qt::Key_Delete:
        // Pictures are deleted from the reader's own window only, not from the full-screen view.
        if (!fromFullScreen) {
            deletePictureInUse();
        }
        break;
    case Qt::Key_F11:
        if (fromFullScreen) {
            fullScreen().ReturnToReader();
        } else {
            cmdHideMenu_Click();
        }
        break;
    case Qt::Key_F5:
        if (!readingMode()) {
            cmdRefresh_Click();
        }
        break;
    case Qt::Key_Q:
    case Qt::Key_Escape:
        // Leaves one level at a time: from full screen to the reader, and from there to the main
        // window.
        if (fromFullScreen) {
            fullScreen().ReturnToReader();
        } else {
            CloseReader();
        }
        break;
    default:
        break;
    }
    restartTimerIfOn();
    // Keys without a command count as handled too, so they do not reach the base class.
    return true;
}

void frmVistamo::deletePictureInUse()
{
    const int focused = focusedPicture();
    // The picture with the keyboard focus wins over the one under the mouse.
    const int i = focused >= 0 ? focused : hoveredPicture_;
    // Nothing to delete when neither gives a picture, or when that slot is empty or hidden.
    if (i < 0 || i >= PictureCount || tag[i].isEmpty() || !imgImage[i]->isVisible()) {
        return;
    }
    const QString file = tag[i];
    bool removed = false;
    // An error, or false from DeletePicture(), leaves the picture on the screen and in the
    // selection.
    if (!reportEngineErrors([&] { removed = DeletePicture(file); }) || !removed) {
        return;
    }
    pictureSelection().RemoveShownPicture(file);
    // The slot is emptied but the other pictures keep their places. Its tag must go as well, or a
    // second Delete could find the file's name again.
    imgImage[i]->hide();
    tag[i].clear();
    place[i].reset();
}

namespace GeneralModule {

frmVistamo &readerForm()
{
    // Becomes null when the form is destroyed, so the test below never hands out a dangling
    // pointer.
    static QPointer<frmVistamo> form;
    if (!form) {
        form = new frmVistamo;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, form, &QObject::deleteLater);
    }
    return *form;
}

// Only stores the function; the reader's window is built when readerForm() is first called.
void installReader()
{
    // The paragraph editor comes back to the display form it was opened from: the reader or its
    // full-screen view.
    showReader = [] { readerForm().DisplayForm->show(); };
}

} // namespace GeneralModule
