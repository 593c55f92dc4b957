// The paragraph editor opened as the reader opens it: loading, saving, the text and its markers, and every
// way out, each of which keeps what was typed.
#include "EditorFixture.h"

#include "catalogue/PictureBox.h"
#include "editor/ParagraphTextBox.h"
#include "platform/CaptionWidth.h"
#include "shell/frmOpenChapter.h"
#include "store/Database.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>

using namespace GeneralModule;

namespace {

// Each test starts from a new chapter without paragraphs, on top of what EditorFixture sets up.
// Writes are made to fail with a temporary SQLite trigger rather than a fake database, so the
// error passes through the same calls as a real one. A test that wants to save again has to drop
// that trigger first.
class EditParagraphTest : public EditorFixture {
protected:
    void SetUp() override
    {
        // The base set-up runs before the chapter is added. The chapter stays empty here, since
        // some tests need it so and the others add their own paragraphs.
        EditorFixture::SetUp();
        chapter = fixtures::addChapters({ "Summer" })[0];
    }

    // The keys go in at the caret, so callers that care where the text lands move the caret first.
    void type(const QString &text) { QTest::keyClicks(form->txtParagraph, text); }

    // Makes every write to a paragraph row fail as a full disk would.
    static void failParagraphWrites()
    {
        // A TEMP trigger belongs to the connection and is not stored in the album file. It fires
        // on UPDATE only: inserting a paragraph row still works, while saving text or filters into
        // one fails. ABORT undoes the statement that fired it.
        dbAlbum->exec(QStringLiteral("CREATE TEMP TRIGGER failing BEFORE UPDATE ON main.Paragraph "
                                     "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"));
    }
    static void allowParagraphWrites() { dbAlbum->exec(QStringLiteral("DROP TRIGGER temp.failing")); }
    // Each message asked was the engine's error, shown as such.
    static bool isDiskFullMessage(const QStringList &asked)
    {
        // The test for an empty list matters: all_of is true for no elements, so a save that
        // failed without a word would otherwise pass. The pattern wants the error number at the
        // very end, as in "... disk is full (error 13)".
        return !asked.isEmpty() && std::all_of(asked.begin(), asked.end(), [](const QString &m) {
            return m.contains("disk is full") && m.contains(QRegularExpression(" \\(error \\d+\\)$"));
        });
    }

    qint32 chapter = 0;
};

TEST_F(EditParagraphTest, OpeningOnAnEmptyChapterCreatesItsFirstParagraph)
{
    // More pictures than the preview samples, so that the count shown below tells the sample from
    // the whole: 100 out of 150.
    for (int i = 0; i < 150; ++i) {
        fixtures::addPicture(path(QStringLiteral("p%1.jpg").arg(i)));
    }
    // Paragraph 0 asks the editor to create one; shownParagraph() then gives the id it was created
    // with.
    open(chapter, 0);
    const qint32 created = shownParagraph();
    ASSERT_GT(created, 0);
    EXPECT_EQ(form->windowTitle(), "Edit Paragraph from Chapter 'Summer'");
    EXPECT_EQ(form->txtParagraph->toPlainText(), "");
    // Column 2 holds the filter value of each of the twelve rows.
    for (int r = 0; r < 12; ++r) {
        EXPECT_EQ(form->GetGridCaption(r, 2), "*") << r;
    }
    // A filter of nothing but "*" previews a sample of 100; the preview's save made it the chapter's first.
    EXPECT_TRUE(form->inPreviewMode());
    EXPECT_EQ(form->lblFeedback->text(), "100 images found");
    // The chapter's chain holds the created paragraph and nothing else, so opening and previewing
    // did not create a second one.
    EXPECT_EQ(checkChains({ chapter }), QVector<QVector<qint32>>({ { created } }));
    EXPECT_EQ(field(created, "Chapter"), QString::number(chapter));
}

TEST_F(EditParagraphTest, ANewParagraphIsCreatedAndLinkedTogetherOrNotAtAll)
{
    const qint32 rows = rsParagraph->RecordCount();
    // Only updates of the Chapter row fail here, so the insert of the paragraph itself gets
    // through. The failure comes at the linking, and the row must go again with it.
    dbAlbum->exec(QStringLiteral("CREATE TEMP TRIGGER failing BEFORE UPDATE ON main.Chapter "
                                 "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"));
    {
        ScriptedDialogs dialogs;
        // The expected text is left empty here; isDiskFullMessage checks what was really asked.
        dialogs.expectMessage({});
        editor.ChapterId = chapter;
        editor.ParagraphId = 0;
        // The form is shown directly and the wait is for the message, because no paragraph comes
        // up to wait for.
        form->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.pending() == 0; }));
        EXPECT_TRUE(isDiskFullMessage(dialogs.asked()));
    }
    EXPECT_EQ(rsParagraph->RecordCount(), rows) << "no row outside the chain";
    dbAlbum->exec(QStringLiteral("DROP TRIGGER temp.failing"));
    // Showing a visible widget does nothing in Qt, so the form is hidden for the next open to
    // start afresh.
    form->hide();

    // A chapter that has paragraphs keeps them after the one created at its head.
    const qint32 first = fixtures::addParagraphs(chapter, { "Already" })[0];
    open(chapter, 0);
    // The chapter's chain was { first }; the new paragraph goes in front of it, which gives {
    // created, first }.
    EXPECT_EQ(checkChains({ chapter })[0], QVector<qint32>({ shownParagraph(), first }));
}

TEST_F(EditParagraphTest, LoadsInDisplayFormAndSavesInStoredFormOnExit)
{
    // In the stored form a marker names its characteristic by number: 10 is shown as "Town
    // (Where)", 3 as "Person (Who)" and 6 as "Person (Also)". "Picture Legend" has no number and
    // keeps its name in both forms.
    const qint32 id = fixtures::addParagraphs(chapter, { "In <[10]>, <[Picture Legend]> with <[3]> and <[6]>" })[0];
    setField("Paragraph", id, "Car2", "Birthday;Wedding");
    open(chapter, id);
    EXPECT_EQ(form->txtParagraph->toPlainText(),
        "In <<Town (Where)>>, <<Picture Legend>> with <<Person (Who)>> and <<Person (Also)>>");
    EXPECT_EQ(form->GetGridCaption(2, 2), "Birthday;Wedding");
    // Column 0 holds the group, column 1 the label and column 2 the value. A group's name stands
    // in the first row of the group only, which is why row 8 has none.
    EXPECT_EQ(form->GetGridCaption(0, 0), "When");
    EXPECT_EQ(form->GetGridCaption(7, 1), "Doing"); // 6 to 8 carry the labels of 3 to 5
    EXPECT_EQ(form->GetGridCaption(8, 0), "");

    QTest::mouseClick(form->txtParagraph->viewport(), Qt::LeftButton); // back to the text
    // The click leaves the caret wherever the mouse was, so it is moved to the end before typing.
    form->txtParagraph->moveCursor(QTextCursor::End);
    // A marker typed by hand in display form counts as much as one inserted from the list: on
    // saving, "<<Mood (Who)>>" becomes "<[5]>".
    type(" <<Mood (Who)>>.");
    QTest::mouseClick(form->cmdExit, Qt::LeftButton);

    EXPECT_EQ(field(id, "Text"), "In <[10]>, <[Picture Legend]> with <[3]> and <[6]> <[5]>.");
    // The filter was not touched, so the save has to write it back exactly as it was loaded.
    EXPECT_EQ(field(id, "Car2"), "Birthday;Wedding");
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(readerShown, 1);
    // The reader is told who called it and where to go on: the paragraph just left, in its
    // chapter.
    EXPECT_EQ(reader.CallingForm, form.get());
    EXPECT_EQ(reader.CurrentParagraph, id);
    EXPECT_EQ(reader.CurrentChapter, chapter);
}

TEST_F(EditParagraphTest, EveryWayOutSavesTheText)
{
    const qint32 id = fixtures::addParagraphs(chapter, { "Start" })[0];
    // The actions capture by reference and run later, one for each round of the loop below. The
    // name beside each one says which way failed.
    const std::vector<std::pair<const char *, std::function<void()>>> ways {
        { "Exit", [&] { QTest::mouseClick(form->cmdExit, Qt::LeftButton); } },
        { "Escape in the text", [&] { QTest::keyClick(form->txtParagraph, Qt::Key_Escape); } },
        { "Q on a button", [&] { QTest::keyClick(form->cmdFirstParagraph, Qt::Key_Q); } },
        // A list takes letters for a search of its own; Q still leaves, wherever nothing is typed.
        { "Q in the value list", [&] { QTest::keyClick(form->lstCar, Qt::Key_Q); } },
        { "Shift+Q in the value list", [&] { QTest::keyClick(form->lstCar, Qt::Key_Q, Qt::ShiftModifier); } },
        { "Q in the marker list",
            [&] {
                // The marker list is hidden until this button shows it, and a hidden widget cannot
                // take the keyboard focus.
                QTest::mouseClick(form->cmdInsertCar, Qt::LeftButton);
                form->lstInsertCar->setFocus();
                QTest::keyClick(form->lstInsertCar, Qt::Key_Q);
            } },
        { "Escape in the value list", [&] { QTest::keyClick(form->lstCar, Qt::Key_Escape); } },
        { "close box", [&] { form->close(); } },
    };
    for (const auto &[way, leave] : ways) {
        open(chapter, id);
        // Keyboard focus needs an active window, so the test waits for it before giving the text
        // box the focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->txtParagraph->setFocus();
        form->txtParagraph->moveCursor(QTextCursor::End);
        type(QStringLiteral(" quiet q")); // q typed into the text stays text
        ASSERT_TRUE(form->isVisible()) << way;
        leave();
        EXPECT_FALSE(form->isVisible()) << way;
        // The row held "Start" and " quiet q" was typed after it. The typed q must be in the text,
        // and the q that left the editor must not.
        EXPECT_EQ(field(id, "Text"), "Start quiet q") << way;
        // The row is put back for the next way out; otherwise the second round would load "Start
        // quiet q" and end with the words twice.
        setField("Paragraph", id, "Text", "Start");
        // One of the ways leaves with the marker list open. Cancelling the insertion gives the
        // next round the ordinary buttons again.
        form->cmdCancelInsert_Click();
    }
    // Each way out brings the reader back exactly once.
    EXPECT_EQ(readerShown, int(ways.size()));
}

TEST_F(EditParagraphTest, ClosingTheMainWindowSavesTheTextOrStaysOpen)
{
    // This test uses the program's own editor form and the hooks that lead to it, not the form of
    // the fixture.
    installParagraphEditor();
    const qint32 id = fixtures::addParagraphs(chapter, { "Before" })[0];
    editor.ChapterId = chapter;
    editor.ParagraphId = id;
    showParagraphEditor(); // as the reader opens it
    frmEditParagraph &module = paragraphEditorForm();
    EXPECT_EQ(module.objectName(), "frmEditParagraph"); // the reader knows its caller by this name
    ASSERT_TRUE(QTest::qWaitFor([&] { return module.windowTitle().startsWith("Edit Paragraph from"); }));
    // The text is changed without leaving the editor, so at this moment it exists only in the
    // window.
    module.txtParagraph->setPlainText(QStringLiteral("Typed before the program ends"));

    frmOpenChapter window;
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage({});
        failParagraphWrites();
        // QWidget::close() returns false when the window refuses to close. Closing has to save the
        // open paragraph first, and here that save fails.
        EXPECT_FALSE(window.close()); // the text could not be saved: the album stays open
        EXPECT_TRUE(isDiskFullMessage(dialogs.asked()));
        EXPECT_TRUE(albumIsOpen());
        EXPECT_EQ(module.txtParagraph->toPlainText(), "Typed before the program ends");
        allowParagraphWrites();
    }
    // With the trigger gone, the same text can be saved through the hook without being typed
    // again.
    EXPECT_TRUE(saveOpenParagraph());
    EXPECT_EQ(field(id, "Text"), "Typed before the program ends");
    module.hide();
    // The hooks are globals that outlive this test. They are cleared before the form behind them
    // is deleted, so that nothing calls into it afterwards.
    showParagraphEditor = nullptr;
    saveOpenParagraph = nullptr;
    delete &module;
}

TEST_F(EditParagraphTest, AFailedSaveIsShownAndTheTextStays)
{
    const qint32 id = fixtures::addParagraphs(chapter, { "Kept" })[0];
    open(chapter, id);
    form->txtParagraph->setPlainText(QStringLiteral("Kept and more"));
    failParagraphWrites();
    ScriptedDialogs dialogs;
    // Two messages are expected, one for each attempt to leave: Exit, then the next paragraph. The
    // first failure must not make the second attempt go through without saving.
    dialogs.expectMessage({}).expectMessage({});
    QTest::mouseClick(form->cmdExit, Qt::LeftButton);
    QTest::mouseClick(form->cmdNextParagraph, Qt::LeftButton);
    EXPECT_TRUE(isDiskFullMessage(dialogs.asked()));
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_TRUE(form->isVisible());
    // The reader must not appear after a failed save, or the unsaved text would be left behind it.
    EXPECT_EQ(readerShown, 0);
    EXPECT_EQ(form->txtParagraph->toPlainText(), "Kept and more");
    allowParagraphWrites();
    // The same button works once writes do, and what is saved is the text that stayed in the
    // window.
    QTest::mouseClick(form->cmdExit, Qt::LeftButton);
    EXPECT_EQ(field(id, "Text"), "Kept and more");
}

TEST_F(EditParagraphTest, AParagraphNoLongerThereIsReportedAndLeavingWritesNothing)
{
    const qint32 id = fixtures::addParagraphs(chapter, { "Kept" })[0];
    ScriptedDialogs dialogs;
    dialogs.expectMessage("Something the album needs is no longer there: The paragraph 999 is no longer in the album. (error 3021)");
    // No paragraph has the number 999; the album holds just the one added above.
    editor.ChapterId = chapter;
    editor.ParagraphId = 999;
    form->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.pending() == 0; }));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join('\n').toStdString();
    // With no paragraph loaded there is nothing to save, but Exit must still close the window
    // instead of trapping the user in it.
    QTest::mouseClick(form->cmdExit, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    // The reader gets 0 and not the missing number, so it is not sent to a paragraph that does not
    // exist.
    EXPECT_EQ(reader.CurrentParagraph, 0);
    // The count shows that no paragraph was created in place of the missing one.
    EXPECT_EQ(rsParagraph->RecordCount(), 1);
    EXPECT_EQ(field(id, "Text"), "Kept");
}

TEST_F(EditParagraphTest, MarkersAreInsertedAtTheCaretAndSelectedWhole)
{
    const qint32 id = fixtures::addParagraphs(chapter, { "Hello world" })[0];
    open(chapter, id);
    QTest::mouseClick(form->cmdInsertCar, Qt::LeftButton);
    EXPECT_TRUE(form->lstInsertCar->isVisible());
    EXPECT_TRUE(form->cmdCancelInsert->isVisible());
    EXPECT_FALSE(form->cmdInsertCar->isVisible());
    // The legend comes first and the twelve characteristics follow, so characteristic n is item n
    // + 1. Item 11 is therefore characteristic 10, the number that is saved at the end of this
    // test.
    ASSERT_EQ(form->lstInsertCar->count(), 13);
    EXPECT_EQ(form->lstInsertCar->item(0)->text(), "Picture Legend");
    EXPECT_EQ(form->lstInsertCar->item(11)->text(), "Town (Where)");

    form->txtParagraph->setSelection(6, 5); // "world" selected: the marker goes in before it
    QListWidgetItem *town = form->lstInsertCar->item(11);
    QTest::mouseClick(
        form->lstInsertCar->viewport(), Qt::LeftButton, {}, form->lstInsertCar->visualItemRect(town).center());
    // The marker went in at position 6, where the selection began, and "world" was kept rather
    // than replaced.
    EXPECT_EQ(form->txtParagraph->toPlainText(), "Hello <<Town (Where)>>world");
    EXPECT_FALSE(form->lstInsertCar->isVisible());
    EXPECT_TRUE(form->cmdInsertCar->isVisible());
    EXPECT_FALSE(form->inPreviewMode());

    // A click inside the marker selects it whole; one outside leaves the caret.
    const QRect inside = form->txtParagraph->cursorRect([&] {
        // textCursor() returns a copy, so moving it to position 10 finds the place to click
        // without moving the editor's own caret.
        QTextCursor c = form->txtParagraph->textCursor();
        c.setPosition(10);
        return c;
    }());
    QTest::mouseClick(form->txtParagraph->viewport(), Qt::LeftButton, {}, inside.center());
    // "<<Town (Where)>>" is 16 characters long and starts at 6. The click at 10 falls inside it,
    // so the selection spreads to both of its ends.
    EXPECT_EQ(form->txtParagraph->selectionStart(), 6);
    EXPECT_EQ(form->txtParagraph->selectionLength(), 16);
    // Position 2 lies in "Hello", outside the marker. The handler is called directly, so that the
    // caret stays exactly where it was set.
    form->txtParagraph->setSelection(2, 0);
    form->txtParagraph_MouseUp();
    EXPECT_EQ(form->txtParagraph->selectionStart(), 2);
    EXPECT_EQ(form->txtParagraph->selectionLength(), 0);

    QTest::mouseClick(form->cmdExit, Qt::LeftButton);
    EXPECT_EQ(field(id, "Text"), "Hello <[10]>world");
}

TEST_F(EditParagraphTest, EntitiesDecodeAtTheNextKeyAndTheCaretStaysWhereNothingChanges)
{
    const qint32 id = fixtures::addParagraphs(chapter, { "" })[0];
    open(chapter, id);
    form->txtParagraph->setFocus();
    // Text set by the program is left as it is until a key arrives. The capital "&EACUTE;" is
    // there to stay: entity names are matched with their case.
    form->txtParagraph->setPlainText(QStringLiteral("<P>Caf&eacute; cr&egrave;me</P> &EACUTE;"));
    // The caret stands within an entity, so the text around it gets shorter when that entity is
    // decoded.
    form->txtParagraph->setSelection(10, 0); // after "Caf&eacut"
    QTest::keyClick(form->txtParagraph, Qt::Key_Right);
    EXPECT_EQ(form->txtParagraph->toPlainText(), QStringLiteral(u"Caf\u00e9 cr\u00e8me &EACUTE;"));

    // The text holds nothing more to decode. Shift alone moves no caret, so a lost selection could
    // only come from the editor setting the same text again.
    form->txtParagraph->setSelection(3, 4);
    QTest::keyClick(form->txtParagraph, Qt::Key_Shift);
    EXPECT_EQ(form->txtParagraph->selectionStart(), 3);
    EXPECT_EQ(form->txtParagraph->selectionLength(), 4);
}

TEST_F(EditParagraphTest, ResizingBelowHalfTheScreenGrowsBackToHalf)
{
    const qint32 id = fixtures::addParagraphs(chapter, { "Text" })[0];
    open(chapter, id);
    const QSize screen = form->screen()->geometry().size();
    // The height is below half the screen while the width is above it. One side that is too small
    // sets both back to half: on a 1920 by 1080 screen, 1000 by 360 becomes 960 by 540.
    form->resize(screen.width() / 2 + 40, screen.height() / 3);
    EXPECT_EQ(form->size(), QSize(qRound(screen.width() * 0.5), qRound(screen.height() * 0.5)));
}

TEST_F(EditParagraphTest, ControlsFitAndDoNotOverlapInBothModes)
{
    // A longer label than usual, to put the widths of the grid and the buttons to the test.
    SetCaractLabel(2, "With whom");
    const qint32 id = fixtures::addParagraphs(chapter, { "Text" })[0];
    open(chapter, id);
    int smallTextBox = 0;
    // The order matters: the lines counted at 800 are what the count at 1600 is compared with.
    for (const QSize size : { QSize(640, 460), QSize(800, 500), QSize(1600, 1000) }) {
        SCOPED_TRACE(size.width());
        form->resize(size);
        // The text box has room to write in a large window: more lines than in a small one, never under 3.
        const int lines = form->txtParagraph->viewport()->height() / form->txtParagraph->fontMetrics().lineSpacing();
        EXPECT_GE(lines, 3);
        if (size.width() == 1600) {
            EXPECT_GT(lines, smallTextBox) << "the text box did not grow with the window";
            EXPECT_GE(form->txtParagraph->height(), size.height() / 4);
        } else if (size.width() == 800) {
            smallTextBox = lines;
        }
        // Preview comes first and the way back to the text second, so the next size starts in edit
        // mode and its lines are counted there.
        for (const bool preview : { true, false }) {
            if (preview) {
                QTest::mouseClick(form->cmdPreview, Qt::LeftButton);
            } else {
                form->txtParagraphPreview_Click();
            }
            // Gathered again for each mode, because the two modes do not show the same controls.
            QVector<QWidget *> shown;
            for (QWidget *w : form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
                if (w->isVisible() && w != static_cast<QWidget *>(form->imgImage)) {
                    shown.append(w);
                }
            }
            for (QWidget *w : shown) {
                const std::string name = w->objectName().toStdString();
                EXPECT_TRUE(form->rect().contains(w->geometry())) << name;
                if (qobject_cast<QCheckBox *>(w)) {
                    EXPECT_GE(w->width(), w->sizeHint().width()) << name;
                }
                if (auto *button = qobject_cast<QPushButton *>(w)) {
                    EXPECT_GE(w->width(), captionWidth(*button)) << name << " cuts its caption";
                }
                if (auto *label = qobject_cast<QLabel *>(w); label && !w->objectName().endsWith("_2")) {
                    EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(label->text()))
                        << name;
                }
                for (QWidget *other : shown) {
                    if (other != w) {
                        // Controls that merely touch are accepted, since QRect::intersects needs
                        // at least one pixel in common.
                        EXPECT_FALSE(w->geometry().intersects(other->geometry()))
                            << name << " overlaps " << other->objectName().toStdString();
                    }
                }
            }
        }
    }
}

} // namespace
