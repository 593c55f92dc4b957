// The peak memory of the program's own paths on an album of 100,000 pictures (or --pictures=N) and 10,000
// paragraphs: opening it with its chapter list, loading a folder of 20,000 files, re-pointing 20,000 moved
// pictures, the three kinds of selection, reading a screen, browsing the pictures not indexed yet and
// indexing them with "Next Picture". The album is written by a child process, so that only the program's
// paths are measured here; each line gives the peak so far, what the step added to it and the step's time.
// Exits with 1 when the peak reaches 500 MB.
#include "AlbumSize.h"

#include "catalogue/FileList.h"
#include "catalogue/FolderList.h"
#include "catalogue/PictureBox.h"
#include "catalogue/frmEditImage.h"
#include "catalogue/frmLoadFiles.h"
#include "catalogue/frmReloadPictures.h"
#include "platform/ProgramFolder.h"
#include "reader/frmVistamo.h"
#include "selection/PictureSelection.h"
#include "store/AlbumAccess.h"
#include "store/GeneralModule.h"
#include "story/ChapterOperations.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <stdexcept>

using namespace GeneralModule;

namespace {

constexpr int kShown = 30000; // the first pictures, not indexed, with files: what screens and the walk show
// The same count serves three folders: the files to load, the moved pictures in the album, and the
// files waiting at their new place. The checks in measure() rely on these being equal.
constexpr int kFolderFiles = 20000;
constexpr int kChapters = 100;
constexpr int kParagraphsPerChapter = 100;
constexpr long kLimitMb = 500;
constexpr int kScreens = 20;  // of each kind: one new selection and the screen after it

const char *kSeasons[] = { "Spring", "Summer", "Autumn", "Winter" };
const char *kPersons[] = { "Ann", "Bob", "Carl", "Dora", "Eve", "Frank", "Gina", "Hugo" };

// Six digits with leading zeros, so n = 42 gives /shown/IMG_000042.JPG.
QString shownFile(const QString &dir, int n)
{
    return dir + QStringLiteral("/shown/IMG_%1.JPG").arg(n, 6, 10, QLatin1Char('0'));
}
// The name must match what touchFiles() creates, five digits included: moved picture 7 is
// old/IMG_00007.JPG in the album and new/IMG_00007.JPG on disk.
QString movedFile(const QString &dir, const char *folder, int n)
{
    return dir + u'/' + QLatin1String(folder) + QStringLiteral("/IMG_%1.JPG").arg(n, 5, 10, QLatin1Char('0'));
}

void touchFiles(const QString &folder, int count)
{
    QDir().mkpath(folder);
    for (int n = 0; n < count; ++n) {
        // Opening for writing creates an empty file, and the temporary QFile closes it at the end
        // of the statement.
        QFile(folder + QStringLiteral("/IMG_%1.JPG").arg(n, 5, 10, QLatin1Char('0'))).open(QIODevice::WriteOnly);
    }
}

// The album and its files: pictures not indexed first, then indexed ones, 20,000 of them moved to another
// folder among them; a story of 100 chapters of 100 paragraphs, the first of which shows every picture,
// the second three characteristics, the third one folder.
void writeAlbum(const QString &dir)
{
    const QString small = dir + QStringLiteral("/small.jpg");
    QImage picture(640, 480, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    picture.save(small, "JPG", 90);
    QDir().mkpath(dir + QStringLiteral("/shown"));
    touchFiles(dir + QStringLiteral("/load"), kFolderFiles);
    touchFiles(dir + QStringLiteral("/new"), kFolderFiles);
    const QString album = dir + QStringLiteral("/big.alb");
    QFile::copy(albumTemplatePath(), album);
    // QFile::copy takes over the template's permissions, so write access is set here in case the
    // template is read-only.
    QFile::setPermissions(album, QFile::ReadOwner | QFile::WriteOwner);
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(album).constData(), &db);
    // One transaction around all the inserts; otherwise SQLite would commit each row on its own,
    // which is far slower.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *image = nullptr;
    sqlite3_prepare_v2(
        db, "INSERT INTO Image (File, Legend, Car0, Car1, Car3, Car6) VALUES (?, ?, ?, ?, ?, ?)", -1, &image, nullptr);
    // With 100,000 pictures this is 70,000 / 20,000 = 3 in whole numbers: n = 30,000, 30,003 and
    // so on up to 89,997 are the moved pictures, and rest / stride numbers them 0 to 19,999
    // without a gap.
    const int stride = (albumPictures() - kShown) / kFolderFiles;
    for (int n = 0; n < albumPictures(); ++n) {
        const bool shown = n < kShown;
        const int rest = n - kShown;
        QString file;
        if (shown) {
            file = shownFile(dir, n);
            // A link, so that the 30,000 shown pictures share one JPEG on disk.
            QFile::link(small, file);
        } else if (rest % stride == 0 && rest / stride < kFolderFiles) {
            file = movedFile(dir, "old", rest / stride);
        } else {
            // Folders of 500 pictures by number. Folder 100, which the third kind of paragraph
            // names, covers n = 50,000 to 50,499; 167 of these are moved pictures, which leaves
            // 333 rows with that folder in their path.
            file = QStringLiteral("/home/me/Pictures/%1/IMG_%2.JPG").arg(n / 500).arg(n % 500, 4, 10, QLatin1Char('0'));
        }
        const QByteArray utf8 = file.toUtf8();
        const QByteArray legend = shown ? QByteArray() : QByteArray("Picture ") + QByteArray::number(n);
        const QByteArray year = shown ? QByteArray("-") : QByteArray::number(1990 + n % 30);
        sqlite3_bind_text(image, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(image, 2, legend.constData(), int(legend.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(image, 3, year.constData(), int(year.size()), SQLITE_TRANSIENT);
        // The season follows from the person in Car3, as both come from n: Ann (n % 8 = 0) is
        // always in Spring and Bob (1) always in Summer. Of those two, only Bob's pictures meet
        // the "Summer;Autumn" of the second kind of paragraph, so changing either list can leave
        // that selection empty.
        sqlite3_bind_text(image, 4, shown ? "-" : kSeasons[n % 4], -1, SQLITE_STATIC);
        sqlite3_bind_text(image, 5, shown ? "-" : kPersons[n % 8], -1, SQLITE_STATIC);
        // Dividing by 8 first makes this person vary independently of the one in Car3: 64 indexed
        // pictures in a row go through all 64 pairs.
        sqlite3_bind_text(image, 6, shown ? "-" : kPersons[(n / 8) % 8], -1, SQLITE_STATIC);
        sqlite3_step(image);
        sqlite3_reset(image);
    }
    sqlite3_finalize(image);
    sqlite3_stmt *chapter = nullptr;
    sqlite3_stmt *paragraph = nullptr;
    sqlite3_prepare_v2(db,
        "INSERT INTO Chapter (Id, Name, PreviousChapter, NextChapter, FirstParagraph) VALUES (?, ?, ?, ?, ?)", -1,
        &chapter, nullptr);
    sqlite3_prepare_v2(db,
        "INSERT INTO Paragraph (Id, Chapter, PreviousParagraph, NextParagraph, Text, Car1, Car3, FileSelection) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        -1, &paragraph, nullptr);
    const QByteArray folder = QByteArray("/home/me/Pictures/100/*.jpg");
    for (int c = 1; c <= kChapters; ++c) {
        // Paragraph ids run on through the chapters: chapter 3 starts at 201 and ends at 300.
        const int first = (c - 1) * kParagraphsPerChapter + 1;
        const QByteArray name = "Chapter " + QByteArray::number(c);
        sqlite3_bind_int(chapter, 1, c);
        sqlite3_bind_text(chapter, 2, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(chapter, 3, c - 1);
        // 0 ends the chain, here after the last chapter and above before the first one.
        sqlite3_bind_int(chapter, 4, c < kChapters ? c + 1 : 0);
        sqlite3_bind_int(chapter, 5, first);
        sqlite3_step(chapter);
        sqlite3_reset(chapter);
        for (int p = first; p < first + kParagraphsPerChapter; ++p) {
            const int kind = p % 3; // 1: every picture, 2: three characteristics, 0: one folder
            const QByteArray text = "Paragraph " + QByteArray::number(p) + " of the story, with <[3]> in <[1]>.";
            sqlite3_bind_int(paragraph, 1, p);
            sqlite3_bind_int(paragraph, 2, c);
            sqlite3_bind_int(paragraph, 3, p > first ? p - 1 : 0);
            // Paragraph links stay inside their chapter: 101 has no previous paragraph and 200 no
            // next one, both written as 0.
            sqlite3_bind_int(paragraph, 4, p + 1 < first + kParagraphsPerChapter ? p + 1 : 0);
            sqlite3_bind_text(paragraph, 5, text.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(paragraph, 6, kind == 2 ? "Summer;Autumn" : "*", -1, SQLITE_STATIC);
            sqlite3_bind_text(paragraph, 7, kind == 2 ? "Ann;Bob" : "*", -1, SQLITE_STATIC);
            // SQLITE_STATIC makes SQLite keep the pointer without copying, so folder has to
            // outlive the loops.
            sqlite3_bind_text(paragraph, 8, kind == 0 ? folder.constData() : "", -1, SQLITE_STATIC);
            sqlite3_step(paragraph);
            sqlite3_reset(paragraph);
        }
    }
    // Both statements go before sqlite3_close, which refuses to close a connection that still has
    // open statements.
    sqlite3_finalize(chapter);
    sqlite3_finalize(paragraph);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

struct Memory {
    long peak = 0; // VmHWM, in megabytes
    long resident = 0; // VmRSS
};

// Reads the kernel's own figures, so it works on Linux only; a value that is not found stays 0.
Memory memory()
{
    Memory m;
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n')) {
        const auto kb = [&](const char *key) {
            // Takes the number after the key and turns kB into whole megabytes, rounded down:
            // "VmHWM: 512000 kB" gives 500.
            return line.mid(int(std::strlen(key))).trimmed().split(' ').value(0).toLong() / 1024;
        };
        if (line.startsWith("VmHWM:")) {
            m.peak = kb("VmHWM:");
        } else if (line.startsWith("VmRSS:")) {
            m.resident = kb("VmRSS:");
        }
    }
    return m;
}

// The highest peak seen after a step; main() compares it with the limit.
long worst = 0;

// A step that did not do its work measures nothing.
void require(bool done, const char *what)
{
    if (!done) {
        // The exception passes through step() before its line is printed and ends the run in
        // main() with exit code 1.
        throw std::runtime_error(what);
    }
}

// The "+" figure is the growth of the process's high-water mark, not what the step used: after a
// peak of 300 MB, a step that climbs to 250 MB prints +0. The order of the steps therefore affects
// their figures.
void step(const char *name, const std::function<void()> &work)
{
    const Memory before = memory();
    QElapsedTimer timer;
    timer.start();
    work();
    // Work the step left in the event queue counts towards its time and its peak.
    QCoreApplication::processEvents();
    const qint64 elapsed = timer.elapsed();
    const Memory after = memory();
    worst = qMax(worst, after.peak);
    std::printf("memory_%s: peak_mb=%ld (+%ld) resident_mb=%ld, %lld ms\n", name, after.peak, after.peak - before.peak,
        after.resident, elapsed);
    std::fflush(stdout);
}

// The selection reads the current row of the shared rsParagraph, so the row has to be found first.
// The bound of kShown candidates is the number of pictures that have a file.
void selectParagraph(qint32 id)
{
    rsParagraph->FindFirst(QStringLiteral("[Id]=%1").arg(id));
    SilentProgress label;
    pictureSelection().SelectParagraphPictures(*rsParagraph, label, kShown);
}

// The next screen, and the events that run while the user looks at it (the look-ahead among them).
void nextScreen(frmVistamo &form)
{
    form.cmdNextImages_Click();
    // repaint() paints at once, where update() would only queue the painting.
    form.repaint();
    QCoreApplication::processEvents();
}

// The steps build on each other: all need the album opened by the second one, and the last walks
// through the selection that browsing leaves behind.
void measure(const QTemporaryDir &dir)
{
    // An empty step, to print what the process takes before any work on the album.
    step("start", [] {});
    step("open_and_list_chapters", [&] {
        require(OpenAlbum(dir.filePath(QStringLiteral("big.alb")))
                && ChapterOperations::chapterNamesInOrder().size() == kChapters,
            "cannot open the album");
    });
    step("load_folder_window", [&] {
        // The window is destroyed when the lambda returns, before step() reads the memory again:
        // it counts in the peak, but the resident figure is taken without it.
        frmLoadFiles window;
        window.show();
        window.dirPicturesToLoad->setPath(dir.filePath(QStringLiteral("load")));
        window.filPicturesToLoad->refresh();
        window.cmdLoad_Click();
        require(rsImage->RecordCount() == albumPictures() + kFolderFiles, "the folder was not loaded");
    });
    step("reload_moved_window", [&] {
        frmReloadPictures window;
        window.show();
        const QString old = dir.filePath(QStringLiteral("old")) + u'/';
        // The entry must match with its closing slash; value(0) gives null when the list has no
        // such folder, and then no item is current.
        window.lstOldReferences->setCurrentItem(window.lstOldReferences->findItems(old, Qt::MatchExactly).value(0));
        window.dirNewReferences->setPath(dir.filePath(QStringLiteral("new")) + u'/');
        window.cmdReloadPictures_Click();
        // Only the last moved picture, new/IMG_19999.JPG, is looked up, standing for all of them.
        rsImage->FindFirst(QStringLiteral("[File]='%1'").arg(movedFile(dir.path(), "new", kFolderFiles - 1)));
        require(!rsImage->NoMatch(), "the moved pictures were not re-pointed");
    });
    step("select_all_three_characteristics_folder", [] {
        pickAtRandom = true;
        // Ids 1, 2 and 3 leave 1, 2 and 0 when divided by 3, which makes one paragraph of each
        // kind.
        for (qint32 id : { 1, 2, 3 }) {
            selectParagraph(id);
            require(pictureSelection().candidateCount() > 0, "a selection found nothing");
        }
    });
    // Whatever this call costs falls between two steps: no "+" figure or time includes it, but the
    // peak does.
    frmVistamo &form = readerForm();
    step("read_screens", [&] {
        // Static, because reader.CallingForm keeps pointing to it after this lambda has returned.
        static QWidget mainWindow;
        mainWindow.setObjectName(QStringLiteral("frmOpenChapter"));
        reader.CallingForm = &mainWindow;
        reader.CurrentChapter = 1;
        reader.CurrentParagraph = 1;
        form.resize(2400, 1000);
        form.show();
        form.Nblines = 4;
        for (int i = 0; i < kScreens; ++i) {
            form.DisplayParagraph();
            nextScreen(form);
        }
        // Tags count from 0, so this is the 21st picture, the last of a full screen at this size
        // with Nblines at 4.
        require(!form.tag[20].isEmpty(), "the reader did not fill its screen");
    });
    step("browse_undefined", [&] {
        // The mark that writeAlbum() puts in the characteristics of the pictures not indexed yet.
        reader.ImageSelection = QStringLiteral("-");
        for (int i = 0; i < kScreens; ++i) {
            form.DisplayUndefined(QString(), kShown);
            nextScreen(form);
        }
        require(!form.tag[20].isEmpty() && pictureSelection().candidateCount() > 1000,
            "the browsing screen was not filled");
    });
    step("index_next_picture_walk", [&] {
        frmEditImage &index = editImageForm();
        index.resize(1280, 800);
        // Continues with the shared selection filled by browse_undefined, so this step cannot run
        // before it.
        index.PictureFile = pictureSelection().NextPictureFile(false, true);
        pictureSelection().AcceptPicture();
        index.show();
        for (int i = 0; i < 500; ++i) {
            index.cmdNextImage_Click();
        }
        require(index.isVisible() && index.imgImage->isVisible(), "the walk did not show its pictures");
        index.hide();
    });
    form.hide();
}

} // namespace

int main(int argc, char **argv)
{
    // The child's side of the run: the same program, started below with the folder and the number
    // of pictures, so that both processes agree on the album's size.
    if (argc == 4 && std::strcmp(argv[1], "--write-album") == 0) {
        QCoreApplication app(argc, argv);
        setProgramFolder(QStringLiteral(LUMIBOOK_BUILD_DIR));
        albumPictures() = std::atoi(argv[3]);
        writeAlbum(QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    takeAlbumSize(argc, argv);
    // Qt chooses its platform when the QApplication is constructed, so this comes before it; no
    // display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setProgramFolder(QStringLiteral(LUMIBOOK_BUILD_DIR));
    QTemporaryDir dir;
    // Settings go to the temporary folder, which keeps the user's own out of the run.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
    // execute() waits for the child and gives a negative result when it cannot start or crashes,
    // so the test for 0 covers these cases too.
    if (QProcess::execute(QString::fromLocal8Bit(argv[0]),
            { QStringLiteral("--write-album"), dir.path(), QString::number(albumPictures()) })
        != 0) {
        std::fprintf(stderr, "the album was not written\n");
        return 1;
    }
    try {
        measure(dir);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        // The album lies in dir, which is deleted on return, so it is closed first.
        CloseAlbum();
        return 1;
    }
    CloseAlbum();
    std::printf("memory_peak_mb=%ld at %d pictures (limit %ld)\n", worst, albumPictures(), kLimitMb);
    // Exactly 500 MB already fails; 499 passes.
    return worst < kLimitMb ? 0 : 1;
}
