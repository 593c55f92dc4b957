/*
 * Checks that F1 and the Help menu show the section that belongs to the window in use, and that
 * the help window can be worked from the keyboard. A section is an anchor in the help document
 * that bears the window's objectName, so that name ties the two together. The tests look for the
 * visible help window and measure where the anchor's text lies in it, so they check what a user
 * would see. The fixture closes the help after each test to let the next one begin without it.
 */
#include "../reader/ReaderFixture.h"
#include "AllWindows.h"
#include "ModalDriver.h"
#include "TestSupport.h"

#include "cache/frmCDBuffer.h"
#include "catalogue/frmEditImage.h"
#include "catalogue/frmEditLabels.h"
#include "catalogue/frmEditTables.h"
#include "catalogue/frmLoadFiles.h"
#include "catalogue/frmReloadPictures.h"
#include "catalogue/frmSelectImages.h"
#include "editor/frmEditParagraph.h"
#include "export/frmExportStory.h"
#include "platform/HelpWindow.h"
#include "reader/frmFullScreen.h"
#include "shell/frmAbout.h"
#include "shell/frmOpenChapter.h"
#include "store/frmPassword.h"
#include "story/frmOrganizeParagraphs.h"
#include "story/frmRepairAlbum.h"

#include <QAbstractTextDocumentLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>
#include <QTest>
#include <QTextBlock>

#include <functional>
#include <memory>

using namespace GeneralModule;

namespace {

// Anchor names are kept in the character format of text fragments, so the fragments of each block
// are searched. The result is an invalid block when no anchor has the name.
QTextBlock anchorBlock(const QTextDocument &document, const QString &name)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().anchorNames().contains(name)) {
                return block;
            }
        }
    }
    return {};
}

// The section's heading is the first thing in view, or as near as the end of the document lets it come.
::testing::AssertionResult showsSection(const HelpWindow *help, const QString &section)
{
    if (!help || !help->isVisible()) {
        return ::testing::AssertionFailure() << "the help window is not shown";
    }
    const QTextBlock block = anchorBlock(*help->document(), section);
    if (!block.isValid()) {
        return ::testing::AssertionFailure() << "the help has no section " << section.toStdString();
    }
    const QScrollBar *bar = help->verticalScrollBar();
    // The layout gives the block's place in the whole document, and taking off the scroll value
    // gives its distance from the top of the view. A block at 1200 with the bar at 1196 is 4
    // pixels down, within the limit of 6 that a document margin of 4 gives.
    const int top = int(help->document()->documentLayout()->blockBoundingRect(block).top()) - bar->value();
    const int margin = int(help->document()->documentMargin()) + 2;
    // A section near the end cannot be scrolled to the top. With the bar at its maximum it may
    // stand lower, as long as it starts inside the view, which the next condition checks.
    const bool atTop = (top >= -2 && top <= margin) || (bar->value() == bar->maximum() && top > 0);
    if (!atTop || top >= help->viewport()->height()) {
        return ::testing::AssertionFailure() << section.toStdString() << " is " << top << " pixels from the top";
    }
    // Several short sections can be in view together at the end, so the address must name the
    // right one too, if the window has an address.
    if (!help->source().isEmpty() && help->source().fragment() != section) {
        return ::testing::AssertionFailure() << "the help shows " << help->source().toString().toStdString();
    }
    return ::testing::AssertionSuccess();
}

// Gives null when no help window is visible. One that is closed but not yet deleted is passed
// over.
HelpWindow *shownHelp()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *help = qobject_cast<HelpWindow *>(w); help && help->isVisible()) {
            return help;
        }
    }
    // Over a modal window the help is one of its windows.
    for (QWidget *w : QApplication::allWidgets()) {
        if (auto *help = qobject_cast<HelpWindow *>(w); help && help->isVisible()) {
            return help;
        }
    }
    return nullptr;
}

void closeHelp()
{
    if (HelpWindow *help = shownHelp()) {
        help->close();
    }
    // Deletion put off with deleteLater normally waits for the event loop. It is forced here so
    // that a closed help window does not last into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class ContextHelpTest : public ReaderFixture {
protected:
    void SetUp() override
    {
        ReaderFixture::SetUp();
        HelpWindow::installContextHelp();
    }
    void TearDown() override
    {
        closeHelp();
        ReaderFixture::TearDown();
    }
};

TEST_F(ContextHelpTest, EveryWindowHasItsSectionInTheHelp)
{
    // Each window as the program makes it, so that its section follows its real objectName.
    std::vector<WindowMaker> windows {
        [] { return std::make_unique<frmVistamo>(); },
        [this] { return std::unique_ptr<QWidget>(new frmFullScreen(*form)); },
        [] { return std::make_unique<frmEditParagraph>(); },
    };
    // Takes the list without the help window, which is not among the windows that need a section
    // here. The functions are moved out of a temporary list that lives until the loop ends.
    for (WindowMaker &make : everyAlbumWindow(chapters[0])) {
        windows.push_back(std::move(make));
    }
    HelpWindow help;
    ASSERT_TRUE(help.hasSection(HelpWindow::contents));
    QStringList names;
    for (const auto &make : windows) {
        const std::unique_ptr<QWidget> window = make();
        const QString name = window->objectName();
        // An assertion and not an expectation, as the name is the key for all that follows.
        ASSERT_TRUE(name.startsWith(QLatin1String("frm"))) << name.toStdString();
        names.append(name);
        EXPECT_TRUE(help.hasSection(name)) << "no help section for " << name.toStdString();
        EXPECT_EQ(help.sectionFor(window.get()), name);
    }
    names.removeDuplicates();
    // Two windows with the same name would share one section, and the shorter list of names would
    // show it.
    EXPECT_EQ(names.size(), int(windows.size()));
    // A window without a section of its own (a message box) gets the section of the window it belongs to.
    frmAbout about;
    // The box has no name of its own, so the search has to go on to its parent. With no window at
    // all the contents are the answer.
    QWidget box(&about, Qt::Dialog);
    EXPECT_EQ(help.sectionFor(&box), QStringLiteral("frmAbout"));
    EXPECT_EQ(help.sectionFor(nullptr), HelpWindow::contents);
}

TEST_F(ContextHelpTest, F1InTheReaderOpensTheReadersSectionAndLeavesTheSlideShowAlone)
{
    open(chapters[0]);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    autoviewOn = true;
    form->timImage->start(5000);
    // Lets the delay run down below 4950 first. A restart by F1 would put it back to about 5000,
    // which the check after the key can tell from a timer left alone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->timImage->remainingTime() < 4950; }));
    const QString legend = form->lblLegend->text();

    key(Qt::Key_F1);
    EXPECT_TRUE(showsSection(shownHelp(), QStringLiteral("frmVistamo")));
    EXPECT_TRUE(form->timImage->isActive());
    EXPECT_LT(form->timImage->remainingTime(), 4950) << "F1 restarted the slide-show delay";
    EXPECT_EQ(form->lblLegend->text(), legend) << "F1 moved the reader";
    // Ends the slide show before the full-screen part, so no picture change falls into it.
    autoviewOn = false;
    form->timImage->stop();

    // The full-screen view has its own section, and the same help window shows it.
    HelpWindow *help = shownHelp();
    frmFullScreen view(*form);
    view.show();
    QTest::keyClick(&view, Qt::Key_F1);
    EXPECT_EQ(shownHelp(), help) << "one help window for the run";
    EXPECT_TRUE(showsSection(help, QStringLiteral("frmFullScreen")));
    view.hide();
}

TEST_F(ContextHelpTest, F1InAModalWindowOpensItsSectionAndTheHelpOutlivesIt)
{
    // A QPointer becomes null if the help is deleted along with the dialog, so the checks after
    // exec fail cleanly and do not read a destroyed window.
    QPointer<HelpWindow> help;
    // Set up before exec, which blocks until the dialog closes. The function runs while the dialog
    // is open, and its reject is what lets exec return.
    ModalDriver driver(QStringLiteral("frmRepairAlbum"), [&](QDialog &dialog) {
        QTest::keyClick(&dialog, Qt::Key_F1);
        help = shownHelp();
        EXPECT_TRUE(showsSection(help, QStringLiteral("frmRepairAlbum")));
        // Only the modal window's own windows take input while it is open.
        EXPECT_EQ(help ? help->parentWidget() : nullptr, &dialog);
        dialog.reject();
    });
    frmRepairAlbum window(&mainWindow);
    window.exec();
    // The checks inside the function count only if it ran, so this makes sure that it did, and
    // just once.
    EXPECT_EQ(driver.runs(), 1);
    ASSERT_TRUE(help);
    EXPECT_TRUE(help->isVisible()) << "the help stays open when the window it was asked from closes";
    // The help must have been taken from the dialog, as a child window is destroyed together with
    // its parent.
    EXPECT_EQ(help->parentWidget(), nullptr);
}

TEST_F(ContextHelpTest, TheHelpMenuOpensTheContentsAndF1TheMainWindowsSection)
{
    frmOpenChapter window;
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The key goes to the list and not to the window, so the section has to be found from the
    // control's window.
    QTest::keyClick(window.lstChapter, Qt::Key_F1);
    EXPECT_TRUE(showsSection(shownHelp(), QStringLiteral("frmOpenChapter")));
    window.mnuHelpContents->trigger();
    EXPECT_TRUE(showsSection(shownHelp(), HelpWindow::contents));
    EXPECT_EQ(shownHelp()->verticalScrollBar()->value(), 0);
}

TEST_F(ContextHelpTest, TheHelpGoesBackAndForthSearchesAndClosesFromTheKeyboard)
{
    HelpWindow *help = HelpWindow::showHelp(QStringLiteral("frmVistamo"));
    ASSERT_TRUE(showsSection(help, QStringLiteral("frmVistamo")));
    help->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(help));
    if (const QScreen *screen = help->screen()) {
        // The larger of the two sizes in each direction equals the screen only if the help exceeds
        // it in neither. A help 1100 high on a screen 1024 high gives 1100 and fails.
        EXPECT_TRUE(screen->availableGeometry().size().expandedTo(help->size()) == screen->availableGeometry().size())
            << "larger than the screen";
    }
    // Gives the history a second entry. Back must then return to the reader's section and Forward
    // to the contents.
    QTest::mouseClick(help->cmdContents, Qt::LeftButton);
    EXPECT_TRUE(showsSection(help, HelpWindow::contents));
    ASSERT_TRUE(help->cmdBack->isEnabled());
    // The buttons' letters click them a moment later, as a button pressed from the keyboard shows itself down.
    QTest::keyClick(help, Qt::Key_B, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return bool(showsSection(help, QStringLiteral("frmVistamo"))); }));
    QTest::keyClick(help, Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return bool(showsSection(help, HelpWindow::contents)); }));

    QTest::keyClick(help, Qt::Key_S, Qt::AltModifier);
    ASSERT_EQ(QApplication::focusWidget(), help->txtSearch);
    QTest::keyClicks(help->txtSearch, QStringLiteral("slide show"));
    QTest::keyClick(help->txtSearch, Qt::Key_Return);
    // After a match the cursor stands at its end, and "slide show" has ten characters, so the ten
    // before the cursor are the text found. Lower case lets a match at the start of a sentence
    // count.
    const auto found = [help] { return help->toPlainText().mid(help->textCursor().position() - 10, 10).toLower(); };
    EXPECT_EQ(found(), QStringLiteral("slide show"));
    const int first = help->textCursor().position();
    QTest::keyClick(help->txtSearch, Qt::Key_Return);
    // The second Return must go on from the first match and not find the same one again.
    EXPECT_NE(help->textCursor().position(), first) << "the next one";
    EXPECT_EQ(found(), QStringLiteral("slide show"));

    QTest::keyClick(help->txtSearch, Qt::Key_Escape);
    EXPECT_FALSE(help->isVisible());
    // Carries out a deletion left pending by the closing, so the old pointer must not be used from
    // here until showHelp has given a new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    help = HelpWindow::showHelp();
    help->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(help));
    QTest::keyClick(help, Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(help->isVisible());
}
