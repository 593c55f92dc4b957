// The editor's chain commands, with the chains checked both ways after every command.
#include "EditorFixture.h"
#include "ModalDriver.h"

#include "story/frmOrganizeParagraphs.h"

#include <QPushButton>

using namespace GeneralModule;

namespace {

// Presses the paragraph editor's real buttons on a small album and compares the resulting order of
// paragraphs with the order expected. SetUp leaves chapter One empty for each test to fill and
// puts one paragraph in Two. A test then adds paragraphs, opens the form on one of them and works
// through click(), which rereads the chains into `chains` after each press. Expected questions and
// modal dialogs have to be prepared before the press, since the press returns only when they have
// been answered.
class ChainCommandsTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        chapters = fixtures::addChapters({ "One", "Two" });
        // A bystander: tests compare chains[1] with it to show that a command on chapter One
        // leaves the neighbouring chapter alone.
        other = fixtures::addParagraphs(chapters[1], { "elsewhere" });
    }

    // Only for chains that are meant to be sound, since every press ends in the check. A test that
    // breaks links on purpose and leaves them broken must press with QTest::mouseClick instead.
    void click(QPushButton *button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        chains = checkChains(chapters);
    }

    // In reading order. A test that adds a chapter must append it here, or click() does not check
    // it and it gets no entry in `chains`.
    QVector<qint32> chapters;
    QVector<qint32> other;
    // chains[i] holds the paragraph Ids of chapters[i]. It is as fresh as the last check, so it is
    // empty before the first click and does not follow a later setField.
    QVector<QVector<qint32>> chains;
};

TEST_F(ChainCommandsTest, WalkCreateAndDeleteKeepTheChain)
{
    const QVector<qint32> ids = fixtures::addParagraphs(chapters[0], { "a", "b", "c" });
    open(chapters[0], ids[1]);
    form->txtParagraph->setPlainText(QStringLiteral("b edited"));

    click(form->cmdNextParagraph);
    EXPECT_EQ(shownParagraph(), ids[2]);
    EXPECT_EQ(field(ids[1], "Text"), "b edited"); // saved on the way
    click(form->cmdNextParagraph); // on the last: nothing happens
    EXPECT_EQ(shownParagraph(), ids[2]);
    click(form->cmdFirstParagraph);
    EXPECT_EQ(shownParagraph(), ids[0]);
    click(form->cmdPreviousParagraph); // on the first: nothing happens
    EXPECT_EQ(shownParagraph(), ids[0]);
    click(form->cmdEndOfChapter);
    EXPECT_EQ(shownParagraph(), ids[2]);
    EXPECT_EQ(form->txtParagraph->toPlainText(), "c");

    // Create Next on the last paragraph appends, on a middle one inserts.
    click(form->cmdCreateNext);
    // The new paragraph is shown at once, which is how the test learns its Id.
    const qint32 appended = shownParagraph();
    EXPECT_EQ(chains[0], QVector<qint32>({ ids[0], ids[1], ids[2], appended }));
    EXPECT_EQ(form->txtParagraph->toPlainText(), "");
    click(form->cmdFirstParagraph);
    click(form->cmdCreateNext);
    // Created from a, the first paragraph, so it must land between a and b: a, b, c, appended
    // becomes a, inserted, b, c, appended.
    const qint32 inserted = shownParagraph();
    EXPECT_EQ(chains[0], QVector<qint32>({ ids[0], inserted, ids[1], ids[2], appended }));
    EXPECT_EQ(chains[1], other);

    // Delete the first, then a middle one, then the last: each time the neighbour is shown.
    ScriptedDialogs dialogs;
    dialogs.expectMessage("Are you sure you want to DELETE current paragraph ?", Dialogs::Answer::Cancel);
    click(form->cmdFirstParagraph);
    click(form->cmdDelete); // cancelled
    // Three paragraphs from the start plus the appended and the inserted one; the cancelled
    // question removed none.
    EXPECT_EQ(chains[0].size(), 5);
    EXPECT_EQ(dialogs.lastIcon(), Dialogs::Icon::Question);
    EXPECT_EQ(dialogs.lastButtons(), Dialogs::Buttons::OkCancel);
    // One question for each of the three deletions below, queued in advance.
    dialogs.expectMessage("Are you sure you want to DELETE current paragraph ?")
        .expectMessage("Are you sure you want to DELETE current paragraph ?")
        .expectMessage("Are you sure you want to DELETE current paragraph ?");
    // The cancelled deletion left the editor on a, so this one removes the first paragraph and the
    // next one moves up to be shown.
    click(form->cmdDelete);
    EXPECT_EQ(chains[0], QVector<qint32>({ inserted, ids[1], ids[2], appended }));
    EXPECT_EQ(shownParagraph(), inserted);
    click(form->cmdNextParagraph);
    click(form->cmdDelete);
    EXPECT_EQ(chains[0], QVector<qint32>({ inserted, ids[2], appended }));
    EXPECT_EQ(shownParagraph(), ids[2]);
    click(form->cmdEndOfChapter);
    // The last paragraph has no next one, so the editor falls back to the one before it.
    click(form->cmdDelete);
    EXPECT_EQ(chains[0], QVector<qint32>({ inserted, ids[2] }));
    EXPECT_EQ(shownParagraph(), ids[2]);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join('\n').toStdString();
    EXPECT_TRUE(form->isVisible());
}

TEST_F(ChainCommandsTest, CreateNextInheritsTheFiltersTheAlbumHeld)
{
    const QVector<qint32> ids = fixtures::addParagraphs(chapters[0], { "a" });
    setField("Paragraph", ids[0], "Car4", "Swimming");
    open(chapters[0], ids[0]);
    // Cells are numbered row by row, three to a row: 1 * 3 + 2 is column 2 of row 1, and 4 * 3 + 2
    // below is column 2 of row 4.
    form->grdCar_Click(1 * 3 + 2);
    ASSERT_EQ(form->currentRow(), 1);
    form->lstCar->item(0)->setSelected(true); // "* (Reset)" on a row that was "*": nothing changes
    form->grdCar_Click(4 * 3 + 2);
    form->lstCar->item(0)->setSelected(true); // the edited filter of row 4 becomes "*"
    EXPECT_EQ(form->GetGridCaption(4, 2), "*");
    click(form->cmdCreateNext);
    const qint32 created = shownParagraph();
    // Create Next saves the edited "*" to the old paragraph, yet the new one gets "Swimming", the
    // value stored before that save.
    EXPECT_EQ(field(ids[0], "Car4"), "*");
    EXPECT_EQ(field(created, "Car4"), "Swimming");
    EXPECT_EQ(form->GetGridCaption(4, 2), "Swimming");
    EXPECT_EQ(field(created, "Chapter"), QString::number(chapters[0]));
}

TEST_F(ChainCommandsTest, DeletingTheLastParagraphLeavesAndWritesNothing)
{
    const QVector<qint32> ids = fixtures::addParagraphs(chapters[0], { "only" });
    open(chapters[0], ids[0]);
    ScriptedDialogs dialogs;
    dialogs.expectMessage("Are you sure you want to DELETE current paragraph ?");
    const qint32 rows = rsParagraph->RecordCount();
    click(form->cmdDelete);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(readerShown, 1);
    EXPECT_EQ(reader.CurrentParagraph, 0);
    EXPECT_EQ(reader.CurrentChapter, chapters[0]);
    EXPECT_TRUE(chains[0].isEmpty());
    EXPECT_EQ(chains[1], other);
    // Exactly one row fewer: leaving the form neither writes the deleted paragraph back nor
    // creates a replacement.
    EXPECT_EQ(rsParagraph->RecordCount(), rows - 1);
    EXPECT_EQ(field(other[0], "Text"), "elsewhere");

    // Opening the editor on the empty chapter again starts a first paragraph there.
    open(chapters[0], reader.CurrentParagraph);
    // Nothing was clicked since the form opened, so the chains are reread by hand.
    chains = checkChains(chapters);
    EXPECT_EQ(chains[0], QVector<qint32>({ shownParagraph() }));
}

TEST_F(ChainCommandsTest, DeletingAFirstParagraphWhosePreviousLinkNamesNoRowHandsTheChapterOn)
{
    const QVector<qint32> ids = fixtures::addParagraphs(chapters[0], { "a", "b", "c" });
    // Makes a the chapter's first paragraph by the chapter's own link, while its previous link
    // points to a missing row.
    setField("Paragraph", ids[0], "PreviousParagraph", 9999);
    open(chapters[0], ids[0]);
    ScriptedDialogs dialogs;
    dialogs.expectMessage("Are you sure you want to DELETE current paragraph ?");
    click(form->cmdDelete);
    EXPECT_EQ(chains[0], QVector<qint32>({ ids[1], ids[2] }));
    // b becomes a proper first paragraph with 0 as its previous link; taking over a's 9999 would
    // pass the dangling link on.
    EXPECT_EQ(field(ids[1], "PreviousParagraph"), "0");
    EXPECT_EQ(shownParagraph(), ids[1]);
    EXPECT_EQ(chains[1], other);
}

TEST_F(ChainCommandsTest, WalksEndOnLoopsAndMissingRows)
{
    const QVector<qint32> ids = fixtures::addParagraphs(chapters[0], { "a", "b", "c" });
    // c leads back to a, and a's previous link names a row that does not exist.
    setField("Paragraph", ids[2], "NextParagraph", ids[0]);
    setField("Paragraph", ids[0], "PreviousParagraph", 9999);
    open(chapters[0], ids[1]);
    // Pressed without click(), whose check would fail on the links broken above.
    QTest::mouseClick(form->cmdEndOfChapter, Qt::LeftButton);
    EXPECT_EQ(shownParagraph(), ids[0]); // the walk b, c, a stops before meeting b again
    QTest::mouseClick(form->cmdFirstParagraph, Qt::LeftButton);
    EXPECT_EQ(shownParagraph(), ids[0]);
    QTest::mouseClick(form->cmdPreviousParagraph, Qt::LeftButton);
    EXPECT_EQ(shownParagraph(), ids[0]);
    EXPECT_EQ(field(ids[0], "Text"), "a");
}

TEST_F(ChainCommandsTest, AStoryWrittenFromNothingReadsInTheOrderWritten)
{
    const qint32 empty = fixtures::addChapters({ "Three" })[0];
    // The chapter comes from a separate addChapters call, so it is joined to Two by hand, in both
    // directions because the chains are checked both ways.
    setField("Chapter", chapters[1], "NextChapter", empty);
    setField("Chapter", empty, "PreviousChapter", chapters[1]);
    chapters.append(empty);
    open(empty, 0);
    const QStringList written { "Once", "upon", "a time" };
    for (int i = 0; i < written.size(); ++i) {
        // Opening the empty chapter has already started its first paragraph, so only the second
        // and third need Create Next.
        if (i > 0) {
            click(form->cmdCreateNext);
        }
        form->txtParagraphPreview_Click();
        QTest::keyClicks(form->txtParagraph, written[i]);
    }
    // Leaving the last paragraph saves "a time", which until then is only in the text box, and
    // refreshes `chains` for the loop below.
    click(form->cmdFirstParagraph);
    QStringList read;
    for (const qint32 id : chains[2]) {
        read.append(field(id, "Text"));
    }
    EXPECT_EQ(read, written);
    EXPECT_EQ(chains[1], other);
}

TEST_F(ChainCommandsTest, OrganizeSavesFirstAndShowsTheParagraphPicked)
{
    // One: a, b; Two: elsewhere; Three: nothing.
    const qint32 empty = fixtures::addChapters({ "Three" })[0];
    setField("Chapter", chapters[1], "NextChapter", empty);
    setField("Chapter", empty, "PreviousChapter", chapters[1]);
    chapters.append(empty);
    const QVector<qint32> ids = fixtures::addParagraphs(chapters[0], { "a", "b" });
    open(chapters[0], ids[1]);
    form->txtParagraph->setPlainText(QStringLiteral("b typed"));

    // Left on the empty chapter: the editor stays on its paragraph.
    int runs = 0;
    {
        ModalDriver driver("frmOrganizeParagraphs", [&](QDialog &dialog) {
            auto &organizer = static_cast<frmOrganizeParagraphs &>(dialog);
            ++runs;
            EXPECT_EQ(field(ids[1], "Text"), "b typed"); // saved before the organizer opened
            // Two presses lead from One past Two to the empty Three.
            QTest::mouseClick(organizer.cmdNextChapter, Qt::LeftButton);
            QTest::mouseClick(organizer.cmdNextChapter, Qt::LeftButton);
            EXPECT_EQ(organizer.lstParagraph->count(), 0);
            QTest::mouseClick(organizer.cmdExit, Qt::LeftButton);
        });
        click(form->cmdOrganize);
    }
    // Proves that the driver's function ran; its expectations would otherwise pass unnoticed by
    // never being reached.
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(shownParagraph(), ids[1]);
    EXPECT_EQ(editor.ChapterId, chapters[0]);
    EXPECT_EQ(form->txtParagraph->toPlainText(), "b typed");

    // b moved down into the next chapter; then "elsewhere", picked by a double click, is shown.
    form->txtParagraph->setPlainText(QStringLiteral("b typed again"));
    {
        ModalDriver driver("frmOrganizeParagraphs", [&](QDialog &dialog) {
            auto &organizer = static_cast<frmOrganizeParagraphs &>(dialog);
            // The organizer starts on b, the last paragraph of One, so moving it down carries it
            // to the head of Two, whose list then holds b and "elsewhere".
            QTest::mouseClick(organizer.cmdMoveDown, Qt::LeftButton);
            ASSERT_EQ(organizer.lstParagraph->count(), 2);
            QListWidget *list = organizer.lstParagraph;
            // Row 1 is "elsewhere", below b. The rectangle is in viewport coordinates, so the
            // mouse events go to the viewport, not to the list itself.
            const QPoint at = list->visualItemRect(list->item(1)).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        });
        click(form->cmdOrganize);
    }
    EXPECT_EQ(chains[0], QVector<qint32>({ ids[0] }));
    EXPECT_EQ(chains[1], QVector<qint32>({ ids[1], other[0] }));
    EXPECT_EQ(field(ids[1], "Text"), "b typed again");
    EXPECT_EQ(shownParagraph(), other[0]);
    // The picked paragraph belongs to Two, so the editor changes chapter along with it, and its
    // title too.
    EXPECT_EQ(editor.ChapterId, chapters[1]);
    EXPECT_EQ(form->windowTitle(), "Edit Paragraph from Chapter 'Two'");
    EXPECT_EQ(form->txtParagraph->toPlainText(), "elsewhere");
}

} // namespace
