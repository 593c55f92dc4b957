#pragma once

#include "story/ChapterOperations.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QListWidget;
class QPushButton;

// The start-up window and hub: lists the chapters of the open album and opens every other window.
class frmOpenChapter : public QMainWindow {
    Q_OBJECT
public:
    explicit frmOpenChapter(QWidget *parent = nullptr);
    ~frmOpenChapter() override;

    // Runs the start-up steps and opens `album`, or the album remembered when none is given; false when the
    // program must end at once (a second instance, which has handed `album` to the running one).
    bool Form_Load(const QString &album = {});
    void Form_Activate();
    void RefreshStatus();
    void FillChapterList();

    bool albumOpen = false;

    QPushButton *cmdCreateAlbum;
    QPushButton *cmdOpenAlbum;
    QPushButton *cmdDisplayUndefined;
    QPushButton *cmdLoadPictures;
    QPushButton *cmdMoveDown;
    QPushButton *cmdMoveUp;
    QPushButton *cmdExit;
    QPushButton *cmdCreateChapter;
    QPushButton *cmdReadChapter;
    QPushButton *cmdFind;
    QListWidget *lstChapter;
    QLabel *lblWarning;
    QLabel *lblHint; // the next step, beside the button that takes it
    QPushButton *cmdHint;

    QAction *mnuFile;
    QAction *mnuOpenScript;
    QAction *mnuCreateScript;
    QAction *mnuRecentAlbums;
    QAction *mnuSep6;
    QAction *mnuExportStory;
    QAction *mnuSep3;
    QAction *mnuExit;
    QAction *mnuChapter;
    QAction *mnuReadChapter;
    QAction *mnuCreateChapter;
    QAction *mnuRename;
    QAction *mnuDeleteChapter;
    QAction *mnuSep7;
    QAction *mnuExportChapter;
    QAction *mnuImages;
    QAction *mnuLoadPictures;
    QAction *mnuReloadPictures;
    QAction *mnuSep2;
    QAction *mnuUndefined;
    QAction *mnuSelectedUndefined;
    QAction *mnuSep1;
    QAction *mnuAllPictures;
    QAction *mnuSelectedPictures;
    QAction *mnuTools;
    QAction *mnuSetCDBuffer;
    QAction *mnuSetPassword;
    QAction *mnuSep5;
    QAction *mnuRepair;
    QAction *mnuFind;
    QAction *mnuHelp;
    QAction *mnuHelpContents;
    QAction *mnuSep4;
    QAction *mnuAbout;

public slots:
    // When the user has no album yet (none remembered, or the one remembered is gone), offers to read the
    // sample story, and reads it from the user's copy at once.
    void OfferSampleStory();
    // An album handed over by a later start of the program: shown as the open-album command opens it, after
    // asking whether to close the album open now.
    void OpenHandedOverAlbum(const QString &album);
    // The session ends (SIGTERM, SIGHUP): saves what is open as Exit does, then ends the program.
    void EndSession();
    void cmdCreateAlbum_Click();
    void cmdOpenAlbum_Click();
    // Lists the albums opened last in "Recent Albums", those no longer there greyed out.
    void mnuRecentAlbums_Show();
    void cmdExit_Click();
    void cmdCreateChapter_Click();
    void cmdReadChapter_Click();
    void cmdMoveUp_Click();
    void cmdMoveDown_Click();
    void cmdDisplayUndefined_Click();
    void lstChapter_Click();
    void lstChapter_DblClick();
    void mnuRename_Click();
    void mnuDeleteChapter_Click();
    void mnuExportStory_Click();
    void mnuExportChapter_Click();
    void mnuAllPictures_Click();
    void cmdLoadPictures_Click();
    void mnuReloadPictures_Click();
    void mnuSelectedUndefined_Click();
    void mnuSelectedPictures_Click();
    void mnuSetCDBuffer_Click();
    void mnuSetPassword_Click();
    void mnuRepair_Click();
    void mnuFind_Click();
    void mnuHelpContents_Click();
    void mnuAbout_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    class ListAdapter;
    void buildMenus();
    // Leaves the state of the album closed or replaced: no chapter listed, none read.
    void forgetAlbum();
    void chooseAndOpenAlbum(bool create);
    // Closes the album and ends the program, closing every window; once.
    void unload();
    // `enterFolder`: make the album's folder the current folder, as opening a chosen album does.
    void openAlbumFile(const QString &file, bool enterFolder);
    // Opens an album chosen without the file dialog, as "Open Album" opens the one chosen with it.
    void openAlbumAsChosen(const QString &file);
    // The window the user works in now: a modal window, a full-size window shown in place of this one, or this.
    QWidget *frontWindow();
    void browsePictures(const QString &selection);
    // True when an album is open; else tells the user that `what` needs one.
    bool albumNeededFor(const QString &what);
    // Tells the reader where to start and shows it in place of this window.
    void openReader(qint32 chapter, const QString &fileSelection, const QString &imageSelection);
    // Runs a chapter command; an engine error is shown and the list read again from the album.
    void runChapterCommand(const std::function<void()> &command);
    void browseFolder(const QString &selection);
    void selectChapterLastRead();
    // Dropped files: one album opens as "Open Album" opens it; folders and picture files go to the load
    // window; anything else is refused with a message.
    void openDropped(const QStringList &paths);

    std::unique_ptr<ListAdapter> list_;
    bool unloading_ = false;
    void (frmOpenChapter::*hintCommand_)() = nullptr; // what cmdHint does
};
