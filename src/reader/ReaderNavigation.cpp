// The reader's place in the story: the chapter, paragraph or browsing selection shown, and the steps
// along the chains.
#include "reader/frmVistamo.h"

#include "catalogue/EngineErrorReport.h"
#include "selection/ParagraphMarkup.h"
#include "selection/PictureSelection.h"
#include "store/AlbumAccess.h"
#include "store/GeneralModule.h"

#include <QLabel>

using namespace GeneralModule;

namespace {

// The search shows its progress in the legend.
class LegendProgress : public ProgressLabel {
public:
    // Holds only a reference: the label must outlive the search that reports to it.
    explicit LegendProgress(QLabel &label)
        : label_(label)
    {
    }
    void setText(const QString &text) override { label_.setText(text); }
    void repaint() override { label_.repaint(); }

private:
    QLabel &label_;
};

} // namespace

// Settles which paragraph stands for the chapter and leaves the drawing to DisplayParagraph(); a
// chapter without one gets a screen of its own.
void frmVistamo::DisplayChapter()
{
    if (reader.CurrentChapter == 0) {
        return;
    }
    reportEngineErrors([&] {
        const auto chapter = StoryWalk::findChapter(reader.CurrentChapter);
        // A first paragraph that is linked but cannot be found counts as none. A dangling link
        // thus leads to the empty chapter's screen, not to a paragraph that DisplayParagraph()
        // would refuse to draw.
        reader.CurrentParagraph
            = chapter && StoryWalk::findParagraph(chapter->firstParagraph) ? chapter->firstParagraph : 0;
        if (reader.CurrentParagraph != 0) {
            DisplayParagraph();
            return;
        }
        // An empty chapter: some pictures, and the invitation to write its first paragraph.
        emptyChapter_ = true;
        emptyChapterName_ = chapter ? chapter->name : QString();
        DisplayUndefined(QStringLiteral("*"), 100);
        // Title and legend follow DisplayUndefined(), which puts its own caption on the reader's
        // window and hands the legend to the search for its progress.
        DisplayForm->setWindowTitle(emptyChapterName_);
        showEmptyChapterLegend(emptyChapterName_);
    });
}

void frmVistamo::showEmptyChapterLegend(const QString &name)
{
    DisplayForm->setLegend(tr("Click HERE to create first paragraph of the new chapter '%1'").arg(name));
}

void frmVistamo::DisplayParagraph()
{
    if (reader.CurrentParagraph == 0) {
        return;
    }
    // Cleared here so that setNextPicturesLegend() shows this paragraph's text again rather than
    // the invitation of an empty chapter seen before.
    emptyChapter_ = false;
    DisplayForm->DisplayedParagraph = reader.CurrentParagraph;
    reportEngineErrors([&] {
        const auto paragraph = StoryWalk::findParagraph(reader.CurrentParagraph);
        if (!paragraph) {
            return;
        }
        if (paragraph->chapter > 0) {
            if (const auto chapter = StoryWalk::findChapter(paragraph->chapter)) {
                DisplayForm->setWindowTitle(chapter->name);
            }
        }
        // Puts rsParagraph on the current record once more, since the search and the legend read
        // their fields from that record set.
        StoryWalk::findParagraph(reader.CurrentParagraph);
        // Declared ahead of the search, so that the old grid stays in view until the new pictures
        // are placed and the legend is written.
        const CurtainScope covered(*this);
        LegendProgress progress(*DisplayForm->lblLegend);
        // Searched ahead while the previous paragraph was read, or now.
        if (auto found = paragraphAhead_.take(reader.CurrentParagraph)) {
            pictureSelection().TakeFound(std::move(*found), progress);
        } else {
            pictureSelection().SelectParagraphPictures(*rsParagraph, progress, ParagraphLookAhead::MaxImages);
        }
        pickAtRandom = true; // a story's pictures always come at random after the linked ones
        DisplayImagesFromList(Nblines, false);
        // Comes after the pictures because the text is expanded with LastImageDisplayed, and
        // because it replaces what the search left in the legend.
        showParagraphLegend();
    });
}

// Looks the paragraph up again instead of relying on where rsParagraph stands: Next Pictures and
// zoom also come here, long after the paragraph was opened.
void frmVistamo::showParagraphLegend()
{
    if (!StoryWalk::findParagraph(reader.CurrentParagraph)) {
        return;
    }
    const QString text = rsParagraph->Fields(QStringLiteral("Text")).toString();
    DisplayForm->setLegend(ExpandPictureMarkers(text, LastImageDisplayed));
}

// Shows pictures chosen by the browsing selection instead of by a stored paragraph. MaxImages goes
// to the search: an empty chapter passes 100, browsing 30000.
void frmVistamo::DisplayUndefined(const QString &FileSelection, qint32 MaxImages)
{
    // With the selection "-" and the files "*" the title reads "Index pictures from *"; without
    // files the second part is left out.
    QString caption = reader.ImageSelection == QLatin1String("-") ? tr("Index pictures") : tr("Show all pictures");
    if (!FileSelection.isEmpty()) {
        caption = tr("%1 from %2").arg(caption, FileSelection);
    }
    setWindowTitle(caption);
    reportEngineErrors([&] {
        // A paragraph that is never saved carries the browsing selection.
        rsParagraph->AddNew();
        try {
            for (int i = 0; i < 12; ++i) {
                // Car0 to Car11 all get the same selection, so the search can read this record
                // like a stored paragraph.
                rsParagraph->Fields(QStringLiteral("Car%1").arg(i)) = reader.ImageSelection;
            }
            rsParagraph->Fields(QStringLiteral("FileSelection")) = FileSelection;
            LegendProgress progress(*DisplayForm->lblLegend);
            pictureSelection().SelectParagraphPictures(*rsParagraph, progress, MaxImages);
        } catch (...) {
            // The added record is dropped before the error travels on to reportEngineErrors();
            // otherwise rsParagraph would stay in the middle of an addition.
            rsParagraph->CancelUpdate();
            throw;
        }
        rsParagraph->CancelUpdate();
        const CurtainScope covered(*this);
        DisplayImagesFromList(Nblines, false);
    });
}

void frmVistamo::go(const StoryWalk::Target &target)
{
    using Show = StoryWalk::Target::Show;
    if (target.show == Show::Nothing) {
        return;
    }
    // Taken over for a paragraph too, as a step past the end of a chapter lands in another one.
    reader.CurrentChapter = target.chapter;
    if (target.show == Show::Paragraph) {
        reader.CurrentParagraph = target.paragraph;
        DisplayParagraph();
    } else {
        // Only the chapter is known here; DisplayChapter() picks the paragraph itself.
        DisplayChapter();
    }
}

void frmVistamo::walk(StoryWalk::Target (*step)(qint32 chapter, qint32 paragraph))
{
    StoryWalk::Target target;
    // Only the search for the target runs in this guard. If it fails, go() is not called and the
    // reader's place stays as it was; the display methods guard themselves.
    if (reportEngineErrors([&] { target = step(reader.CurrentChapter, reader.CurrentParagraph); })) {
        go(target);
    }
}

// The paragraph steps need a current paragraph, the chapter steps a current chapter.
void frmVistamo::DisplayNextParagraph()
{
    // In an empty chapter the current paragraph is 0, so this does nothing there and the chapter
    // steps are the way out.
    if (reader.CurrentParagraph != 0) {
        walk(&StoryWalk::nextParagraph);
    }
}

void frmVistamo::DisplayPreviousParagraph()
{
    if (reader.CurrentParagraph != 0) {
        walk(&StoryWalk::previousParagraph);
    }
}

void frmVistamo::GoToNextChapter()
{
    if (reader.CurrentChapter != 0) {
        walk(&StoryWalk::nextChapter);
    }
}

void frmVistamo::GoToTopOfChapter()
{
    if (reader.CurrentChapter != 0) {
        walk(&StoryWalk::topOfChapter);
    }
}

void frmVistamo::cmdNextParagraph_Click()
{
    DisplayNextParagraph();
}

void frmVistamo::cmdPreviousParagraph_Click()
{
    DisplayPreviousParagraph();
}

void frmVistamo::cmdNextChapter_Click()
{
    GoToNextChapter();
}

void frmVistamo::cmdPreviousChapter_Click()
{
    // Uses the top-of-chapter step, so from the middle of a chapter the button first returns to
    // that chapter's start.
    GoToTopOfChapter();
}
