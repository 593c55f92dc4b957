/*
 * Starts the main window on albums prepared for each case and checks its states, commands, dialogs
 * and keyboard use. The usual path is to build an album, close it, and let start() remember its
 * file and open it through Form_Load, so that the window reads what was stored. Commands are then
 * given by menu action, click or key, and ScriptedDialogs answers the dialogs they open. The
 * window and the open album share the globals of GeneralModule, so tests that start more than one
 * window also have to mind what the previous one left open. Tests that change HOME put it back
 * themselves.
 */
#include "MainWindowFixture.h"
#include "TestSupport.h"

#include "catalogue/FolderList.h"
#include "catalogue/frmLoadFiles.h"
#include "platform/ProgramFolder.h"
#include "platform/ScriptedDialogs.h"
#include "shell/frmOpenChapter.h"
#include "store/CommonProcedures.h"
#include "store/GeneralModule.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QSignalSpy>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QTest>

using namespace GeneralModule;

class MainWindowTest : public MainWindowFixture {
protected:
    // Builds an album with the given number of pictures, p0.jpg onwards, and the given chapters,
    // and returns its file. It is closed again, so that start() opens it from disk. The default
    // name matters to tests that expect "Holidays" in the title.
    QString albumWith(int pictures, const QStringList &chapters, const QString &name = QStringLiteral("Holidays.alb"))
    {
        const QString file = openNewAlbum(name);
        for (int i = 0; i < pictures; ++i) {
            fixtures::addPicture(path(QStringLiteral("p%1.jpg").arg(i)));
        }
        fixtures::addChapters(chapters);
        CloseAlbum();
        return file;
    }

    // The chapter names from top to bottom, read from the list itself and not from the album.
    QStringList entries() const
    {
        QStringList out;
        for (int i = 0; i < window->lstChapter->count(); ++i) {
            out.append(window->lstChapter->item(i)->text());
        }
        return out;
    }

    // The row counts from 0; it is -1 when nothing is selected.
    int selected() const { return window->lstChapter->currentRow(); }

    void selectEntry(int row)
    {
        QListWidget *list = window->lstChapter;
        // visualItemRect is in the viewport's coordinates, so the click goes to the viewport and
        // not to the list around it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        ASSERT_EQ(selected(), row);
    }

};

TEST_F(MainWindowTest, StatesFollowTheAlbum)
{
    // One state of the window. The caption is the hint's text, except in the ready state, where it
    // is the album's name and no hint is shown.
    struct Case {
        const char *what;
        int pictures;
        QStringList chapters;
        bool remembered;
        QString caption;
        bool listShown;
        bool createChapter;
        bool readChapter;
    };
    // In the "no pictures" case the chapters exist but the list is hidden, while reading stays
    // enabled: the list depends on pictures, reading on chapters.
    const QList<Case> cases = {
        {"no album", 0, {}, false, "First Open or Create an Album", false, false, false},
        {"no pictures", 0, {"A", "B"}, true, "Please load Pictures in this Album", false, false, true},
        {"pictures, no chapter", 3, {}, true, "Please Create the first Chapter of your Album", true, true, false},
        {"ready", 3, {"A", "B"}, true, "Holidays", true, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = albumWith(c.pictures, c.chapters);
        // The album file is made in each case, but when it is not remembered the window starts
        // without one.
        start(c.remembered ? file : QString());
        const bool open = c.remembered;
        // The next step stands in the window, beside the button that takes it; the title names the album.
        const bool ready = c.caption == QLatin1String("Holidays");
        EXPECT_EQ(window->windowTitle(), open ? QStringLiteral("Holidays \u2014 Lumibook") : QStringLiteral("Lumibook"));
        EXPECT_EQ(window->lblHint->isVisible(), !ready);
        if (!ready) {
            EXPECT_EQ(window->lblHint->text(), c.caption);
        }
        // The button shows in the two middle cases. Without an album there is a hint but no button
        // beside it, and in the ready state there is neither.
        EXPECT_EQ(window->cmdHint->isVisible(), open && !ready);
        if (open && !ready) {
            EXPECT_EQ(window->cmdHint->text(), c.pictures == 0 ? QStringLiteral("&Load Pictures") : QStringLiteral("Create &New Chapter"));
        }
        EXPECT_EQ(window->lstChapter->isVisible(), c.listShown);
        // The warning takes the place of the list, so exactly one of them shows. With pictures but
        // no chapter it is the list, still empty.
        EXPECT_EQ(window->lblWarning->isVisible(), !c.listShown);
        if (!open) {
            EXPECT_EQ(window->lblWarning->text(), QStringLiteral("Please OPEN or CREATE an ALBUM\n\nPress F1 for Help"));
        } else if (c.pictures == 0) {
            EXPECT_EQ(window->lblWarning->text(), QStringLiteral("Please LOAD and INDEX Pictures\n\nPress F1 for Help"));
        }
        // The two pairs of buttons change places: open and create without an album, load and
        // display with one.
        EXPECT_EQ(window->cmdOpenAlbum->isVisible(), !open);
        EXPECT_EQ(window->cmdCreateAlbum->isVisible(), !open);
        EXPECT_EQ(window->cmdLoadPictures->isVisible(), open);
        EXPECT_EQ(window->cmdDisplayUndefined->isVisible(), open);
        EXPECT_EQ(window->cmdCreateChapter->isEnabled(), c.createChapter);
        EXPECT_EQ(window->mnuCreateChapter->isEnabled(), c.createChapter);
        for (QAction *browse : {window->mnuUndefined, window->mnuSelectedUndefined, window->mnuAllPictures, window->mnuSelectedPictures}) {
            EXPECT_EQ(browse->isEnabled(), c.pictures > 0 && open) << browse->objectName().toStdString();
        }
        EXPECT_EQ(window->cmdReadChapter->isEnabled(), c.readChapter);
        EXPECT_EQ(window->mnuRename->isEnabled(), c.readChapter);
        EXPECT_EQ(window->mnuDeleteChapter->isEnabled(), c.readChapter);
        EXPECT_EQ(window->mnuRepair->isEnabled(), open);
        EXPECT_EQ(window->mnuLoadPictures->isEnabled(), open);
        // Setting a password stays enabled without an album; the command itself then asks for one
        // to be opened.
        EXPECT_TRUE(window->mnuSetPassword->isEnabled());
        EXPECT_TRUE(window->mnuSetCDBuffer->isEnabled());
        EXPECT_TRUE(window->cmdExit->isEnabled());
        // The window goes before the album is closed, so the next case starts with neither.
        window.reset();
        CloseAlbum();
    }
}

TEST_F(MainWindowTest, TheCreateChapterCaptionWrapsOntoTwoLines)
{
    // With a picture in the album the button is enabled and its text is drawn dark enough for the
    // threshold below.
    start(albumWith(1, {}));
    QPushButton *create = window->cmdCreateChapter;
    EXPECT_EQ(create->text(), QStringLiteral("  Create New         Chapter"));
    // Bands of rows with dark text pixels inside the button's border.
    const QImage image = create->grab().toImage();
    // A band begins where a row with dark pixels follows one without. Rows read as light, dark,
    // dark, light, dark give 2, one for each line of text.
    int bands = 0;
    bool inText = false;
    for (int y = 4; y < image.height() - 4; ++y) {
        bool dark = false;
        for (int x = 4; x < image.width() - 4 && !dark; ++x) {
            // qGray runs from 0 for black to 255 for white. The inner loop stops at the first dark
            // pixel, as one is enough for the row.
            dark = qGray(image.pixel(x, y)) < 100;
        }
        bands += dark && !inText ? 1 : 0;
        inText = dark;
    }
    EXPECT_EQ(bands, 2);
    // Wrapping keeps the long caption from making this button wider than its neighbour.
    EXPECT_LE(create->width(), window->cmdReadChapter->width());
}

TEST_F(MainWindowTest, StartUpOpensTheFolderListsOnThePicturesFolder)
{
    const QByteArray home = qgetenv("HOME");
    const QString before = QDir::currentPath();
    const QString user = path("user");
    QDir().mkpath(user + "/Pictures");
    // HOME has to change before the window starts, since the pictures folder is looked up from it
    // at that point.
    qputenv("HOME", QFile::encodeName(user));
    start(QString());
    EXPECT_EQ(QDir::currentPath(), user + "/Pictures");
    {
        frmLoadFiles load;
        EXPECT_EQ(load.dirPicturesToLoad->path(), user + "/Pictures");
    }
    // The folder is looked up anew at each call, so removing it changes the answer at once. It is
    // also the current folder, which is why that is set back below.
    QDir(user + "/Pictures").removeRecursively();
    EXPECT_EQ(picturesFolder(), user) << "without a Pictures folder, home";
    qputenv("HOME", home);
    QDir::setCurrent(before);
}

TEST_F(MainWindowTest, MissingRememberedAlbumIsReportedOnceAtStart)
{
    const QString missing = path(QStringLiteral("moved away.alb"));
    // The script must stand before start(), because the message comes up while the window loads.
    // One expected message, with none left over and no failures, means it was shown once.
    ScriptedDialogs script;
    script.expectMessage(QStringLiteral("Could not find file '%1'.").arg(missing));
    start(missing);
    expectScriptDone(script);
    EXPECT_EQ(window->lblHint->text(), QStringLiteral("First Open or Create an Album"));
    EXPECT_FALSE(window->albumOpen);
}

TEST_F(MainWindowTest, MoveButtonsFollowTheSelection)
{
    start(albumWith(1, {"A", "B", "C"}));
    EXPECT_EQ(entries(), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(selected(), 0);
    // The first row is selected at the start and cannot go up; the last row, selected next, cannot
    // go down.
    EXPECT_FALSE(window->cmdMoveUp->isEnabled());
    EXPECT_TRUE(window->cmdMoveDown->isEnabled());
    selectEntry(2);
    EXPECT_TRUE(window->cmdMoveUp->isEnabled());
    EXPECT_FALSE(window->cmdMoveDown->isEnabled());
    window.reset();
    CloseAlbum();
    // A single chapter is first and last at once, so both buttons are disabled.
    start(albumWith(1, {"Only"}, QStringLiteral("one.alb")));
    EXPECT_FALSE(window->cmdMoveUp->isEnabled());
    EXPECT_FALSE(window->cmdMoveDown->isEnabled());
}

TEST_F(MainWindowTest, ALoopingChapterChainIsListedOnce)
{
    const QString file = openNewAlbum();
    fixtures::addPicture(QStringLiteral("/p.jpg"));
    const auto ids = fixtures::addChapters({"A", "B", "C"});
    // The last chapter is made to point back to the second, so following the links gives A, B, C,
    // B, C and so on. The list has to stop at the first chapter it has already shown.
    rsChapter->FindFirst(QStringLiteral("[Id]=%1").arg(ids[2]));
    // Edit opens the record for change and Update stores it; the field is set between the two.
    rsChapter->Edit();
    rsChapter->Fields(QStringLiteral("NextChapter")) = ids[1];
    rsChapter->Update();
    CloseAlbum();
    start(file);
    EXPECT_EQ(entries(), (QStringList{"A", "B", "C"}));
}

TEST_F(MainWindowTest, CreateAndOpenCommands)
{
    const QString existing = albumWith(2, {"Alpha"});
    start(existing);
    const QString created = path(QStringLiteral("New one.alb"));
    {
        ScriptedDialogs script;
        script.expectSaveFile(QStringLiteral("Create a new Album"), created);
        window->mnuCreateScript->trigger();
        expectScriptDone(script);
        // The dialog starts in the folder of the album that is open.
        EXPECT_EQ(script.lastFolder(), FolderOf(existing));
        EXPECT_EQ(script.lastFilter(), QStringLiteral("Album|*.alb"));
    }
    EXPECT_TRUE(window->albumOpen);
    EXPECT_EQ(window->lblHint->text(), QStringLiteral("Please load Pictures in this Album"));
    EXPECT_EQ(GetLastAlbum(), created);
    // The shared record set now belongs to the new album, which has no chapters.
    EXPECT_EQ(rsChapter->RecordCount(), 0);
    {
        ScriptedDialogs script;
        // Giving no file stands for cancelling the dialog.
        script.expectOpenFile(QStringLiteral("Open Album"), std::nullopt);
        window->mnuOpenScript->trigger();
        expectScriptDone(script);
    }
    EXPECT_FALSE(window->albumOpen) << "cancelling closes the album that was open";
    EXPECT_FALSE(albumIsOpen());
    EXPECT_EQ(window->lblHint->text(), QStringLiteral("First Open or Create an Album"));
    {
        ScriptedDialogs script;
        script.expectOpenFile(QStringLiteral("Open Album"), existing);
        // This button is visible only without an album, so the click relies on the cancelled
        // dialog above having closed it.
        QTest::mouseClick(window->cmdOpenAlbum, Qt::LeftButton);
        expectScriptDone(script);
    }
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Holidays \u2014 Lumibook"));
    EXPECT_EQ(entries(), QStringList{"Alpha"});
}

TEST_F(MainWindowTest, AnAlbumThatDoesNotOpenLeavesTheOpenOneAsItWas)
{
    const QString existing = albumWith(2, {"Alpha", "Beta"});
    start(existing);
    const QString notes = path(QStringLiteral("notes.alb"));
    {
        QFile f(notes);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The extension is right and the content is not, so the refusal must come from reading the
        // file.
        f.write("not an album\n");
    }
    window->lstChapter->setCurrentRow(1);
    ScriptedDialogs script;
    script.expectOpenFile(QStringLiteral("Open Album"), notes);
    script.expectMessage(notes + QStringLiteral(" is not a Lumibook album."));
    window->mnuOpenScript->trigger();
    expectScriptDone(script);
    EXPECT_TRUE(window->albumOpen);
    ASSERT_TRUE(albumIsOpen());
    // A failed opening differs from a cancelled dialog: here the earlier album stays open, with
    // its list, title and commands.
    EXPECT_EQ(dbAlbum->Path(), existing);
    EXPECT_EQ(entries(), (QStringList{"Alpha", "Beta"}));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Holidays \u2014 Lumibook"));
    EXPECT_TRUE(window->cmdReadChapter->isEnabled());
}

TEST_F(MainWindowTest, TheAlbumDialogsOpenInDocumentsRatherThanTheSampleStorysFolder)
{
    const QByteArray home = qgetenv("HOME");
    const QString user = path("user");
    QDir().mkpath(user + "/Documents");
    qputenv("HOME", QFile::encodeName(user));
    // This is asked for after HOME has changed, because the location can depend on it and must be
    // the one the window will see.
    const QString sample = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/sample/The Painted Year.alb";
    const QString own = albumWith(1, {"A"});
    // The remembered album decides which folder the dialog proposes; documents tells whether the
    // Documents folder is there.
    struct Case {
        const char *what;
        QString remembered;
        bool documents;
        QString expected;
    };
    // The order counts: the third case deletes Documents, and it stays deleted. The fourth does
    // not need it, since an album of the user's own leads to its own folder.
    const QList<Case> cases = {
        { "the sample story read last", sample, true, user + "/Documents" },
        { "no album yet", QString(), true, user + "/Documents" },
        { "no Documents folder", sample, false, user },
        { "an album of the user's", own, true, FolderOf(own) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.documents) {
            QDir(user + "/Documents").removeRecursively();
        }
        start(QString());
        // The album is remembered after the start, so it is not opened; the sample story's file
        // need not even exist. Set earlier, it would be overwritten by start().
        SetLastAlbum(c.remembered);
        ScriptedDialogs script;
        // The dialog is cancelled, as its starting folder is all that is of interest.
        script.expectSaveFile(QStringLiteral("Create a new Album"), std::nullopt);
        window->mnuCreateScript->trigger();
        expectScriptDone(script);
        EXPECT_EQ(script.lastFolder(), c.expected);
        window.reset();
    }
    qputenv("HOME", home);
}

TEST_F(MainWindowTest, EscEndsTheProgramAndClosesTheAlbum)
{
    start(albumWith(1, {"A"}));
    ASSERT_TRUE(albumIsOpen());
    // The key goes to the list and still ends the program, so Esc works wherever the focus is
    // likely to be.
    QTest::keyClick(window->lstChapter, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(albumIsOpen());
}

TEST_F(MainWindowTest, ReadingAChapterTellsTheReaderWhereToStartAndSelectsItOnReturn)
{
    start(albumWith(1, {"A", "B", "C"}));
    int shown = 0;
    // A counter stands in for the reader window. It refers to a local variable, and SetUp clears
    // the function again before the next test.
    showReader = [&] { ++shown; };
    selectEntry(1);
    QTest::keyClick(window->lstChapter, Qt::Key_Return);
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(window->isVisible());
    // The request is how the reader learns its caller and its place: the chapter by Id and not by
    // row, and paragraph 0 for the beginning.
    EXPECT_EQ(reader.CallingForm, window.get());
    rsChapter->FindFirst(QStringLiteral("[Name]='B'"));
    EXPECT_EQ(reader.CurrentChapter, rsChapter->Fields(QStringLiteral("Id")).toInt());
    EXPECT_EQ(reader.CurrentParagraph, 0);
    EXPECT_TRUE(pickAtRandom);
    window->show();  // the reader shows its caller again
    // Row 1 is B, the chapter that was read.
    EXPECT_EQ(selected(), 1);
}

TEST_F(MainWindowTest, EveryMenuAndItemHasItsOwnMnemonicAndTheStandardKeys)
{
    start(albumWith(1, {"A"}));
    // This covers the bar and the items of its menus. A letter may appear in two different menus,
    // but not twice in one.
    expectOwnMnemonics(*window->menuBar());
    EXPECT_EQ(window->mnuOpenScript->shortcut(), QKeySequence(QKeySequence::Open));
    EXPECT_EQ(window->mnuCreateScript->shortcut(), QKeySequence(QKeySequence::New));
    EXPECT_EQ(window->mnuExit->shortcut(), QKeySequence(QKeySequence::Quit));
    EXPECT_EQ(window->mnuHelpContents->shortcut(), QKeySequence(QKeySequence::HelpContents));
    // The texts are the program's own, but for the underlined letter.
    EXPECT_EQ(window->mnuExit->text(), QStringLiteral("E&xit (ESC)"));
    // The "&" is taken out before comparing, so the underlined letter may move without failing
    // this check.
    EXPECT_EQ(window->mnuSelectedUndefined->text().remove(u'&'), QStringLiteral("Index Undefined Pictures from Folder"));
}

TEST_F(MainWindowTest, TheMenuBarOpensFromTheKeyboardAndItsEscStaysInIt)
{
    start(albumWith(1, {"A"}));
    window->activateWindow();
    // Keyboard focus and menu activation need an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QMenuBar *bar = window->menuBar();
    // Gives the open menu, or null when no popup is showing.
    const auto openMenu = [] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); };

    QTest::keyClick(window->lstChapter, Qt::Key_F10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return openMenu() != nullptr; }));
    EXPECT_EQ(openMenu()->objectName(), QStringLiteral("mnuFile"));
    QTest::keyClick(openMenu(), Qt::Key_Escape); // closes the menu only
    EXPECT_EQ(openMenu(), nullptr);
    EXPECT_TRUE(window->isVisible());
    // The second Esc goes to whatever has the focus now, as a real key would. Sent to the list, it
    // would end the program.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); // leaves the menu bar only
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(albumIsOpen());
    EXPECT_EQ(bar->activeAction(), nullptr);

    QTest::keyClick(window->lstChapter, Qt::Key_C, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return openMenu() != nullptr; }));
    EXPECT_EQ(openMenu()->objectName(), QStringLiteral("mnuChapter"));
    // A mouse-only command of old, from the keyboard: N for "Rename Chapter".
    ScriptedDialogs script;
    // The name is asked for and the question cancelled, so the chapter keeps its name; a script
    // with nothing pending proves that N reached the command.
    script.expectInput(QString(), std::nullopt);
    QTest::keyClick(openMenu(), Qt::Key_N);
    EXPECT_EQ(script.pending(), 0u);
    EXPECT_TRUE(window->isVisible());

    // Alt alone opens the menu bar too; Esc leaves it; Alt with another key is that key's.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Alt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return openMenu() != nullptr; }));
    EXPECT_EQ(openMenu()->objectName(), QStringLiteral("mnuFile"));
    QTest::keyClick(openMenu(), Qt::Key_Escape);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(bar->activeAction(), nullptr);
    EXPECT_TRUE(window->isVisible());
    QWidget *focus = QApplication::focusWidget();
    // Alt is held down while Down is pressed, then released. Releasing it must not open the menu,
    // because another key came in between.
    QTest::keyPress(focus, Qt::Key_Alt);
    QTest::keyClick(focus, Qt::Key_Down, Qt::AltModifier);
    QTest::keyRelease(focus, Qt::Key_Alt, Qt::AltModifier);
    EXPECT_EQ(openMenu(), nullptr);
}

TEST_F(MainWindowTest, TabGoesDownTheButtonsThenToTheList)
{
    // With two chapters and the first one selected, Move Up is disabled and so missing from the
    // expected names, while Move Down is there.
    start(albumWith(1, {"A", "B"}));
    QStringList names;
    QWidget *w = window->cmdLoadPictures;
    // The focus chain is a ring of all widgets, including hidden and disabled ones, so the loop
    // keeps those Tab would stop at and ends when it is back at its start. The check comes last
    // because the start and the end are the same widget.
    do {
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && w->window() == window.get()) {
            names.append(w->objectName());
        }
        w = w->nextInFocusChain();
    } while (w != window->cmdLoadPictures);
    EXPECT_EQ(names, QStringList({ "cmdLoadPictures", "cmdDisplayUndefined", "cmdCreateChapter", "cmdReadChapter",
                         "cmdFind", "cmdMoveDown", "cmdExit", "lstChapter" }));
}

// The hint's button is reached as the others are: by a letter of its own, by Tab where it stands (first, at the
// top of the window), and by the name it shows.
TEST_F(MainWindowTest, TheHintsButtonHasItsOwnLetterItsPlaceInTheTabChainAndItsName)
{
    // No pictures makes the button offer loading, with the letter L; three pictures and no chapter
    // make it offer a new chapter, with N.
    for (const int pictures : { 0, 3 }) {
        SCOPED_TRACE(pictures);
        start(albumWith(pictures, {}));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QPushButton *hint = window->cmdHint;
        ASSERT_TRUE(hint->isVisible());
        const QChar key = mnemonicOf(hint->text());
        ASSERT_FALSE(key.isNull());
        // A letter shared with a menu or another visible button would make the shortcut ambiguous,
        // and Qt does not click a button for an ambiguous one.
        for (QAction *menu : window->menuBar()->actions()) {
            EXPECT_NE(mnemonicOf(menu->text()), key) << menu->text().toStdString();
        }
        for (QPushButton *other : window->findChildren<QPushButton *>()) {
            if (other != hint && other->isVisible()) {
                EXPECT_NE(mnemonicOf(other->text()), key) << other->objectName().toStdString();
            }
        }
        // A screen reader gets the caption without its "&", for example "Load Pictures", and the
        // name must change along with the caption.
        EXPECT_EQ(hint->accessibleName(), QString(hint->text()).remove(u'&'));

        // Tab from the hint's button goes round the window in screen order and back to it.
        QStringList chain;
        QWidget *w = hint;
        do {
            if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && w->window() == window.get()) {
                chain.append(w->objectName());
            }
            w = w->nextInFocusChain();
        } while (w != hint);
        // Without pictures the display, create and find buttons and the list drop out, being
        // disabled or hidden.
        EXPECT_EQ(chain, pictures == 0
                ? QStringList({ "cmdHint", "cmdLoadPictures", "cmdExit" })
                : QStringList({ "cmdHint", "cmdLoadPictures", "cmdDisplayUndefined", "cmdCreateChapter", "cmdFind",
                      "cmdExit", "lstChapter" }));

        // The letter runs the command: the loading window opens (closed here), or the new chapter's name is asked.
        QSignalSpy clicked(hint, &QPushButton::clicked);
        ScriptedDialogs script;
        QTimer closer;
        if (pictures == 0) {
            // The loading window is modal and holds up the key click until it closes, so a timer
            // has to close it from inside. The timer repeats because the window may not be open at
            // its first turn.
            QObject::connect(&closer, &QTimer::timeout, [] {
                if (QWidget *loading = QApplication::activeModalWidget()) {
                    loading->close();
                }
            });
            closer.start(10);
        } else {
            script.expectInput(QString(), std::nullopt);
        }
        // The letter is kept in upper case and sent in lower case with Alt, as it is typed without
        // Shift.
        QTest::keyClick(window.get(), key.toLower().toLatin1(), Qt::AltModifier);
        // Exactly one click is expected; the wait allows for a shortcut that is delivered a little
        // later.
        QTRY_COMPARE(clicked.count(), 1);
        EXPECT_EQ(script.pending(), 0u);
    }
}
