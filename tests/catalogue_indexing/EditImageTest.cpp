// The indexing window, driven as a user drives it, with real album files and picture files.
#include "catalogue/PictureBox.h"
#include "catalogue/PictureIndex.h"
#include "catalogue/frmEditImage.h"
#include "catalogue/frmEditTables.h"
#include "platform/ScriptedDialogs.h"
#include "store/AlbumAccess.h"
#include "store/GeneralModule.h"

#include "ModalDriver.h"
#include "QtPrinting.h"
#include "SelectionHelpers.h"
#include "EditImageFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QThread>

#include <sqlite3.h>
#include <sys/stat.h>

#include <memory>

using namespace GeneralModule;

namespace {

// Drives the indexing window through opening, editing, deleting, leaving and resizing, and
// compares what it shows with what the album file and the disk then hold. Most tests record a
// picture, open it, type values into the boxes and leave through Exit, which saves; the record and
// the value tables are read back only after that. The window and its caller take turns on the
// screen, and the shared window variables carry the placement from one to the other. The selection
// starts out empty, so leaving or deleting leads back to the caller.
class EditImageTest : public EditImageFixture {
protected:
    void SetUp() override
    {
        EditImageFixture::SetUp();
        selectPictures(QStringLiteral("nothing at all"));  // no candidates: "Next Picture" returns to the caller
        caller.setObjectName(QStringLiteral("caller"));
        caller.resize(400, 300);
        form->resize(900, 560);
    }

    // Hides the window without saving, as when its caller comes back by other means.
    void leaveWithoutSaving()
    {
        caller.show();
        form->hide();
        form->lblFileName->clear();
    }

    // Writes the file and records it without values, so every characteristic starts as "-". Tests
    // that need a file without a record, or a record without a file, do the two steps themselves.
    QString picture(const QString &name, int width = 320, int height = 240)
    {
        const QString file = fixtures::writePicture(path(name), width, height);
        fixtures::addPicture(file);
        return file;
    }

    static QStringList items(const QComboBox *combo)
    {
        QStringList list;
        for (int k = 0; k < combo->count(); ++k) {
            list.append(combo->itemText(k));
        }
        return list;
    }

};

TEST_F(EditImageTest, ANewPictureShowsEveryCharacteristicUndefined)
{
    const QString file = picture(QStringLiteral("new.jpg"));
    open(file);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Edit and Index Picture"));
    for (int i = 0; i < characteristicCount; ++i) {
        EXPECT_EQ(form->cboCategory[i]->currentIndex(), 0) << i;  // the "-" entry of the list
        EXPECT_EQ(form->cboCategory[i]->currentText(), QStringLiteral("-")) << i;
    }
    EXPECT_EQ(form->txtLegend->text(), QString());
    EXPECT_TRUE(form->imgImage->isVisible());
    // The size is in whole units of 1024 bytes, rounded down: a file of 2500 bytes shows as
    // "(2k)".
    EXPECT_EQ(form->lblFileName->text(), file + QStringLiteral("  (%1k)").arg(QFile(file).size() / 1024));
    EXPECT_EQ(form->lblCaract[0]->text(), QStringLiteral("When"));
    EXPECT_EQ(form->lblCar[10]->text(), QStringLiteral("Place"));
    EXPECT_FALSE(form->cmdNextImage->isVisible());  // the selection is empty

    exitWindow();
    EXPECT_TRUE(caller.isVisible());
    // On leaving, the window puts itself into the caller's CallingForm property, so the caller can
    // tell where control came from.
    EXPECT_EQ(caller.property("CallingForm").value<QWidget *>(), form.get());
    const auto record = findPicture(file);
    EXPECT_FALSE(record->isIndexed());
    // Leaving every box at "-" adds nothing to the value tables, which keep only that entry.
    EXPECT_EQ(readValueTable(0), QStringList{QStringLiteral("-")});
}

TEST_F(EditImageTest, TypedValuesKeepTheNameRuleAndTwentyCharacters)
{
    const QString file = picture(QStringLiteral("a.jpg"));
    open(file);
    // Characters that may not begin a name are dropped as they are typed: "*1999" becomes "1999"
    // and " ,France" becomes "France". A leading "-" instead leaves the whole value undefined, so
    // "-Summer" ends as "-".
    type(0, QStringLiteral("*1999"));
    type(1, QStringLiteral("-Summer"));
    type(2, QStringLiteral("Wedding of my best friend"));
    type(9, QStringLiteral(" ,France"));
    form->txtLegend->setText(QStringLiteral("The cake"));
    EXPECT_EQ(form->cboCategory[0]->currentText(), QStringLiteral("1999"));
    EXPECT_EQ(form->cboCategory[1]->currentText(), QStringLiteral("-"));
    EXPECT_EQ(form->cboCategory[9]->currentText(), QStringLiteral("France"));
    exitWindow();

    const auto record = findPicture(file);
    EXPECT_EQ(record->values[0], QStringLiteral("1999"));
    EXPECT_EQ(record->values[1], QStringLiteral("-"));
    // The typed text has 25 characters and is cut after the twentieth, in the record and in the
    // value table alike. Were the two cut differently, the stored value would be missing from its
    // list.
    EXPECT_EQ(record->values[2], QStringLiteral("Wedding of my best f"));
    EXPECT_EQ(record->values[9], QStringLiteral("France"));
    EXPECT_EQ(record->legend, QStringLiteral("The cake"));
    EXPECT_EQ(readValueTable(2), (QStringList{QStringLiteral("-"), QStringLiteral("Wedding of my best f")}));
    EXPECT_EQ(readValueTable(1), QStringList{QStringLiteral("-")});
}

TEST_F(EditImageTest, AValueOfTheSecondRowGoesToTheTableOfTheFirst)
{
    const QString file = picture(QStringLiteral("a.jpg"));
    open(file);
    // Box 7 has no table of its own. It shares table 4 with box 4, the one directly above it in
    // the same column (7 - 3 = 4).
    type(7, QStringLiteral("Sailing"));
    exitWindow();
    EXPECT_EQ(readValueTable(4), (QStringList{QStringLiteral("-"), QStringLiteral("Sailing")}));
    EXPECT_EQ(findPicture(file)->values[7], QStringLiteral("Sailing"));
    EXPECT_TRUE(items(form->cboCategory[4]).contains(QStringLiteral("Sailing")));  // at once
    // Only the list of the table's own box is refilled on saving. Box 7 keeps its old list until
    // the window is activated again.
    EXPECT_FALSE(items(form->cboCategory[7]).contains(QStringLiteral("Sailing")));
    open(file);
    EXPECT_TRUE(items(form->cboCategory[7]).contains(QStringLiteral("Sailing")));  // after the next activation
    EXPECT_EQ(form->cboCategory[7]->currentText(), QStringLiteral("Sailing"));
}

TEST_F(EditImageTest, AValueAlreadyInItsTableIsNotAddedAgain)
{
    // The value is put into the table before the window opens, so that it is already in the list
    // when the entries are counted.
    addTableValue(9, QStringLiteral("Paris"));
    const QString file = picture(QStringLiteral("a.jpg"));
    open(file);
    const int listed = form->cboCategory[9]->count();
    type(9, QStringLiteral("Paris"));
    type(10, QStringLiteral("paris"));  // another table
    exitWindow();
    // Opening and leaving once more saves the same values again, which must not add a second
    // "Paris" either.
    open(file);
    exitWindow();
    EXPECT_EQ(readValueTable(9), (QStringList{QStringLiteral("-"), QStringLiteral("Paris")}));
    EXPECT_EQ(form->cboCategory[9]->count(), listed);
    EXPECT_EQ(findPicture(file)->values[9], QStringLiteral("Paris"));
}

TEST_F(EditImageTest, ApostrophesAndSemicolonsAreStoredAsTheTableKeepsThem)
{
    // The apostrophes in the file name check that a record can be saved and found by such a path,
    // which unlike a value is kept unchanged.
    const QString file = picture(QStringLiteral("O'Brien's party.jpg"));
    open(file);
    type(3, QStringLiteral("O'Brien"));
    type(4, QStringLiteral("Eating;Drinking"));
    form->txtLegend->setText(QStringLiteral("Pat's; cake"));
    exitWindow();
    const auto record = findPicture(file);
    // In a value an apostrophe turns into a space and a semicolon disappears. The record must hold
    // exactly the text of the table, or the value would no longer match its list entry.
    EXPECT_EQ(record->values[3], QStringLiteral("O Brien"));
    EXPECT_EQ(record->values[4], QStringLiteral("EatingDrinking"));
    EXPECT_EQ(record->legend, QStringLiteral("Pat's; cake"));  // the legend is free text
    EXPECT_TRUE(readValueTable(3).contains(QStringLiteral("O Brien")));
    EXPECT_TRUE(readValueTable(4).contains(QStringLiteral("EatingDrinking")));
}

TEST_F(EditImageTest, AStoredValueMissingFromItsListIsShownAndNeverCarriedOver)
{
    const QString older = path(QStringLiteral("older.jpg"));
    fixtures::writePicture(older);
    // These values go into the record only, not into the value tables, so the boxes have to show
    // text that their lists lack.
    fixtures::addPicture(older, {QStringLiteral("Legacy"), QStringLiteral("Bob's"), QStringLiteral("-"),
                                 QStringLiteral("Ann")},
                         QStringLiteral("From the old album"));
    const QString fresh = picture(QStringLiteral("fresh.jpg"));

    open(older);
    EXPECT_EQ(form->cboCategory[0]->currentText(), QStringLiteral("Legacy"));
    EXPECT_EQ(form->cboCategory[1]->currentText(), QStringLiteral("Bob's"));
    EXPECT_EQ(form->cboCategory[3]->currentText(), QStringLiteral("Ann"));
    EXPECT_EQ(form->txtLegend->text(), QStringLiteral("From the old album"));
    // Nothing is saved here and the helper leaves the value boxes alone, so the next opening has
    // to replace their contents itself.
    leaveWithoutSaving();

    open(fresh);
    for (int i = 0; i < characteristicCount; ++i) {
        EXPECT_EQ(form->cboCategory[i]->currentText(), QStringLiteral("-")) << i;
    }
    EXPECT_EQ(form->txtLegend->text(), QString());
    exitWindow();
    EXPECT_FALSE(findPicture(fresh)->isIndexed());
    EXPECT_EQ(findPicture(older)->values[0], QStringLiteral("Legacy"));
}

TEST_F(EditImageTest, APictureWithoutRecordShowsNothingOfThePreviousOne)
{
    const QString file = picture(QStringLiteral("a.jpg"));
    // The file is a readable picture but has no record. It is therefore the lack of a record, not
    // a decoding failure, that keeps the image hidden below.
    fixtures::writePicture(path(QStringLiteral("unknown.jpg")));
    open(file);
    type(0, QStringLiteral("1999"));
    exitWindow();
    open(path(QStringLiteral("unknown.jpg")));
    EXPECT_EQ(form->cboCategory[0]->currentText(), QStringLiteral("-"));
    EXPECT_FALSE(form->imgImage->isVisible());
    EXPECT_EQ(form->lblFileName->text(), path(QStringLiteral("unknown.jpg")));
    exitWindow();
    // Leaving must not create a record for a picture the album does not know, nor write over the
    // one shown before it.
    EXPECT_FALSE(findPicture(path(QStringLiteral("unknown.jpg"))).has_value());
    EXPECT_EQ(findPicture(file)->values[0], QStringLiteral("1999"));
}

TEST_F(EditImageTest, AnUnreadablePictureLeavesTheAreaEmptyAndCanStillBeIndexed)
{
    const QByteArray jpeg = [&] {
        QFile f(fixtures::writePicture(path(QStringLiteral("whole.jpg")), 800, 600));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    const struct {
        const char *name;
        QByteArray content;
        bool exists;
    } cases[] = {
        {"empty.jpg", QByteArray(), true},
        {"words.jpg", QByteArray("Only words, no picture.\n"), true},
        {"half.jpg", jpeg.left(jpeg.size() / 20), true},
        {"missing.jpg", QByteArray(), false},
    };
    for (const auto &c : cases) {
        const QString file = path(QLatin1String(c.name));
        if (c.exists) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        fixtures::addPicture(file);
        open(file);
        EXPECT_FALSE(form->imgImage->isVisible()) << c.name;
        EXPECT_EQ(form->lblFileName->text(), file) << c.name;  // without a size
        EXPECT_EQ(GetParam(QStringLiteral("BadFile")), QString()) << c.name;
        type(0, QStringLiteral("2001"));
        exitWindow();
        EXPECT_EQ(findPicture(file)->values[0], QStringLiteral("2001")) << c.name;
    }
}

// Checks the album setting from another thread while the window waits for the picture's bytes.
TEST_F(EditImageTest, BadFileNamesThePictureWhileItIsDecodedAndIsClearedAfter)
{
    for (const bool readable : {true, false}) {
        const QString file = path(readable ? QStringLiteral("slow.jpg") : QStringLiteral("slow-broken.jpg"));
        // A named pipe stands in for the picture file. Opening it blocks until both a reader and a
        // writer are there, and reading waits for bytes, which holds the window in the middle of
        // its loading.
        ASSERT_EQ(mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        fixtures::addPicture(file);
        QFile source(fixtures::writePicture(path(QStringLiteral("source.jpg")), 200, 150));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        const QByteArray bytes = readable ? source.readAll() : QByteArray("not a picture");
        QString duringLoad;
        sqlite3 *db = dbAlbum->handle();
        std::unique_ptr<QThread> writer(QThread::create([&] {
            QFile pipe(file);
            if (!pipe.open(QIODevice::WriteOnly)) {  // returns once the window opened the file to read it
                return;
            }
            sqlite3_stmt *stmt = nullptr;
            // The setting is read before any byte is written, so the decoder cannot have finished
            // yet. Written the other way round, the setting might already be cleared when the
            // query runs.
            sqlite3_prepare_v2(db, "SELECT Value FROM Params WHERE Param = 'BadFile'", -1, &stmt, nullptr);
            if (sqlite3_step(stmt) == SQLITE_ROW) {
                duringLoad = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
            }
            sqlite3_finalize(stmt);
            pipe.write(bytes);
        }));
        // The writer has to run before the window opens the picture. The main thread blocks in
        // open, and nothing else would supply the other end of the pipe.
        writer->start();
        open(file);
        // duringLoad is written by the other thread, so it may be read only after that thread has
        // ended.
        writer->wait();
        EXPECT_EQ(duringLoad, file);
        EXPECT_EQ(GetParam(QStringLiteral("BadFile")), QString());
        EXPECT_EQ(form->imgImage->isVisible(), readable);
        leaveWithoutSaving();
    }
}

TEST_F(EditImageTest, DeleteAsksAndCancelKeepsThePictureAndItsEdits)
{
    const QString file = picture(QStringLiteral("a.jpg"));
    open(file);
    type(0, QStringLiteral("1999"));
    ScriptedDialogs dialogs;
    // The answer is scripted before the click, because the question is asked while the click is
    // being handled.
    dialogs.expectMessage(QStringLiteral("Do you also want to delete the file ") + file + QStringLiteral(" ?"),
                          Dialogs::Answer::Cancel);
    QTest::mouseClick(form->cmdDelete, Qt::LeftButton);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->cboCategory[0]->currentText(), QStringLiteral("1999"));
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_TRUE(findPicture(file).has_value());
    EXPECT_EQ(findPicture(file)->values[0], QStringLiteral("-"));  // nothing saved yet
}

TEST_F(EditImageTest, DeleteRemovesThePictureAndTheFileOnlyOnYes)
{
    // Either answer removes the record from the album; only Yes removes the file too. Cancel,
    // tested above, is the one answer that keeps both.
    for (const auto answer : {Dialogs::Answer::No, Dialogs::Answer::Yes}) {
        const QString file = picture(answer == Dialogs::Answer::Yes ? QStringLiteral("yes.jpg") : QStringLiteral("no.jpg"));
        open(file);
        type(0, QStringLiteral("1999"));
        ScriptedDialogs dialogs;
        // The wording of the question is checked in the cancel test, so no text is given here.
        dialogs.expectMessage({}, answer);
        QTest::mouseClick(form->cmdDelete, Qt::LeftButton);
        EXPECT_TRUE(dialogs.failures().isEmpty());
        EXPECT_FALSE(findPicture(file).has_value());
        EXPECT_EQ(QFile::exists(file), answer == Dialogs::Answer::No);
        EXPECT_EQ(form->PictureFile, QString());
        EXPECT_FALSE(form->isVisible());  // nothing left to index: back to the caller
        EXPECT_EQ(readValueTable(0), QStringList{QStringLiteral("-")});  // the removed picture saved nothing
    }
}

TEST_F(EditImageTest, EscapeQAndTheCloseBoxLeaveThroughExit)
{
    const QString file = picture(QStringLiteral("a.jpg"));
    const struct {
        const char *how;
        std::function<void(frmEditImage &)> leave;
    } ways[] = {
        {"Escape", [](frmEditImage &w) { QTest::keyClick(&w, Qt::Key_Escape); }},
        {"Q", [](frmEditImage &w) { QTest::keyClick(&w, Qt::Key_Q); }},
        {"close box", [](frmEditImage &w) { w.close(); }},
    };
    // Each way out stores a year of its own, 2001, 2002 and 2003, so a way that fails to save is
    // not hidden by the value left from the pass before.
    int year = 2000;
    for (const auto &way : ways) {
        open(file);
        QTest::keyClick(form.get(), Qt::Key_X);  // dropped
        EXPECT_TRUE(form->isVisible()) << way.how;
        type(0, QString::number(++year));
        way.leave(*form);
        EXPECT_FALSE(form->isVisible()) << way.how;
        EXPECT_TRUE(caller.isVisible()) << way.how;
        EXPECT_EQ(findPicture(file)->values[0], QString::number(year)) << way.how;
    }
}

TEST_F(EditImageTest, QLeavesFromAFocusedButtonButIsTypedInTheTextBoxes)
{
    const QString file = picture(QStringLiteral("a.jpg"));
    open(file);
    // The focus widget belongs to the active window, so the keys below would go astray if they
    // were sent before the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->txtLegend->setFocus();
    // "quiet" begins with the letter that leaves the window from elsewhere, so a key taken too
    // early would close it and fail the visibility check.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("quiet"));
    form->cboCategory[4]->setFocus();
    form->cboCategory[4]->lineEdit()->clear();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Quay"));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->txtLegend->text(), QStringLiteral("quiet"));
    EXPECT_EQ(form->cboCategory[4]->currentText(), QStringLiteral("Quay"));
    form->cboCategory[9]->setFocus();
    form->cboCategory[9]->lineEdit()->clear();
    // The key is sent together with its text, because the box must accept É as a first character
    // although it lies outside A to Z.
    QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_Eacute, QStringLiteral("É"), {});
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("t Quimper"));
    EXPECT_EQ(form->cboCategory[9]->currentText(), QStringLiteral("Ét Quimper")) << "a name begins with any letter";
    for (QPushButton *button : { form->cmdEditTables, form->cmdExit }) {
        // Q on the first button closes the window, so it has to be opened again before the second
        // button can take the focus.
        if (!form->isVisible()) {
            open(file);
            ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        }
        button->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q);
        EXPECT_FALSE(form->isVisible()) << button->objectName().toStdString();
    }
    EXPECT_EQ(findPicture(file)->legend, QStringLiteral("quiet"));
}

TEST_F(EditImageTest, EditTablesSavesFirstAndListsTheNewValuesAfter)
{
    const QString file = picture(QStringLiteral("a.jpg"));
    open(file);
    type(0, QStringLiteral("1999"));
    ScriptedDialogs dialogs;
    // Add New in the tables dialog asks for a name, and this scripted input answers it with 2000.
    dialogs.expectInput(QStringLiteral("Please Enter Parameter's Name"), QStringLiteral("2000"));
    QString shownPicture;
    ModalDriver driver(QStringLiteral("frmEditTables"), [&](QDialog &dialog) {
        auto &tables = static_cast<frmEditTables &>(dialog);
        shownPicture = tables.PictureFile;
        // This check runs while the dialog is open, which shows that the typed value was saved
        // before the dialog appeared and not when it closed.
        EXPECT_EQ(findPicture(file)->values[0], QStringLiteral("1999"));  // saved before
        QTest::mouseClick(tables.cmdAddNew, Qt::LeftButton);
        QTest::mouseClick(tables.cmdClose, Qt::LeftButton);
    });
    QTest::mouseClick(form->cmdEditTables, Qt::LeftButton);
    EXPECT_EQ(driver.runs(), 1);
    EXPECT_EQ(shownPicture, file);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    // 1999 entered the table through the save and 2000 through the dialog. The list is refilled
    // afterwards, and the box must still show the picture's own value.
    EXPECT_EQ(items(form->cboCategory[0]),
              (QStringList{QStringLiteral("-"), QStringLiteral("1999"), QStringLiteral("2000")}));
    EXPECT_EQ(form->cboCategory[0]->currentText(), QStringLiteral("1999"));
    EXPECT_TRUE(form->imgImage->isVisible());
}

TEST_F(EditImageTest, TheLayoutFollowsItsRules)
{
    // At four times its height, the picture is limited by the width of the window and not by the
    // room above the file name.
    const QString file = picture(QStringLiteral("wide.jpg"), 1600, 400);
    open(file);
    const QRect client = form->rect();
    EXPECT_EQ(form->cmdDelete->geometry().bottom(), client.bottom());
    EXPECT_LT(form->cmdDelete->geometry().right(), form->cmdNextImage->geometry().left());
    EXPECT_LT(form->cmdNextImage->geometry().right(), form->cmdEditTables->geometry().left());
    EXPECT_LT(form->cmdEditTables->geometry().right(), form->cmdExit->geometry().left());
    // The twelve boxes stand in four rows of three. Each is compared with the one three further
    // on, the last pair being 8 and 11, and its left edge with that of its column's top box: box 7
    // lines up with box 1.
    for (int i = 0; i < 9; ++i) {
        EXPECT_LT(form->cboCategory[i]->geometry().top(), form->cboCategory[i + 3]->geometry().top()) << i;
        EXPECT_EQ(form->cboCategory[i]->geometry().left(), form->cboCategory[i % 3]->geometry().left()) << i;
    }
    EXPECT_LT(form->cboCategory[11]->geometry().bottom(), form->cmdExit->geometry().top());
    // The added 1 lets the label's last pixel row coincide with the first row of the box, but go
    // no further.
    EXPECT_LT(form->lblCar[0]->geometry().bottom(), form->cboCategory[0]->geometry().top() + 1);
    EXPECT_LT(form->lblCar[9]->geometry().bottom(), form->cboCategory[9]->geometry().top() + 1);
    EXPECT_EQ(form->lblCaract[1]->geometry().top(), form->cboCategory[3]->geometry().top());
    EXPECT_LT(form->lblCaract[0]->geometry().right(), form->cboCategory[0]->geometry().left());
    EXPECT_LT(form->txtLegend->geometry().bottom(), form->lblCar[0]->geometry().top());
    EXPECT_LT(form->lblFileName->geometry().bottom(), form->lblLegend->geometry().top() + 1);
    // The picture: fitted into the room above the file name, centred, proportions kept.
    const QRect picture = form->imgImage->geometry();
    EXPECT_LE(picture.bottom(), form->lblFileName->geometry().top());
    // One pixel is allowed because an odd difference in width cannot be split evenly on both
    // sides.
    EXPECT_LE(qAbs(picture.center().x() - client.center().x()), 1);
    EXPECT_EQ(picture.width(), client.width());  // the wide picture fills the width
    // A width of 900 gives a height of 225. The tolerance covers rounding to whole pixels: 900 /
    // 224 is about 4.02.
    EXPECT_NEAR(double(picture.width()) / picture.height(), 4.0, 0.05);
    EXPECT_EQ(form->imgImage->picture().size(), picture.size());  // decoded at the size shown
}

TEST_F(EditImageTest, AWindowMadeTooSmallGrowsBackToAThirdOfTheScreen)
{
    open(picture(QStringLiteral("a.jpg")));
    const QSize screen = form->screen()->geometry().size();
    // Only the height is too small here, yet both sides are set: a screen of 1920 by 1080 gives
    // 640 by 360. The new size may arrive later through events, hence the wait.
    form->resize(screen.width() / 2, 50);
    const QSize third(qRound(screen.width() / 3.0), qRound(screen.height() / 3.0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->size() == third; }));
    EXPECT_EQ(sharedWindowWidth, third.width());
    EXPECT_EQ(sharedWindowHeight, third.height());
}

TEST_F(EditImageTest, MaximizingAndRestoringComesBackToTheSharedPlace)
{
    open(picture(QStringLiteral("a.jpg")));
    form->resize(500, 400);
    // The shared size must hold 500 by 400 before the window is maximized, since that is the size
    // the restore has to come back to.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sharedWindowWidth == 500 && sharedWindowHeight == 400; }));
    form->showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sharedWindowState == windowStateMaximized; }));
    EXPECT_NE(form->size(), QSize(500, 400));
    form->showNormal();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sharedWindowState == windowStateNormal; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->size() == QSize(500, 400); }));
    EXPECT_TRUE(form->imgImage->isVisible());
}

TEST_F(EditImageTest, ActivationTakesTheSharedPlacement)
{
    const QString file = picture(QStringLiteral("a.jpg"));
    // The shared placement is set before the opening, because the window reads it when it is
    // activated.
    sharedWindowState = windowStateNormal;
    sharedWindowLeft = 30;
    sharedWindowTop = 40;
    sharedWindowWidth = 640;
    sharedWindowHeight = 480;
    open(file);
    EXPECT_EQ(form->size(), QSize(640, 480));
    EXPECT_EQ(form->imgImage->geometry().bottom() <= form->lblFileName->geometry().top(), true);
    leaveWithoutSaving();
    // With the state changed between two openings, the same window must follow the shared state
    // each time and not keep its own from before.
    sharedWindowState = windowStateMaximized;
    open(file);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->isMaximized(); }));
}

TEST_F(EditImageTest, MaximizingByTheDesktopKeepsTheSharedPlaceForTheCallerAndTheRestore)
{
    const QString file = picture(QStringLiteral("a.jpg"));
    sharedWindowState = windowStateNormal;
    sharedWindowLeft = 30;
    sharedWindowTop = 40;
    sharedWindowWidth = 640;
    sharedWindowHeight = 480;
    open(file);
    // A desktop resizes the window it maximizes before it tells the new state.
    form->setGeometry(form->screen()->availableGeometry());
    form->setWindowState(Qt::WindowMaximized);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->isMaximized(); }));
    QTest::mouseClick(form->cmdExit, Qt::LeftButton);
    // The resize to the full desktop area came while the window still counted as normal. The
    // shared place must nevertheless be the earlier 30, 40, 640, 480, with only the state saying
    // maximized.
    EXPECT_EQ(
        QRectF(sharedWindowLeft, sharedWindowTop, sharedWindowWidth, sharedWindowHeight), QRectF(30, 40, 640, 480));
    EXPECT_EQ(sharedWindowState, windowStateMaximized);

    caller.hide();
    open(file);
    ASSERT_TRUE(form->isMaximized());
    // The window's own last normal geometry was the whole desktop area, so a plain restore would
    // come back far too large. The shared place has to decide instead.
    form->showNormal();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->geometry() == QRect(30, 40, 640, 480); }))
        << form->geometry().x() << "," << form->geometry().y() << " " << form->width() << "x" << form->height();
    EXPECT_EQ(sharedWindowState, windowStateNormal);
}

// Uses no fixture, as it asks for the program's own window and needs no album. Equal addresses
// show that both calls return the same object, and the object name of an array member ends in its
// index.
TEST(EditImageForm, IsOneWindowForTheWholeRun)
{
    frmEditImage &first = editImageForm();
    EXPECT_EQ(&first, &editImageForm());
    EXPECT_EQ(first.objectName(), QStringLiteral("frmEditImage"));
    EXPECT_EQ(first.cboCategory[11]->objectName(), QStringLiteral("cboCategory_11"));
}

} // namespace
