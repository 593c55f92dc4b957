/*
 * Drives the paragraph organizer dialog by mouse and keyboard on an album newly opened for each
 * test. A test usually fills the album with makeStory, shows the window at one paragraph with
 * open, and acts through click, doubleClick and key. expectConsistent then compares the links
 * stored in the tables, the lines in the list and the window's ParagraphId, and returns the texts
 * so that the whole story can be checked in one comparison. The ids kept in the fixture stay in
 * creation order, so paragraphs[1][0] is B1 wherever B1 has been moved. The test with damaged
 * links does without expectConsistent, since that demands valid chains.
 */
#include "TestSupport.h"

#include "platform/ScriptedDialogs.h"
#include "store/GeneralModule.h"
#include "story/frmOrganizeParagraphs.h"

#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>

#include <sqlite3.h>

using namespace GeneralModule;

// The organizer window on a real album, worked through its controls; after every command the album's
// chains are checked and the list on screen must be the chain of the chapter it shows.
class OrganizeParagraphsTest : public AlbumFixture {
protected:
    void SetUp() override
    {
        AlbumFixture::SetUp();
        openNewAlbum();
    }

    void TearDown() override
    {
        // The dialog is destroyed before the base fixture is torn down. Left to the member's
        // destructor it would live on past TearDown, as the test object is deleted only
        // afterwards.
        window.reset();
        AlbumFixture::TearDown();
    }

    // Chapters A, B, C, ... each with paragraphs "<name>1" .. "<name>n" for the counts given.
    void makeStory(const QVector<int> &counts)
    {
        // For example makeStory({ 1, 2, 0 }) gives A with A1, B with B1 and B2, and an empty C.
        // Call it once per test: chapters is replaced but paragraphs is appended to, so a second
        // call would put the two out of step.
        QStringList names;
        for (int i = 0; i < counts.size(); ++i) {
            names.append(QString(QChar(u'A' + i)));
        }
        chapters = fixtures::addChapters(names);
        for (int i = 0; i < counts.size(); ++i) {
            QStringList texts;
            for (int k = 1; k <= counts[i]; ++k) {
                texts.append(names[i] + QString::number(k));
            }
            // Appended for a count of 0 as well, so that paragraphs[i] belongs to chapters[i] for
            // every i.
            paragraphs.append(fixtures::addParagraphs(chapters[i], texts));
        }
    }

    void open(qint32 paragraphId)
    {
        window = std::make_unique<frmOrganizeParagraphs>();
        // ParagraphId is input as well as result: it names the paragraph to start from and has to
        // be set before the window is shown.
        window->ParagraphId = paragraphId;
        window->show();
    }

    QStringList lines() const
    {
        QStringList out;
        for (int i = 0; i < window->lstParagraph->count(); ++i) {
            out.append(window->lstParagraph->item(i)->text());
        }
        return out;
    }

    QString selectedLine() const
    {
        const QListWidgetItem *item = window->lstParagraph->currentItem();
        // With no current line the result is a null string, which the random run takes as "nothing
        // picked".
        return item ? item->text() : QString();
    }

    QString textOf(qint32 id) const
    {
        // The search moves the current record of the shared rsParagraph, so a caller must not
        // count on that record staying where it was.
        rsParagraph->FindFirst(QStringLiteral("[Id]=%1").arg(id));
        return rsParagraph->Fields(QStringLiteral("Text")).toString();
    }

    // The chains are valid, the window lists the chain of the chapter it shows under that chapter's name, and
    // ParagraphId is the paragraph of the selected line (0 on an empty chapter). Returns each chapter's texts.
    QVector<QStringList> expectConsistent()
    {
        const fixtures::Chains chains = fixtures::checkChains();
        QVector<QStringList> texts;
        for (qint32 c : chains.chapters) {
            QStringList chapter;
            for (qint32 p : chains.paragraphs.value(c)) {
                // The list shows a prepared line and not the stored text, for instance a marker
                // for an empty paragraph, so the stored text takes the same way through ListLine
                // before it is compared.
                chapter.append(ParagraphChain::ListLine(textOf(p)));
            }
            texts.append(chapter);
        }
        // The caption is the only clue to which chapter is listed, so chapter names must differ
        // within a test. An unknown caption gives -1, which is reported here and kept from being
        // used as an index below.
        const int shown = chains.chapterNames.indexOf(window->windowTitle());
        EXPECT_GE(shown, 0) << "caption " << window->windowTitle().toStdString();
        if (shown >= 0) {
            EXPECT_EQ(lines(), texts[shown]);
            const QVector<qint32> ids = chains.paragraphs.value(chains.chapters[shown]);
            const int row = window->lstParagraph->currentRow();
            EXPECT_EQ(window->ParagraphId, row >= 0 ? ids.value(row) : 0);
            EXPECT_EQ(row < 0, ids.isEmpty());
        }
        // The move buttons depend only on the list having a line, not on whether a move is
        // possible. At either end of the story they stay enabled and the click changes nothing.
        EXPECT_EQ(window->cmdMoveUp->isEnabled(), window->lstParagraph->count() > 0);
        EXPECT_EQ(window->cmdMoveDown->isEnabled(), window->lstParagraph->count() > 0);
        return texts;
    }

    // The events are handled before this returns, so the outcome can be checked on the next line.
    // A disabled button ignores the click.
    void click(QPushButton *button) { QTest::mouseClick(button, Qt::LeftButton); }
    // As a person double-clicks: a click, then the double click.
    void doubleClick(QPoint at)
    {
        // Positions are those of the viewport, the same coordinates visualItemRect gives; the list
        // widget itself would count its frame too.
        QTest::mouseClick(window->lstParagraph->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(window->lstParagraph->viewport(), Qt::LeftButton, {}, at);
    }
    // Keys go to the list, which holds the focus of someone at work, so Enter, Esc and the paging
    // keys are tested from there and not from the dialog.
    void key(int k) { QTest::keyClick(window->lstParagraph, Qt::Key(k)); }

    QVector<qint32> chapters;
    // Indexed by chapter, then by place at creation; moves in the window do not reorder it.
    QVector<QVector<qint32>> paragraphs;
    std::unique_ptr<frmOrganizeParagraphs> window;
};

TEST_F(OrganizeParagraphsTest, ListsTheChapterOfTheParagraphInChainOrder)
{
    chapters = fixtures::addChapters({ "Trip", "Home" });
    // Rows added in an order unlike the chain's, so that table order tells nothing.
    const QVector<qint32> ids
        = fixtures::addParagraphs(chapters[0], { "first", "", "third <[3]> and <[Picture Legend]>" });
    fixtures::addParagraphs(chapters[1], { "elsewhere" });
    // These two labels supply the words in the third expected line: <[3]> is listed as <<Person
    // (Who)>>.
    SetCarLabel(3, QStringLiteral("Person"));
    SetCaractLabel(1, QStringLiteral("Who"));
    // A second call for the same chapter goes on at the end of its chain, although a row of Home
    // was added in between. The line break must come out as a space, so that one paragraph stays
    // one line.
    const qint32 last = fixtures::addParagraphs(chapters[0], { "line one\nline two" }).first();
    open(ids[1]);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Trip"));
    EXPECT_EQ(lines(),
        (QStringList {
            "first", "<<Empty Paragraph>>", "third <<Person (Who)>> and <<Picture Legend>>", "line one line two" }));
    EXPECT_EQ(window->lstParagraph->currentRow(), 1);
    EXPECT_EQ(window->ParagraphId, ids[1]);
    // A plain click only selects: ParagraphId follows to the fourth paragraph while the window
    // stays open.
    QTest::mouseClick(window->lstParagraph->viewport(), Qt::LeftButton, {},
        window->lstParagraph->visualItemRect(window->lstParagraph->item(3)).center());
    EXPECT_EQ(window->ParagraphId, last);
    expectConsistent();
}

TEST_F(OrganizeParagraphsTest, ControlsCarryTheirCaptionsAndTips)
{
    makeStory({ 1 });
    open(paragraphs[0][0]);
    const struct {
        QPushButton *button;
        const char *caption;
        const char *tip;
    } controls[] = {
        { window->cmdUp, "", "Go to previous paragraph" },
        { window->cmdDown, "", "Go to next paragraph" },
        { window->cmdPreviousChapter, "    Previous          Chapter", "Go to previous chapter" },
        { window->cmdNextChapter, "Next Chapter", "Go to next chapter" },
        { window->cmdMoveUp, "MoveUp", "Move selected paragraph one line up" },
        { window->cmdMoveDown, "MoveDown", "Move selected paragraph one line down" },
        { window->cmdExit, "Exit", "" },
    };
    for (const auto &c : controls) {
        EXPECT_EQ(c.button->text(), QString::fromUtf8(c.caption)) << c.button->objectName().toStdString();
        EXPECT_EQ(c.button->toolTip(), QString::fromUtf8(c.tip)) << c.button->objectName().toStdString();
        // A button narrower than its size hint would cut its caption in the font in use.
        EXPECT_GE(c.button->width(), c.button->sizeHint().width()) << c.button->objectName().toStdString() << " is cut";
    }
    EXPECT_FALSE(window->cmdUp->icon().isNull());
    EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "fixed size";
}

TEST_F(OrganizeParagraphsTest, MovesWithinAChapterRelinkEveryNeighbour)
{
    makeStory({ 4 });
    const auto &p = paragraphs[0];
    open(p[1]);
    click(window->cmdMoveUp); // the second becomes the first: the chapter's FirstParagraph changes
    // The result is indexed by chapter in chain order, so [0] is chapter A. A2 has changed places
    // with A1, and the next check looks at the head by its id as well.
    EXPECT_EQ(expectConsistent()[0], (QStringList { "A2", "A1", "A3", "A4" }));
    EXPECT_EQ(fixtures::walkParagraphs(chapters[0]).first(), p[1]);
    EXPECT_EQ(selectedLine(), QStringLiteral("A2"));
    click(window->cmdMoveDown);
    click(window->cmdMoveDown);
    // Two steps down from A2 A1 A3 A4: first A1 A2 A3 A4, then A1 A3 A2 A4. The selection has to
    // travel with the paragraph, or the second click would move another one.
    EXPECT_EQ(expectConsistent()[0], (QStringList { "A1", "A3", "A2", "A4" }));
    click(window->cmdMoveDown); // onto the end
    EXPECT_EQ(expectConsistent()[0], (QStringList { "A1", "A3", "A4", "A2" }));
    EXPECT_EQ(window->ParagraphId, p[1]);
}

TEST_F(OrganizeParagraphsTest, MovesCrossChapterBoundariesAndStopAtTheEnds)
{
    // One paragraph, two and none: the first move out of A empties it, and C is there to receive a
    // paragraph without having any.
    makeStory({ 1, 2, 0 });
    open(paragraphs[0][0]);
    click(window->cmdMoveUp); // the very start of the first chapter: nothing changes
    EXPECT_EQ(expectConsistent(), (QVector<QStringList> { { "A1" }, { "B1", "B2" }, {} }));
    click(window->cmdMoveDown); // the only paragraph becomes the next chapter's first
    EXPECT_EQ(expectConsistent(), (QVector<QStringList> { {}, { "A1", "B1", "B2" }, {} }));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("B"));
    EXPECT_EQ(window->lstParagraph->currentRow(), 0);
    // A chapter that has lost its only paragraph must name 0 as its first, not the paragraph that
    // left. The row is looked up anew because the moves may have left the recordset elsewhere.
    rsChapter->FindFirst(QStringLiteral("[Id]=%1").arg(chapters[0]));
    EXPECT_EQ(rsChapter->Fields(QStringLiteral("FirstParagraph")).toInt(), 0);
    click(window->cmdMoveUp); // and back, as the last paragraph of the previous chapter
    EXPECT_EQ(expectConsistent(), (QVector<QStringList> { { "A1" }, { "B1", "B2" }, {} }));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("A"));

    window->ParagraphId = paragraphs[1][1]; // B2 down into the empty chapter C, then once more: no chapter after C
    // The window is already open, so loading is called directly to make it list the chapter of the
    // new ParagraphId.
    window->Form_Load();
    click(window->cmdMoveDown);
    EXPECT_EQ(expectConsistent(), (QVector<QStringList> { { "A1" }, { "B1" }, { "B2" } }));
    click(window->cmdMoveDown);
    EXPECT_EQ(expectConsistent(), (QVector<QStringList> { { "A1" }, { "B1" }, { "B2" } }));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("C"));
}

TEST_F(OrganizeParagraphsTest, SteppingRunsOnThroughTheChaptersAndEmptyChapters)
{
    // The empty chapter lies between the other two, so stepping has to enter and leave it in both
    // directions.
    makeStory({ 2, 0, 1 });
    open(paragraphs[0][0]);
    click(window->cmdDown);
    EXPECT_EQ(window->ParagraphId, paragraphs[0][1]);
    click(window->cmdDown); // past the last line: the next chapter, which is empty
    EXPECT_EQ(window->windowTitle(), QStringLiteral("B"));
    EXPECT_EQ(window->lstParagraph->count(), 0);
    EXPECT_EQ(window->ParagraphId, 0);
    expectConsistent();
    doubleClick(QPoint(5, 5)); // nothing to pick
    EXPECT_TRUE(window->isVisible());
    click(window->cmdMoveDown); // disabled on an empty list
    expectConsistent();
    // In an empty chapter there is no line to step to, so a single Down goes straight on to the
    // next chapter.
    key(Qt::Key_Down);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("C"));
    EXPECT_EQ(selectedLine(), QStringLiteral("C1"));
    key(Qt::Key_Down); // no chapter after the last
    EXPECT_EQ(window->windowTitle(), QStringLiteral("C"));
    key(Qt::Key_PageUp);
    key(Qt::Key_PageUp);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("A"));
    EXPECT_EQ(selectedLine(), QStringLiteral("A1")) << "a chapter is entered at its first paragraph";
    key(Qt::Key_Up); // no chapter before the first
    EXPECT_EQ(window->windowTitle(), QStringLiteral("A"));
    key(Qt::Key_PageDown);
    // Up out of the empty B enters A at A1, not at its last line; the check after Home and End
    // relies on this.
    click(window->cmdUp);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("A"));
    key(Qt::Key_Home); // the list's own keys do not run
    // Left to the list, End would select A2, since A has two lines; A1 must stay selected.
    key(Qt::Key_End);
    EXPECT_EQ(selectedLine(), QStringLiteral("A1"));
    click(window->cmdNextChapter);
    click(window->cmdNextChapter);
    click(window->cmdPreviousChapter);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("B"));
    expectConsistent();
}

TEST_F(OrganizeParagraphsTest, ACommandWithNothingToDoLeavesTheSelectionOnTheUsersLine)
{
    makeStory({ 3, 2 });
    open(paragraphs[0][0]);
    key(Qt::Key_PageDown); // B listed, at B1
    // The step down makes the user's line, B2, differ from B1, the line chosen when B was listed.
    // A command that fell back on the line chosen at listing would jump to B1 and be caught.
    key(Qt::Key_Down);
    ASSERT_EQ(selectedLine(), QStringLiteral("B2"));
    const std::vector<std::pair<const char *, std::function<void()>>> idle {
        { "Down at the story's end", [this] { key(Qt::Key_Down); } },
        { "MoveDown of the last paragraph", [this] { click(window->cmdMoveDown); } },
        { "Page Down on the last chapter", [this] { key(Qt::Key_PageDown); } },
        { "Next Chapter on the last chapter", [this] { click(window->cmdNextChapter); } },
    };
    for (const auto &[what, command] : idle) {
        command();
        EXPECT_EQ(selectedLine(), QStringLiteral("B2")) << what;
        EXPECT_EQ(window->ParagraphId, paragraphs[1][1]) << what;
    }

    key(Qt::Key_PageUp); // A listed, at A1; A1 moved down, so the last listing chose line 1
    click(window->cmdMoveDown);
    EXPECT_EQ(expectConsistent()[0], (QStringList { "A2", "A1", "A3" }));
    // A1 stands on the second line after its move, so Up reaches A2 on the first. Again the user's
    // line is not the one the last listing selected.
    key(Qt::Key_Up);
    ASSERT_EQ(selectedLine(), QStringLiteral("A2"));
    const std::vector<std::pair<const char *, std::function<void()>>> idleAtTheStart {
        { "Up at the story's start", [this] { key(Qt::Key_Up); } },
        { "MoveUp of the first paragraph", [this] { click(window->cmdMoveUp); } },
        { "Page Up on the first chapter", [this] { key(Qt::Key_PageUp); } },
        { "Previous Chapter on the first chapter", [this] { click(window->cmdPreviousChapter); } },
    };
    for (const auto &[what, command] : idleAtTheStart) {
        command();
        EXPECT_EQ(selectedLine(), QStringLiteral("A2")) << what;
    }
    // A2 A1 A3 becomes A1 A2 A3. Had one of the idle commands lost the selection, a different
    // paragraph would move.
    click(window->cmdMoveDown); // the paragraph on the user's line moves, within its chapter
    EXPECT_EQ(expectConsistent(), (QVector<QStringList> { { "A1", "A2", "A3" }, { "B1", "B2" } }));
    EXPECT_EQ(window->ParagraphId, paragraphs[0][1]);
}

TEST_F(OrganizeParagraphsTest, LeavingHandsBackThePickedParagraphOrZero)
{
    // B is empty so that the last case can leave from a chapter with nothing to pick, where the
    // result is 0.
    makeStory({ 3, 0 });
    struct Case {
        const char *name;
        std::function<void()> work;
        qint32 expected;
    };
    const Case cases[] = {
        { "double click on a line",
            [this] {
                QListWidget *list = window->lstParagraph;
                doubleClick(list->visualItemRect(list->item(2)).center());
            },
            paragraphs[0][2] },
        { "Enter",
            [this] {
                key(Qt::Key_Down);
                key(Qt::Key_Return);
            },
            paragraphs[0][1] },
        { "Exit", [this] { click(window->cmdExit); }, paragraphs[0][0] },
        { "Esc", [this] { key(Qt::Key_Escape); }, paragraphs[0][0] },
        { "close box", [this] { window->close(); }, paragraphs[0][0] },
        { "an empty chapter",
            [this] {
                click(window->cmdNextChapter);
                click(window->cmdExit);
            },
            0 },
    };
    for (const Case &c : cases) {
        // Built here and not by open(), because exec() shows the dialog itself. The assignment
        // destroys the dialog of the case before.
        window = std::make_unique<frmOrganizeParagraphs>();
        window->ParagraphId = paragraphs[0][0];
        bool worked = false;
        // exec() does not return until the dialog closes, so the work is queued first and runs
        // inside its event loop. With the window as context the call is dropped if the window is
        // gone.
        QTimer::singleShot(0, window.get(), [&] {
            worked = true;
            c.work();
            // A dialog still open is closed by force after the failure is noted; otherwise exec()
            // would wait for ever and stall the whole run.
            if (window->isVisible()) {
                ADD_FAILURE() << c.name << ": still open";
                window->reject();
            }
        });
        window->exec();
        // Several cases expect the very id they started with, so without this flag they would pass
        // even if the work had never run.
        EXPECT_TRUE(worked) << c.name;
        EXPECT_EQ(window->ParagraphId, c.expected) << c.name;
    }
}

TEST_F(OrganizeParagraphsTest, LongChaptersAreListedCompletely)
{
    chapters = fixtures::addChapters({ "Long" });
    QStringList texts;
    for (int i = 0; i < 2500; ++i) {
        texts.append(QStringLiteral("paragraph %1").arg(i));
    }
    const QVector<qint32> ids = fixtures::addParagraphs(chapters[0], texts);
    // Starts far down the list, so that both a listing that stops early and a wrong starting line
    // would show.
    open(ids[2200]);
    EXPECT_EQ(lines(), texts);
    EXPECT_EQ(window->lstParagraph->currentRow(), 2200);
    click(window->cmdMoveDown);
    EXPECT_EQ(window->lstParagraph->currentRow(), 2201);
    EXPECT_EQ(fixtures::walkParagraphs(chapters[0]).size(), 2500);
}

TEST_F(OrganizeParagraphsTest, ARandomRunOfCommandsKeepsEveryChainValid)
{
    makeStory({ 3, 0, 5, 1, 2 });
    open(paragraphs[2][2]);
    // The constant seed makes each run take the same steps, so a step number in a failure can be
    // reached again.
    QRandomGenerator random(20261218);
    // The move buttons stand twice in the list, so about half of the steps are moves. The pointers
    // stay valid because the window is not replaced during the run.
    QPushButton *const buttons[] = { window->cmdMoveUp, window->cmdMoveDown, window->cmdMoveUp, window->cmdMoveDown,
        window->cmdUp, window->cmdDown, window->cmdPreviousChapter, window->cmdNextChapter };
    QVector<QStringList> before = expectConsistent();
    for (int step = 0; step < 300 && !HasFailure(); ++step) {
        QPushButton *button = buttons[random.bounded(int(std::size(buttons)))];
        // Read before the click, as it names the paragraph that must still be selected afterwards.
        // The texts made by makeStory are all different, so the text is enough to identify it.
        const QString picked = selectedLine();
        click(button);
        const QVector<QStringList> after = expectConsistent();
        QStringList all;
        QStringList allBefore;
        for (int i = 0; i < after.size(); ++i) {
            all += after[i];
            allBefore += before[i];
        }
        if ((button == window->cmdMoveUp || button == window->cmdMoveDown) && !picked.isEmpty()) {
            // A move keeps the reading order of the whole story but for the paragraph moved, which stays selected.
            EXPECT_EQ(selectedLine(), picked) << "step " << step;
            // With the moved paragraph taken out of both lists the rest must agree: A1 A2 A3
            // turned into A2 A1 A3 leaves A1 A3 on both sides.
            all.removeOne(picked);
            allBefore.removeOne(picked);
        } else {
            // Stepping commands, and moves with nothing selected, must leave the stored story
            // untouched.
            EXPECT_EQ(after, before) << "step " << step << " " << button->objectName().toStdString();
        }
        EXPECT_EQ(all, allBefore) << "step " << step;
        before = after;
    }
}

TEST_F(OrganizeParagraphsTest, AFailedMoveIsShownAndWritesNothing)
{
    makeStory({ 2, 1 });
    // A2 is the last of its chapter, so moving it down takes it into B and has to write its
    // Chapter field.
    open(paragraphs[0][1]);
    // The last write of a move across chapters is refused by the album itself.
    sqlite3_exec(dbAlbum->handle(),
        "CREATE TRIGGER refuse BEFORE UPDATE OF Chapter ON Paragraph BEGIN SELECT RAISE(ABORT, 'refused'); END",
        nullptr, nullptr, nullptr);
    // Has to exist before the click, because the message appears while the click is still being
    // handled.
    ScriptedDialogs script;
    script.expectMessage({});
    click(window->cmdMoveDown);
    EXPECT_TRUE(script.failures().isEmpty()) << script.failures().join(u'\n').toStdString();
    EXPECT_EQ(script.pending(), 0u);
    ASSERT_FALSE(script.asked().isEmpty());
    EXPECT_TRUE(script.asked().first().contains(QStringLiteral("(error "))) << script.asked().first().toStdString();
    // ABORT undoes only the refused statement, so links written earlier in the same move must have
    // been taken back by the move itself for the story to read as before.
    EXPECT_EQ(expectConsistent(), (QVector<QStringList> { { "A1", "A2" }, { "B1" } }));
    EXPECT_EQ(selectedLine(), QStringLiteral("A2"));
}

TEST_F(OrganizeParagraphsTest, DamagedChainsEndTheWalks)
{
    makeStory({ 4 });
    const auto &p = paragraphs[0];
    // Writes one link field directly and leaves its counterpart in the neighbouring row alone,
    // which is how the two directions come to disagree.
    const auto setLink = [](qint32 id, const char *field, qint32 value) {
        rsParagraph->FindFirst(QStringLiteral("[Id]=%1").arg(id));
        rsParagraph->Edit();
        rsParagraph->Fields(QString::fromLatin1(field)) = value;
        rsParagraph->Update();
    };
    setLink(p[3], "NextParagraph", p[1]); // the last loops back forwards
    setLink(p[0], "PreviousParagraph", p[2]); // and the first backwards
    open(p[3]);
    EXPECT_EQ(lines(), (QStringList { "A1", "A2", "A3", "A4" }));
    // Forwards the walk meets A1, A2, A3, A4 and then A2 again, so A4 is the last. Backwards from
    // A4 it meets A3, A2, A1 and then A3 again, so A1 is the first.
    EXPECT_EQ(ParagraphChain::LastParagraphFrom(p[0]), p[3]);
    EXPECT_EQ(ParagraphChain::FirstParagraphFrom(p[3]), p[0]);
    EXPECT_EQ(ParagraphChain::LastParagraphOfChapter(chapters[0]), p[3]);
    setLink(p[1], "NextParagraph", 999999); // a link to no row ends the walk like 0
    setLink(p[2], "PreviousParagraph", 888888);
    // A1 leads to A2, whose next link names no row, so A2 counts as the last; A3 is likewise its
    // own first. A start that is itself no row gives 0.
    EXPECT_EQ(ParagraphChain::LastParagraphFrom(p[0]), p[1]);
    EXPECT_EQ(ParagraphChain::NextParagraphOf(p[1]), 0);
    EXPECT_EQ(ParagraphChain::FirstParagraphFrom(p[2]), p[2]);
    EXPECT_EQ(ParagraphChain::PreviousParagraphOf(p[2]), 0);
    EXPECT_EQ(ParagraphChain::PreviousParagraphOf(p[1]), p[0]);
    EXPECT_EQ(ParagraphChain::FirstParagraphFrom(777777), 0);
    // The window was opened at A4, which the walk from A1 no longer reaches. The list still begins
    // with A1, although going back from A4 now ends at A3.
    window->Form_Load();
    EXPECT_EQ(lines(), (QStringList { "A1", "A2" }));
    EXPECT_EQ(window->lstParagraph->currentRow(), 0) << "the paragraph not met selects the first line";
}
