// The value-table editor and the label editor, driven through their buttons with scripted answers.
#include "catalogue/PictureBox.h"
#include "catalogue/PictureIndex.h"
#include "catalogue/frmEditLabels.h"
#include "catalogue/frmEditTables.h"
#include "platform/ScriptedDialogs.h"
#include "store/AlbumAccess.h"

#include "ModalDriver.h"
#include "QtPrinting.h"
#include "TestSupport.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

using namespace GeneralModule;

namespace {

// Opens the value-table window on a fresh album for each test, clicks its controls and compares
// the list on screen with the value table stored in the album. A ScriptedDialogs object has to
// exist, with its answers queued, before the click that asks for them; expectAllAnswered() then
// checks that the script and the dialogs agree. A chosen row and column lead to one table: the
// rows start at tables 0, 3 and 9, because picture fields 6 and 7 share tables 3 and 4 with fields
// 3 and 4. The label editor is tested both from this window and alone.
class EditTablesTest : public AlbumFixture {
protected:
    // The base set-up comes first, since the album is opened on top of what it prepares. Every
    // value table of the new album that these tests read untouched holds the single entry "-",
    // which is why the expected lists start with it.
    void SetUp() override
    {
        AlbumFixture::SetUp();
        openNewAlbum();
    }

    // Shows the window as the indexing window opens it, without the modal loop.
    std::unique_ptr<frmEditTables> openTables(const QString &picture = {})
    {
        // The caller owns the window, so it goes away with the test. PictureFile is set before
        // show() so that the thumbnail can be there when the window appears; without a picture the
        // name stays empty.
        auto window = std::make_unique<frmEditTables>();
        window->PictureFile = picture;
        window->show();
        return window;
    }

    // Reads the rows from top to bottom, so comparing the result with an expected list checks the
    // order of the entries as well as their texts.
    static QStringList listed(const frmEditTables &w)
    {
        QStringList values;
        for (int k = 0; k < w.lstCar->count(); ++k) {
            values.append(w.lstCar->item(k)->text());
        }
        return values;
    }

    // Expects the value exactly once in the list and makes it the current item, the one Delete and
    // Edit work on. The function returns void because ASSERT_EQ needs that; a failed assertion
    // leaves this helper only, not the calling test.
    static void select(frmEditTables &w, const QString &value)
    {
        const auto found = w.lstCar->findItems(value, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << value.toStdString();
        w.lstCar->setCurrentItem(found.first());
    }

    // Clicks on the option's round button, as a user does (a short caption leaves the middle unclickable).
    static void clickOption(QRadioButton *option)
    {
        QTest::mouseClick(option, Qt::LeftButton, Qt::NoModifier, QPoint(6, option->height() / 2));
    }

    // Row and column count from 1, the button arrays from 0: choose(w, 2, 2) clicks
    // optCaracteristic[1] and optColumn[1], which leads to table 4. The row is clicked first, so
    // the window can pass through another table before the column settles it. The final check
    // catches a click that missed its button.
    static void choose(frmEditTables &w, int row, int column)
    {
        clickOption(w.optCaracteristic[row - 1]);
        clickOption(w.optColumn[column - 1]);
        ASSERT_TRUE(w.optCaracteristic[row - 1]->isChecked() && w.optColumn[column - 1]->isChecked());
    }

    // Both checks are needed: failures() tells of dialogs that did not go by the script, pending()
    // of scripted answers that no dialog asked for. A test that queues nothing thereby demands
    // that no dialog opens.
    static void expectAllAnswered(const ScriptedDialogs &dialogs)
    {
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        EXPECT_EQ(dialogs.pending(), 0u);
    }
};

TEST_F(EditTablesTest, OpensOnTheFirstTableWithThePictureAsThumbnail)
{
    // At 4:3 the picture reaches the height limit of the thumbnail box before the width limit, so
    // the height below has to match the box exactly, while the width only has to fit inside.
    const QString picture = fixtures::writePicture(path(QStringLiteral("a.jpg")), 800, 600);
    fixtures::addPicture(picture);
    auto w = openTables(picture);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Edit Tables"));
    EXPECT_EQ(w->optCaracteristic[0]->text(), QStringLiteral("When"));
    EXPECT_EQ(w->optCaracteristic[1]->text(), QStringLiteral("Who/Who else"));
    EXPECT_EQ(w->optCaracteristic[2]->text(), QStringLiteral("Where"));
    EXPECT_EQ(w->optColumn[1]->text(), QStringLiteral("Season"));
    EXPECT_EQ(w->selectedCar, 0);
    EXPECT_EQ(listed(*w), QStringList{QStringLiteral("-")});
    ASSERT_TRUE(w->imgImage->isVisible());
    // The box is 30% of the window's width and 25% of its height, computed from the window as
    // shown, so the test holds for whatever size the window opens with.
    const QRect box(0, 0, qRound(w->width() * 0.30), qRound(w->height() * 0.25));
    EXPECT_TRUE(box.contains(w->imgImage->geometry())) << w->imgImage->geometry().width();
    EXPECT_EQ(w->imgImage->geometry().height(), box.height());
    // The parameter names a picture only during its load, so it has to be empty again once the
    // thumbnail is on screen.
    EXPECT_EQ(GetParam(QStringLiteral("BadFile")), QString());
}

TEST_F(EditTablesTest, APanoramaThumbnailIsLimitedInWidthToo)
{
    // At 12:1 the width is the limit that counts. Scaling by height alone would make the thumbnail
    // twelve times as wide as the box is high and push it out of the box.
    const QString picture = fixtures::writePicture(path(QStringLiteral("wide.jpg")), 2400, 200);
    fixtures::addPicture(picture);
    auto w = openTables(picture);
    ASSERT_TRUE(w->imgImage->isVisible());
    const QRect box(0, 0, qRound(w->width() * 0.30), qRound(w->height() * 0.25));
    EXPECT_TRUE(box.contains(w->imgImage->geometry())) << w->imgImage->geometry().width();
    EXPECT_EQ(w->imgImage->geometry().width(), box.width());
}

TEST_F(EditTablesTest, AThumbnailThatCannotBeReadLeavesItsPlaceEmpty)
{
    // The album has a row for this picture but no file was written. The window still has to open
    // with its list filled, and the failed load has to clear BadFile just as a good one does.
    fixtures::addPicture(path(QStringLiteral("gone.jpg")));
    auto w = openTables(path(QStringLiteral("gone.jpg")));
    EXPECT_FALSE(w->imgImage->isVisible());
    EXPECT_EQ(GetParam(QStringLiteral("BadFile")), QString());
    EXPECT_EQ(listed(*w), QStringList{QStringLiteral("-")});
}

TEST_F(EditTablesTest, TheOptionsChooseTheTable)
{
    auto w = openTables();
    // The table number is the row's start plus the column less one: row 2, column 3 gives 3 + 2 =
    // 5, and row 3, column 2 gives 9 + 1 = 10. Row 3 starts at 9, not 6, because "Who" and "Who
    // else" stand together in row 2.
    const struct {
        int row, column, table;
        const char *firstColumn;
    } cases[] = {{2, 1, 3, "Person"}, {2, 3, 5, "Person"}, {3, 2, 10, "Country"}, {1, 3, 2, "Year"}};
    for (const auto &c : cases) {
        // The value goes into the table after the window has opened but before the options are
        // clicked, so it appears only if choosing a table reads that table again. Its text carries
        // the table number, which shows up a list filled from the wrong one.
        addTableValue(c.table, QStringLiteral("Value%1").arg(c.table));
        choose(*w, c.row, c.column);
        EXPECT_EQ(w->selectedCar, c.table);
        EXPECT_EQ(w->optColumn[0]->text(), QLatin1String(c.firstColumn));
        EXPECT_EQ(listed(*w), (QStringList{QStringLiteral("-"), QStringLiteral("Value%1").arg(c.table)}));
    }
}

TEST_F(EditTablesTest, AddNewCleansTheValueAndAsksAgainUntilItFollowsTheNameRule)
{
    const QString ask = QStringLiteral("Please Enter Parameter's Name");
    const QString rule = QStringLiteral("Characteristics must begin with a letter or a figure");
    // Each case gives the answers in the order they are typed and the prompt expected before each,
    // so both lists need the same length. The cases run on one window and build on each other:
    // "paris" is refused because the first case added "Paris". The 30 characters of the alphabet
    // case are cut to the first 20, ending at T. An empty answer to the second prompt ends the
    // dialogue like a cancel.
    const struct {
        QStringList answers;  // "<cancel>" cancels
        QStringList prompts;
        const char *added;  // nullptr: nothing added
    } cases[] = {
        {{QStringLiteral(" Paris"), QStringLiteral("Paris")}, {ask, rule}, "Paris"},
        {{QStringLiteral("-x"), QStringLiteral("<cancel>")}, {ask, rule}, nullptr},
        {{QStringLiteral("'Quote"), QString()}, {ask, rule}, nullptr},
        {{QStringLiteral("Rock;Pop")}, {ask}, "RockPop"},
        {{QStringLiteral("O'Hara")}, {ask}, "O Hara"},
        {{QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234")}, {ask}, "ABCDEFGHIJKLMNOPQRST"},
        {{QStringLiteral("paris")}, {ask}, nullptr},  // already listed: refused without a word
        {{QStringLiteral("été en Bretagne")}, {ask}, "été en Bretagne"},  // a letter of any script begins a value
        {{QStringLiteral("東京")}, {ask}, "東京"},
        {{QStringLiteral("<cancel>")}, {ask}, nullptr},
    };
    auto w = openTables();
    // Values stay in the order they were added, not sorted, so the expected list grows by
    // appending: "RockPop" stands before "O Hara".
    QStringList expected{QStringLiteral("-")};
    for (const auto &c : cases) {
        ScriptedDialogs dialogs;
        for (int k = 0; k < c.answers.size(); ++k) {
            // A cancelled prompt is nullopt, which differs from a confirmed empty text; the table
            // above needs both.
            dialogs.expectInput(c.prompts[k], c.answers[k] == QStringLiteral("<cancel>") ? std::nullopt
                                                                                        : std::optional(c.answers[k]));
        }
        QTest::mouseClick(w->cmdAddNew, Qt::LeftButton);
        expectAllAnswered(dialogs);
        if (c.added) {
            expected.append(QString::fromUtf8(c.added));
        }
        EXPECT_EQ(listed(*w), expected) << c.answers.join(u'|').toStdString();
        // The window opens on table 0, so the stored table is compared as well: a value shown in
        // the list but never written would fail here.
        EXPECT_EQ(readValueTable(0), expected);
    }
}

TEST_F(EditTablesTest, TheNameRulePromptProposesTheCleanedAnswer)
{
    auto w = openTables();
    ScriptedDialogs dialogs;
    // The empty prompt text leaves the wording of the first question open. The answer becomes "
    // Tisit" once the apostrophe is a blank and the semicolon is gone; the leading blank breaks
    // the rule, and the second prompt then offers the trimmed "Tisit".
    dialogs.expectInput({}, QStringLiteral("'Tis;it"))
        .expectInput(QStringLiteral("Characteristics must begin with a letter or a figure"), std::nullopt);
    QTest::mouseClick(w->cmdAddNew, Qt::LeftButton);
    expectAllAnswered(dialogs);
    EXPECT_EQ(dialogs.lastProposal(), QStringLiteral("Tisit"));
}

TEST_F(EditTablesTest, DeleteAndEditWithoutASelectionDoNothing)
{
    addTableValue(0, QStringLiteral("1999"));
    auto w = openTables();
    // Clearing the selection leaves the current item in place, so that has to be reset separately
    // to have neither.
    w->lstCar->clearSelection();
    w->lstCar->setCurrentItem(nullptr);
    ScriptedDialogs dialogs;  // nothing may be asked
    QTest::mouseClick(w->cmdDelete, Qt::LeftButton);
    QTest::mouseClick(w->cmdReplace, Qt::LeftButton);
    expectAllAnswered(dialogs);
    EXPECT_EQ(listed(*w), (QStringList{QStringLiteral("-"), QStringLiteral("1999")}));
}

TEST_F(EditTablesTest, SpecialMarkersCanBeNeitherDeletedNorReplaced)
{
    auto w = openTables();
    addTableValue(0, QStringLiteral("?unknown"));
    // These options are already chosen when the window opens. Clicking them again makes the window
    // read the table anew, and without that select() would not find "?unknown".
    choose(*w, 1, 1);
    for (const QString &marker : {QStringLiteral("-"), QStringLiteral("?unknown")}) {
        select(*w, marker);
        ScriptedDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Sorry, you can't delete the special markers"))
            .expectMessage(QStringLiteral("Sorry, you can't modify the special markers"));
        QTest::mouseClick(w->cmdDelete, Qt::LeftButton);
        // Icon and buttons are those of the latest message, so they are checked before the click
        // on Edit brings up the second one.
        EXPECT_EQ(dialogs.lastIcon(), Dialogs::Icon::Warning);
        EXPECT_EQ(dialogs.lastButtons(), Dialogs::Buttons::Ok);
        QTest::mouseClick(w->cmdReplace, Qt::LeftButton);
        expectAllAnswered(dialogs);
    }
    EXPECT_EQ(readValueTable(0), (QStringList{QStringLiteral("-"), QStringLiteral("?unknown")}));
}

TEST_F(EditTablesTest, DeleteRemovesTheValueFromItsTableOnly)
{
    addTableValue(9, QStringLiteral("France"));
    addTableValue(9, QStringLiteral("Italy"));
    // Nine "-" fill fields 0 to 8, which puts "France" in field 9, the field that table 9 serves.
    fixtures::addPicture(QStringLiteral("/p/a.jpg"), QStringList(9, QStringLiteral("-")) << QStringLiteral("France"));
    auto w = openTables();
    choose(*w, 3, 1);
    select(*w, QStringLiteral("France"));
    ScriptedDialogs dialogs;
    QTest::mouseClick(w->cmdDelete, Qt::LeftButton);
    expectAllAnswered(dialogs);
    EXPECT_EQ(listed(*w), (QStringList{QStringLiteral("-"), QStringLiteral("Italy")}));
    EXPECT_EQ(readValueTable(9), listed(*w));
    // Deleting only shortens the list of values on offer: the picture keeps "France" although
    // table 9 no longer has it.
    EXPECT_EQ(findPicture(QStringLiteral("/p/a.jpg"))->values[9], QStringLiteral("France"));
}

TEST_F(EditTablesTest, EditReplacesTheValueInEveryPictureAndInTheTable)
{
    addTableValue(4, QStringLiteral("Swim"));
    addTableValue(4, QStringLiteral("Dive"));
    // Fields 4 and 7 both draw on table 4, so one replacement has to reach both.
    QStringList values(12, QStringLiteral("-"));
    values[4] = QStringLiteral("Swim");
    values[7] = QStringLiteral("Swim");
    fixtures::addPicture(QStringLiteral("/p/a.jpg"), values);
    auto w = openTables();
    choose(*w, 2, 2);
    select(*w, QStringLiteral("Swim"));
    ScriptedDialogs dialogs;
    dialogs.expectInput(QStringLiteral("Replace all occurrences of Swim by :"), QStringLiteral("Swim;ming"));
    QTest::mouseClick(w->cmdReplace, Qt::LeftButton);
    expectAllAnswered(dialogs);
    // The prompt starts out empty; the old value appears in its question, not as a proposal.
    EXPECT_EQ(dialogs.lastProposal(), QString());
    // The replacement goes to the end of the table: "Swim" stood before "Dive", "Swimming" comes
    // after it.
    EXPECT_EQ(listed(*w), (QStringList{QStringLiteral("-"), QStringLiteral("Dive"), QStringLiteral("Swimming")}));
    EXPECT_EQ(readValueTable(4), listed(*w));
    EXPECT_EQ(findPicture(QStringLiteral("/p/a.jpg"))->values[4], QStringLiteral("Swimming"));
    EXPECT_EQ(findPicture(QStringLiteral("/p/a.jpg"))->values[7], QStringLiteral("Swimming"));

    // Into a value already listed: one entry is left.
    select(*w, QStringLiteral("Swimming"));
    dialogs.expectInput({}, QStringLiteral(" Dive")).expectInput(QStringLiteral("Characteristics must begin with a letter or a figure"),
                                                                  QStringLiteral("Dive"));
    QTest::mouseClick(w->cmdReplace, Qt::LeftButton);
    expectAllAnswered(dialogs);
    EXPECT_EQ(listed(*w), (QStringList{QStringLiteral("-"), QStringLiteral("Dive")}));
    EXPECT_EQ(readValueTable(4), listed(*w));
    EXPECT_EQ(findPicture(QStringLiteral("/p/a.jpg"))->values[7], QStringLiteral("Dive"));
}

TEST_F(EditTablesTest, EditLabelsShowsTheNewLabelsWithoutRefillingTheList)
{
    auto w = openTables();
    addTableValue(0, QStringLiteral("1999"));  // behind the window's back: the list is not read again
    // The click on cmdEditLabels does not return until the modal dialog closes, so the driver has
    // to be in place beforehand, and its function has to close the dialog itself. The cast relies
    // on the driver acting on the dialog of the name given here.
    ModalDriver driver(QStringLiteral("frmEditLabels"), [](QDialog &dialog) {
        auto &labels = static_cast<frmEditLabels &>(dialog);
        EXPECT_EQ(labels.txtCaract[0]->text(), QStringLiteral("When"));
        EXPECT_EQ(labels.txtCar[11]->text(), QStringLiteral("Setting"));
        labels.txtCaract[0]->setText(QStringLiteral("Time & place"));
        labels.txtCar[0]->setText(QStringLiteral("Era"));
        labels.txtCar[1]->clear();
        QTest::mouseClick(labels.cmdExit, Qt::LeftButton);
    });
    QTest::mouseClick(w->cmdEditLabels, Qt::LeftButton);
    EXPECT_EQ(driver.runs(), 1);
    EXPECT_EQ(GetCaractLabel(0), QStringLiteral("Time & place"));
    EXPECT_EQ(GetCarLabel(0), QStringLiteral("Era"));
    EXPECT_EQ(GetCarLabel(1), QString());  // stored as typed, empty too
    // Qt takes a single "&" in a button's text as the mark of a shortcut key, so the caption
    // doubles it while the stored label keeps one.
    EXPECT_EQ(w->optCaracteristic[0]->text(), QStringLiteral("Time && place"));  // shown with its "&"
    EXPECT_EQ(w->optColumn[0]->text(), QStringLiteral("Era"));
    EXPECT_EQ(listed(*w), QStringList{QStringLiteral("-")});
}

TEST_F(EditTablesTest, ClosingTheLabelEditorByItsCloseBoxStoresNothing)
{
    frmEditLabels labels;
    labels.show();
    // Index 3 is "Where" here, while the table window has it at index 2: the label editor gives
    // each of the four characteristics its own field, and the table window joins two of them in
    // one row.
    labels.txtCaract[3]->setText(QStringLiteral("Elsewhere"));
    labels.txtCar[9]->setText(QStringLiteral("Land"));
    labels.close();
    // QDialog treats its close box as a rejection. Labels are stored through cmdExit, so the typed
    // texts must be lost here.
    EXPECT_EQ(labels.result(), QDialog::Rejected);
    EXPECT_EQ(GetCaractLabel(3), QStringLiteral("Where"));
    EXPECT_EQ(GetCarLabel(9), QStringLiteral("Country"));
}

TEST_F(EditTablesTest, AnEmptyTableListsAsAnEmptyListAndTakesNewValues)
{
    auto table = dbAlbum->OpenRecordset(valueTableName(11));
    // Delete() works on the current row, so the recordset is first moved to the table's only
    // entry, "-".
    table->MoveFirst();
    table->Delete();
    ASSERT_EQ(table->RecordCount(), 0);
    auto w = openTables();
    choose(*w, 3, 3);
    EXPECT_EQ(w->selectedCar, 11);
    EXPECT_EQ(w->lstCar->count(), 0);
    ScriptedDialogs dialogs;
    dialogs.expectInput({}, QStringLiteral("Beach"));
    QTest::mouseClick(w->cmdAddNew, Qt::LeftButton);
    expectAllAnswered(dialogs);
    // The first value added to an empty table stands alone: "-" is not put back.
    EXPECT_EQ(listed(*w), QStringList{QStringLiteral("Beach")});
}

} // namespace
