// The main window's commands open the one reader of the run, and the reader gives the main window back.
#include "ReaderFixture.h"

#include "shell/frmOpenChapter.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>

using namespace GeneralModule;

namespace {

// Drives the commands of a real frmOpenChapter against the reader that readerForm() hands out; the
// form built by the base fixture is not the one looked at here.
class MainWindowHooksTest : public ReaderFixture {
protected:
    void SetUp() override
    {
        ReaderFixture::SetUp();
        // The album is recorded as the last one and closed before the window exists, which leaves
        // the opening to Form_Load. The count of five asserted below holds only if the fixture's
        // five chapters reach the list.
        SetLastAlbum(path(QStringLiteral("test.alb")));
        CloseAlbum();
        installReader();
        window = std::make_unique<frmOpenChapter>();
        ASSERT_TRUE(window->Form_Load());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_EQ(window->lstChapter->count(), 5);
    }

    void TearDown() override
    {
        // The reader is reached by reference and outlives the test, so it is hidden rather than
        // destroyed. The main window goes before the album's own teardown, and clearing showReader
        // keeps the hook from reaching the next test.
        readerForm().hide();
        window.reset();
        showReader = nullptr;
        ReaderFixture::TearDown();
    }

    // Runs a command of the main window and waits for the reader it opens.
    frmVistamo &opened(const std::function<void()> &command)
    {
        frmVistamo &r = readerForm();
        // One reader serves the commands in turn, so the legend of the command before would still
        // be there. The marker makes the wait last until the activation has written a new one.
        r.lblLegend->setText(QStringLiteral("(not activated)"));
        command();
        EXPECT_TRUE(QTest::qWaitFor([&] { return r.isVisible() && r.lblLegend->text() != "(not activated)"; }));
        EXPECT_FALSE(window->isVisible());
        return r;
    }

    void backToMainWindow(frmVistamo &r)
    {
        QTest::keyClick(&r, Qt::Key_Q);
        EXPECT_FALSE(r.isVisible());
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->isVisible(); }));
    }

    std::unique_ptr<frmOpenChapter> window;
};

TEST_F(MainWindowHooksTest, ReadingAndBrowsingCommandsOpenTheReader)
{
    window->lstChapter->setCurrentRow(2); // Summer
    frmVistamo &r = opened([&] { QTest::mouseClick(window->cmdReadChapter, Qt::LeftButton); });
    EXPECT_EQ(r.windowTitle(), QStringLiteral("Summer"));
    EXPECT_EQ(r.DisplayedParagraph, p[2]);
    backToMainWindow(r);
    EXPECT_EQ(window->lstChapter->currentRow(), 2); // the chapter last read

    window->lstChapter->setCurrentRow(3);
    opened([&] { QTest::keyClick(window->lstChapter, Qt::Key_Return); });
    EXPECT_EQ(r.DisplayedParagraph, p[3]);
    backToMainWindow(r);

    window->lstChapter->setCurrentRow(0);
    opened([&] { emit window->lstChapter->itemDoubleClicked(window->lstChapter->item(0)); });
    EXPECT_EQ(r.DisplayedParagraph, p[0]);
    backToMainWindow(r);

    // The fixture gives none of its twelve pictures a characteristic, so all twelve count as
    // undefined.
    opened([&] { QTest::mouseClick(window->cmdDisplayUndefined, Qt::LeftButton); });
    EXPECT_EQ(r.windowTitle(), QStringLiteral("Index pictures"));
    EXPECT_EQ(r.lblLegend->text(), QStringLiteral("12 images found"));
    backToMainWindow(r);

    opened([&] { window->mnuAllPictures->trigger(); });
    EXPECT_EQ(r.windowTitle(), QStringLiteral("Show all pictures"));
    backToMainWindow(r);
}

} // namespace
