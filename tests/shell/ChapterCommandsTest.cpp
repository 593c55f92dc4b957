/*
 * Works the main window's chapter commands by mouse and menu and compares the list on screen with
 * the linked chapter records in the album. A test calls start, which writes an album, closes it
 * and has the window load it again, so the window begins from stored data. A ScriptedDialogs
 * object must exist before the command that asks a question, since the command runs to its end
 * inside the click or trigger. Opening the reader is replaced by a counter, and the request left
 * for the reader shows which chapter was meant.
 */
#include "TestSupport.h"

#include "platform/ScriptedDialogs.h"
#include "shell/frmOpenChapter.h"
#include "store/CommonProcedures.h"
#include "store/GeneralModule.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace GeneralModule;

// The chapter commands through the main window's real controls, checked on the album's links.
class ChapterCommandsTest : public AlbumFixture {
protected:
    void SetUp() override
    {
        AlbumFixture::SetUp();
        // The request is shared by the whole program, so it is cleared to keep a chapter from an
        // earlier test out of this one.
        reader = ReaderRequest();
        showReader = [this] { ++readerShown; };
    }

    void TearDown() override
    {
        // The window goes while the album is still open. The hook is cleared because it holds a
        // pointer to this fixture, which is about to be destroyed.
        window.reset();
        showReader = nullptr;
        AlbumFixture::TearDown();
    }

    void start(const QStringList &chapters)
    {
        const QString file = openNewAlbum();
        fixtures::addPicture(QStringLiteral("/pics/a.jpg"));
        ids = fixtures::addChapters(chapters);
        CloseAlbum();
        // Has to come before Form_Load, which finds the album to open through this setting.
        SetLastAlbum(file);
        window = std::make_unique<frmOpenChapter>();
        ASSERT_TRUE(window->Form_Load());
        window->show();
    }

    QStringList entries() const
    {
        QStringList out;
        for (int i = 0; i < window->lstChapter->count(); ++i) {
            out.append(window->lstChapter->item(i)->text());
        }
        return out;
    }

    // Sends a real click, so the list's own signals run as they do for a user. Item rectangles are
    // in the viewport's coordinates, hence the viewport as target.
    void select(int row)
    {
        QListWidget *list = window->lstChapter;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }

    // The row, or -1 when no chapter is current.
    int selected() const { return window->lstChapter->currentRow(); }

    // The list on screen agrees with the chain in the album.
    void expectChain(const QStringList &names)
    {
        EXPECT_EQ(entries(), names);
        EXPECT_EQ(fixtures::walkChapters(), names);
    }

    // Checks both directions: no dialog departed from the script, and no scripted answer is left
    // over from a dialog that never came.
    void expectDone(const ScriptedDialogs &script)
    {
        EXPECT_TRUE(script.failures().isEmpty()) << script.failures().join(u'\n').toStdString();
        EXPECT_EQ(script.pending(), 0u);
    }

    std::unique_ptr<frmOpenChapter> window;
    // Record numbers in the order of the names given to start. They stay as they are when chapters
    // are moved, so ids[1] is still the second name given.
    QVector<qint32> ids;
    int readerShown = 0;
};

TEST_F(ChapterCommandsTest, CreatingTheFirstChapterOpensTheReaderOnIt)
{
    start({});
    ScriptedDialogs script;
    script.expectInput(QStringLiteral("Please Enter Chapter Name"), QStringLiteral("Beginning"));
    QTest::mouseClick(window->cmdCreateChapter, Qt::LeftButton);
    expectDone(script);
    expectChain({"Beginning"});
    rsChapter->FindFirst(QStringLiteral("[Name]='Beginning'"));
    // Zero stands for no neighbour, so a lone chapter has it on both sides, and as its first
    // paragraph while it is empty.
    EXPECT_EQ(rsChapter->Fields(QStringLiteral("PreviousChapter")).toInt(), 0);
    EXPECT_EQ(rsChapter->Fields(QStringLiteral("NextChapter")).toInt(), 0);
    EXPECT_EQ(rsChapter->Fields(QStringLiteral("FirstParagraph")).toInt(), 0);
    EXPECT_EQ(readerShown, 1);
    EXPECT_EQ(reader.CurrentChapter, rsChapter->Fields(QStringLiteral("Id")).toInt());
}

TEST_F(ChapterCommandsTest, CreatingGoesAfterTheSelectedChapterAndRefusesBadNames)
{
    start({"A", "B", "C"});
    select(1);
    ScriptedDialogs script;
    // One click leads to three questions. "-dash" fails on its first character, "C" is taken, and
    // "2nd half" passes because a figure may begin a name. Each refusal asks again with its reason
    // as the prompt.
    script.expectInput(QStringLiteral("Please Enter Chapter Name"), QStringLiteral("-dash"));
    script.expectInput(QStringLiteral("Chapter Names must begin with a letter or a figure"), QStringLiteral("C"));
    script.expectInput(QStringLiteral("This chapter exists already"), QStringLiteral("2nd half"));
    QTest::mouseClick(window->cmdCreateChapter, Qt::LeftButton);
    expectDone(script);
    EXPECT_EQ(script.lastProposal(), QStringLiteral("C")) << "the refused answer is proposed again";
    expectChain({"A", "B", "2nd half", "C"});
    // B was selected in row 1, so the new chapter stands in row 2 and C moves down to row 3.
    EXPECT_EQ(selected(), 2);
}

TEST_F(ChapterCommandsTest, WithNoChapterSelectedTheNewOneGoesToTheTop)
{
    start({ "A", "B" });
    // The current row and the selection are separate states of the list, so both are cleared to
    // leave no chapter chosen.
    window->lstChapter->setCurrentRow(-1);
    window->lstChapter->clearSelection();
    ScriptedDialogs script;
    script.expectInput(QStringLiteral("Please Enter Chapter Name"), QStringLiteral("Prologue"));
    QTest::mouseClick(window->cmdCreateChapter, Qt::LeftButton);
    expectDone(script);
    expectChain({ "Prologue", "A", "B" });
    EXPECT_EQ(selected(), 0);
    EXPECT_EQ(readerShown, 1);
}

TEST_F(ChapterCommandsTest, CancellingTheNameChangesNothing)
{
    start({"A"});
    // The first round gives no answer at all, the second an empty one. Both must leave the album
    // as it was and the reader closed.
    for (const std::optional<QString> &answer : {std::optional<QString>(), std::optional<QString>(QString())}) {
        ScriptedDialogs script;
        script.expectInput(QString(), answer);
        window->mnuCreateChapter->trigger();
        expectDone(script);
    }
    expectChain({"A"});
    EXPECT_EQ(readerShown, 0);
}

TEST_F(ChapterCommandsTest, Renaming)
{
    start({"A", "B"});
    select(0);
    {
        // "B" belongs to the other chapter and is refused, but "A" is accepted although it exists,
        // since it is the name of the chapter being renamed. The block ends this script before the
        // next one is made.
        ScriptedDialogs script;
        script.expectInput(QStringLiteral("Enter new name for chapter 'A'"), QStringLiteral("B"));
        script.expectInput(QStringLiteral("This chapter exists already"), QStringLiteral("A"));
        window->mnuRename->trigger();
        expectDone(script);
        EXPECT_EQ(script.lastProposal(), QStringLiteral("B"));
    }
    expectChain({"A", "B"});
    {
        ScriptedDialogs script;
        script.expectInput(QString(), QStringLiteral("Arrival"));
        window->mnuRename->trigger();
        expectDone(script);
    }
    expectChain({"Arrival", "B"});
}

TEST_F(ChapterCommandsTest, DeletingSelectsTheNeighbourAndKeepsLinks)
{
    start({"A", "B", "C"});
    select(0);
    window->mnuDeleteChapter->trigger();
    expectChain({"B", "C"});
    // B has moved up into the freed row 0 and is selected. Deleting C from the last row afterwards
    // has no row to move up, so the selection goes back to B.
    EXPECT_EQ(selected(), 0);
    select(1);
    window->mnuDeleteChapter->trigger();
    expectChain({"B"});
    EXPECT_EQ(selected(), 0);
    window->mnuDeleteChapter->trigger();
    expectChain({});
    EXPECT_EQ(window->lblHint->text(), QStringLiteral("Please Create the first Chapter of your Album"));
}

TEST_F(ChapterCommandsTest, AChapterWithParagraphsIsNotDeleted)
{
    start({"A", "B"});
    // Added after the window has loaded, so the refusal has to come from the album as it is when
    // the command runs.
    fixtures::addParagraphs(ids[1], {QStringLiteral("kept")});
    select(1);
    ScriptedDialogs script;
    script.expectMessage(QStringLiteral("This chapter contains paragraphs and can't be deleted"));
    window->mnuDeleteChapter->trigger();
    expectDone(script);
    EXPECT_EQ(script.lastIcon(), Dialogs::Icon::Critical);
    expectChain({"A", "B"});
}

TEST_F(ChapterCommandsTest, MovingSwapsNeighboursAndLeavesTheEndsAlone)
{
    start({"A", "B", "C"});
    select(1);
    QTest::mouseClick(window->cmdMoveUp, Qt::LeftButton);
    expectChain({"B", "A", "C"});
    EXPECT_EQ(selected(), 0);
    rsChapter->FindFirst(QStringLiteral("[Name]='A'"));
    // The numbers go by the starting order A, B, C. In B, A, C the chapter before A is therefore
    // ids[1] and the one after it ids[2].
    EXPECT_EQ(rsChapter->Fields(QStringLiteral("PreviousChapter")).toInt(), ids[1]);
    EXPECT_EQ(rsChapter->Fields(QStringLiteral("NextChapter")).toInt(), ids[2]);
    EXPECT_FALSE(window->cmdMoveUp->isEnabled());
    // Called directly because a click on the disabled button would do nothing. This shows that the
    // handler itself leaves the first chapter in place.
    window->cmdMoveUp_Click();  // the first cannot go up
    expectChain({"B", "A", "C"});
    QTest::mouseClick(window->cmdMoveDown, Qt::LeftButton);
    expectChain({"A", "B", "C"});
    // The selection follows the moved chapter, so repeated clicks carry the same one further.
    EXPECT_EQ(selected(), 1);
    QTest::mouseClick(window->cmdMoveDown, Qt::LeftButton);
    expectChain({"A", "C", "B"});
    window->cmdMoveDown_Click();  // the last cannot go down
    expectChain({"A", "C", "B"});
}

TEST_F(ChapterCommandsTest, NamesWithPatternCharactersAreFoundLikeAnyOther)
{
    // The names hold a quote, brackets and wildcard characters, which have a meaning in search
    // conditions. The first two are near twins, so a command that finds the wrong record shows in
    // the order or the names.
    const QStringList odd = {"Bob's [#1] *?", "Bob's [#1] xx", "Zed"};
    start(odd);
    select(0);
    QTest::mouseClick(window->cmdMoveDown, Qt::LeftButton);
    expectChain({"Bob's [#1] xx", "Bob's [#1] *?", "Zed"});
    {
        ScriptedDialogs script;
        script.expectInput(QString(), QStringLiteral("It's #2 [b]"));
        window->mnuRename->trigger();
        expectDone(script);
    }
    expectChain({"Bob's [#1] xx", "It's #2 [b]", "Zed"});
    window->mnuDeleteChapter->trigger();
    expectChain({"Bob's [#1] xx", "Zed"});
}

TEST_F(ChapterCommandsTest, NamesThatTheLookUpConfusesAreToldApart)
{
    start({"Bob's", "Bobxs", "Zed"});
    // The two names differ only where one has a quote. A look-up that lets the quote match any
    // character would find the first chapter, so the second one is selected and renamed, and the
    // first must keep its name.
    select(1);
    {
        ScriptedDialogs script;
        script.expectInput(QString(), QStringLiteral("Bobxs renamed"));
        window->mnuRename->trigger();
        expectDone(script);
    }
    expectChain({"Bob's", "Bobxs renamed", "Zed"});
    {
        ScriptedDialogs script;
        // Differs from "Zed" in case alone and still counts as taken. The second question is then
        // left without an answer, which ends the command.
        script.expectInput(QStringLiteral("Please Enter Chapter Name"), QStringLiteral("zED"));
        script.expectInput(QStringLiteral("This chapter exists already"), std::nullopt);
        window->mnuCreateChapter->trigger();
        expectDone(script);
    }
    expectChain({"Bob's", "Bobxs renamed", "Zed"});
}

TEST_F(ChapterCommandsTest, NamesOfEveryScriptAndLengthAreTakenAndRead)
{
    // An older version took a name of any length; the look-up by name reads it all the same.
    const QString huge = QStringLiteral("Long ") + QString(100000, u'x');
    start({"A", huge});
    select(1);
    {
        ScriptedDialogs script;  // no error message
        QTest::mouseClick(window->cmdReadChapter, Qt::LeftButton);
        expectDone(script);
    }
    EXPECT_EQ(readerShown, 1);
    EXPECT_EQ(reader.CurrentChapter, ids[1]);

    // Letters of any script begin a name; an answer is held to the box's bound.
    const QString bounded = QStringLiteral("B") + QString(Dialogs::inputLength + 45, u'y');
    // The last name is 46 characters longer than the bound and must come back cut to it.
    for (const QString &name : {QStringLiteral("Été en Bretagne"), QStringLiteral("東京"), bounded}) {
        select(0);
        ScriptedDialogs script;
        script.expectInput(QStringLiteral("Please Enter Chapter Name"), name);
        QTest::mouseClick(window->cmdCreateChapter, Qt::LeftButton);
        expectDone(script);
    }
    // Each new chapter goes directly after A, which is selected again every time, so the three
    // stand in the reverse order of their creation.
    expectChain({"A", bounded.left(Dialogs::inputLength), QStringLiteral("東京"), QStringLiteral("Été en Bretagne"), huge});
    // One showing from reading the long-named chapter and three from creating chapters.
    EXPECT_EQ(readerShown, 4);
}
