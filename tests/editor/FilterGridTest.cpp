// The filter grid: the value list of the current row and the filter value its selection makes.
#include "EditorFixture.h"

#include "catalogue/PictureIndex.h"
#include "editor/FilterGrid.h"

#include <QLabel>

using namespace GeneralModule;

namespace {

// The texts come in the order of the list, so a comparison fails on a wrong order as well as on a
// wrong item.
QStringList itemsOf(const QListWidget &list)
{
    QStringList out;
    for (int i = 0; i < list.count(); ++i) {
        out.append(list.item(i)->text());
    }
    return out;
}

QStringList selectedOf(const QListWidget &list)
{
    // Goes through the list row by row because QListWidget::selectedItems() does not promise the
    // order of the list.
    QStringList out;
    for (int i = 0; i < list.count(); ++i) {
        if (list.item(i)->isSelected()) {
            out.append(list.item(i)->text());
        }
    }
    return out;
}

TEST(FilterGridValue, RebuildsFromTheSelectionInListOrder)
{
    // The first two items are no values: the reset item clears the filter and "!" turns it into an
    // exclusion. Each case below has one flag for each of these five items.
    const QStringList items { FilterGrid::resetItem, "!", "Ann", "Bob", "Carl" };
    struct Case {
        QVector<bool> selected;
        QString value;
        bool reset;
    };
    // The cases cover nothing selected, "!" alone, an exclusion, plain values and a reset. In the
    // last one the reset wins over "!" and "Ann", and it is reported apart from the value, which
    // is "*" in other cases too.
    const Case cases[] = {
        { { false, false, false, false, false }, "*", false },
        { { false, true, false, false, false }, "*", false }, // "!" alone never reaches the album
        { { false, true, false, true, true }, "!;Bob;Carl", false },
        { { false, false, true, false, true }, "Ann;Carl", false },
        { { true, true, true, false, false }, "*", true },
    };
    for (const Case &c : cases) {
        const FilterGrid::Rebuilt rebuilt = FilterGrid::rebuildFilterValue(items, c.selected);
        EXPECT_EQ(rebuilt.value, c.value);
        EXPECT_EQ(rebuilt.reset, c.reset) << c.value.toStdString();
    }
}

TEST(FilterGridValue, AValueThatWouldPassTheBoundIsLeftOut)
{
    // 199 values of nine characters make 1989 characters with their ";"; one of eleven would make 2001, one of
    // ten makes 2000, and nothing fits after it.
    QStringList items { FilterGrid::resetItem, "!" };
    for (int i = 0; i < 199; ++i) {
        // The number is padded to four digits, so each value has the nine characters that the
        // count above relies on.
        items.append(QStringLiteral("Value%1").arg(i, 4, 10, QLatin1Char('0')));
    }
    // The order matters: "Eleven_char" does not fit and is passed over, but the shorter
    // "TenLetters" after it is still taken. A value that is too long does not end the building.
    items += QStringList { "Eleven_char", "TenLetters", "X" };
    QVector<bool> selected(items.size(), true);
    // The reset item would turn the whole value into "*", and "!" would add two characters to it.
    selected[0] = false;
    selected[1] = false;
    const QString value = FilterGrid::rebuildFilterValue(items, selected).value;
    EXPECT_LE(value.size(), FilterGrid::maxFilterLength);
    EXPECT_EQ(value.size(), 2000);
    // The two values stand side by side, which shows that nothing of "Eleven_char" was written
    // between them, not even cut short.
    EXPECT_TRUE(value.endsWith(";Value0198;TenLetters"));
}

TEST(FilterGridValue, MarksWholeTokensOnly)
{
    const QStringList items { FilterGrid::resetItem, "!", "A*", "A", "a", "#1" };
    // The "A*" in the filter is a name and not a pattern: it marks the item "A*" but neither "A"
    // nor "a".
    EXPECT_EQ(FilterGrid::selectionOf(items, "!;A*;#1"), QVector<bool>({ false, true, true, false, false, true }));
    EXPECT_EQ(FilterGrid::selectionOf(items, "A"), QVector<bool>({ false, false, false, true, false, false }));
    // "*" means no filter, so it marks nothing, not even the reset item, whose text starts with
    // the same character.
    EXPECT_EQ(FilterGrid::selectionOf(items, "*"), QVector<bool>(6, false));
}

class FilterGridTest : public EditorFixture { };

TEST_F(FilterGridTest, ClickingARowFillsTheListAndClicksRebuildItsValue)
{
    for (const char *v : { "Ann", "Bob", "Carl" }) {
        // Rows 3 and 6 draw on table 3, and rows 4 and 7 on table 4. The tests below use rows of
        // both kinds.
        addTableValue(3, QString::fromLatin1(v));
    }
    addTableValue(4, "Swimming");
    addTableValue(4, "Eating");
    const qint32 chapter = fixtures::addChapters({ "One" })[0];
    const qint32 id = fixtures::addParagraphs(chapter, { "text" })[0];
    // "Gone" is in the paragraph's filter but in no table, as when a value was removed after the
    // filter was made.
    setField("Paragraph", id, "Car7", "!;Eating;Gone");
    open(chapter, id);

    // Clicking the label cell of row 7 makes it current: the list offers the values of table 4.
    QTest::mouseClick(form->grdCar[7 * 3 + 1], Qt::LeftButton);
    EXPECT_EQ(form->currentRow(), 7);
    EXPECT_FALSE(form->inPreviewMode());
    // The first three entries are there for every table; the values follow in the order they were
    // added, not sorted. "Gone" is not offered, so it cannot show as selected either.
    EXPECT_EQ(itemsOf(*form->lstCar), QStringList({ "* (Reset)", "!", "-", "Swimming", "Eating" }));
    EXPECT_EQ(selectedOf(*form->lstCar), QStringList({ "!", "Eating" }));
    // The current row, and its group's label, stand out.
    const QPalette::ColorRole highlight = QPalette::Highlight;
    EXPECT_EQ(form->grdCar[7 * 3 + 2]->palette().color(QPalette::Window), QApplication::palette().color(highlight));
    // Row 7 belongs to the group of rows 6 to 8, whose label stands in the first cell of row 6.
    EXPECT_EQ(form->grdCar[6 * 3]->palette().color(QPalette::Window), QApplication::palette().color(highlight));
    EXPECT_NE(form->grdCar[0]->palette().color(QPalette::Window), QApplication::palette().color(highlight));

    // A token no longer in the table goes with the first change of the selection.
    const auto clickItem = [&](int i) {
        QTest::mouseClick(
            form->lstCar->viewport(), Qt::LeftButton, {}, form->lstCar->visualItemRect(form->lstCar->item(i)).center());
    };
    // Item 3 is "Swimming". A click switches just that item and leaves the others selected, so the
    // value is rebuilt from "!", "Swimming" and "Eating", and "Gone" drops out.
    clickItem(3);
    EXPECT_EQ(form->GetGridCaption(7, 2), "!;Swimming;Eating");
    // Clicking "!" and "Eating" again takes both away, which leaves "Swimming". Taking that away
    // too gives "*" and not an empty value.
    clickItem(1);
    clickItem(4);
    EXPECT_EQ(form->GetGridCaption(7, 2), "Swimming");
    clickItem(3);
    EXPECT_EQ(form->GetGridCaption(7, 2), "*");
    clickItem(4);
    // The reset item does not stay selected itself: it clears the selection, so the next click
    // starts from nothing.
    clickItem(0);
    EXPECT_EQ(form->GetGridCaption(7, 2), "*");
    EXPECT_TRUE(selectedOf(*form->lstCar).isEmpty());

    // Row 3 shares the table; a table of the new album holds only the undefined mark.
    QTest::mouseClick(form->grdCar[3 * 3 + 2], Qt::LeftButton);
    EXPECT_EQ(itemsOf(*form->lstCar), QStringList({ "* (Reset)", "!", "-", "Ann", "Bob", "Carl" }));
    // Carl is clicked before Ann, yet the value saved below is "Ann;Carl", because it follows the
    // list and not the clicks.
    clickItem(5);
    clickItem(3);
    // Moving to another row must not lose what was chosen in row 3; the value is saved on Exit
    // together with the other rows.
    QTest::mouseClick(form->grdCar[9 * 3], Qt::LeftButton); // the group cell of row 9
    EXPECT_EQ(form->currentRow(), 9);
    EXPECT_EQ(itemsOf(*form->lstCar), QStringList({ "* (Reset)", "!", "-" }));

    QTest::mouseClick(form->cmdExit, Qt::LeftButton);
    EXPECT_EQ(field(id, "Car3"), "Ann;Carl");
    EXPECT_EQ(field(id, "Car7"), "*");
    EXPECT_EQ(form->currentRow(), 9); // the current row stays for the next paragraph
}

TEST_F(FilterGridTest, EveryFilterTheGridBuildsSelects)
{
    // Values with pattern characters and a long list of values near the bound, on one characteristic.
    const QStringList special { "A*B", "50%", "[x]", "#1", "Tom's" };
    QStringList values = special;
    // Before cleaning, the five special values join to 20 characters and each "PersonNNN" adds 10
    // with its separator, so 198 of them bring the list to 2000. With "-" selected as well, the
    // filter is built right at its bound.
    for (int i = 0; values.join(';').size() < FilterGrid::maxFilterLength; ++i) {
        values.append(QStringLiteral("Person%1").arg(i, 3, 10, QLatin1Char('0')));
    }
    for (const QString &v : values) {
        // The table, the pictures and the count below all use the cleaned value, so they agree on
        // how a name with special characters is written.
        addTableValue(0, cleanValue(v));
    }
    for (const QString &v : values) {
        fixtures::addPicture(path(v + ".jpg"), { cleanValue(v) });
    }
    // No filter here names this picture. It must be missing from the first preview and present in
    // the one that excludes.
    fixtures::addPicture(path("nobody.jpg"), { "Nobody" });
    const int pictures = int(values.size()) + 1;
    const qint32 chapter = fixtures::addChapters({ "One" })[0];
    const qint32 id = fixtures::addParagraphs(chapter, { "text" })[0];
    open(chapter, id);
    form->grdCar_Click(0 * 3 + 2);
    // Starts after the reset item and "!", either of which would change the meaning of the filter.
    for (int i = 2; i < form->lstCar->count(); ++i) {
        form->lstCar->item(i)->setSelected(true);
    }
    const QString built = form->GetGridCaption(0, 2);
    // The lower limit shows that the list really filled the filter; a short one would not test the
    // bound at all.
    EXPECT_GT(built.size(), 1980);
    EXPECT_LE(built.size(), FilterGrid::maxFilterLength);
    // Each picture whose value the filter names is found ("-", also offered, names none of them).
    const auto named = [&](const QString &filter) {
        // The expected number is taken from the filter that was built, not from all the values,
        // because the grid may have left some out at the bound.
        const QStringList tokens = filter.split(';');
        return int(std::count_if(
            values.begin(), values.end(), [&](const QString &v) { return tokens.contains(cleanValue(v)); }));
    };
    QTest::mouseClick(form->cmdPreview, Qt::LeftButton);
    EXPECT_EQ(form->lblFeedback->text(), QStringLiteral("%1 images found").arg(named(built)));

    form->grdCar_Click(0 * 3 + 2);
    // "!" takes two characters of the same bound, so another value may have to give way. That is
    // why the negated filter is counted afresh.
    form->lstCar->item(1)->setSelected(true); // now excluding those values
    const QString negated = form->GetGridCaption(0, 2);
    ASSERT_TRUE(negated.startsWith("!;"));
    QTest::mouseClick(form->cmdPreview, Qt::LeftButton);
    // An exclusion finds all the pictures that are not named, "Nobody" among them.
    EXPECT_EQ(form->lblFeedback->text(), QStringLiteral("%1 images found").arg(pictures - named(negated)));
}

TEST_F(FilterGridTest, AValueCellsToolTipShowsTheWholeFilterAndAnExcludedWhoGroupIsExplained)
{
    QStringList forty;
    for (int i = 0; i < 40; ++i) {
        forty.append(QStringLiteral("Cousin%1").arg(i));
    }
    for (const QString &v : forty) {
        addTableValue(3, v);
    }
    const qint32 chapter = fixtures::addChapters({ "One" })[0];
    const qint32 id = fixtures::addParagraphs(chapter, { "text" })[0];
    setField("Paragraph", id, "Car3", forty.join(';'));
    // A plain value, so that no row excludes anything when the paragraph opens.
    setField("Paragraph", id, "Car9", "Belgium");
    open(chapter, id);

    const QString tip = form->grdCar[3 * 3 + 2]->toolTip();
    for (const QString &v : forty) {
        // The separator is part of what is looked for; without it "Cousin1" would also be found
        // within "Cousin10". The last name has none after it.
        EXPECT_TRUE(tip.contains(v + (v == forty.last() ? "" : ";"))) << v.toStdString();
    }
    EXPECT_EQ(form->grdCar[3 * 3 + 1]->toolTip(), "Click to select filter") << "the labels keep their invitation";
    QLabel *hint = form->lblExchangedGroups;
    EXPECT_FALSE(hint->isVisible()) << "no exclusion: nothing to explain";

    // Excluding in a Who group tells that the groups also match exchanged; excluding elsewhere does not.
    QTest::mouseClick(form->grdCar[4 * 3 + 2], Qt::LeftButton);
    // "!" alone would leave the value at "*", so a second item is needed for a real exclusion.
    // Table 4 has no values here, which leaves "-".
    form->lstCar->item(1)->setSelected(true);
    form->lstCar->item(2)->setSelected(true);
    ASSERT_EQ(form->GetGridCaption(4, 2), "!;-");
    EXPECT_TRUE(hint->isVisible());
    EXPECT_TRUE(hint->text().startsWith("\"Who\" and \"Also\" also match the other way round")) << hint->text().toStdString();
    // The tip is rich text with a space after each separator, which lets Qt break a long filter
    // over several lines.
    EXPECT_EQ(form->grdCar[4 * 3 + 2]->toolTip(), "<p>!; -</p>");
    EXPECT_FALSE(hint->geometry().intersects(form->grdCar[11 * 3 + 2]->geometry()));
    EXPECT_FALSE(hint->geometry().intersects(form->lblText->geometry()));
    form->resize(700, 480); // narrow: the hint wraps, and still shows whole
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->width() == 700; }));
    // The height the text needs at this width must not exceed the height the label was given, or
    // its last lines would be cut off.
    EXPECT_LE(hint->heightForWidth(hint->width()), hint->height());
    EXPECT_FALSE(hint->geometry().intersects(form->lblText->geometry()));
    // Row 4 is left with "-" alone, which excludes nothing, so the hint goes away at once.
    form->lstCar->item(1)->setSelected(false);
    EXPECT_FALSE(hint->isVisible());
    // Row 9 lies outside the Who and Also groups, so the same filter "!;-" needs no explanation
    // there.
    QTest::mouseClick(form->grdCar[9 * 3 + 2], Qt::LeftButton);
    form->lstCar->item(1)->setSelected(true);
    form->lstCar->item(2)->setSelected(true);
    EXPECT_EQ(form->GetGridCaption(9, 2), "!;-");
    EXPECT_FALSE(hint->isVisible());
}

} // namespace

namespace {

TEST_F(FilterGridTest, TheKeyboardMovesThroughTheGridAndSelectsARow)
{
    // Table 4 feeds row 4, whose list is read at the end of this test.
    addTableValue(4, "Swimming");
    const qint32 chapter = fixtures::addChapters({ "One" })[0];
    const qint32 id = fixtures::addParagraphs(chapter, { "text" })[0];
    open(chapter, id);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));

    // Tab from the last button comes round to the grid's first value cell.
    form->cmdExit->setFocus();
    QTest::keyClick(form->cmdExit, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form->grdCar[2]);
    EXPECT_NE(form->grdCar[2]->frameStyle(), int(QFrame::NoFrame)) << "the focus is seen";
    // From the value cell of row 0, four times Down leads to the value cell of row 4. Left, Right
    // and Left again end on its label cell, and Up keeps that column and arrives at the label cell
    // of row 3.
    for (const Qt::Key k : { Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right,
             Qt::Key_Left, Qt::Key_Up }) {
        // The focus is asked for anew before each key, because the key before has moved it to
        // another cell.
        QTest::keyClick(QApplication::focusWidget(), k);
    }
    ASSERT_EQ(QApplication::focusWidget(), form->grdCar[3 * 3 + 1]);
    // The cell that lost the focus must lose its frame as well, or two cells would seem to have
    // it.
    EXPECT_EQ(form->grdCar[2]->frameStyle(), int(QFrame::NoFrame));
    // Space does what a click does: it makes the row current. The focus goes on to the value list,
    // so a value can be chosen without the mouse.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(form->currentRow(), 3);
    EXPECT_EQ(QApplication::focusWidget(), form->lstCar);
    // The current row is bold as well as highlighted: not told by colour alone.
    EXPECT_TRUE(form->grdCar[3 * 3 + 1]->font().bold());
    EXPECT_TRUE(form->grdCar[3 * 3 + 2]->font().bold());
    EXPECT_FALSE(form->grdCar[0 * 3 + 1]->font().bold());

    form->grdCar[4 * 3 + 2]->setFocus();
    // Return selects a row as well, and does so from a value cell as from a label cell.
    QTest::keyClick(form->grdCar[4 * 3 + 2], Qt::Key_Return);
    EXPECT_EQ(form->currentRow(), 4);
    EXPECT_EQ(itemsOf(*form->lstCar), QStringList({ "* (Reset)", "!", "-", "Swimming" }));
}

TEST_F(FilterGridTest, TabGoesThroughTheWindowInScreenOrder)
{
    const qint32 chapter = fixtures::addChapters({ "One" })[0];
    const qint32 id = fixtures::addParagraphs(chapter, { "text" })[0];
    open(chapter, id);
    // Selecting a row shows the value list, which has its place in the order checked below.
    QTest::mouseClick(form->grdCar[2], Qt::LeftButton); // edit mode
    QList<QWidget *> chain;
    QWidget *w = form->grdCar[2];
    do {
        // Qt's focus chain also holds widgets where Tab does not stop, so those hidden, disabled
        // or without a Tab focus policy are passed over.
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && w->window() == form.get()) {
            chain.append(w);
        }
        // The chain is a ring, so the walk ends when it is back at the cell it started from.
        w = w->nextInFocusChain();
    } while (w != form->grdCar[2]);
    QStringList names;
    for (QWidget *c : chain) {
        names.append(c->objectName());
    }
    // A single cell stands for the whole grid. The other cells are reached with the arrow keys, so
    // Tab does not have to go through all of them to get to the value list.
    EXPECT_EQ(names,
        QStringList({ "grdCar_2", "lstCar", "cmdInsertCar", "txtParagraph", "cmdDelete", "cmdPreview", "cmdCreateNext",
            "cmdOrganize", "cmdFirstParagraph", "cmdPreviousParagraph", "cmdNextParagraph", "cmdEndOfChapter",
            "cmdExit" }));
}

} // namespace
