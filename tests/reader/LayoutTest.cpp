// The reader's own controls as a person sees them: captions whole, nothing overlapping, the legend's text
// inside its box, and the window never smaller than a third of the screen.
#include "ReaderFixture.h"

#include "reader/ZoomButton.h"
#include "reader/frmFullScreen.h"

#include <QAccessible>
#include <QFontDatabase>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

using namespace GeneralModule;

namespace {

// Resizes the reader window and its full-screen view, sends them keys and mouse clicks, and
// measures the widgets that result. The checks build on each other: expectTidy() goes over the
// window's buttons and then hands the legend to expectWholeLegend(), which takes a PictureScreen
// and so serves both views. Tests that need a certain text write it to the paragraph's record
// before open() displays it. Where a layout may settle after the resize or click that caused it,
// tests wait with qWaitFor before they compare sizes or pictures.
class LayoutTest : public ReaderFixture {
protected:
    void expectTidy()
    {
        QVector<QRect> buttons;
        for (QPushButton *b : form->findChildren<QPushButton *>()) {
            // A hidden button keeps its old geometry and would count as an overlap. isVisibleTo()
            // asks about the button within the form, whether or not the form itself is on screen.
            if (!b->isVisibleTo(form.get())) {
                continue;
            }
            const int text = QFontMetrics(b->font()).horizontalAdvance(b->text());
            EXPECT_LE(text, b->width()) << b->objectName().toStdString() << " cuts its caption";
            EXPECT_LE(b->geometry().bottom(), form->height()) << b->objectName().toStdString();
            // Comparing with the buttons gathered so far tests each pair once. The rectangles are
            // relative to the parent widget, so they compare directly for buttons of the same
            // parent.
            for (const QRect &other : buttons) {
                EXPECT_FALSE(other.intersects(b->geometry())) << b->objectName().toStdString();
            }
            buttons.append(b->geometry());
            EXPECT_FALSE(b->geometry().intersects(legendBox(*form))) << b->objectName().toStdString();
        }
        // With no visible button the loop above would check nothing and still pass.
        EXPECT_FALSE(buttons.isEmpty());
        expectWholeLegend(*form);
    }

    // Every word of the legend can be read: in a readable font, inside its label, and the label reachable
    // through the scroll bar where it is longer than its area.
    static void expectWholeLegend(const PictureScreen &screen)
    {
        const QLabel &legend = *screen.lblLegend;
        // pointSizeF() gives -1 for a font sized in pixels, so the legend's font has to be set in
        // points to pass.
        EXPECT_GE(
            legend.font().pointSizeF(), QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont).pointSizeF());
        // With word wrap the text is broken at the label's width, and the result may grow taller
        // than the rectangle given: its height is what the whole text needs. A single word too
        // long for a line shows up as excess width.
        const QRect needed = QFontMetrics(legend.font())
                                 .boundingRect(QRect(QPoint(0, 0), legend.size()),
                                     int(Qt::TextWordWrap | legend.alignment()), legend.text());
        EXPECT_LE(needed.height(), legend.height()) << "the legend is cut";
        EXPECT_LE(needed.width(), legend.width());
        EXPECT_TRUE(screen.rect().contains(legendBox(screen)));
        // A null result means the legend has no scroll area, and its box alone is checked.
        if (const QScrollArea *area = legendScroller(screen)) {
            EXPECT_LE(legend.width(), area->viewport()->width());
            // A label 900 high in a viewport of 200 needs a scroll maximum of at least 700 to
            // bring up its last line. For a label shorter than the viewport the difference is
            // negative and a maximum of 0 will do.
            EXPECT_GE(area->verticalScrollBar()->maximum(), legend.height() - area->viewport()->height());
        } else {
            EXPECT_TRUE(screen.rect().contains(legendBox(screen)));
        }
    }

    static QString longParagraph()
    {
        QString text;
        // Ten sentences of 53 characters and 55 of 54 make exactly 3500, which ends the loop after
        // number 64. The closing words bring the text to 3515 and let a test see that its end was
        // not dropped.
        for (int k = 0; text.size() < 3500; ++k) {
            text += QStringLiteral("Sentence %1 of a long day at the sea, told at length. ").arg(k);
        }
        return text + QStringLiteral("The last words.");
    }

    // Moves the shared rsParagraph to the row, so its position changes for whoever uses it next.
    // The paragraph must exist, as the result of the search is not checked.
    static void setText(qint32 paragraph, const QString &text)
    {
        rsParagraph->FindFirst(QStringLiteral("[Id]=%1").arg(paragraph));
        rsParagraph->Edit();
        rsParagraph->Fields(QStringLiteral("Text")) = text;
        rsParagraph->Update();
    }
};

TEST_F(LayoutTest, ALongParagraphIsWholeAndReadableAtEveryZoomLevelAndInTheFullScreenView)
{
    setText(p[0], longParagraph());
    setText(p[1], QStringLiteral("Short"));
    // The integer division makes the narrow window 455 wide.
    for (const QSize size : { QSize(1366 / 3, 300), QSize(1000, 700) }) {
        SCOPED_TRACE(size.width());
        form->resize(size);
        open(chapters[0]);
        for (const qint16 level : { 0, 1, 2, 3, 4 }) {
            SCOPED_TRACE(level);
            // Sets the zoom level directly; the new value takes effect on the legend through
            // DisplayParagraph().
            form->Nblines = level;
            form->DisplayParagraph();
            ASSERT_TRUE(form->lblLegend->text().endsWith(QStringLiteral("The last words.")));
            expectWholeLegend(*form);
            // One alignment at every zoom level: a long text reads from the left, a line is centred.
            EXPECT_EQ(form->lblLegend->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
            // Steps to p[1], the short text, and Key_P below steps back, so that the next level
            // starts on the long paragraph again.
            key(Qt::Key_N);
            EXPECT_EQ(form->lblLegend->text(), QStringLiteral("Short"));
            EXPECT_EQ(form->lblLegend->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
            key(Qt::Key_P);
        }
    }
    // The loop left the level at 4.
    form->Nblines = 1;
    QTest::mouseClick(form->cmdHideMenu, Qt::LeftButton);
    frmFullScreen &view = form->fullScreen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.DisplayedParagraph == p[0]; }));
    for (const qint16 level : { 0, 4 }) {
        form->Nblines = level;
        // The call goes to the window, yet the result is read from the full-screen view: while
        // that view is up, the window passes its paragraph on to it.
        form->DisplayParagraph();
        EXPECT_TRUE(view.lblLegend->text().endsWith(QStringLiteral("The last words.")));
        expectWholeLegend(view);
    }
}

TEST_F(LayoutTest, CaptionsAndLegendFitFromAThirdOfTheScreenUp)
{
    rsParagraph->FindFirst(QStringLiteral("[Id]=%1").arg(p[0]));
    rsParagraph->Edit();
    // The marker at the end is replaced by the legend of the last picture placed, so the text
    // measured is longer than the sentence and depends on the pictures.
    rsParagraph->Fields(QStringLiteral("Text"))
        = QStringLiteral("A long paragraph that tells at length how the day went, where we walked, what we saw "
                         "and who came along, so that it needs several lines: <[Picture Legend]>");
    rsParagraph->Update();
    // As narrow as a third of a laptop's screen, and larger.
    // The smallest: a third of this screen both ways, where the buttons take two rows.
    const QSize third = form->screen()->geometry().size() / 3;
    for (const QSize size : { third, QSize(1366 / 3, 300), QSize(1000, 700), QSize(1600, 1000) }) {
        SCOPED_TRACE(size.width());
        form->resize(size);
        open(chapters[0]);
        expectTidy();
        // Browsing shows another set of buttons than reading a chapter, so the layout is checked
        // again at the same size.
        open(0, QStringLiteral("*"));
        expectTidy();
    }
}

TEST_F(LayoutTest, AWindowMadeTooSmallGrowsToAThirdOfTheScreenBothWays)
{
    open(chapters[0]);
    const QSize third = form->screen()->geometry().size() / 3;
    // The width asked for is ample and the height alone too small. On a screen of 1200 by 900 this
    // asks for 600 by 50 and must end at 400 by 300: the correction sets both sides, not just the
    // short one.
    form->resize(third.width() + 200, 50);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->height() >= third.height(); }));
    EXPECT_EQ(form->size(), third);
}

TEST_F(LayoutTest, TheFullScreenViewShowsItsPicturesAtItsOwnSize)
{
    open(chapters[0]);
    QTest::mouseClick(form->cmdHideMenu, Qt::LeftButton);
    frmFullScreen &view = form->fullScreen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.DisplayedParagraph == p[0]; }));
    const QStringList shown = shownFiles(view);
    // The checks below use the first picture, which needs at least one shown.
    ASSERT_FALSE(shown.isEmpty());
    for (int i = 0; i < shown.size(); ++i) {
        EXPECT_FALSE(view.imgImage[i]->size().isEmpty()) << i;
        EXPECT_TRUE(view.rect().contains(view.imgImage[i]->geometry())) << i;
    }
    // Resized by the desktop after it was shown: laid out again for the new size.
    const QSize full = view.size();
    view.resize(view.width() / 2, view.height() / 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.rect().contains(view.imgImage[0]->geometry()); }));
    const QStringList after = shownFiles(view);
    ASSERT_FALSE(after.isEmpty());
    // If five pictures were shown and three still fit, these must be the first three.
    EXPECT_EQ(after, shown.mid(0, after.size())); // those that still have room, in their order
    view.resize(full);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.size() == full; }));
    EXPECT_EQ(shownFiles(view), shown) << "those that lost their room come back";
}

TEST_F(LayoutTest, PicturesThatLoseTheirRoomInANarrowerWindowComeBackWhenItGrows)
{
    for (const qint16 level : { 1, 2 }) {
        SCOPED_TRACE(level);
        form->resize(1000, 700);
        form->Nblines = level;
        open(chapters[0]);
        const QStringList wide = shownFiles();
        // Enough pictures for the narrow window to lose some and still show one.
        ASSERT_GE(wide.size(), 3);
        // Twenty pixels above a third of the screen's width, so the width stays clear of the
        // smallest size the window accepts.
        form->resize(form->screen()->geometry().width() / 3 + 20, 700);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shownFiles().size() < wide.size(); }));
        const QStringList narrow = shownFiles();
        ASSERT_FALSE(narrow.isEmpty());
        EXPECT_EQ(narrow, wide.mid(0, narrow.size()));
        for (const QString &file : wide.mid(narrow.size())) {
            // A picture without room is hidden but its path stays in tag, which lets the same
            // pictures return without a new choice.
            EXPECT_TRUE(std::find(form->tag.begin(), form->tag.end(), file) != form->tag.end()) << "path kept";
        }
        // Back from an enlarged picture, those without room stay hidden instead of covering the others.
        QTest::mouseClick(form->imgImage[0], Qt::RightButton);
        ASSERT_TRUE(form->imgFullSize->isVisible());
        QTest::mouseClick(form->imgFullSize, Qt::RightButton);
        EXPECT_EQ(shownFiles(), narrow);
        form->resize(1000, 700);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shownFiles() == wide; }));
        for (int i = 0; i < wide.size(); ++i) {
            EXPECT_TRUE(form->rect().contains(form->imgImage[i]->geometry())) << i;
        }
    }
}

TEST_F(LayoutTest, EveryButtonShowsAnIconBesideItsCaption)
{
    open(chapters[0]);
    for (const QPushButton *b : form->findChildren<QPushButton *>()) {
        if (b->isVisible()) {
            EXPECT_FALSE(b->icon().isNull()) << b->objectName().toStdString();
            // Caption and icon are added up because a button wide enough for its text alone would
            // cut one of them.
            EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text()) + b->iconSize().width())
                << b->objectName().toStdString();
        }
    }
    EXPECT_EQ(form->cmdZoomOut->text(), QStringLiteral("Zoom Out"));
    EXPECT_EQ(form->cmdZoomIn->text(), QStringLiteral("Zoom In"));
    // Icons have no comparison of their own, so they are drawn at 16 pixels and compared as
    // images.
    const QImage play = form->cmdTimer->icon().pixmap(16).toImage();
    {
        ScriptedDialogs dialogs;
        // The answer is prepared before the key is sent, because starting the show asks for the
        // delay.
        dialogs.expectInput(QStringLiteral("Please enter delay in seconds : "), QStringLiteral("5"));
        key(Qt::Key_T); // the show runs: its button shows pause
    }
    EXPECT_NE(form->cmdTimer->icon().pixmap(16).toImage(), play);
    key(Qt::Key_T);
    EXPECT_EQ(form->cmdTimer->icon().pixmap(16).toImage(), play);
}

// The zoom buttons read "Zoom", the glass, then "Out" or "In", all inside the button, in every window size the
// fixture's runs give (scale 1 and 2), while a screen reader still hears the whole caption.
TEST_F(LayoutTest, TheZoomButtonsShowTheirGlassBetweenTheirWords)
{
    open(chapters[0]);
    for (const QSize size : { QSize(1000, 700), form->screen()->availableGeometry().size() / 3 }) {
        form->resize(size);
        // Lets pending resize and layout events run before the parts are measured.
        QCoreApplication::processEvents();
        for (const auto &[name, caption] : { std::pair { "cmdZoomOut", "Zoom Out" }, std::pair { "cmdZoomIn", "Zoom In" } }) {
            auto *b = form->findChild<ZoomButton *>(QLatin1String(name));
            ASSERT_NE(b, nullptr) << name;
            ASSERT_TRUE(b->isVisible()) << name;
            const ZoomButton::Parts parts = b->parts();
            // right() is the last pixel inside a rectangle: a word at 10 with width 30 ends at 39,
            // so the glass may start at 40 at the earliest.
            EXPECT_LT(parts.firstWord.right(), parts.icon.left()) << name;
            EXPECT_LT(parts.icon.right(), parts.secondWord.left()) << name;
            EXPECT_GE(parts.firstWord.width(), b->fontMetrics().horizontalAdvance(QStringLiteral("Zoom"))) << name;
            for (const QRect &part : { parts.firstWord, parts.icon, parts.secondWord }) {
                EXPECT_TRUE(b->rect().contains(part)) << name << " cuts a part at " << size.width();
            }
            // Layouts size the button from its hint, which therefore has to span everything from
            // the first word to the second.
            EXPECT_GE(b->sizeHint().width(), parts.secondWord.right() - parts.firstWord.left()) << name;
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(b);
            ASSERT_NE(accessible, nullptr);
            EXPECT_EQ(accessible->text(QAccessible::Name), QLatin1String(caption)) << name;
        }
    }
}

} // namespace
