// The slide show and the full-screen view.
#include "ReaderFixture.h"

#include "catalogue/frmEditImage.h"
#include "platform/UserSettings.h"
#include "platform/WindowScale.h"
#include "reader/ReaderLegend.h"
#include "reader/SlideShowDelay.h"
#include "reader/frmFullScreen.h"

#include <QPushButton>
#include <QTimer>

using namespace GeneralModule;

namespace {

// Checks how a typed delay becomes a timer interval, then drives the slide show and the
// full-screen view with clicks, keys and timer ticks called directly. An answer in seconds is
// turned into milliseconds, kept in the album and offered again the next time the show starts. The
// reader and its full-screen view take turns on the screen: DisplayForm points to the one in use,
// and the paragraph reached in one is where the other goes on.
TEST(SlideShowDelayTest, AnswersBecomeDelaysWithinTheStoredRange)
{
    EXPECT_EQ(SlideShowDelay::proposal(0), QStringLiteral("10"));
    // The proposal is in whole seconds with the fraction cut off, so 2500 ms is offered as 2.
    EXPECT_EQ(SlideShowDelay::proposal(2500), QStringLiteral("2"));
    struct Case {
        // No value stands for a cancelled question, which gives the same 10 seconds as an answer
        // that is not a usable number.
        std::optional<QString> answer;
        qint16 milliseconds;
        // Set only when the answer was too long: 40 s is 40000 ms, above the 32767 that a qint16
        // can hold, while 32.767 s just fits.
        bool reduced;
    };
    const Case cases[] = {
        { QStringLiteral("10"), 10000, false },
        { QStringLiteral("1.5"), 1500, false },
        { QStringLiteral(" 2s"), 2000, false },
        { QStringLiteral("0.0025"), 2, false }, // 2.5 ms: halves to even
        { QStringLiteral("0"), 10000, false },
        { QStringLiteral("-3"), 10000, false },
        { QStringLiteral("abc"), 10000, false },
        { QStringLiteral("."), 10000, false },
        { std::nullopt, 10000, false },
        { QStringLiteral("0.0001"), 10000, false }, // would never pause
        { QStringLiteral("32.767"), 32767, false },
        { QStringLiteral("40"), 32767, true },
    };
    for (const Case &c : cases) {
        const auto delay = SlideShowDelay::fromAnswer(c.answer);
        EXPECT_EQ(delay.milliseconds, c.milliseconds) << c.answer.value_or("(cancel)").toStdString();
        EXPECT_EQ(delay.reduced, c.reduced) << c.answer.value_or("(cancel)").toStdString();
    }
}

class SlideShowTest : public ReaderFixture {
protected:
    // The answer has to be scripted before the click, because the question is asked while the
    // click is handled. The proposal is what the dialog offered, so a second start also checks
    // which delay was kept from the first.
    void startShow(const QString &answer, const QString &proposal)
    {
        ScriptedDialogs dialogs;
        dialogs.expectInput(QStringLiteral("Please enter delay in seconds : "), answer);
        QTest::mouseClick(form->cmdTimer, Qt::LeftButton);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join('\n').toStdString();
        EXPECT_EQ(dialogs.lastProposal(), proposal);
        EXPECT_EQ(dialogs.lastInputTitle(), QStringLiteral("Autoview Mode"));
    }

    // A failed ASSERT leaves only this helper, and the calling test goes on. Ticks depend on the
    // active window, so tests call this before they tick.
    void activate(QWidget &window)
    {
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

TEST_F(SlideShowTest, TheShowStartsWithTheStoredDelayAndStopsWithoutAQuestion)
{
    open(chapters[0]);
    // The show's state stands beside the paragraph's text, which stays whole.
    const QString text = form->lblLegend->text();
    // Only the start is fixed: the picture whose legend fills the rest is picked at random.
    ASSERT_TRUE(text.startsWith(QStringLiteral("First: Legend ")));
    const auto *found = form->findChild<QLabel *>(QStringLiteral("lblSlideShow"));
    ASSERT_TRUE(found);
    const QLabel &state = *found;
    // Checks that the note is visible, that the paragraph's text is unchanged, and that the two
    // neither overlap nor leave the text wider than its own box.
    const auto expectBeside = [&](const QString &note) {
        EXPECT_EQ(state.text(), note);
        EXPECT_TRUE(state.isVisibleTo(form.get()));
        EXPECT_EQ(form->lblLegend->text(), text);
        const QRect textBox = legendBox(*form);
        EXPECT_FALSE(textBox.intersects(QRect(state.mapTo(form.get(), QPoint(0, 0)), state.size())));
        EXPECT_LE(QFontMetrics(form->lblLegend->font()).horizontalAdvance(text), textBox.width());
    };
    startShow(QStringLiteral("2.5"), QStringLiteral("10"));
    EXPECT_TRUE(autoviewOn);
    EXPECT_TRUE(form->timImage->isActive());
    EXPECT_EQ(form->timImage->interval(), 2500);
    EXPECT_EQ(GetTimerDelay(), 2500);
    expectBeside(QStringLiteral("Timer On"));
    {
        // No answer is scripted here, and the empty list afterwards shows that stopping the show
        // asked nothing.
        ScriptedDialogs none;
        key(Qt::Key_T);
        EXPECT_TRUE(none.asked().isEmpty());
    }
    EXPECT_FALSE(autoviewOn);
    EXPECT_FALSE(form->timImage->isActive());
    expectBeside(QStringLiteral("Timer Off"));
    // Until the next display replaces the legend.
    key(Qt::Key_N);
    EXPECT_EQ(form->lblLegend->text(), QStringLiteral("Second"));
    EXPECT_FALSE(state.isVisibleTo(form.get()));
    key(Qt::Key_P);

    // A delay longer than the album keeps is reduced, and the legend says so.
    startShow(QStringLiteral("60"), QStringLiteral("2"));
    // 60 s would be 60000 ms, so the interval stops at the largest value that can be stored. The
    // proposal of 2 just before came from the 2500 ms kept by the first start.
    EXPECT_EQ(form->timImage->interval(), 32767);
    EXPECT_TRUE(state.text().startsWith(QStringLiteral("Timer On (")));
    EXPECT_TRUE(form->lblLegend->text().startsWith(QStringLiteral("First: Legend ")));
    // Any key restarts the delay; the timer keeps running.
    key(Qt::Key_Space);
    EXPECT_TRUE(form->timImage->isActive());
}

TEST_F(SlideShowTest, ADelayTheAlbumCannotKeepStillRuns)
{
    open(chapters[0]);
    // Both statements are made to fail, so the delay cannot be stored whether its row is new or
    // already there. The triggers are temporary: they belong to this connection and are not
    // written to the album file.
    for (const char *change : { "INSERT", "UPDATE" }) {
        dbAlbum->exec(QStringLiteral("CREATE TEMP TRIGGER failing_%1 BEFORE %1 ON main.Params "
                                     "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END")
                          .arg(QLatin1String(change)));
    }
    {
        ScriptedDialogs dialogs;
        dialogs.expectInput(QStringLiteral("Please enter delay in seconds : "), QStringLiteral("3"));
        // The error message comes after the question, so it is scripted second and is the last
        // thing asked.
        dialogs.expectMessage({});
        QTest::mouseClick(form->cmdTimer, Qt::LeftButton);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join('\n').toStdString();
        EXPECT_TRUE(dialogs.asked().last().contains(QStringLiteral("disk is full")));
    }
    EXPECT_TRUE(form->timImage->isActive());
    EXPECT_EQ(form->timImage->interval(), 3000); // never the timer's earlier interval, 0 at first
    dbAlbum->exec(QStringLiteral("DROP TRIGGER temp.failing_INSERT"));
    dbAlbum->exec(QStringLiteral("DROP TRIGGER temp.failing_UPDATE"));
}

TEST_F(SlideShowTest, TicksAdvanceOnlyWhileTheReaderOrTheFullScreenViewIsActive)
{
    open(chapters[3]);
    activate(*form);
    // The slot is called directly, so the test neither starts a show nor waits for an interval.
    form->timImage_Timer();
    EXPECT_EQ(form->DisplayedParagraph, p[4]);
    form->timImage_Timer(); // past the last paragraph (and the empty last chapter): the story's first
    EXPECT_EQ(form->DisplayedParagraph, p[0]);

    // While the indexing window is open, ticks change nothing.
    const QStringList shown = shownFiles();
    QTest::mouseClick(form->imgImage[0], Qt::LeftButton);
    frmEditImage &indexing = editImageForm();
    // The reader has to lose the activation to the indexing window; otherwise the next tick would
    // turn the page.
    activate(indexing);
    form->timImage_Timer();
    EXPECT_EQ(form->DisplayedParagraph, p[0]);
    EXPECT_EQ(form->tag[0], shown[0]);
    QTest::mouseClick(indexing.cmdExit, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->isVisible(); }));

    // Browsing: screen after screen until no candidate is left; the last screen then stays.
    open(0, QStringLiteral("*"));
    // The indexing window had taken the activation, so the reader needs it back before ticks count
    // again.
    activate(*form);
    QStringList seen = shownFiles();
    // The fixture has twelve pictures, so twelve ticks are enough if each shows at least one, and
    // the limit ends the loop if the candidates never run out.
    for (int n = 0; n < 12 && pictureSelection().candidateCount() > 0; ++n) {
        form->timImage_Timer();
        seen += shownFiles();
    }
    EXPECT_EQ(pictureSelection().candidateCount(), 0);
    const QStringList last = shownFiles();
    form->timImage_Timer();
    EXPECT_EQ(shownFiles(), last);
    seen.sort();
    QStringList all = pictures;
    all.sort();
    // The lists keep duplicates, so a picture shown twice would make them differ just as a missing
    // one would.
    EXPECT_EQ(seen, all); // each picture once
}

TEST_F(SlideShowTest, TheFullScreenViewKeepsTheReadersKeysAndComesBack)
{
    open(chapters[0]);
    QTest::mouseClick(form->cmdHideMenu, Qt::LeftButton);
    frmFullScreen &view = form->fullScreen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.DisplayedParagraph == p[0]; }));
    EXPECT_TRUE(view.isVisible());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->DisplayForm, &view);
    EXPECT_TRUE(view.isFullScreen()); // the whole screen, on a dark background
    EXPECT_LT(view.palette().color(QPalette::Window).lightness(), 40);
    EXPECT_EQ(view.geometry(), view.screen()->geometry());
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Spring"));
    EXPECT_FALSE(shownFiles(view).isEmpty());
    const WindowScale s(view.size());
    // The legend's top is turned from pixels into the window's units, and the grid may end half a
    // unit above it, give or take 0.2.
    EXPECT_NEAR(view.MaxTotalHeight, s.unitsY(legendBox(view).y()) - 0.5, 0.2); // the grid reaches the legend

    QTest::keyClick(&view, Qt::Key_N);
    EXPECT_EQ(view.DisplayedParagraph, p[1]);
    EXPECT_EQ(view.lblLegend->text(), QStringLiteral("Second"));
    QTest::keyClick(&view, Qt::Key_PageDown);
    // The chapter after Spring has no paragraphs, so the first Page Down changes only the chapter
    // and it takes a second one to reach Summer's p[2].
    EXPECT_EQ(reader.CurrentChapter, chapters[1]);
    QTest::keyClick(&view, Qt::Key_PageDown);
    EXPECT_EQ(view.DisplayedParagraph, p[2]);
    const double height = view.MaxTotalHeight;
    QTest::keyClick(&view, Qt::Key_Minus);
    // The number of lines is kept by the reader, not by the view, and changing it leaves the
    // height available to the grid as it was.
    EXPECT_EQ(form->Nblines, 2);
    EXPECT_EQ(view.MaxTotalHeight, height);
    QTest::keyClick(&view, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(form->Nblines, 1);

    {
        ScriptedDialogs none; // Delete does nothing here
        // The mouse is first moved over a shown picture, so that Delete is not ignored merely for
        // want of a picture under the pointer.
        QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view.imgImage[0], &move);
        QTest::keyClick(&view, Qt::Key_Delete);
        EXPECT_TRUE(none.asked().isEmpty());
    }
    // Right-click enlarges on the view itself.
    QTest::mouseClick(view.imgImage[0], Qt::RightButton);
    EXPECT_TRUE(view.imgFullSize->isVisible());
    QTest::mouseClick(view.imgFullSize, Qt::RightButton);
    EXPECT_FALSE(view.imgFullSize->isVisible());

    QTest::keyClick(&view, Qt::Key_Escape);
    // The reader was hidden while it showed p[0]; it must come back at the paragraph reached in
    // the view.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->isVisible() && form->DisplayedParagraph == p[2]; }));
    EXPECT_FALSE(view.isVisible());
    EXPECT_EQ(form->DisplayForm, form.get());
    EXPECT_FALSE(shownFiles().isEmpty());

    // F11 goes in and out of the full-screen view, as desktop programs do, full screen every time.
    key(Qt::Key_F11);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.isVisible() && view.DisplayedParagraph == p[2]; }));
    EXPECT_EQ(form->DisplayForm, &view);
    EXPECT_TRUE(view.isFullScreen());
    EXPECT_FALSE(form->isVisible());
    QTest::keyClick(&view, Qt::Key_F11);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->isVisible(); }));
    EXPECT_EQ(form->DisplayForm, form.get());
    EXPECT_FALSE(view.isVisible());

    key(Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    // The fixture never shows this window itself, so it is visible only because the reader brought
    // back its calling form.
    EXPECT_TRUE(mainWindow.isVisible());
}

TEST_F(SlideShowTest, TheNextScreenAppearsWholeAndCrossFadesWhenTheUserAsks)
{
    open(chapters[0]);
    // Looked up afresh at each call, because the label exists only during a fade; null means that
    // there is none.
    const auto curtain = [&] { return form->findChild<QLabel *>(QStringLiteral("screenCurtain")); };
    // Off by default: the new screen replaces the old one at once, with nothing left over it.
    const QStringList before = shownFiles();
    QTest::mouseClick(form->cmdNextImages, Qt::LeftButton);
    EXPECT_NE(shownFiles(), before);
    EXPECT_FALSE(curtain());

    GeneralModule::SaveUserSetting(QStringLiteral("Reader"), QStringLiteral("CrossFade"), QStringLiteral("1"));
    const QRect grid(0, 0, form->width(), form->legendArea()->y());
    // Grabbed before the click, while the old screen still stands, to be compared with what the
    // curtain shows.
    const QImage old = form->grab(grid).toImage();
    QTest::mouseClick(form->cmdNextImages, Qt::LeftButton);
    QLabel *still = curtain();
    ASSERT_TRUE(still); // the old screen fades out over the new one, under the legend and the buttons
    EXPECT_EQ(still->pixmap().toImage(), old);
    EXPECT_EQ(still->geometry(), grid);
    // Clicks made during the fade pass through to the new pictures beneath.
    EXPECT_TRUE(still->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_FALSE(shownFiles().isEmpty()); // the new screen stands beneath, whole
    // Once this wait ends the label is gone, so the pointer taken above must not be used any more.
    QTRY_VERIFY(!curtain());
    // Emptied again so that the cross-fade does not stay on for the tests that follow.
    GeneralModule::SaveUserSetting(QStringLiteral("Reader"), QStringLiteral("CrossFade"), QString());
}

} // namespace
