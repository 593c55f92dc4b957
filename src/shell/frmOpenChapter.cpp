#include "shell/frmOpenChapter.h"

#include "cache/frmCDBuffer.h"
#include "catalogue/frmEditImage.h"
#include "catalogue/frmLoadFiles.h"
#include "catalogue/frmReloadPictures.h"
#include "catalogue/frmSelectImages.h"
#include "export/frmExportStory.h"
#include "platform/Dialogs.h"
#include "platform/FreshPaint.h"
#include "platform/HelpWindow.h"
#include "platform/ProgramFolder.h"
#include "platform/ProgramIcon.h"
#include "platform/SingleInstance.h"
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
#include <QGridLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>

#include <cstdio>
#include <functional>

using namespace GeneralModule;

class frmOpenChapter::ListAdapter : public ChapterListView {
public:
    explicit ListAdapter(QListWidget *list) : list_(list) {}
    int count() const override { return list_->count(); }
    QString entry(int index) const override { return list_->item(index)->text(); }
    int selectedIndex() const override
    {
        const auto selected = list_->selectedItems();
        return selected.isEmpty() ? -1 : list_->row(selected.first());
    }
    void select(int index) override
    {
        if (index >= 0 && index < list_->count()) {
            list_->setCurrentRow(index);
        } else {
            list_->clearSelection();
            list_->setCurrentRow(-1);
        }
    }
    void insertEntry(int index, const QString &name) override { list_->insertItem(index, name); }
    void removeEntry(int index) override { delete list_->takeItem(index); }
    void setEntry(int index, const QString &name) override { list_->item(index)->setText(name); }
    void clear() override { list_->clear(); }

private:
    QListWidget *list_;
};

namespace {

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

QAction *item(QMenu *menu, const char *name, const QString &caption)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    return a;
}

QAction *rule(QMenu *menu, const char *name)
{
    QAction *a = menu->addSeparator();
    a->setObjectName(QLatin1String(name));
    return a;
}

QAction *menuOf(QMenuBar *bar, const char *name, const QString &caption, QMenu *&menu)
{
    menu = bar->addMenu(caption);
    menu->setObjectName(QLatin1String(name));
    menu->menuAction()->setObjectName(QLatin1String(name));
    return menu->menuAction();
}

} // namespace

frmOpenChapter::frmOpenChapter(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmOpenChapter"));
    setWindowTitle(QStringLiteral("Choose the chapter you want to read"));
    setWindowIcon(programIcon());
    new FreshPaint(*this); // hidden while the reader runs; its list is refilled when it comes back
    auto *central = new QWidget(this);
    setCentralWidget(central);

    cmdCreateAlbum = button(central, "cmdCreateAlbum", QStringLiteral("Create Album"), QStringLiteral("Click to create a new photo-album"));
    cmdOpenAlbum = button(central, "cmdOpenAlbum", QStringLiteral("Open Album"), QStringLiteral("Click to open a photo-album"));
    cmdDisplayUndefined = button(central, "cmdDisplayUndefined", QStringLiteral("Index Pictures"), QStringLiteral("Click to index the pictures"));
    cmdLoadPictures = button(central, "cmdLoadPictures", QStringLiteral("Load Pictures"), QStringLiteral("Click to glue new pictures into your album"));
    cmdMoveDown = button(central, "cmdMoveDown", QStringLiteral("MoveDown"), QStringLiteral("Click to move selected chapter one line down"));
    cmdMoveUp = button(central, "cmdMoveUp", QStringLiteral("MoveUp"), QStringLiteral("Click to move selected chapter one line up"));
    cmdExit = button(central, "cmdExit", QStringLiteral("Exit"), QString());
    cmdCreateChapter = button<WrappingButton>(central, "cmdCreateChapter",
        QStringLiteral("  Create New         Chapter"), QStringLiteral("Click to create a new chapter"));
    cmdCreateChapter->setMinimumHeight(48);
    cmdReadChapter = button(central, "cmdReadChapter", QStringLiteral("Read Chapter"), QStringLiteral("Click to read selected chapter"));
    cmdFind = button(central, "cmdFind", tr("Find..."), tr("Click to find words in the chapters, paragraphs and pictures"));
    lstChapter = new QListWidget(central);
    lstChapter->setObjectName(QStringLiteral("lstChapter"));
    lstChapter->setSelectionMode(QAbstractItemView::SingleSelection);
    lstChapter->setToolTip(QStringLiteral("Double click to read chapter"));
    lstChapter->installEventFilter(this);
    QFont listFont = lstChapter->font();
    listFont.setPointSizeF(listFont.pointSizeF() * 1.25);
    lstChapter->setFont(listFont);
    lblWarning = new QLabel(QStringLiteral("Please first OPEN or CREATE an Album"), central);
    lblWarning->setObjectName(QStringLiteral("lblWarning"));
    lblWarning->setWordWrap(true);
    lblWarning->setAlignment(Qt::AlignCenter);
    QFont warningFont = lblWarning->font();
    warningFont.setPointSizeF(warningFont.pointSizeF() * 1.6);
    warningFont.setBold(true);
    lblWarning->setFont(warningFont);

    auto *grid = new QGridLayout(central);
    int row = 0;
    for (QPushButton *b : {cmdOpenAlbum, cmdCreateAlbum, cmdLoadPictures, cmdDisplayUndefined, cmdCreateChapter, cmdReadChapter, cmdFind, cmdMoveUp, cmdMoveDown}) {
        grid->addWidget(b, row++, 0);
    }
    grid->setRowStretch(row, 1);
    grid->addWidget(cmdExit, row + 1, 0);
    grid->addWidget(lstChapter, 0, 1, row + 2, 1);
    grid->addWidget(lblWarning, 0, 1, row + 2, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(0, 150);

    buildMenus();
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

    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, cmdExit, &QPushButton::click);

    resize(640, 460);
}

frmOpenChapter::~frmOpenChapter() = default;

void frmOpenChapter::buildMenus()
{
    QMenuBar *bar = menuBar();
    QMenu *m = nullptr;
    mnuFile = menuOf(bar, "mnuFile", QStringLiteral("Album"), m);
    mnuOpenScript = item(m, "mnuOpenScript", QStringLiteral("Open Album"));
    mnuCreateScript = item(m, "mnuCreateScript", QStringLiteral("Create New Album"));
    mnuFind = item(m, "mnuFind", tr("Find..."));
    mnuFind->setShortcut(QKeySequence::Find);
    mnuSep6 = rule(m, "mnuSep6");
    mnuExportStory = item(m, "mnuExportStory", QStringLiteral("Export Story..."));
    mnuSep3 = rule(m, "mnuSep3");
    mnuExit = item(m, "mnuExit", QStringLiteral("Exit (ESC)"));
    mnuChapter = menuOf(bar, "mnuChapter", QStringLiteral("Chapter"), m);
    mnuReadChapter = item(m, "mnuReadChapter", QStringLiteral("Read Chapter"));
    mnuCreateChapter = item(m, "mnuCreateChapter", QStringLiteral("Create New Chapter"));
    mnuRename = item(m, "mnuRename", QStringLiteral("Rename Chapter"));
    mnuDeleteChapter = item(m, "mnuDeleteChapter", QStringLiteral("Delete Chapter"));
    mnuSep7 = rule(m, "mnuSep7");
    mnuExportChapter = item(m, "mnuExportChapter", QStringLiteral("Export Chapter..."));
    mnuImages = menuOf(bar, "mnuImages", QStringLiteral("Pictures"), m);
    mnuLoadPictures = item(m, "mnuLoadPictures", QStringLiteral("Load Picture Files in Album"));
    mnuReloadPictures = item(m, "mnuReloadPictures", QStringLiteral("Reload Moved Pictures"));
    mnuSep2 = rule(m, "mnuSep2");
    mnuUndefined = item(m, "mnuUndefined", QStringLiteral("Index Undefined Pictures"));
    mnuSelectedUndefined = item(m, "mnuSelectedUndefined", QStringLiteral("Index Undefined Pictures from Folder"));
    mnuSep1 = rule(m, "mnuSep1");
    mnuAllPictures = item(m, "mnuAllPictures", QStringLiteral("Display Pictures at Random"));
    mnuSelectedPictures = item(m, "mnuSelectedPictures", QStringLiteral("Display Pictures from Folder"));
    mnuTools = menuOf(bar, "mnuTools", QStringLiteral("Tools"), m);
    mnuSetCDBuffer = item(m, "mnuSetCDBuffer", QStringLiteral("Set CD-ROM Buffer"));
    mnuSetPassword = item(m, "mnuSetPassword", QStringLiteral("Set Password"));
    mnuSep5 = rule(m, "mnuSep5");
    mnuRepair = item(m, "mnuRepair", QStringLiteral("Repair Album"));
    mnuHelp = menuOf(bar, "mnuHelp", QStringLiteral("Help"), m);
    mnuHelpContents = item(m, "mnuHelpContents", QStringLiteral("Lumibook Help (F1)"));
    mnuSep4 = rule(m, "mnuSep4");
    mnuAbout = item(m, "mnuAbout", QStringLiteral("About Lumibook"));
}

bool frmOpenChapter::Form_Load(const QString &album)
{
    if (!StartProgram(album)) {
        return false;
    }
    connect(&SingleInstance::ofProgram(), &SingleInstance::albumHandedOver, this, &frmOpenChapter::OpenHandedOverAlbum,
        Qt::UniqueConnection);
    sharedWindowState = -1;
    const QString chosen = album.isEmpty() ? GetLastAlbum() : album;
    albumOpen = !chosen.isEmpty() && OpenAlbum(chosen);
    return true;
}

void frmOpenChapter::OfferSampleStory()
{
    const QString last = GetLastAlbum();
    if (albumOpen || (!last.isEmpty() && QFileInfo::exists(last)) || !SampleStory::isInstalled()) {
        return;
    }
    const QString offer
        = QStringLiteral("Welcome to Lumibook!\n\nWould you like to read a sample story? Lumibook keeps a copy of "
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

void frmOpenChapter::OpenHandedOverAlbum(const QString &album)
{
    QWidget *front = frontWindow();
    if (!front->isVisible()) {
        front->show();
    }
    front->setWindowState(front->windowState() & ~Qt::WindowMinimized);
    front->raise();
    front->activateWindow();
    if (album.isEmpty()) {
        return;
    }
    if (front != this) {
        // The reader, the editor or a dialog works on the open album; it is not taken from under them.
        dialogs().message(
            QStringLiteral("Lumibook cannot open %1 now.\n\nPlease go back to the chapter list first, then open "
                           "the album again.")
                .arg(album),
            Dialogs::Buttons::Ok, Dialogs::Icon::Information);
        return;
    }
    if (albumOpen && albumIsOpen()) {
        const QString current = dbAlbum->Path();
        if (QFileInfo(current).canonicalFilePath() == QFileInfo(album).canonicalFilePath()) {
            return; // already open
        }
        const QString question = QStringLiteral("Do you want to close %1 and open %2?").arg(FileNameOf(current), album);
        if (dialogs().message(question, Dialogs::Buttons::YesNo, Dialogs::Icon::Question) != Dialogs::Answer::Yes) {
            return;
        }
    }
    startAlbumCommand();
    openAlbumFile(album, true);
    RefreshStatus();
}

void frmOpenChapter::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Each showing (the first and every return from the reader) is an activation. Closing a message box
    // is not: the user's selection must survive the questions a command asks.
    if (!event->spontaneous()) {
        Form_Activate();
    }
}

bool frmOpenChapter::event(QEvent *event)
{
    if (event->type() == QEvent::WindowDeactivate) {
        recordSharedPosition(*this);
    }
    return QMainWindow::event(event);
}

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

void frmOpenChapter::selectChapterLastRead()
{
    if (reader.CurrentChapter > 0 && lstChapter->count() > 0 && albumOpen) {
        rsChapter->FindFirst(QStringLiteral("[Id]=") + QString::number(reader.CurrentChapter));
        if (!rsChapter->NoMatch()) {
            const QString name = rsChapter->Fields(QStringLiteral("Name")).toString();
            int i = 0;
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

void frmOpenChapter::FillChapterList()
{
    try {
        ChapterOperations::FillChapterList(*list_);
    } catch (const EngineError &e) {
        dialogs().message(e.userMessage());
    }
}

void frmOpenChapter::RefreshStatus()
{
    const bool open = albumOpen && albumIsOpen();
    bool pictures = false;
    if (open) {
        try {
            pictures = rsImage->RecordCount() > 0;
        } catch (const EngineError &) {
            pictures = false;
        }
    }
    const bool listed = lstChapter->count() > 0;
    const QString help = QStringLiteral("\n\nPress F1 for Help");
    if (open && pictures && listed) {
        const QString file = FileNameOf(GetLastAlbum());
        setWindowTitle(file.left(file.size() - 4));
    } else if (open && pictures) {
        setWindowTitle(QStringLiteral("Please Create the first Chapter of your Album"));
    } else if (open) {
        setWindowTitle(QStringLiteral("Please load Pictures in this Album"));
        lblWarning->setText(QStringLiteral("Please LOAD and INDEX Pictures") + help);
    } else {
        setWindowTitle(QStringLiteral("First Open or Create an Album"));
        lblWarning->setText(QStringLiteral("Please OPEN or CREATE an ALBUM") + help);
    }
    lblWarning->setVisible(!(open && pictures));
    lstChapter->setVisible(open && pictures);

    cmdDisplayUndefined->setVisible(open);
    cmdLoadPictures->setVisible(open);
    cmdOpenAlbum->setVisible(!open);
    cmdCreateAlbum->setVisible(!open);

    const bool p = open && pictures;
    for (QAction *a : {mnuSelectedUndefined, mnuUndefined, mnuAllPictures, mnuSelectedPictures, mnuCreateChapter}) {
        a->setEnabled(p);
    }
    cmdDisplayUndefined->setEnabled(p);
    cmdCreateChapter->setEnabled(p);
    mnuRepair->setEnabled(open);
    mnuFind->setEnabled(open);
    cmdFind->setEnabled(open);
    mnuLoadPictures->setEnabled(open);
    mnuReloadPictures->setEnabled(open);
    cmdLoadPictures->setEnabled(open);
    const int selected = list_->selectedIndex();
    cmdReadChapter->setEnabled(listed);
    mnuReadChapter->setEnabled(listed);
    mnuDeleteChapter->setEnabled(listed);
    mnuRename->setEnabled(listed);
    mnuExportStory->setEnabled(open && listed);
    mnuExportChapter->setEnabled(open && listed);
    cmdMoveUp->setEnabled(listed && selected > 0);
    cmdMoveDown->setEnabled(listed && selected < lstChapter->count() - 1);
    if (lstChapter->isVisible()) {
        lstChapter->setFocus();
    }
}

void frmOpenChapter::startAlbumCommand()
{
    CloseAlbum();
    albumOpen = false;
    lstChapter->clear();
    reader.CurrentChapter = 0;
    reader.CurrentParagraph = 0;
    setWindowTitle(QString());
}

void frmOpenChapter::chooseAndOpenAlbum(bool create)
{
    startAlbumCommand();
    const QString folder = FolderOf(GetLastAlbum());
    const QString filter = QStringLiteral("Album|*.alb");
    const auto chosen = create ? dialogs().saveFile(QStringLiteral("Create a new Album"), folder, filter)
                               : dialogs().openFile(QStringLiteral("Open Album"), folder, filter);
    if (chosen) {
        const bool ready = !create || CreateAlbumFile(*chosen);
        if (ready) {
            openAlbumFile(*chosen, !create);
        } else {
            dialogs().message(QStringLiteral("The album %1 cannot be written.").arg(*chosen));
        }
    }
    RefreshStatus();
}

void frmOpenChapter::openAlbumFile(const QString &file, bool enterFolder)
{
    albumOpen = OpenAlbum(file);
    if (albumOpen) {
        if (enterFolder) {
            QDir::setCurrent(FolderOf(file));
        }
        FillChapterList();
    }
}

void frmOpenChapter::cmdCreateAlbum_Click() { chooseAndOpenAlbum(true); }

void frmOpenChapter::cmdOpenAlbum_Click() { chooseAndOpenAlbum(false); }

void frmOpenChapter::cmdExit_Click() { close(); }

void frmOpenChapter::closeEvent(QCloseEvent *event)
{
    if (!unloading_ && saveOpenParagraph && !saveOpenParagraph()) {
        event->ignore();
        return;
    }
    if (!unloading_) {
        unloading_ = true;
        CloseAlbum();
        QApplication::closeAllWindows();
        QApplication::quit();
    }
    event->accept();
}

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

void frmOpenChapter::lstChapter_Click() { RefreshStatus(); }

void frmOpenChapter::lstChapter_DblClick() { cmdReadChapter_Click(); }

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
    reader.CurrentParagraph = 0;
    openReader(id, reader.FileSelection, reader.ImageSelection);
}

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
    window.FileSelection.clear();
    window.exec();
    if (window.FileSelection.isEmpty()) {
        return;
    }
    openReader(0, window.FileSelection, selection);
}

void frmOpenChapter::mnuSelectedUndefined_Click() { browseFolder(QStringLiteral("-")); }

void frmOpenChapter::mnuSelectedPictures_Click() { browseFolder(QStringLiteral("*")); }

bool frmOpenChapter::albumNeededFor(const QString &what)
{
    if (albumOpen && albumIsOpen()) {
        return true;
    }
    dialogs().message(QStringLiteral("Please open an album first: ") + what);
    return false;
}

void frmOpenChapter::mnuSetCDBuffer_Click()
{
    if (!albumNeededFor(QStringLiteral("the CD-ROM buffer settings belong to an album."))) {
        return;
    }
    frmCDBuffer window(this);
    window.exec();
    RefreshStatus();
}

void frmOpenChapter::mnuSetPassword_Click()
{
    if (!albumNeededFor(QStringLiteral("the password belongs to an album."))) {
        return;
    }
    frmPassword window(this);
    window.exec();
}

void frmOpenChapter::mnuRepair_Click()
{
    if (!albumNeededFor(QStringLiteral("the repair mends an album's chapters and paragraphs."))) {
        return;
    }
    frmRepairAlbum window(this);
    window.exec();
    FillChapterList();
    RefreshStatus();
}

void frmOpenChapter::mnuFind_Click()
{
    if (!albumOpen) {
        return;
    }
    frmFind window(this);
    if (window.exec() != QDialog::Accepted || !window.chosen()) {
        return;
    }
    const AlbumSearch::Hit hit = *window.chosen();
    switch (hit.kind) {
    case SearchIndex::Kind::Chapter:
        try {
            const QVector<ChapterOperations::ChapterEntry> chapters = ChapterOperations::chaptersInOrder();
            for (int i = 0; i < chapters.size(); ++i) {
                if (chapters[i].id == hit.id) {
                    list_->select(i);
                }
            }
        } catch (const EngineError &e) {
            dialogs().message(e.userMessage());
        }
        RefreshStatus();
        break;
    case SearchIndex::Kind::Paragraph:
        pickAtRandom = true;
        reader.CurrentParagraph = hit.id;
        openReader(hit.chapter, reader.FileSelection, reader.ImageSelection);
        break;
    case SearchIndex::Kind::Picture: {
        frmEditImage &indexing = editImageForm();
        indexing.CallingForm = this;
        indexing.PictureFile = hit.file;
        indexing.show();
        hide();
        break;
    }
    }
}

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
