// Reading the story: the paragraphs shown, in which order, with which caption and legend.
#include "ReaderFixture.h"

#include "selection/ParagraphMarkup.h"

#include <QPushButton>

using namespace GeneralModule;

namespace {

class NavigationTest : public ReaderFixture { };

TEST_F(NavigationTest, ReadChapterShowsItsFirstParagraphWithItsNameAndExpandedLegend)
{
    open(chapters[0]);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Spring"));
    EXPECT_EQ(form->DisplayedParagraph, p[0]);
    EXPECT_EQ(reader.CurrentParagraph, p[0]);
    const QStringList shown = shownFiles();
    ASSERT_FALSE(shown.isEmpty());
    // The legend's marker describes the last picture placed.
    EXPECT_EQ(form->LastImageDisplayed, shown.last());
    const int k = pictures.indexOf(form->LastImageDisplayed);
    EXPECT_EQ(form->lblLegend->text(), QStringLiteral("First: Legend %1").arg(k));
    EXPECT_TRUE(form->lblLegend->isVisible());
}

TEST_F(NavigationTest, ParagraphStepsSkipEmptyChaptersAndWrapForwardOnly)
{
    open(chapters[0]);
    // Forward through the whole story and round to its start, past the empty chapters.
    QVector<qint32> forward;
    QStringList captions;
    for (int n = 0; n < 6; ++n) {
        key(n % 2 ? Qt::Key_Right : Qt::Key_N);
        forward.append(form->DisplayedParagraph);
        captions.append(form->windowTitle());
    }
    EXPECT_EQ(forward, (QVector<qint32> { p[1], p[2], p[3], p[4], p[0], p[1] }));
    EXPECT_EQ(captions, (QStringList { "Spring", "Summer", "Autumn", "Autumn", "Spring", "Spring" }));
    EXPECT_EQ(form->lblLegend->text(), QStringLiteral("Second"));

    // Backward: into the previous chapter's last paragraph, past the empty one, and no wrap at the start.
    QVector<qint32> backward;
    reader.CurrentChapter = chapters[3];
    reader.CurrentParagraph = p[4];
    for (int n = 0; n < 6; ++n) {
        key(n % 2 ? Qt::Key_Left : Qt::Key_P);
        backward.append(form->DisplayedParagraph);
    }
    EXPECT_EQ(backward, (QVector<qint32> { p[3], p[2], p[1], p[0], p[0], p[0] }));
    EXPECT_EQ(reader.CurrentChapter, chapters[0]);
}

TEST_F(NavigationTest, ChapterStepsGoToTheTopThenToThePreviousChapter)
{
    open(chapters[3]);
    key(Qt::Key_Right);
    ASSERT_EQ(form->DisplayedParagraph, p[4]);

    key(Qt::Key_PageUp); // the chapter's first paragraph
    EXPECT_EQ(form->DisplayedParagraph, p[3]);
    key(Qt::Key_PageUp); // the previous chapter's first paragraph
    EXPECT_EQ(reader.CurrentChapter, chapters[2]);
    EXPECT_EQ(form->DisplayedParagraph, p[2]);
    key(Qt::Key_PageUp); // the previous chapter is empty: its invitation
    EXPECT_EQ(reader.CurrentChapter, chapters[1]);
    EXPECT_EQ(reader.CurrentParagraph, 0);
    EXPECT_EQ(
        form->lblLegend->text(), QStringLiteral("Click HERE to create first paragraph of the new chapter 'Empty'"));
    key(Qt::Key_PageUp); // from an empty chapter: the nearest previous chapter with a paragraph
    EXPECT_EQ(reader.CurrentChapter, chapters[0]);
    EXPECT_EQ(form->DisplayedParagraph, p[0]);
    key(Qt::Key_PageUp); // the story's first paragraph: nothing happens
    EXPECT_EQ(reader.CurrentChapter, chapters[0]);
    EXPECT_EQ(form->DisplayedParagraph, p[0]);

    key(Qt::Key_PageDown);
    EXPECT_EQ(reader.CurrentChapter, chapters[1]); // the next chapter, even empty
    QTest::mouseClick(form->cmdNextChapter, Qt::LeftButton);
    EXPECT_EQ(form->DisplayedParagraph, p[2]);
    key(Qt::Key_PageDown);
    key(Qt::Key_PageDown);
    EXPECT_EQ(reader.CurrentChapter, chapters[4]);
    // The last chapter is empty: the story's last paragraph.
    key(Qt::Key_PageDown);
    EXPECT_EQ(reader.CurrentChapter, chapters[3]);
    EXPECT_EQ(form->DisplayedParagraph, p[4]);
    key(Qt::Key_PageDown); // on the last paragraph of the last chapter with one... Void comes next
    EXPECT_EQ(reader.CurrentChapter, chapters[4]);
}

TEST_F(NavigationTest, AnEmptyChapterInvitesToWriteItsFirstParagraphWhateverIsShown)
{
    open(chapters[1]);
    const QString invitation = QStringLiteral("Click HERE to create first paragraph of the new chapter 'Empty'");
    EXPECT_EQ(form->lblLegend->text(), invitation);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Empty"));
    EXPECT_FALSE(shownFiles().isEmpty());
    EXPECT_LE(pictureSelection().candidateCount() + pictureSelection().shownList().size(), 100);
    // Left to us: the invitation stays after Next Pictures and the zooms.
    key(Qt::Key_Space);
    EXPECT_EQ(form->lblLegend->text(), invitation);
    QTest::mouseClick(form->cmdZoomOut, Qt::LeftButton);
    EXPECT_EQ(form->lblLegend->text(), invitation);
    QTest::mouseClick(form->cmdZoomIn, Qt::LeftButton);
    EXPECT_EQ(form->lblLegend->text(), invitation);
    // The paragraph steps need a paragraph.
    key(Qt::Key_Right);
    key(Qt::Key_Left);
    EXPECT_EQ(reader.CurrentChapter, chapters[1]);

    // Without the paragraph editor, editing is disabled rather than faked.
    EXPECT_FALSE(form->cmdEditParagraph->isEnabled());
    EXPECT_FALSE(form->legendClickable());
    key(Qt::Key_E);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(NavigationTest, EditingOpensTheEditorOnTheParagraphOrOnANewOne)
{
    int opened = 0;
    showParagraphEditor = [&] { ++opened; };
    for (const bool empty : { false, true }) {
        open(empty ? chapters[1] : chapters[0]);
        ASSERT_TRUE(form->legendClickable());
        if (empty) {
            QTest::mouseClick(form->lblLegend, Qt::LeftButton);
        } else {
            key(Qt::Key_E);
        }
        EXPECT_EQ(editor.CallingForm, form.get());
        EXPECT_EQ(editor.ChapterId, empty ? chapters[1] : chapters[0]);
        EXPECT_EQ(editor.ParagraphId, empty ? 0 : p[0]);
        EXPECT_FALSE(form->isVisible());
    }
    EXPECT_EQ(opened, 2);

    // Back from the editor: the edited paragraph with a new choice of pictures.
    reader.CallingForm = &mainWindow;
    mainWindow.setObjectName(QStringLiteral("frmEditParagraph"));
    reader.CurrentChapter = chapters[2];
    reader.CurrentParagraph = p[2];
    showAndWait(*form);
    EXPECT_EQ(form->DisplayedParagraph, p[2]);
    EXPECT_EQ(form->lblLegend->text(), QStringLiteral("Third"));
}

TEST_F(NavigationTest, ADamagedChainIsReadAsFarAsItsLinksGo)
{
    // Autumn's last paragraph points back to its first, and Summer points to a chapter that does not exist.
    rsParagraph->FindFirst(QStringLiteral("[Id]=%1").arg(p[4]));
    rsParagraph->Edit();
    rsParagraph->Fields(QStringLiteral("NextParagraph")) = p[3];
    rsParagraph->Update();
    rsChapter->FindFirst(QStringLiteral("[Id]=%1").arg(chapters[2]));
    rsChapter->Edit();
    rsChapter->Fields(QStringLiteral("NextChapter")) = 9999;
    rsChapter->Update();

    open(chapters[3]);
    key(Qt::Key_PageDown); // Void: the last chapter
    key(Qt::Key_PageDown); // walks Autumn's looping chain to its end, and stops
    EXPECT_EQ(reader.CurrentChapter, chapters[3]);
    EXPECT_EQ(form->DisplayedParagraph, p[4]);
    reader.CurrentChapter = chapters[2];
    reader.CurrentParagraph = p[2];
    key(Qt::Key_Right); // the dangling link counts as the end of the story
    EXPECT_EQ(form->DisplayedParagraph, p[0]);
}

TEST_F(NavigationTest, BrowsingShowsTheSelectionWithItsCaptionAndCounts)
{
    rsImage->FindFirst(QStringLiteral("[File]='%1'").arg(pictures[0]));
    rsImage->Edit();
    rsImage->Fields(QStringLiteral("Car4")) = QStringLiteral("Paris");
    rsImage->Update();

    open(0, QStringLiteral("-"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Index pictures"));
    EXPECT_EQ(form->lblLegend->text(), QStringLiteral("11 images found"));
    EXPECT_FALSE(shownFiles().contains(pictures[0])); // indexed: not among the undefined
    EXPECT_FALSE(form->cmdEditParagraph->isVisible());
    EXPECT_TRUE(form->cmdRefresh->isVisible());
    EXPECT_EQ(form->imgImage[0]->toolTip(), QStringLiteral("Click to index picture"));
    key(Qt::Key_Space);
    EXPECT_EQ(form->lblLegend->text(), QString::number(pictureSelection().candidateCount()) + " images left");
    key(Qt::Key_F5); // Refresh Selection: a new choice from the same selection
    EXPECT_EQ(form->lblLegend->text(), QStringLiteral("11 images found"));

    const QString folder = path(QStringLiteral("pictures/")) + QStringLiteral("*.*");
    open(0, QStringLiteral("*"), folder);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Show all pictures from ") + folder);
    EXPECT_EQ(form->lblLegend->text(), QStringLiteral("12 images found"));
}

} // namespace
