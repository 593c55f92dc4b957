/*
 * Runs the window that lists an album's chapters and starts the reader, the indexing form and the
 * modal tools from it. Buttons, menus, keys, dropped files and albums handed over by another start
 * of the program meet in a few helpers: openAlbumFile() for albums, runChapterCommand() for
 * changes to the list, openReader() for reading. RefreshStatus() then works out from the album,
 * its pictures and the list what is shown and enabled. The window keeps its own albumOpen beside
 * the store's albumIsOpen(), and hands chapter, paragraph and picture selections to the reader
 * through the shared reader record. Form_Load() has to run before the first showing, because it
 * sets the -1 by which Form_Activate() knows that showing.
 */
#include "shell/frmOpenChapter.h"

#include "cache/frmCDBuffer.h"
#include "catalogue/frmEditImage.h"
#include "catalogue/frmLoadFiles.h"
#include "catalogue/frmReloadPictures.h"
#include "catalogue/frmSelectImages.h"
#include "export/frmExportStory.h"
#include "photodata/PhotoDataMenus.h"
#include "platform/Dialogs.h"
#include "platform/FreshPaint.h"
#include "platform/HelpWindow.h"
#include "platform/MenuKeys.h"
#include "platform/ProgramFolder.h"
#include "platform/ProgramIcon.h"
#include "platform/RecentAlbums.h"
#include "platform/SessionEnd.h"
#include "platform/SingleInstance.h"
#include "platform/TabChain.h"
#include "platform/WindowPlacement.h"
#include "sample/SampleStory.h"
#include "search/frmFind.h"
#include "shell/WrappingButton.h"
#include "shell/frmAbout.h"
#include "store/AlbumAccess.h"
#include "store/CommonProcedures.h"
#include "store/EngineError.h"
#include "store/GeneralModule.h"
#include "store/frmPassword.h"
#include "story/frmRepairAlbum.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QBoxLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace GeneralModule;

// Lets ChapterOperations work on the list widget through the ChapterListView interface. It keeps
// no copy of the names: the text of the rows is the data. Rows count from 0 and -1 stands for no
// selection; entry() and setEntry() need a row that exists, since item() gives null for any other.
class frmOpenChapter::ListAdapter : public ChapterListView {
public:
    explicit ListAdapter(QListWidget *list) : list_(list) {}
    int count() const override { return list_->count(); }
    QString entry(int index) const override { return list_->item(index)->text(); }
    int selectedIndex() const override
    {
        // Asks for the selection and not for the current row: Qt keeps the two apart, and a row
        // can stay current after its selection was cleared.
        const auto selected = list_->selectedItems();
        return selected.isEmpty() ? -1 : list_->row(selected.first());
    }
    void select(int index) override
    {
        // An index outside the list, such as -1, means that nothing is to be selected. Both the
        // selection and the current row are then reset, as clearing one leaves the other in place.
        if (index >= 0 && index < list_->count()) {
            list_->setCurrentRow(index);
        } else {
            list_->clearSelection();
            list_->setCurrentRow(-1);
        }
    }
    void insertEntry(int index, const QString &name) override { list_->insertItem(index, name); }
    // takeItem() hands the item over to the caller, so it has to be deleted here or it would leak.
    void removeEntry(int index) override { delete list_->takeItem(index); }
    void setEntry(int index, const QString &name) override { list_->item(index)->setText(name); }
    void clear() override { list_->clear(); }

private:
    // Borrowed: the central widget is the list's parent and deletes it.
    QListWidget *list_;
};

namespace {

// Makes a push button of the class asked for, a plain QPushButton unless the caller names another,
// as cmdCreateChapter does with WrappingButton. The parent owns the result. Caption and tip may be
// empty, as they are for cmdHint, whose texts RefreshStatus() fills in later.
template <typename Button = QPushButton>
QPushButton *button(QWidget *parent, const char *name, const QString &caption, const QString &tip)
{
    auto *b = new Button(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    b->setAutoDefault(false);
    b->setMinimumHeight(34);
    return b;
}

// Adds a named entry to the end of the menu, so the order of the calls is the order on screen.
// Without keys the entry gets an empty shortcut, which no key press triggers.
QAction *item(QMenu *menu, const char *name, const QString &caption, const QKeySequence &keys = {})
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    a->setShortcut(keys);
    return a;
}

QAction *rule(QMenu *menu, const char *name)
{
    QAction *a = menu->addSeparator();
    a->setObjectName(QLatin1String(name));
    return a;
}

// Where the album dialogs open: the last album's folder, unless there is none, it is gone, or it is the
// sample story's, hidden among the user's data where no album of the user's belongs: Documents, else home.
QString albumDialogFolder()
{
    const QString last = GetLastAlbum();
    if (!last.isEmpty() && !SampleStory::isInUserCopy(last) && QFileInfo(FolderOf(last)).isDir()) {
        return FolderOf(last);
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Qt may answer with an empty path or with a folder that does not exist, so both are checked
    // before Documents is used.
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

// Opens a new menu on the bar and gives back two things: the menu through the reference, for the
// entries that follow, and its action as the result, for the member that keeps it. The menu can be
// reached again later through that action's menu(). Both objects carry the same name.
QAction *menuOf(QMenuBar *bar, const char *name, const QString &caption, QMenu *&menu)
{
    menu = bar->addMenu(caption);
    menu->setObjectName(QLatin1String(name));
    menu->menuAction()->setObjectName(QLatin1String(name));
    return menu->menuAction();
}

} // namespace

// Builds the window without an album and leaves its state to Form_Load() and the first showing.
// The order matters in places: the widgets come before the tab chain and the connections, and
// buildMenus() before everything that uses a menu action.
frmOpenChapter::frmOpenChapter(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmOpenChapter"));
    setWindowTitle(tr("Choose the chapter you want to read"));
    setWindowIcon(programIcon());
    new FreshPaint(*this); // hidden while the reader runs; its list is refilled when it comes back
    auto *central = new QWidget(this);
    setCentralWidget(central);

    cmdCreateAlbum = button(central, "cmdCreateAlbum", tr("Create Album"), tr("Click to create a new photo-album"));
    cmdOpenAlbum = button(central, "cmdOpenAlbum", tr("Open Album"), tr("Click to open a photo-album"));
    cmdDisplayUndefined = button(central, "cmdDisplayUndefined", tr("Index Pictures"), tr("Click to index the pictures"));
    cmdLoadPictures = button(central, "cmdLoadPictures", tr("Load Pictures"), tr("Click to glue new pictures into your album"));
    cmdMoveDown = button(central, "cmdMoveDown", tr("MoveDown"), tr("Click to move selected chapter one line down"));
    cmdMoveUp = button(central, "cmdMoveUp", tr("MoveUp"), tr("Click to move selected chapter one line up"));
    cmdExit = button(central, "cmdExit", tr("Exit"), QString());
    cmdCreateChapter = button<WrappingButton>(central, "cmdCreateChapter",
        tr("  Create New         Chapter"), tr("Click to create a new chapter"));
    cmdCreateChapter->setMinimumHeight(48);
    cmdReadChapter = button(central, "cmdReadChapter", tr("Read Chapter"), tr("Click to read selected chapter"));
    cmdFind = button(central, "cmdFind", tr("&Find..."), tr("Click to find words in the chapters, paragraphs and pictures"));
    lstChapter = new QListWidget(central);
    lstChapter->setObjectName(QStringLiteral("lstChapter"));
    lstChapter->setSelectionMode(QAbstractItemView::SingleSelection);
    lstChapter->setToolTip(tr("Double click to read chapter"));
    lstChapter->setAccessibleName(tr("Chapters"));
    lstChapter->installEventFilter(this);
    QFont listFont = lstChapter->font();
    // Scales the user's own font instead of setting a size: a 10 point font gives 12.5 points here
    // and for the hint, and 16 points for the warning.
    listFont.setPointSizeF(listFont.pointSizeF() * 1.25);
    lstChapter->setFont(listFont);
    lblWarning = new QLabel(tr("Please first OPEN or CREATE an Album"), central);
    lblWarning->setObjectName(QStringLiteral("lblWarning"));
    lblWarning->setWordWrap(true);
    lblWarning->setAlignment(Qt::AlignCenter);
    QFont warningFont = lblWarning->font();
    warningFont.setPointSizeF(warningFont.pointSizeF() * 1.6);
    warningFont.setBold(true);
    lblWarning->setFont(warningFont);
    lblHint = new QLabel(central);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    lblHint->setWordWrap(true);
    QFont hintFont = lblHint->font();
    hintFont.setPointSizeF(hintFont.pointSizeF() * 1.25);
    lblHint->setFont(hintFont);
    cmdHint = button(central, "cmdHint", QString(), QString());
    cmdHint->hide(); // until a hint asks for its command
    // One connection serves each hint: RefreshStatus() stores the member function to run in
    // hintCommand_, or null when the hint has no command, and the click calls whatever is stored
    // at that moment.
    connect(cmdHint, &QPushButton::clicked, this, [this] {
        if (hintCommand_) {
            (this->*hintCommand_)();
        }
    });

    // The seven buttons of the loop take rows 0 to 6 and leave row at 7. Row 7 is empty and
    // stretches, which pushes cmdExit in row 8 to the bottom. The right-hand side spans row + 2 =
    // 9 rows, 0 to 8, so a button added to the loop needs no other change.
    auto *grid = new QGridLayout(central);
    int row = 0;
    for (QPushButton *b : {cmdLoadPictures, cmdDisplayUndefined, cmdCreateChapter, cmdReadChapter, cmdFind, cmdMoveUp, cmdMoveDown}) {
        grid->addWidget(b, row++, 0);
    }
    grid->setRowStretch(row, 1);
    grid->addWidget(cmdExit, row + 1, 0);
    // The hint stands over the list, with the buttons that do what it asks: opening or creating an album
    // lives there alone, since it is the first step.
    auto *hintRow = new QHBoxLayout;
    hintRow->addWidget(lblHint, 1);
    hintRow->addWidget(cmdHint);
    hintRow->addWidget(cmdOpenAlbum);
    hintRow->addWidget(cmdCreateAlbum);
    auto *side = new QVBoxLayout;
    side->addLayout(hintRow);
    // The list and the warning have the same stretch and share one place: RefreshStatus() shows
    // the list when the open album has pictures and the warning in the other cases, so the two are
    // not seen together.
    side->addWidget(lstChapter, 1);
    side->addWidget(lblWarning, 1);
    grid->addLayout(side, 0, 1, row + 2, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(0, 150);
    setTabChain({ cmdHint, cmdOpenAlbum, cmdCreateAlbum, cmdLoadPictures, cmdDisplayUndefined, cmdCreateChapter, cmdReadChapter,
        cmdFind, cmdMoveUp, cmdMoveDown, cmdExit, lstChapter });

    buildMenus();
    // Needs the menus of buildMenus(). The two callbacks give the selected chapter's id and bring
    // the window up to date after a change. They use list_ only when called, so it is enough that
    // list_ is set just below, before any command can run.
    addPhotoDataMenus(*this, *mnuChapter->menu(), *mnuImages->menu(), *mnuTools->menu(),
        { [this] { return ChapterOperations::selectedChapterId(*list_); }, [this] {
             FillChapterList();
             RefreshStatus();
         } });
    list_ = std::make_unique<ListAdapter>(lstChapter);

    connect(cmdCreateAlbum, &QPushButton::clicked, this, &frmOpenChapter::cmdCreateAlbum_Click);
    connect(mnuCreateScript, &QAction::triggered, this, &frmOpenChapter::cmdCreateAlbum_Click);
    connect(cmdOpenAlbum, &QPushButton::clicked, this, &frmOpenChapter::cmdOpenAlbum_Click);
    connect(mnuOpenScript, &QAction::triggered, this, &frmOpenChapter::cmdOpenAlbum_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmOpenChapter::cmdExit_Click);
    connect(mnuExit, &QAction::triggered, this, &frmOpenChapter::cmdExit_Click);
    connect(cmdCreateChapter, &QPushButton::clicked, this, &frmOpenChapter::cmdCreateChapter_Click);
    connect(mnuCreateChapter, &QAction::triggered, this, &frmOpenChapter::cmdCreateChapter_Click);
    connect(cmdReadChapter, &QPushButton::clicked, this, &frmOpenChapter::cmdReadChapter_Click);
    connect(mnuReadChapter, &QAction::triggered, this, &frmOpenChapter::cmdReadChapter_Click);
    connect(mnuRename, &QAction::triggered, this, &frmOpenChapter::mnuRename_Click);
    connect(mnuDeleteChapter, &QAction::triggered, this, &frmOpenChapter::mnuDeleteChapter_Click);
    connect(mnuExportStory, &QAction::triggered, this, &frmOpenChapter::mnuExportStory_Click);
    connect(mnuExportChapter, &QAction::triggered, this, &frmOpenChapter::mnuExportChapter_Click);
    connect(cmdMoveUp, &QPushButton::clicked, this, &frmOpenChapter::cmdMoveUp_Click);
    connect(cmdMoveDown, &QPushButton::clicked, this, &frmOpenChapter::cmdMoveDown_Click);
    connect(lstChapter, &QListWidget::itemClicked, this, &frmOpenChapter::lstChapter_Click);
    connect(lstChapter, &QListWidget::itemDoubleClicked, this, &frmOpenChapter::lstChapter_DblClick);
    connect(cmdDisplayUndefined, &QPushButton::clicked, this, &frmOpenChapter::cmdDisplayUndefined_Click);
    connect(mnuUndefined, &QAction::triggered, this, &frmOpenChapter::cmdDisplayUndefined_Click);
    connect(mnuAllPictures, &QAction::triggered, this, &frmOpenChapter::mnuAllPictures_Click);
    connect(cmdLoadPictures, &QPushButton::clicked, this, &frmOpenChapter::cmdLoadPictures_Click);
    connect(mnuLoadPictures, &QAction::triggered, this, &frmOpenChapter::cmdLoadPictures_Click);
    connect(mnuReloadPictures, &QAction::triggered, this, &frmOpenChapter::mnuReloadPictures_Click);
    connect(mnuSelectedUndefined, &QAction::triggered, this, &frmOpenChapter::mnuSelectedUndefined_Click);
    connect(mnuSelectedPictures, &QAction::triggered, this, &frmOpenChapter::mnuSelectedPictures_Click);
    connect(mnuSetCDBuffer, &QAction::triggered, this, &frmOpenChapter::mnuSetCDBuffer_Click);
    connect(mnuSetPassword, &QAction::triggered, this, &frmOpenChapter::mnuSetPassword_Click);
    connect(mnuRepair, &QAction::triggered, this, &frmOpenChapter::mnuRepair_Click);
    connect(mnuFind, &QAction::triggered, this, &frmOpenChapter::mnuFind_Click);
    connect(cmdFind, &QPushButton::clicked, this, &frmOpenChapter::mnuFind_Click);
    connect(mnuHelpContents, &QAction::triggered, this, &frmOpenChapter::mnuHelpContents_Click);
    connect(mnuAbout, &QAction::triggered, this, &frmOpenChapter::mnuAbout_Click);

    setAcceptDrops(true);
    // Escape presses cmdExit and so leaves by close() and closeEvent(), where an open paragraph is
    // saved first. The shortcut belongs to this window, so a modal dialog in front keeps its own
    // Escape.
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, cmdExit, &QPushButton::click);

    resize(640, 460);
}

// Defaulted below the definition of ListAdapter, so that the code deleting list_ is compiled where
// that class is complete.
frmOpenChapter::~frmOpenChapter() = default;

// Creates the menu actions; the constructor connects them. The variable m is the menu being
// filled: each menuOf() moves it to a new menu, so an entry lands in the menu opened last above
// it, and moving a line across a menuOf() moves the entry to another menu.
void frmOpenChapter::buildMenus()
{
    QMenuBar *bar = menuBar();
    QMenu *m = nullptr;
    mnuFile = menuOf(bar, "mnuFile", tr("&Album"), m);
    mnuOpenScript = item(m, "mnuOpenScript", tr("&Open Album"), QKeySequence::Open);
    mnuCreateScript = item(m, "mnuCreateScript", tr("Create &New Album"), QKeySequence::New);
    QMenu *recent = m->addMenu(tr("&Recent Albums"));
    recent->setObjectName(QStringLiteral("mnuRecentAlbums"));
    mnuRecentAlbums = recent->menuAction();
    mnuRecentAlbums->setObjectName(QStringLiteral("mnuRecentAlbums"));
    // Connected here, as it is the submenu and not an action that gives the signal. The entries
    // are made afresh each time the submenu is about to show.
    connect(recent, &QMenu::aboutToShow, this, &frmOpenChapter::mnuRecentAlbums_Show);
    mnuFind = item(m, "mnuFind", tr("&Find..."), QKeySequence::Find);
    mnuSep6 = rule(m, "mnuSep6");
    mnuExportStory = item(m, "mnuExportStory", tr("&Export Story..."));
    mnuSep3 = rule(m, "mnuSep3");
    mnuExit = item(m, "mnuExit", tr("E&xit (ESC)"), QKeySequence::Quit);
    mnuChapter = menuOf(bar, "mnuChapter", tr("&Chapter"), m);
    mnuReadChapter = item(m, "mnuReadChapter", tr("&Read Chapter"));
    mnuCreateChapter = item(m, "mnuCreateChapter", tr("&Create New Chapter"));
    mnuRename = item(m, "mnuRename", tr("Re&name Chapter"), QKeySequence(Qt::Key_F2));
    mnuDeleteChapter = item(m, "mnuDeleteChapter", tr("&Delete Chapter")); // no key of its own: it asks nothing
    mnuSep7 = rule(m, "mnuSep7");
    mnuExportChapter = item(m, "mnuExportChapter", tr("&Export Chapter..."));
    mnuImages = menuOf(bar, "mnuImages", tr("&Pictures"), m);
    mnuLoadPictures = item(m, "mnuLoadPictures", tr("&Load Picture Files in Album"));
    mnuReloadPictures = item(m, "mnuReloadPictures", tr("&Reload Moved Pictures"));
    mnuSep2 = rule(m, "mnuSep2");
    mnuUndefined = item(m, "mnuUndefined", tr("&Index Undefined Pictures"));
    mnuSelectedUndefined = item(m, "mnuSelectedUndefined", tr("Index &Undefined Pictures from Folder"));
    mnuSep1 = rule(m, "mnuSep1");
    mnuAllPictures = item(m, "mnuAllPictures", tr("&Display Pictures at Random"));
    mnuSelectedPictures = item(m, "mnuSelectedPictures", tr("Display Pictures &from Folder"));
    mnuTools = menuOf(bar, "mnuTools", tr("&Tools"), m);
    mnuSetCDBuffer = item(m, "mnuSetCDBuffer", tr("Set &CD-ROM Buffer"));
    mnuSetPassword = item(m, "mnuSetPassword", tr("Set &Password"));
    mnuSep5 = rule(m, "mnuSep5");
    mnuRepair = item(m, "mnuRepair", tr("&Repair Album"));
    mnuHelp = menuOf(bar, "mnuHelp", tr("&Help"), m);
    mnuHelpContents = item(m, "mnuHelpContents", tr("Lumibook &Help (F1)"), QKeySequence::HelpContents);
    mnuSep4 = rule(m, "mnuSep4");
    mnuAbout = item(m, "mnuAbout", tr("&About Lumibook"));
    MenuKeys::enable(*bar);
}

// Prepares the program and opens the album given, or the last one when none is given. False means
// that StartProgram() failed. An album that does not open still gives true: the window then comes
// up without one and offers to open or create an album.
bool frmOpenChapter::Form_Load(const QString &album)
{
    if (!StartProgram(album)) {
        return false;
    }
    // Unique connections, so that a second load would not answer one signal twice.
    connect(&SingleInstance::ofProgram(), &SingleInstance::albumHandedOver, this, &frmOpenChapter::OpenHandedOverAlbum,
        Qt::UniqueConnection);
    connect(&SessionEnd::ofProgram(), &SessionEnd::requested, this, &frmOpenChapter::EndSession, Qt::UniqueConnection);
    // The session manager asks to save before it ends the session; a quit by any other road saves too.
    const auto saveParagraph = [] {
        if (saveOpenParagraph) {
            saveOpenParagraph();
        }
    };
    connect(qApp, &QGuiApplication::commitDataRequest, this, saveParagraph);
    connect(qApp, &QCoreApplication::aboutToQuit, this, saveParagraph);
    // Marks that no window has recorded its place yet. Form_Activate() looks for this value to
    // tell the first showing from a return.
    sharedWindowState = -1;
    const QString chosen = album.isEmpty() ? GetLastAlbum() : album;
    // Calls OpenAlbum() directly and not openAlbumFile(), so the current folder stays as it is,
    // and the list is left for Form_Activate() to fill at the first showing.
    albumOpen = !chosen.isEmpty() && OpenAlbum(chosen);
    if (albumOpen) {
        RecentAlbums::remember(chosen);
    }
    return true;
}

// Makes the offer when no album is open, the last album's file is absent and the sample is
// installed. If the last album exists but could not be opened, nothing is asked. After a yes it
// opens the user's copy and goes straight into its first chapter.
void frmOpenChapter::OfferSampleStory()
{
    const QString last = GetLastAlbum();
    if (albumOpen || (!last.isEmpty() && QFileInfo::exists(last)) || !SampleStory::isInstalled()) {
        return;
    }
    const QString offer
        = tr("Welcome to Lumibook!\n\nWould you like to read a sample story? Lumibook keeps a copy of "
                         "it in your own folder, so you can change it as you please.");
    if (dialogs().message(offer, Dialogs::Buttons::YesNo, Dialogs::Icon::Question, Dialogs::Answer::Yes)
        != Dialogs::Answer::Yes) {
        return;
    }
    const QString copy = SampleStory::userCopy();
    if (!copy.isEmpty()) {
        openAlbumFile(copy, false); // the current folder stays where the user's own pictures are
    }
    RefreshStatus();
    if (albumOpen && lstChapter->count() > 0) {
        // Asked as the window first showed, the question may have come before the desktop placed it: the
        // reader takes the place where it stands now.
        recordSharedPosition(*this);
        list_->select(0);
        cmdReadChapter_Click();
    }
}

// Finds the window the user is working in. A modal dialog comes first because it blocks the
// others, then this window, then any visible top-level window of the plain Window type, which
// leaves out dialogs, menus and tool tips. The result is never null, but the last resort is this
// window while hidden, so the caller has to show it.
QWidget *frmOpenChapter::frontWindow()
{
    if (QWidget *modal = QApplication::activeModalWidget()) {
        return modal;
    }
    if (isVisible()) {
        return this;
    }
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->windowType() == Qt::Window) {
            return w;
        }
    }
    return this;
}

// Answers another start of the program: brings the front window forward and then, if an album came
// with the request, opens it. An empty album asks for the first part alone. A different album that
// is already open is replaced only after a yes.
void frmOpenChapter::OpenHandedOverAlbum(const QString &album)
{
    QWidget *front = frontWindow();
    if (!front->isVisible()) {
        front->show();
    }
    // Clears the minimized bit alone, so a window that was maximized before it was minimized comes
    // back maximized.
    front->setWindowState(front->windowState() & ~Qt::WindowMinimized);
    front->raise();
    front->activateWindow();
    if (album.isEmpty()) {
        return;
    }
    if (front != this) {
        // The reader, the editor or a dialog works on the open album; it is not taken from under them.
        dialogs().message(
            tr("Lumibook cannot open %1 now.\n\nPlease go back to the chapter list first, then open "
                           "the album again.")
                .arg(album),
            Dialogs::Buttons::Ok, Dialogs::Icon::Information);
        return;
    }
    if (albumOpen && albumIsOpen()) {
        if (isOpenAlbum(album)) {
            return; // already open
        }
        // dbAlbum is read only after albumIsOpen() has said there is an album. Both names go into
        // one arg() call, which fills the places in a single pass: a file name that itself
        // contains %2 is not mistaken for the second place.
        const QString question = tr("Do you want to close %1 and open %2?").arg(FileNameOf(dbAlbum->Path()), album);
        if (dialogs().message(question, Dialogs::Buttons::YesNo, Dialogs::Icon::Question) != Dialogs::Answer::Yes) {
            return;
        }
    }
    openAlbumFile(album, true);
    RefreshStatus();
}

void frmOpenChapter::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Each showing (the first and every return from the reader) is an activation. Closing a message box
    // is not: the user's selection must survive the questions a command asks.
    if (!event->spontaneous()) {
        // A spontaneous showing comes from the window system, for instance when a minimized window
        // is restored. Activating then would refill the list and move the selection back to the
        // chapter last read.
        Form_Activate();
    }
}

bool frmOpenChapter::event(QEvent *event)
{
    if (event->type() == QEvent::WindowDeactivate) {
        // Notes the place whenever the window stops being the active one, so that the shared
        // position is current when Form_Activate() moves a window to it.
        recordSharedPosition(*this);
    }
    return QMainWindow::event(event);
}

// The first showing after Form_Load() records this window's state and place for sharing; each
// later one moves the window to the shared position. The list is filled before the selection is
// set, since selecting needs the rows.
void frmOpenChapter::Form_Activate()
{
    if (sharedWindowState == -1) {
        sharedWindowState = windowStateCode(*this);
        recordSharedPlace(*this);
    } else {
        moveToSharedPosition(*this);
    }
    if (albumOpen) {
        FillChapterList();
    }
    RefreshStatus();
    selectChapterLastRead();
}

// Selects the chapter whose id is in reader.CurrentChapter. The rows hold only names, so the id is
// first looked up in rsChapter and the name then searched in the list. When the id is 0 or is not
// found, the first row is selected, or none in an empty list.
void frmOpenChapter::selectChapterLastRead()
{
    if (reader.CurrentChapter > 0 && lstChapter->count() > 0 && albumOpen) {
        rsChapter->FindFirst(QStringLiteral("[Id]=") + QString::number(reader.CurrentChapter));
        if (!rsChapter->NoMatch()) {
            const QString name = rsChapter->Fields(QStringLiteral("Name")).toString();
            int i = 0;
            // Stops at the first row with that name, and at the last row at the latest, so i is
            // always a valid row. In a list of three rows without the name, i goes 0, 1, 2 and the
            // last row is selected.
            while (i < lstChapter->count() - 1 && lstChapter->item(i)->text() != name) {
                ++i;
            }
            list_->select(i);
            RefreshStatus();
            return;
        }
    }
    list_->select(lstChapter->count() > 0 ? 0 : -1);
    RefreshStatus();
}

// Reports an engine error here instead of letting it out: this also runs inside event handlers
// such as showEvent(), and an exception must not pass through Qt's event loop.
void frmOpenChapter::FillChapterList()
{
    try {
        ChapterOperations::FillChapterList(*list_);
    } catch (const EngineError &e) {
        dialogs().message(e.userMessage());
    }
}

// Derives the title, hint, warning, visible widgets and enabled commands from the present state
// alone and remembers nothing of the state before, so it can be called after any command and as
// often as needed. It uses list_, which therefore has to exist first. When the list is visible it
// also takes the keyboard focus.
void frmOpenChapter::RefreshStatus()
{
    const bool open = albumOpen && albumIsOpen();
    bool pictures = false;
    if (open) {
        try {
            pictures = rsImage->RecordCount() > 0;
        } catch (const EngineError &) {
            // A count that fails is treated as no pictures. This runs after nearly every action,
            // so a message here would come up again and again.
            pictures = false;
        }
    }
    const bool listed = lstChapter->count() > 0;
    const QString help = tr("\n\nPress F1 for Help");
    const QString program = QStringLiteral("Lumibook");
    if (open) {
        const QString file = FileNameOf(GetLastAlbum());
        // Cuts the four characters of the extension and its dot: Holidays.alb has 12 characters,
        // left(8) gives Holidays. The name comes from GetLastAlbum(), which is taken to be the
        // album now open.
        setWindowTitle(file.left(file.size() - 4) + QStringLiteral(" \u2014 ") + program);
    } else {
        setWindowTitle(program);
    }
    QString hint;
    // Reset first, so that a state without a command of its own hides cmdHint further down.
    hintCommand_ = nullptr;
    // Nothing is missing, so the hint stays empty and its label is hidden. Here and in the next
    // case the warning keeps its old text, as it is hidden whenever there are pictures.
    if (open && pictures && listed) {
    } else if (open && pictures) {
        hint = tr("Please Create the first Chapter of your Album");
        hintCommand_ = &frmOpenChapter::cmdCreateChapter_Click;
        cmdHint->setText(tr("Create &New Chapter"));
    } else if (open) {
        hint = tr("Please load Pictures in this Album");
        hintCommand_ = &frmOpenChapter::cmdLoadPictures_Click;
        cmdHint->setText(tr("&Load Pictures"));
        lblWarning->setText(tr("Please LOAD and INDEX Pictures") + help);
    } else {
        hint = tr("First Open or Create an Album");
        lblWarning->setText(tr("Please OPEN or CREATE an ALBUM") + help);
    }
    lblHint->setText(hint);
    lblHint->setVisible(!hint.isEmpty());
    cmdHint->setVisible(hintCommand_ != nullptr);
    // The caption without its & mark, which would otherwise be part of the name a screen reader
    // gets. Until the first caption is set, the hint itself serves as the name.
    cmdHint->setAccessibleName(cmdHint->text().isEmpty() ? hint : QString(cmdHint->text()).remove(u'&'));
    cmdHint->setToolTip(hintCommand_ == &frmOpenChapter::cmdLoadPictures_Click ? cmdLoadPictures->toolTip()
                                                                               : cmdCreateChapter->toolTip());
    lblWarning->setVisible(!(open && pictures));
    lstChapter->setVisible(open && pictures);

    cmdDisplayUndefined->setVisible(open);
    cmdLoadPictures->setVisible(open);
    // Opening and creating are offered as buttons while no album is open; after that the menu
    // entries remain for changing to another album.
    cmdOpenAlbum->setVisible(!open);
    cmdCreateAlbum->setVisible(!open);

    // The commands that need pictures, not just an album, follow this value.
    const bool p = open && pictures;
    for (QAction *a : {mnuSelectedUndefined, mnuUndefined, mnuAllPictures, mnuSelectedPictures, mnuCreateChapter}) {
        a->setEnabled(p);
    }
    cmdDisplayUndefined->setEnabled(p);
    cmdCreateChapter->setEnabled(p);
    mnuRepair->setEnabled(open);
    mnuFind->setEnabled(p);
    cmdFind->setEnabled(p);
    mnuLoadPictures->setEnabled(open);
    mnuReloadPictures->setEnabled(open);
    cmdLoadPictures->setEnabled(open);
    const int selected = list_->selectedIndex();
    // The chapter commands look at the list alone: forgetAlbum() empties it, so rows mean that
    // there is an album behind them.
    cmdReadChapter->setEnabled(listed);
    mnuReadChapter->setEnabled(listed);
    mnuDeleteChapter->setEnabled(listed);
    mnuRename->setEnabled(listed);
    mnuExportStory->setEnabled(open && listed);
    mnuExportChapter->setEnabled(open && listed);
    // The first row cannot go up and the last cannot go down: with three rows, row 0 leaves only
    // the downward move, row 1 both, and row 2 only the upward one.
    cmdMoveUp->setEnabled(listed && selected > 0);
    cmdMoveDown->setEnabled(listed && selected < lstChapter->count() - 1);
    // False as well while the whole window is hidden, for example when a command has just opened
    // the reader. Otherwise the focus goes back to the list, where the arrow keys and Return work.
    if (lstChapter->isVisible()) {
        lstChapter->setFocus();
    }
}

// Drops what the window knows of an album but does not close it in the store; callers close it
// first, or come here when it has been closed or replaced. The reader's ids are reset because they
// belong to the old album and could match a different chapter in the next one.
void frmOpenChapter::forgetAlbum()
{
    albumOpen = false;
    lstChapter->clear();
    reader.CurrentChapter = 0;
    reader.CurrentParagraph = 0;
    setWindowTitle(QString());
}

// Serves both Create and Open, which differ in the dialog and in the file being written first.
// Without a choice the open album is closed.
void frmOpenChapter::chooseAndOpenAlbum(bool create)
{
    const QString folder = albumDialogFolder();
    const QString filter = QStringLiteral("Album|*.alb");
    const auto chosen = create ? dialogs().saveFile(tr("Create a new Album"), folder, filter)
                               : dialogs().openFile(tr("Open Album"), folder, filter);
    // Cancelling closes the album; a chosen album replaces it only once it has opened.
    if (!chosen || (create && isOpenAlbum(*chosen))) {
        CloseAlbum();
        forgetAlbum();
    }
    if (chosen) {
        const bool ready = !create || CreateAlbumFile(*chosen);
        if (ready) {
            // A new album leaves the program's current folder alone; opening an existing one moves
            // it to the album's folder.
            openAlbumFile(*chosen, !create);
        } else {
            dialogs().message(tr("The album %1 cannot be written.").arg(*chosen));
        }
    }
    RefreshStatus();
}

// Opens the file, resets the window to it and fills the list. It does not refresh the buttons and
// the title: each caller does that with RefreshStatus() afterwards. The current folder follows the
// album if enterFolder is set.
void frmOpenChapter::openAlbumFile(const QString &file, bool enterFolder)
{
    if (!OpenAlbum(file)) {
        if (!albumIsOpen()) {
            forgetAlbum(); // else the album open before is still open
        }
        return;
    }
    // Clears the former album's rows and ids, and the flag too, so albumOpen has to be set after
    // this call and not before it.
    forgetAlbum();
    albumOpen = true;
    RecentAlbums::remember(file);
    if (enterFolder) {
        QDir::setCurrent(FolderOf(file));
    }
    FillChapterList();
}

void frmOpenChapter::openAlbumAsChosen(const QString &file)
{
    openAlbumFile(file, true);
    RefreshStatus();
}

void frmOpenChapter::mnuRecentAlbums_Show()
{
    QMenu *menu = mnuRecentAlbums->menu();
    // Removes the entries of the last showing together with their connections, so that no album is
    // listed twice.
    menu->clear();
    const QStringList albums = RecentAlbums::list();
    for (int i = 0; i < albums.size(); ++i) {
        const QString &album = albums[i];
        const QFileInfo info(album);
        // "&1 Holidays  (/home/me/Albums)": the digit is the entry's key.
        QAction *entry = menu->addAction(QStringLiteral("&%1 %2  (%3)").arg(i + 1).arg(info.completeBaseName(), info.absolutePath()));
        entry->setObjectName(QStringLiteral("mnuRecentAlbums_%1").arg(i));
        entry->setToolTip(album);
        // An album whose file is gone or out of reach stays in the list but cannot be chosen. As
        // the menu is rebuilt at each showing, the entry works again once the file is back.
        entry->setEnabled(info.isFile());
        // Captures album by value: the string it refers to is in a local list that is gone by the
        // time the entry is clicked.
        connect(entry, &QAction::triggered, this, [this, album] { openAlbumAsChosen(album); });
    }
    if (albums.isEmpty()) {
        menu->addAction(tr("No album opened yet"))->setEnabled(false);
    }
}

void frmOpenChapter::cmdCreateAlbum_Click() { chooseAndOpenAlbum(true); }

void frmOpenChapter::cmdOpenAlbum_Click() { chooseAndOpenAlbum(false); }

void frmOpenChapter::cmdExit_Click() { close(); }

// Saves the open paragraph first and stays open if that fails, so the text is not lost. When no
// save is installed there is nothing to wait for. During unload() the question is skipped, because
// the closing has been decided by then.
void frmOpenChapter::closeEvent(QCloseEvent *event)
{
    if (!unloading_ && saveOpenParagraph && !saveOpenParagraph()) {
        event->ignore();
        return;
    }
    unload();
    event->accept();
}

void frmOpenChapter::unload()
{
    if (!unloading_) {
        // Set before anything is closed: closeAllWindows() can bring a close event back to this
        // window, and closeEvent() calls unload() again, which then does nothing.
        unloading_ = true;
        CloseAlbum();
        // Clears albumOpen, so the showing this causes does not try to fill the list from an album
        // that is closed.
        forgetAlbum(); // the reader, closed below, shows this window again
        QApplication::closeAllWindows();
        QApplication::quit();
    }
}

// Ends the program when the session does, without leaving a command half way. Each pass closes one
// modal window and comes back 50 ms later, which gives the command behind it time to return. With
// two dialogs on top of each other, the third pass closes this window.
void frmOpenChapter::EndSession()
{
    // A question open now is answered as its Escape key would, and the command that asked it ends, before
    // the album closes under it.
    if (QWidget *modal = QApplication::activeModalWidget()) {
        modal->close();
        QTimer::singleShot(50, this, &frmOpenChapter::EndSession);
        return;
    }
    // As Exit, but the end is not refused: a save that failed has been shown.
    if (!close()) {
        unload();
    }
}

// Adds to the list's own key handling. Return and the keypad's Enter open the chapter and are
// consumed, so the list does not act on them too. The buttons are refreshed on release, when the
// list has already moved its selection; at the press they would still follow the old row.
bool frmOpenChapter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lstChapter && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cmdReadChapter_Click();
            return true;
        }
    }
    if (watched == lstChapter && event->type() == QEvent::KeyRelease) {
        RefreshStatus();  // the selection moved with the arrow keys
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmOpenChapter::dragEnterEvent(QDragEnterEvent *event)
{
    // Whatever is dropped is answered, if only by saying why it cannot be taken.
    if (event->mimeData()->hasUrls() || event->mimeData()->hasText()) {
        event->acceptProposedAction();
    }
}

// Collects the local paths and leaves the work to openDropped(). A drop without URLs, or with even
// one that is not a local file, is passed on as an empty list, which openDropped() answers with
// the refusal: two local photos and one web address load nothing. The paths are copied into the
// delayed call, as the event's data does not outlive the drop.
void frmOpenChapter::dropEvent(QDropEvent *event)
{
    QStringList paths;
    bool foreign = !event->mimeData()->hasUrls();
    for (const QUrl &url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            paths.append(url.toLocalFile());
        } else {
            foreign = true;
        }
    }
    event->acceptProposedAction();
    if (foreign) {
        paths.clear(); // refused as a whole: what came from elsewhere is named in no list of ours
    }
    // The drop ends before any window opens, so that the program the files came from is not kept waiting.
    QTimer::singleShot(0, this, [this, paths] { openDropped(paths); });
}

// Decides in a fixed order: nothing usable, then an album, then pictures. The album is handled
// before albumNeededFor(), because dropping one is a way to open it when none is open.
void frmOpenChapter::openDropped(const QStringList &paths)
{
    const QString refusal = tr("Lumibook takes folders, picture files and albums (.alb) from this computer.");
    if (paths.isEmpty()) {
        dialogs().message(tr("This cannot be dropped here.") + u' ' + refusal);
        return;
    }
    // The file test keeps a folder whose name ends in .alb out of this case; it is offered to the
    // picture loader like any other folder.
    const auto isAlbum = [](const QString &path) {
        return path.endsWith(QStringLiteral(".alb"), Qt::CaseInsensitive) && QFileInfo(path).isFile();
    };
    if (std::any_of(paths.cbegin(), paths.cend(), isAlbum)) {
        if (paths.size() > 1) {
            dialogs().message(tr("Please drop one album at a time, without other files."));
            return;
        }
        openAlbumAsChosen(paths.first());
        return;
    }
    if (!albumNeededFor(tr("the pictures dropped are loaded into the open album."))) {
        return;
    }
    // Made before the sorting because it decides what it accepts. If nothing is accepted, it goes
    // away without having been shown.
    frmLoadFiles window(this);
    QStringList accepted;
    QStringList refused;
    for (const QString &path : paths) {
        (window.Accepts(path) ? accepted : refused).append(path);
    }
    // Names at most ten files so that the message stays readable: with 12 refused, the count says
    // 12, ten names follow and then three dots. The accepted files are loaded regardless.
    if (!refused.isEmpty()) {
        dialogs().message(tr("%n of the files dropped cannot be loaded:", nullptr, int(refused.size())) + u'\n'
            + refused.mid(0, 10).join(u'\n') + (refused.size() > 10 ? QStringLiteral("\n...") : QString())
            + QStringLiteral("\n\n") + refusal);
    }
    if (accepted.isEmpty()) {
        return;
    }
    // Queued before exec(), so that it runs inside the dialog's own event loop, when the window is
    // up. With the dialog as its context the call is dropped if the dialog is gone, which keeps
    // the captured reference valid.
    QTimer::singleShot(0, &window, [&window, accepted] { window.LoadDropped(accepted); });
    window.exec();
    RefreshStatus();
}

void frmOpenChapter::lstChapter_Click() { RefreshStatus(); }

void frmOpenChapter::lstChapter_DblClick() { cmdReadChapter_Click(); }

// Frame for the commands that change chapters: an engine error is shown and does not reach Qt, and
// the buttons are refreshed whether the command worked or not. A command that failed may have
// changed only the list or only the album, so the list is read again.
void frmOpenChapter::runChapterCommand(const std::function<void()> &command)
{
    try {
        command();
    } catch (const EngineError &e) {
        dialogs().message(e.userMessage());
        FillChapterList();  // the list follows the album again, whatever was written
    }
    RefreshStatus();
}

void frmOpenChapter::cmdCreateChapter_Click()
{
    runChapterCommand([this] {
        // Goes on to read only if a chapter was created. cmdReadChapter_Click() opens the selected
        // row, so this relies on the new chapter being selected by then.
        if (ChapterOperations::CreateChapter(*list_)) {
            RefreshStatus();
            cmdReadChapter_Click();
        }
    });
}

void frmOpenChapter::mnuRename_Click()
{
    runChapterCommand([this] { ChapterOperations::RenameChapter(*list_); });
}

void frmOpenChapter::mnuDeleteChapter_Click()
{
    runChapterCommand([this] { ChapterOperations::DeleteChapter(*list_); });
}

void frmOpenChapter::cmdMoveUp_Click()
{
    RefreshStatus();
    runChapterCommand([this] { ChapterOperations::MoveChapterUp(*list_); });
}

void frmOpenChapter::cmdMoveDown_Click()
{
    RefreshStatus();
    runChapterCommand([this] { ChapterOperations::MoveChapterDown(*list_); });
}

// Opens the selected chapter with the picture selections the reader had last. An id of 0 stands
// for no chapter and is also what remains after an error, so one test ends both cases.
void frmOpenChapter::cmdReadChapter_Click()
{
    RefreshStatus();
    pickAtRandom = true;
    qint32 id = 0;
    try {
        id = ChapterOperations::selectedChapterId(*list_);
    } catch (const EngineError &e) {
        dialogs().message(e.userMessage());
    }
    if (id == 0) {
        return;
    }
    // No particular paragraph is asked for. Without this, the one set by an earlier search hit
    // would still be in the record.
    reader.CurrentParagraph = 0;
    openReader(id, reader.FileSelection, reader.ImageSelection);
}

// Fills the shared record and then changes windows; the record has to be complete before
// showReader(), and the reader is up before this window hides. CurrentParagraph is not touched, so
// a caller that cares sets it beforehand. Chapter 0 is used for looking at pictures without a
// chapter.
void frmOpenChapter::openReader(qint32 chapter, const QString &fileSelection, const QString &imageSelection)
{
    reader.CallingForm = this;
    reader.CurrentChapter = chapter;
    reader.FileSelection = fileSelection;
    reader.ImageSelection = imageSelection;
    if (showReader) {
        showReader();
        hide();
    }
}

// Shows pictures from the whole album: the file selection is empty, and the picture selection is
// "-" for the undefined ones or "*" for all.
void frmOpenChapter::browsePictures(const QString &selection)
{
    pickAtRandom = true;
    autoviewOn = false;
    openReader(0, QString(), selection);
}

void frmOpenChapter::cmdDisplayUndefined_Click() { browsePictures(QStringLiteral("-")); }

void frmOpenChapter::mnuAllPictures_Click() { browsePictures(QStringLiteral("*")); }

void frmOpenChapter::cmdLoadPictures_Click()
{
    frmLoadFiles window(this);
    window.exec();
    // The first pictures loaded turn the warning into the chapter list and enable the commands
    // that need pictures.
    RefreshStatus();
}

void frmOpenChapter::mnuReloadPictures_Click()
{
    frmReloadPictures window(this);
    window.exec();
    RefreshStatus();
}

void frmOpenChapter::browseFolder(const QString &selection)
{
    autoviewOn = false;
    frmSelectImages window(this);
    // Emptied before the dialog runs, so that an empty value afterwards means no folder was
    // chosen. The return then leaves the reader's earlier selections as they were.
    window.FileSelection.clear();
    window.exec();
    if (window.FileSelection.isEmpty()) {
        return;
    }
    openReader(0, window.FileSelection, selection);
}

void frmOpenChapter::mnuSelectedUndefined_Click() { browseFolder(QStringLiteral("-")); }

void frmOpenChapter::mnuSelectedPictures_Click() { browseFolder(QStringLiteral("*")); }

// Guards commands that can be reached without an album, such as the password entry, which
// RefreshStatus() does not disable, or a drop. The text given is the end of the sentence shown and
// says why an album is needed. Callers stop on false and show nothing more.
bool frmOpenChapter::albumNeededFor(const QString &what)
{
    if (albumOpen && albumIsOpen()) {
        return true;
    }
    dialogs().message(tr("Please open an album first: ") + what);
    return false;
}

void frmOpenChapter::mnuSetCDBuffer_Click()
{
    if (!albumNeededFor(tr("the CD-ROM buffer settings belong to an album."))) {
        return;
    }
    frmCDBuffer window(this);
    window.exec();
    RefreshStatus();
}

void frmOpenChapter::mnuSetPassword_Click()
{
    if (!albumNeededFor(tr("the password belongs to an album."))) {
        return;
    }
    frmPassword window(this);
    window.exec();
}

void frmOpenChapter::mnuRepair_Click()
{
    if (!albumNeededFor(tr("the repair mends an album's chapters and paragraphs."))) {
        return;
    }
    frmRepairAlbum window(this);
    window.exec();
    // The repair works on the chapters themselves, so the names are read again before the buttons
    // are set.
    FillChapterList();
    RefreshStatus();
}

// Runs the search dialog and goes to the hit. A chapter is only selected in this list, a paragraph
// opens the reader, and a picture opens the indexing form.
void frmOpenChapter::mnuFind_Click()
{
    if (!albumNeededFor(tr("the search looks through an album."))) {
        return;
    }
    frmFind window(this);
    // The second test keeps the dereference below from reading a hit that is not there.
    if (window.exec() != QDialog::Accepted || !window.chosen()) {
        return;
    }
    const AlbumSearch::Hit hit = *window.chosen();
    switch (hit.kind) {
    case SearchIndex::Kind::Chapter:
        // As the chapter last read, it stays selected when the window is activated again.
        reader.CurrentChapter = hit.id;
        selectChapterLastRead();
        break;
    case SearchIndex::Kind::Paragraph:
        pickAtRandom = true;
        // Set before openReader(), which leaves it alone. Going through cmdReadChapter_Click()
        // instead would reset it to 0 and lose the place found.
        reader.CurrentParagraph = hit.id;
        openReader(hit.chapter, reader.FileSelection, reader.ImageSelection);
        break;
    case SearchIndex::Kind::Picture: {
        // A reference to a form kept elsewhere, not a local dialog: it is shown without waiting
        // and outlives this method. CallingForm tells it which window it was opened from, as this
        // one is hidden next.
        frmEditImage &indexing = editImageForm();
        indexing.CallingForm = this;
        indexing.PictureFile = hit.file;
        indexing.show();
        hide();
        break;
    }
    }
}

// Gathers the ids of the whole story in chapter order before the dialog opens. If reading them
// fails, the export is given up, so a story with some chapters left out is not exported. The empty
// text stands where a single chapter's export passes its name.
void frmOpenChapter::mnuExportStory_Click()
{
    QVector<qint32> chapters;
    try {
        for (const ChapterOperations::ChapterEntry &chapter : ChapterOperations::chaptersInOrder()) {
            chapters.append(chapter.id);
        }
    } catch (const EngineError &e) {
        dialogs().message(e.userMessage());
        return;
    }
    frmExportStory window(chapters, QString(), this);
    window.exec();
}

void frmOpenChapter::mnuExportChapter_Click()
{
    const int selected = list_->selectedIndex();
    qint32 chapter = 0;
    try {
        chapter = ChapterOperations::selectedChapterId(*list_);
    } catch (const EngineError &e) {
        dialogs().message(e.userMessage());
        return;
    }
    // Has to come before entry() below: with nothing selected the row is -1, and entry() needs a
    // row that exists.
    if (chapter == 0) {
        return;
    }
    frmExportStory window({ chapter }, list_->entry(selected), this);
    window.exec();
}

void frmOpenChapter::mnuHelpContents_Click() { HelpWindow::showHelp(); }

void frmOpenChapter::mnuAbout_Click()
{
    frmAbout window(this);
    window.exec();
}
