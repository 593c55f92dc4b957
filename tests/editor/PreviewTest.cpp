// The preview: the paragraph's pictures one at a time, linked ones first, with the text expanded for each.
#include "EditorFixture.h"

#include "catalogue/PictureBox.h"
#include "catalogue/frmEditImage.h"
#include "editor/ParagraphTextBox.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>

using namespace GeneralModule;

namespace {

// The album built here has one chapter with one paragraph whose filter is "Beach". One picture
// reaches the preview through a link, two through the filter, one matches the filter but cannot be
// read, and one must not turn up.
class PreviewTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        chapter = fixtures::addChapters({ "Coast" })[0];
        linked = picture("linked.jpg", "Snow", "Up the hill");
        beach1 = picture("beach1.jpg", "Beach", "First swim");
        // This file holds plain text but its row says "Beach", so the filter finds it and it fails
        // when it is opened. It is added between beach1 and beach2, so stepping from one to the
        // other has to pass over it.
        QFile bad(path("broken.jpg"));
        bad.open(QIODevice::WriteOnly);
        bad.write("not a picture");
        bad.close();
        fixtures::addPicture(path("broken.jpg"), { "Beach" });
        beach2 = picture("beach2.jpg", "Beach", "Second swim");
        // Neither linked nor matched by "Beach": if the filter were ignored, the preview would
        // count five pictures and not four.
        picture("town.jpg", "Town", "Streets");
        paragraph = addParagraph(chapter, "At <[0]>: <[Picture Legend]>", { "Beach" });
        setField("Chapter", chapter, "FirstParagraph", paragraph);
        // The linked picture has the value "Snow", which the filter does not match, so this row is
        // what brings it into the preview.
        rsLinkedImages->AddNew();
        rsLinkedImages->Fields("ParagraphId") = paragraph;
        rsLinkedImages->Fields("File") = linked;
        rsLinkedImages->Update();
    }

    // Returns the full path under which the picture is entered, the form in which the tests
    // compare it with previewFile and PictureFile.
    QString picture(const QString &name, const QString &value, const QString &legend)
    {
        const QString file = fixtures::writePicture(path(name), 640, 480);
        fixtures::addPicture(file, { value }, legend);
        return file;
    }

    // Counts the paragraph's link rows by repeating the same search until it finds no more. This
    // moves the current record of the shared rsLinkedImages, although the method is const.
    int links() const
    {
        int n = 0;
        for (rsLinkedImages->FindFirst(QStringLiteral("[ParagraphId]=%1").arg(paragraph)); !rsLinkedImages->NoMatch();
             rsLinkedImages->FindNext(QStringLiteral("[ParagraphId]=%1").arg(paragraph))) {
            ++n;
        }
        return n;
    }

    qint32 chapter = 0;
    qint32 paragraph = 0;
    QString linked, beach1, beach2;
};

TEST_F(PreviewTest, ShowsLinkedPicturesFirstThenTheFilteredOnes)
{
    open(chapter, paragraph);
    ASSERT_TRUE(form->inPreviewMode());
    EXPECT_TRUE(form->txtParagraphPreview->isVisible());
    EXPECT_FALSE(form->txtParagraph->isVisible());
    EXPECT_TRUE(form->cmdNextImage->isVisible());
    EXPECT_FALSE(form->cmdPreview->isVisible());
    EXPECT_EQ(form->lblFeedback->text(), "4 images found"); // the linked one and three matches
    EXPECT_EQ(form->previewFile, linked);
    EXPECT_TRUE(form->imgImage->isVisible());
    EXPECT_TRUE(form->chkLinkedImage->isChecked());
    EXPECT_EQ(form->txtParagraphPreview->toPlainText(), "At Snow: Up the hill");
    EXPECT_EQ(GetParam("BadFile"), "");
    // The picture fits its room, which stays clear of the grid, the lists and the text.
    EXPECT_TRUE(form->imgImage->geometry().left() >= form->lstCar->geometry().right());
    EXPECT_TRUE(form->imgImage->geometry().bottom() < form->lblText->geometry().top());

    QTest::mouseClick(form->cmdNextImage, Qt::LeftButton);
    EXPECT_EQ(form->previewFile, beach1);
    EXPECT_FALSE(form->chkLinkedImage->isChecked());
    EXPECT_EQ(form->txtParagraphPreview->toPlainText(), "At Beach: First swim");
    // Of the four found, the linked one and beach1 have been shown. The unreadable picture still
    // counts as left, because it has not been tried yet.
    EXPECT_EQ(form->lblFeedback->text(), "2 images left");

    // Linking the picture shown, then unlinking it again.
    QTest::mouseClick(form->chkLinkedImage, Qt::LeftButton, {}, QPoint(8, form->chkLinkedImage->height() / 2));
    // One row from SetUp and one for beach1, the picture on show.
    EXPECT_EQ(links(), 2);
    // The click lands 8 pixels from the left edge at half height, on the box itself; the centre of
    // a wide check box may lie beyond its box and label, where a click does nothing.
    QTest::mouseClick(form->chkLinkedImage, Qt::LeftButton, {}, QPoint(8, form->chkLinkedImage->height() / 2));
    EXPECT_EQ(links(), 1);

    // The unreadable picture is passed over; when none is left the editor goes back to the text.
    QTest::mouseClick(form->cmdNextImage, Qt::LeftButton);
    EXPECT_EQ(form->previewFile, beach2);
    EXPECT_FALSE(form->inPreviewMode());
    // A new preview starts again from the full list, so three clicks lead to beach1, to beach2 and
    // past the end.
    QTest::mouseClick(form->cmdPreview, Qt::LeftButton);
    EXPECT_TRUE(form->inPreviewMode());
    EXPECT_EQ(form->previewFile, linked);
    QTest::mouseClick(form->cmdNextImage, Qt::LeftButton);
    QTest::mouseClick(form->cmdNextImage, Qt::LeftButton);
    QTest::mouseClick(form->cmdNextImage, Qt::LeftButton); // nothing left: the last picture's text stays
    EXPECT_FALSE(form->imgImage->isVisible());
    EXPECT_FALSE(form->chkLinkedImage->isEnabled());
    EXPECT_EQ(form->previewFile, beach2);
    EXPECT_EQ(form->txtParagraphPreview->toPlainText(), "At Beach: Second swim");
}

TEST_F(PreviewTest, ShowingTheSameParagraphAgainKeepsToTheText)
{
    open(chapter, paragraph);
    ASSERT_TRUE(form->inPreviewMode());
    // A text edit receives its mouse events through its viewport, so the click is sent there and
    // not to the box.
    QTest::mouseClick(form->txtParagraphPreview->viewport(), Qt::LeftButton);
    EXPECT_FALSE(form->inPreviewMode());
    // A widget reports focus only while its window is active, which a desktop may refuse to a test
    // window; then the focus is not judged.
    EXPECT_TRUE(form->txtParagraph->hasFocus() || !form->isActiveWindow());
    QTest::mouseClick(form->cmdExit, Qt::LeftButton);
    open(chapter, paragraph);
    EXPECT_FALSE(form->inPreviewMode());
    // The editing box shows the markers by name, while the stored text has <[0]> and <[Picture
    // Legend]>.
    EXPECT_EQ(form->txtParagraph->toPlainText(), "At <<Year (When)>>: <<Picture Legend>>");
}

TEST_F(PreviewTest, APictureClickedIsIndexedAndTheEditorComesBack)
{
    open(chapter, paragraph);
    form->txtParagraphPreview_Click();
    form->txtParagraph->setPlainText("Typed before indexing");
    QTest::mouseClick(form->imgImage, Qt::LeftButton);
    frmEditImage &indexing = editImageForm();
    EXPECT_FALSE(form->isVisible());
    // The typed text was never saved by hand: the click on the picture has to store it before the
    // editor hides, or it would be lost when the editor comes back.
    EXPECT_EQ(field(paragraph, "Text"), "Typed before indexing");
    ASSERT_TRUE(indexing.isVisible());
    EXPECT_EQ(indexing.PictureFile, linked);
    QTest::mouseClick(indexing.cmdExit, Qt::LeftButton);
    // The editor may return only after further events, so the test keeps the event loop running
    // until it is visible.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->isVisible(); }));
    EXPECT_EQ(form->txtParagraph->toPlainText(), "Typed before indexing");
}

TEST_F(PreviewTest, TabReachesThePictureAndEnterIndexesIt)
{
    open(chapter, paragraph);
    ASSERT_TRUE(form->imgImage->isVisible());
    form->activateWindow();
    // Tab moves the focus only in an active window, and focusWidget() is null without one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->chkLinkedImage->setFocus();
    QTest::keyClick(form->chkLinkedImage, Qt::Key_Tab);
    // This has to stop the test: the Return key below is sent straight to the picture and would
    // reach it even if Tab had gone elsewhere.
    ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(form->imgImage));
    QTest::keyClick(form->imgImage, Qt::Key_Return);
    frmEditImage &indexing = editImageForm();
    EXPECT_TRUE(indexing.isVisible());
    EXPECT_EQ(indexing.PictureFile, linked);
    EXPECT_FALSE(form->isVisible());
    QTest::mouseClick(indexing.cmdExit, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->isVisible(); }));
}

} // namespace
