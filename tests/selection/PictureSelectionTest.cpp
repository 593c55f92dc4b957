/*
 * Drives a picture selection the way the picture grid does and checks its lists after each step. A
 * search reads the current paragraph row and fills the candidates, linked pictures first, while a
 * label reports the count. Each picture is then proposed and, once confirmed, moves from the
 * candidates to the shown list, from which a screen can be replayed. A separate history of recent
 * pictures outlives the search and makes later picks avoid them. Picks are random or in index
 * order depending on the shared switch pickAtRandom, which the tests set before picking.
 */
#include "SelectionFixtures.h"

#include "platform/Random.h"
#include "store/EngineError.h"
#include "store/GeneralModule.h"

#include <QGuiApplication>

using namespace GeneralModule;

class PictureSelectionTest : public AlbumFixture {
protected:
    void SetUp() override
    {
        AlbumFixture::SetUp();
        openNewAlbum();
        // A fixed seed makes the random picks the same on each run.
        seedRandom(7);
        pickAtRandom = true;
    }
    void TearDown() override
    {
        // The switch is shared by all tests and several turn it off, so it is put back here even
        // when a test has failed halfway.
        pickAtRandom = true;
        AlbumFixture::TearDown();
    }

    // Zero padding to five digits, as in 00007 for 7, makes the order of the names agree with the
    // order of the numbers.
    static QString picture(int n) { return QStringLiteral("/pictures/%1.jpg").arg(n, 5, 10, QLatin1Char('0')); }
    static void addPictures(int count, const QStringList &values = {})
    {
        Database::Transaction t(*dbAlbum);
        for (int n = 0; n < count; ++n) {
            fixtures::addPicture(picture(n), values);
        }
        t.Commit();
    }

    // Reads what is left by index, without proposing or taking a picture.
    QStringList candidates() const
    {
        QStringList files;
        for (int i = 0; i < selection.candidateCount(); ++i) {
            files.append(selection.candidate(i));
        }
        return files;
    }

    // Works on the row where rsParagraph stands, so a test must add or find its paragraph just
    // before.
    void select(qint32 maxImages = 30000) { selection.SelectParagraphPictures(*rsParagraph, label, maxImages); }

    // One screen of `count` pictures, as the picture grid takes them.
    QStringList screen(int count, bool displayAgain = false)
    {
        QStringList files;
        for (int i = 0; i < count; ++i) {
            // The second argument is true for the first picture alone and starts the screen;
            // displayAgain has to stay the same throughout it.
            const QString file = selection.NextPictureFile(displayAgain, i == 0);
            if (file.isEmpty()) {
                break;
            }
            files.append(file);
            // Without the confirmation the picture would remain a candidate and could be proposed
            // again.
            selection.AcceptPicture();
        }
        return files;
    }

    PictureSelection selection;
    RecordingLabel label;
};

TEST_F(PictureSelectionTest, LinkedPicturesComeFirstOnceInLinkOrder)
{
    addPictures(6, {"Sea"});
    const qint32 id = fixtures::addParagraph({{0, "Sea"}});
    fixtures::linkPicture(id, picture(4));
    fixtures::linkPicture(id, "/elsewhere/not-indexed.jpg");
    fixtures::linkPicture(id + 1, picture(5));  // another paragraph's
    fixtures::linkPicture(id, picture(1).toUpper());
    fixtures::linkPicture(id, picture(4));  // linked twice
    rsParagraph->FindFirst(QStringLiteral("[Id]=%1").arg(id));
    select();
    // Three linked pictures lead in link order, the double link to 4 counting once and the path
    // that is not indexed kept. The four other matches follow in index order. Picture 1 is not
    // repeated although its link is in capitals, and 5 comes in through the criteria, as its link
    // belongs to another paragraph.
    EXPECT_EQ(candidates(), QStringList({picture(4), "/elsewhere/not-indexed.jpg", picture(1).toUpper(), picture(0),
                                         picture(2), picture(3), picture(5)}));
    EXPECT_EQ(selection.linkedCount(), 3);
    EXPECT_EQ(label.text(), "7 images found");

    for (bool atRandom : {false, true}) {
        pickAtRandom = atRandom;
        select();
        QStringList firstThree = screen(3);
        EXPECT_EQ(selection.linkedCount(), 0);
        // The linked pictures may come in any order at random, so they are compared sorted;
        // capitals sort before small letters, which puts the PICTURES path first.
        firstThree.sort();
        EXPECT_EQ(firstThree, QStringList({"/PICTURES/00001.JPG", "/elsewhere/not-indexed.jpg", picture(4)}));
    }
}

TEST_F(PictureSelectionTest, LinkedPicturesAloneCanFillTheBound)
{
    addPictures(4);
    const qint32 id = fixtures::addParagraph({});
    for (int n : {3, 2, 1}) {
        fixtures::linkPicture(id, picture(n));
    }
    rsParagraph->FindFirst(QStringLiteral("[Id]=%1").arg(id));
    // The bound does not cut linked pictures: all three stay with a bound of 2, and the index adds
    // none. With 4 there is room for one more, picture 0.
    select(2);
    EXPECT_EQ(candidates(), QStringList({picture(3), picture(2), picture(1)}));
    select(4);
    EXPECT_EQ(candidates(), QStringList({picture(3), picture(2), picture(1), picture(0)}));
}

TEST_F(PictureSelectionTest, InIndexOrderWhenNotAtRandom)
{
    addPictures(30);
    fixtures::addParagraph({});
    pickAtRandom = false;
    select();
    QStringList expected;
    for (int n = 0; n < 30; ++n) {
        expected.append(picture(n));
    }
    QStringList shown;
    for (int n = 0; n < 3; ++n) {
        shown += screen(10);
    }
    EXPECT_EQ(shown, expected);
    // After three screens of ten the candidates are used up, and a new screen gets an empty name.
    EXPECT_EQ(selection.NextPictureFile(false, true), QString());
    EXPECT_EQ(selection.shownList(), expected);
}

TEST_F(PictureSelectionTest, TheSameScreenAgainReplaysItThenTakesNewPictures)
{
    addPictures(40);
    const qint32 id = fixtures::addParagraph({});
    for (int n : {10, 20, 30, 35}) {
        fixtures::linkPicture(id, picture(n));
    }
    rsParagraph->FindFirst(QStringLiteral("[Id]=%1").arg(id));
    select();
    const QStringList first = screen(3);
    EXPECT_EQ(selection.linkedCount(), 1);

    // A zoom asks for the same screen with room for more: the same three, then new ones, the linked one first.
    const QStringList again = screen(5, true);
    EXPECT_EQ(again.mid(0, 3), first);
    EXPECT_EQ(selection.linkedCount(), 0);
    // The first new picture after the three replayed ones has to be the linked one still waiting,
    // so these four together are exactly the linked pictures.
    QStringList linked = first + again.mid(3, 1);
    linked.sort();
    EXPECT_EQ(linked, QStringList({picture(10), picture(20), picture(30), picture(35)}));
    // Asking for the same screen again keeps its start and just makes it longer.
    EXPECT_EQ(selection.screenStart(), 0);
    EXPECT_EQ(selection.pickedOnScreen(), 5);

    // The next screen starts after the five.
    const QStringList next = screen(4);
    EXPECT_EQ(selection.screenStart(), 5);
    EXPECT_EQ(selection.shownList(), again + next);
    EXPECT_EQ(screen(4, true), next);
    // Five and four pictures were taken from 40; the replay of the second screen took none, which
    // leaves 31.
    EXPECT_EQ(selection.candidateCount(), 40 - 9);
}

TEST_F(PictureSelectionTest, AFullScreenLeavesTheUnconfirmedPictureForTheNext)
{
    addPictures(5);
    fixtures::addParagraph({});
    pickAtRandom = false;
    select();
    EXPECT_EQ(screen(2), QStringList({picture(0), picture(1)}));
    EXPECT_EQ(selection.NextPictureFile(false, false), picture(2));  // no room: not confirmed
    // Nothing was confirmed since the last call, so the new screen opens with the same picture.
    EXPECT_EQ(selection.NextPictureFile(false, true), picture(2));
    selection.AcceptPicture();
    selection.AcceptPicture();  // a second confirmation takes nothing
    EXPECT_EQ(selection.shownList(), QStringList({picture(0), picture(1), picture(2)}));
    EXPECT_EQ(selection.candidateCount(), 2);
}

TEST_F(PictureSelectionTest, UsedUpCandidatesGiveNothingButScreensStillReplay)
{
    addPictures(3);
    fixtures::addParagraph({});
    select();
    const QStringList all = screen(5);
    EXPECT_EQ(all.size(), 3);
    EXPECT_EQ(selection.NextPictureFile(false, false), QString());
    // A replay reads the shown list, not the candidates, so it works after the last candidate has
    // gone.
    EXPECT_EQ(screen(5, true), all);
    EXPECT_EQ(screen(5), QStringList());
}

TEST_F(PictureSelectionTest, TheHistoryKeepsTheLastHundred)
{
    for (int n = 0; n < 101; ++n) {
        // One more than the history holds, so picture 0 drops out and picture 1 becomes the
        // oldest.
        selection.RememberShownPicture(picture(n));
    }
    EXPECT_EQ(selection.history().size(), 100);
    EXPECT_EQ(selection.history().first(), picture(1));
    EXPECT_FALSE(selection.WasShownRecently(picture(0)));
    EXPECT_TRUE(selection.WasShownRecently(picture(1)));
    EXPECT_TRUE(selection.WasShownRecently(picture(100).toUpper()));
    // Asking is not without effect: each yes lengthens the run of refusals, here by the two calls
    // above, and a no sets it back to 0.
    EXPECT_EQ(selection.refusalRun(), 2);
    EXPECT_FALSE(selection.WasShownRecently(picture(200)));
    EXPECT_EQ(selection.refusalRun(), 0);
}

TEST_F(PictureSelectionTest, ASearchAvoidsThePicturesTheLastOneShowed)
{
    addPictures(200);
    fixtures::addParagraph({});
    select();
    const QStringList seen = screen(100);
    select();
    // The new search cleared the candidates and the shown list but left the hundred pictures in
    // the history.
    EXPECT_EQ(selection.history(), seen);
    const QStringList fresh = screen(10);
    // Half of the 200 candidates are recent. A recent one gets through after twenty refusals in a
    // row, which at even odds happens about once in a million picks.
    for (const QString &f : fresh) {
        EXPECT_FALSE(seen.contains(f)) << f.toStdString();
    }
    // The oldest ten have dropped out and may come again at once.
    EXPECT_EQ(selection.history().mid(0, 90), seen.mid(10));
}

TEST_F(PictureSelectionTest, AfterTwentyRefusalsAPictureShownRecentlyIsTaken)
{
    addPictures(3);
    fixtures::addParagraph({});
    pickAtRandom = false;
    select();
    for (int n = 0; n < 3; ++n) {
        selection.RememberShownPicture(picture(n));
    }
    // All three candidates are recent, so without a limit on refusals no picture could be proposed
    // at all. In index order the first one is asked about again and again until it is let through.
    EXPECT_EQ(selection.NextPictureFile(false, true), picture(0));
    EXPECT_EQ(selection.refusalRun(), 0);  // twenty refusals, then accepted and the run starts again
    pickAtRandom = true;
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(selection.NextPictureFile(false, i == 0).isEmpty());
        selection.AcceptPicture();
    }
    EXPECT_EQ(selection.candidateCount(), 0);
}

TEST_F(PictureSelectionTest, TheBoundLimitsTheCandidatesAndTheLabelCountsThem)
{
    addPictures(1200);
    fixtures::addParagraph({});
    select(100);
    EXPECT_EQ(selection.candidateCount(), 100);
    EXPECT_EQ(label.text(), "100 images found");
    // The label is repainted at each full 500 during the search; with 100 candidates that point is
    // not reached and just the final text is set.
    EXPECT_EQ(label.repainted, QStringList());

    select();
    EXPECT_EQ(selection.candidateCount(), 1200);
    EXPECT_EQ(label.repainted, QStringList({"500 images found", "1000 images found"}));
    EXPECT_EQ(label.text(), "1200 images found");

    // The same with criteria, a folder and a bound that is a multiple of the step.
    label.repainted.clear();
    fixtures::addParagraph({{0, "-"}}, "/pictures/*");
    select(1000);
    EXPECT_EQ(selection.candidateCount(), 1000);
    // A bound of 1000 ends the search exactly on a step, and that step must be reported once, not
    // skipped or doubled.
    EXPECT_EQ(label.repainted, QStringList({"500 images found", "1000 images found"}));
    EXPECT_EQ(label.text(), "1000 images found");
}

TEST_F(PictureSelectionTest, NothingSelectedIsNoError)
{
    fixtures::addParagraph({});
    select();
    EXPECT_EQ(label.text(), "0 images found");
    EXPECT_EQ(selection.NextPictureFile(false, true), QString());
    // The first search ran on an empty album; this one has pictures, but none that match the
    // criteria.
    addPictures(3);
    fixtures::addParagraph({{0, "nothing like it"}});
    select();
    EXPECT_EQ(label.text(), "0 images found");
    EXPECT_EQ(screen(3), QStringList());
}

TEST_F(PictureSelectionTest, ASearchResetsTheSelectionButNotTheHistory)
{
    addPictures(10);
    fixtures::addParagraph({});
    select();
    screen(4);
    screen(3);
    ASSERT_EQ(selection.screenStart(), 4);
    select();
    EXPECT_EQ(selection.candidateCount(), 10);
    EXPECT_EQ(selection.shownList(), QStringList());
    EXPECT_EQ(selection.screenStart(), 0);
    EXPECT_EQ(selection.pickedOnScreen(), 0);
    // Four and three confirmed pictures remain remembered, though the shown list is empty again.
    EXPECT_EQ(selection.history().size(), 7);
}

TEST_F(PictureSelectionTest, BrowsingSelectsThroughAnUnsavedParagraph)
{
    fixtures::addPicture("/a/indexed.jpg", {"2003"});
    fixtures::addPicture("/a/new.jpg");
    fixtures::addPicture("/b/new.jpg");
    const qint32 saved = fixtures::addParagraph({{0, "2003"}});
    // The new row is searched while still being edited, so the selection has to read the pending
    // field values.
    rsParagraph->AddNew();
    // A hyphen in all twelve fields asks for pictures without values, which leaves out the one
    // with 2003; the folder then leaves out the one under b.
    for (int i = 0; i < 12; ++i) {
        rsParagraph->Fields(QStringLiteral("Car%1").arg(i)) = QStringLiteral("-");
    }
    rsParagraph->Fields(QStringLiteral("FileSelection")) = QStringLiteral("/a/*.*");
    select();
    // Cancelling drops the pending row and returns to the saved paragraph, as the Id check
    // confirms.
    rsParagraph->CancelUpdate();
    EXPECT_EQ(candidates(), QStringList({"/a/new.jpg"}));
    EXPECT_EQ(rsParagraph->Fields(QStringLiteral("Id")).toInt(), saved);
}

TEST_F(PictureSelectionTest, AnEngineErrorPropagatesAndRestoresThePointer)
{
    addPictures(3);
    // A record set that is no paragraph: the search fails before it starts.
    rsChapter->AddNew();
    EXPECT_THROW(selection.SelectParagraphPictures(*rsChapter, label, 100), EngineError);
    rsChapter->CancelUpdate();
    // Qt returns null when no override pointer is set, so one put up for the search must be taken
    // down on the way out of the exception as well.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(PictureSelectionTest, ADeletedShownPictureLeavesTheScreensAligned)
{
    addPictures(10);
    fixtures::addParagraph({});
    pickAtRandom = false;
    select();
    screen(3);
    ASSERT_EQ(screen(3), QStringList({picture(3), picture(4), picture(5)}));
    selection.RemoveShownPicture(picture(4));
    selection.RemoveShownPicture("/not/shown.jpg");
    // The removed picture leaves a gap in the current screen, which the next candidate, 6, fills.
    EXPECT_EQ(screen(3, true), QStringList({picture(3), picture(5), picture(6)}));
    // Picture 0 belongs to the earlier screen. Its removal moves the rest of the shown list
    // forward by one, so the start of the current screen must move too, or the replay would begin
    // with 5 and not with 3.
    selection.RemoveShownPicture(picture(0));
    EXPECT_EQ(screen(3, true), QStringList({picture(3), picture(5), picture(6)}));
    EXPECT_EQ(screen(2), QStringList({picture(7), picture(8)}));
}

TEST_F(PictureSelectionTest, RandomPicksTakeOutExactlyTheChosenCandidate)
{
    // The candidate list against a plain list doing the same removals.
    addPictures(2000);
    const qint32 id = fixtures::addParagraph({});
    for (int n : {1500, 7, 900}) {
        fixtures::linkPicture(id, picture(n));
    }
    rsParagraph->FindFirst(QStringLiteral("[Id]=%1").arg(id));
    select();
    // Taken before the first pick, so that both lists start equal and then lose the same entries.
    QStringList model = candidates();
    for (int i = 0; i < 600; ++i) {
        // A new screen begins every 21 picks, so removal is tested across screen changes too.
        const QString file = selection.NextPictureFile(false, i % 21 == 0);
        ASSERT_EQ(file, model.at(selection.pickedIndex()));
        selection.AcceptPicture();
        // The picked index still refers to the list as it was before the confirmation, which is
        // also the state of the plain list here.
        model.removeAt(selection.pickedIndex());
        ASSERT_EQ(selection.candidateCount(), model.size());
    }
    // Comparing the whole lists shows that the remaining candidates kept their order through 600
    // removals.
    EXPECT_EQ(candidates(), model);
    EXPECT_EQ(selection.shownList().size(), 600);
}

TEST(SharedPictureSelection, IsOneForTheWholeRun)
{
    // Compares addresses: repeated calls must return one and the same object, as its history is
    // meant to be shared.
    EXPECT_EQ(&pictureSelection(), &pictureSelection());
}
