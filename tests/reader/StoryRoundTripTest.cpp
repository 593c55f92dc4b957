// A story written through the paragraph editor, opened from the reader, reads back in the reader in the
// order it was written.
#include "ReaderFixture.h"

#include "editor/ParagraphTextBox.h"
#include "editor/frmEditParagraph.h"

#include <QPushButton>

using namespace GeneralModule;

namespace {

// Joins a real editor and a real reader through the two hooks, so that each opens the other as in
// the running program.
class StoryRoundTripTest : public ReaderFixture {
protected:
    void SetUp() override
    {
        ReaderFixture::SetUp();
        editorForm = std::make_unique<frmEditParagraph>();
        editorForm->resize(1000, 700);
        showParagraphEditor = [this] { editorForm->show(); };
        // DisplayForm is whichever window shows the story at the time, the reader or its
        // full-screen view, so the editor returns to the right one.
        showReader = [this] { form->DisplayForm->show(); };
    }

    void TearDown() override
    {
        // The editor is destroyed while the album is still there. Both hooks capture this fixture;
        // the base teardown clears only showParagraphEditor, so showReader is cleared here.
        editorForm.reset();
        showReader = nullptr;
        ReaderFixture::TearDown();
    }

    void waitForEditorOn(const QString &text)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] {
            // The title begins the same way for each paragraph, so the text is compared too; a new
            // paragraph is recognised by its empty box.
            return editorForm->isVisible() && editorForm->windowTitle().startsWith("Edit Paragraph from Chapter") &&
                editorForm->txtParagraph->toPlainText() == text;
        }));
    }

    void waitForLegend(const QString &text)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->isVisible() && form->lblLegend->text() == text; }))
            << form->lblLegend->text().toStdString();
    }

    std::unique_ptr<frmEditParagraph> editorForm;
};

TEST_F(StoryRoundTripTest, ParagraphsWrittenFromAnEmptyChapterReadBackInOrder)
{
    open(chapters[1]); // "Empty"
    ASSERT_TRUE(form->cmdEditParagraph->isEnabled());
    QTest::mouseClick(form->cmdEditParagraph, Qt::LeftButton);
    waitForEditorOn(QString());
    EXPECT_FALSE(form->isVisible()) << "the reader hides while the editor is shown";

    const QStringList written { "Once upon a time", "then", "the end" };
    for (int i = 0; i < written.size(); ++i) {
        // The editor already stands on a new first paragraph, so only the later ones are created.
        // No save is called: moving on or leaving has to keep the text.
        if (i > 0) {
            QTest::mouseClick(editorForm->cmdCreateNext, Qt::LeftButton);
            waitForEditorOn(QString());
        }
        editorForm->txtParagraph->setPlainText(written[i]);
    }
    QTest::mouseClick(editorForm->cmdExit, Qt::LeftButton);

    // Back in the reader on the paragraph edited last, then the chapter from its top.
    waitForLegend(written.last());
    EXPECT_FALSE(editorForm->isVisible());
    EXPECT_EQ(reader.CurrentChapter, chapters[1]);
    // The reader returns on the last paragraph, so it goes to the top first; each step must then
    // find the next text written.
    form->GoToTopOfChapter();
    waitForLegend(written[0]);
    for (int i = 1; i < written.size(); ++i) {
        QTest::mouseClick(form->cmdNextParagraph, Qt::LeftButton);
        waitForLegend(written[i]);
    }
    const fixtures::Chains chains = fixtures::checkChains();
    EXPECT_EQ(chains.paragraphs.value(chapters[1]).size(), written.size());
}

} // namespace
