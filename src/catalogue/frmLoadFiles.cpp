/*
 * Loads the pictures of a chosen folder, or of dropped folders and files, into the album.
 * cmdLoad_Click and LoadDropped both call setLoading(true), gather the names grouped by folder and
 * pass them to loadFolders, which ends with setLoading(false). Reading folders runs on a worker
 * thread while a local event loop serves the window; during the load itself, events are handled
 * from the progress callback. Because the window stays responsive, loading_ bars a second start,
 * and the atomic cancel_ carries the request to stop into both stages.
 */
#include "catalogue/frmLoadFiles.h"

#include "catalogue/CommandButton.h"
#include "catalogue/FileList.h"
#include "catalogue/KeepAlive.h"
#include "catalogue/PictureLoading.h"
#include "catalogue/WindowParts.h"
#include "platform/UserSettings.h"
#include "store/AlbumAccess.h"
#include "store/CommonProcedures.h"
#include "store/EngineError.h"

#include <QCheckBox>
#include <QEventLoop>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMutex>
#include <QMutexLocker>
#include <QPushButton>
#include <QTimer>
#include <QtConcurrent>

namespace {

const QString subfoldersSetting = QStringLiteral("LoadSubfolders");

// The folders a load never reads: the album's own cache of CD-ROM copies.
QStringList foldersNeverRead()
{
    // An engine error here only means that no folder is skipped; it does not stop the load.
    try {
        if (GeneralModule::albumIsOpen() && !GeneralModule::GetBufferFolder().isEmpty()) {
            return { GeneralModule::GetBufferFolder() };
        }
    } catch (const EngineError &) {
    }
    return {};
}

} // namespace

frmLoadFiles::frmLoadFiles(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLoadFiles"));
    setWindowTitle(tr("Load Picture Files"));
    drvPicturesToLoad = named<DriveList>("drvPicturesToLoad", this);
    dirPicturesToLoad = named<FolderList>("dirPicturesToLoad", this);
    dirPicturesToLoad->setToolTip(tr("Choose the directory containing the pictures to load"));
    filPicturesToLoad = named<FileList>("filPicturesToLoad", this);
    // Besides the classic formats, those of phones and cameras (".hif" is the HEIF name some cameras use).
    filPicturesToLoad->setPattern(
        QStringLiteral("*.jpg;*.gif;*.bmp;*.png;*.jpeg;*.jpe;*.heic;*.heif;*.hif;*.avif;*.webp;*.tif;*.tiff"));
    txtPictureTypes = named<QLineEdit>("txtPictureTypes", this);
    txtPictureTypes->setToolTip(tr("Indicates here the picture file types you want to load"));
    txtPictureTypes->setAccessibleName(tr("Picture file types"));
    chkSubfolders = named<QCheckBox>("chkSubfolders", this, tr("Include &subfolders"));
    chkSubfolders->setToolTip(tr("Load the pictures of every folder below the chosen one as well"));
    chkSubfolders->setAccessibleName(tr("Include subfolders"));
    // Only a stored "1" ticks the box; any other value leaves it clear.
    chkSubfolders->setChecked(GeneralModule::GetUserSetting(QStringLiteral("User"), subfoldersSetting) == u'1');
    lblFeedback = named<QLabel>("lblFeedback", this, tr("Feedback"));
    // The folder being read is cut to the window's width rather than widening it.
    lblFeedback->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    cmdLoad = makeButton(this, "cmdLoad", tr("Load Pictures"), tr("Load the selected pictures in the database"));
    cmdCancel = makeButton(this, "cmdCancel", tr("Exit"), QString());

    auto *grid = new QGridLayout(this);
    grid->addWidget(drvPicturesToLoad, 0, 0);
    grid->addWidget(dirPicturesToLoad, 1, 0);
    grid->addWidget(filPicturesToLoad, 0, 1, 2, 1);
    grid->addWidget(txtPictureTypes, 2, 1);
    grid->addWidget(chkSubfolders, 2, 0);
    grid->addWidget(lblFeedback, 3, 0, 1, 2);
    grid->addLayout(buttonRow({ cmdLoad, cmdCancel }), 4, 0, 1, 2);
    grid->setRowStretch(1, 1);
    resize(560, 420);

    connect(drvPicturesToLoad, &DriveList::driveChanged, this, &frmLoadFiles::drvPicturesToLoad_Change);
    connect(dirPicturesToLoad, &FolderList::pathChanged, this, &frmLoadFiles::dirPicturesToLoad_Change);
    connect(txtPictureTypes, &QLineEdit::textChanged, this, &frmLoadFiles::txtPictureTypes_Change);
    connect(chkSubfolders, &QCheckBox::clicked, this, &frmLoadFiles::chkSubfolders_Click);
    connect(cmdLoad, &QPushButton::clicked, this, &frmLoadFiles::cmdLoad_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLoadFiles::cmdCancel_Click);
    // Comes last, as it fills the controls created above and relies on their signals being
    // connected.
    Form_Load();
}

void frmLoadFiles::ShowFeedbackCount()
{
    lblFeedback->setText(tr("%n picture(s) selected", nullptr, int(filPicturesToLoad->count())));
}

void frmLoadFiles::Form_Load()
{
    // The lists open on the current folder.
    filPicturesToLoad->setPath(dirPicturesToLoad->path());
    ShowFeedbackCount();
    // Setting the text also runs txtPictureTypes_Change, which hands the pattern back to the list
    // and counts again.
    txtPictureTypes->setText(filPicturesToLoad->pattern());
}

void frmLoadFiles::drvPicturesToLoad_Change()
{
    if (openChosenDrive(drvPicturesToLoad, dirPicturesToLoad)) {
        ShowFeedbackCount();
    }
}

void frmLoadFiles::dirPicturesToLoad_Change()
{
    filPicturesToLoad->setPath(dirPicturesToLoad->path());
    ShowFeedbackCount();
}

void frmLoadFiles::txtPictureTypes_Change()
{
    filPicturesToLoad->setPattern(txtPictureTypes->text()); // an unusable pattern leaves the list as it was
    ShowFeedbackCount();
}

void frmLoadFiles::chkSubfolders_Click()
{
    GeneralModule::SaveUserSetting(
        QStringLiteral("User"), subfoldersSetting, chkSubfolders->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

bool frmLoadFiles::Accepts(const QString &path) const
{
    const QFileInfo info(path);
    if (info.isDir()) {
        return true;
    }
    // The pattern is parsed anew on each call, so it follows the list's current one. Folders have
    // passed already, and a pattern that does not parse selects no file.
    const auto pattern = FilePattern::parse(filPicturesToLoad->pattern());
    return info.isFile() && pattern && pattern->matches(info.fileName());
}

void frmLoadFiles::cmdLoad_Click()
{
    // Events are handled during a load, so a further call can arrive before the first has
    // returned.
    if (loading_) {
        return;
    }
    if (chkSubfolders->isChecked()) {
        // Must precede readFolders: it clears cancel_, and doing so afterwards would wipe out a
        // Cancel pressed while the folders were read.
        setLoading(true);
        loadFolders(readFolders({ dirPicturesToLoad->path() }, true), false);
        return;
    }
    setLoading(true);
    // All the files listed are loaded, whether or not a row is highlighted.
    FolderFiles shown { dirPicturesToLoad->path(), {} };
    shown.names.reserve(filPicturesToLoad->count());
    for (int i = 0; i < filPicturesToLoad->count(); ++i) {
        shown.names.append(filPicturesToLoad->fileName(i));
    }
    // The list can follow because there is a single group in the order of its rows, so the running
    // file number is also the row number.
    loadFolders({ shown }, true);
}

void frmLoadFiles::LoadDropped(const QStringList &paths)
{
    if (loading_) {
        return;
    }
    QStringList roots;
    QVector<FolderFiles> files;
    for (const QString &path : paths) {
        if (!Accepts(path)) {
            continue;
        }
        const QFileInfo info(path);
        if (info.isDir()) {
            roots.append(GeneralModule::folderListPath(path));
            continue;
        }
        const QString folder = GeneralModule::folderListPath(info.path());
        // Only neighbouring files share a group, which keeps the order of the drop: files from
        // folders A, A, B, A give three groups, A with two names, B with one and A with one.
        if (files.isEmpty() || files.last().folder != folder) {
            files.append({ folder, {} });
        }
        files.last().names.append(info.fileName());
    }
    // A dropped folder takes precedence over a dropped file, even one that came earlier; with
    // neither, the folder list stays where it is.
    const QString first = roots.isEmpty() ? (files.isEmpty() ? QString() : files.first().folder) : roots.first();
    if (!first.isEmpty()) {
        dirPicturesToLoad->setPath(first);
    }
    setLoading(true);
    files += readFolders(roots, chkSubfolders->isChecked());
    loadFolders(files, false);
}

QVector<FolderFiles> frmLoadFiles::readFolders(const QStringList &roots, bool tree)
{
    if (roots.isEmpty()) {
        return {};
    }
    // The pattern is read from the list here and copied into the worker's function, which
    // therefore touches no widget.
    const auto pattern = FilePattern::parse(filPicturesToLoad->pattern());
    if (!pattern) {
        return {};
    }
    const QStringList skipped = foldersNeverRead();
    QMutex mutex;
    QString reading;
    // Runs on a pool thread and refers to this function's locals. They outlive its use of them
    // because watcher.result() below waits until the result is there.
    const auto read = [&, pattern = *pattern] {
        const auto tell = [&](const QString &folder) {
            // The worker writes `reading` while the timer below reads it on the window's thread,
            // so both take the mutex.
            const QMutexLocker lock(&mutex);
            reading = folder;
        };
        QVector<FolderFiles> found;
        for (const QString &root : roots) {
            if (tree) {
                found += PictureTree::walk(root, pattern, skipped, cancel_, tell);
            } else if (!cancel_) {
                // Without subfolders, cancelling takes effect between two folders; one already
                // begun is listed to its end.
                tell(root);
                found.append({ root, GeneralModule::listFiles(root, pattern) });
            }
        }
        return found;
    };
    QFutureWatcher<QVector<FolderFiles>> watcher;
    QEventLoop loop;
    // Connected before setFuture, so that the end of even a very short read is not missed.
    connect(&watcher, &QFutureWatcher<QVector<FolderFiles>>::finished, &loop, &QEventLoop::quit);
    QTimer pace;
    connect(&pace, &QTimer::timeout, this, [&] {
        const QMutexLocker lock(&mutex);
        showProgress(tr("Reading folders..."), reading);
    });
    // Shown at once, since the timer first fires after 100 ms.
    showProgress(tr("Reading folders..."), roots.first());
    watcher.setFuture(QtConcurrent::run(read));
    // The label changes at most ten times a second, however quickly the worker moves from folder
    // to folder.
    pace.start(100);
    if (!watcher.isFinished()) {
        // Serves the window, the timer and Cancel until the worker is done. A cancelled read also
        // comes through here, and its result still goes on to loadFolders with cancel_ set.
        loop.exec();
    }
    return watcher.result();
}

void frmLoadFiles::loadFolders(const QVector<FolderFiles> &folders, bool followList)
{
    lblFeedback->setText(tr("Loading pictures..."));
    lblFeedback->repaint();
    const qsizetype total = PictureTree::fileCount(folders);
    qsizetype folder = 0;
    qsizetype folderEnd = folders.isEmpty() ? 0 : folders.first().names.size();
    KeepAlive pace;
    const auto progress = [&](qsizetype i, qint32) {
        // Finds the group that file i belongs to, stepping over empty ones. With groups of 2, 0
        // and 3 files, folderEnd starts at 2; at i = 2 the loop passes group 1 (end still 2) and
        // stops at group 2 (end 5). The second condition keeps the index inside the list.
        while (i >= folderEnd && folder + 1 < folders.size()) {
            folderEnd += folders[++folder].names.size();
        }
        // Updates are spaced out by KeepAlive, but the last file is shown regardless, so the
        // figures end at the total.
        if (pace.due() || i + 1 == total) {
            const QString done = tr("Loading pictures... %1 of %2").arg(i + 1).arg(total);
            if (followList) {
                filPicturesToLoad->setCurrentRow(int(i));
                lblFeedback->setText(done);
            } else {
                showProgress(done, folders[folder].folder);
            }
            lblFeedback->repaint();
            pace.breathe(QEventLoop::AllEvents); // Cancel, the only control left enabled, is heard
        }
    };
    // Given the address of cancel_, so a request made while the callback handles events reaches
    // the running load.
    const qint32 count = GeneralModule::LoadPictureFiles(folders, progress, &cancel_);
    // Kept before setLoading(false), which clears the flag.
    const bool cancelled = cancel_;
    setLoading(false);
    lblFeedback->setText(tr("%n new picture(s) loaded", nullptr, int(count))
        + (cancelled ? tr(" (cancelled: the rest was not loaded)") : QString()));
}

void frmLoadFiles::setLoading(bool loading)
{
    loading_ = loading;
    // Cleared at the start and at the end, so an old request cannot stop the next load.
    cancel_ = false;
    if (loading) {
        GeneralModule::ShowBusyPointer();
    } else {
        GeneralModule::ShowNormalPointer();
    }
    for (QWidget *control : std::initializer_list<QWidget *> {
             drvPicturesToLoad, dirPicturesToLoad, filPicturesToLoad, txtPictureTypes, chkSubfolders, cmdLoad }) {
        control->setEnabled(!loading);
    }
    cmdCancel->setText(loading ? tr("&Cancel") : tr("Exit"));
    if (!loading) {
        // The tooltip still names the last folder shown, which no longer applies once loading is
        // over.
        lblFeedback->setToolTip(QString());
    }
}

void frmLoadFiles::showProgress(const QString &text, const QString &folder)
{
    // At least 200 pixels, so that a very narrow label still gets a readable part of the path. The
    // middle is cut, which keeps the start and the last folder's name; the tooltip has the whole
    // path.
    const int width = qMax(lblFeedback->width(), 200);
    lblFeedback->setText(text + u'\n' + lblFeedback->fontMetrics().elidedText(folder, Qt::ElideMiddle, width));
    lblFeedback->setToolTip(folder);
}

void frmLoadFiles::cmdCancel_Click()
{
    // Goes through reject(), so the button, Esc and the close box follow the same rule.
    reject();
}

void frmLoadFiles::reject()
{
    // While loading, closing the window or Esc asks the load to stop; what was loaded stays.
    if (loading_) {
        cancel_ = true;
        // The window stays open until the load has wound up and shown its count; the next request
        // then closes it.
        return;
    }
    QDialog::reject();
}
