// Loading a folder of 20,000 files into an album of 100,000 pictures (or --pictures=N), and re-pointing
// 20,000 moved pictures, against the same work done with raw SQLite statements in one transaction. The
// windows' own paths are timed too, against the same baselines, to show what their progress display costs.
// A tree of 100,000 files in 2,000 folders is loaded against the same files loaded from one folder. The load
// with the search index kept is timed against the load without it.
#include "AlbumSize.h"
#include "RatioMain.h"
#include "RawAlbum.h"

#include "catalogue/FileList.h"
#include "catalogue/FolderList.h"
#include "catalogue/FolderListing.h"
#include "catalogue/MovedPictures.h"
#include "catalogue/PictureLoading.h"
#include "catalogue/PictureTree.h"
#include "catalogue/frmLoadFiles.h"
#include "catalogue/frmReloadPictures.h"
#include "platform/ProgramFolder.h"
#include "store/AlbumAccess.h"
#include "store/CommonProcedures.h"
#include "store/Database.h"
#include "store/SearchIndex.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QListWidget>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <unistd.h>

#include <functional>

namespace {

// Size of the folder to load and also the number of moved pictures. takeAlbumSize() refuses albums
// smaller than this, so the stride in setup() is at least 1.
constexpr int kFolderFiles = 20000;
// The odd half of these links, 1,000, points at moved pictures. It must not exceed kFolderFiles,
// or a link would name a picture the album does not have.
constexpr int kLinks = 2000;
// Used by both sides: parsed as a FilePattern by the program, split at the semicolons for QDir by
// rawLoad().
const QString kPattern = QStringLiteral("*.jpg;*.gif;*.bmp;*.jpeg;*.jpe");

// Paths of the test files, fixed once setup() has run. The temporary folder is a member, so the
// files last as long as this object.
struct Setup {
    QTemporaryDir dir;
    QString album;
    QString loadFolder; // 20,000 files the album does not hold
    QString oldFolder; // where 20,000 of the album's pictures were, ending with '/'
    QString newFolder; // where they are now, ending with '/'
};

// Pads to five digits: 7 gives "IMG_00007.JPG".
QString fileName(int i)
{
    return QStringLiteral("IMG_%1.JPG").arg(i, 5, 10, QLatin1Char('0'));
}

// The files stay empty, since loading and re-pointing here need their names and their existence,
// not their contents. The temporary QFile closes each one at once.
void makeFiles(const QString &folder)
{
    QDir().mkpath(folder);
    for (int i = 0; i < kFolderFiles; ++i) {
        QFile(folder + u'/' + fileName(i)).open(QIODevice::WriteOnly);
    }
}

const Setup &setup()
{
    static Setup s = [] {
        Setup s;
        s.album = s.dir.filePath(QStringLiteral("big.alb"));
        s.loadFolder = s.dir.filePath(QStringLiteral("load"));
        s.oldFolder = s.dir.filePath(QStringLiteral("old")) + u'/';
        s.newFolder = s.dir.filePath(QStringLiteral("new")) + u'/';
        makeFiles(s.loadFolder);
        makeFiles(s.newFolder);
        QFile::copy(QStringLiteral(LUMIBOOK_BUILD_DIR "/Album.tpl"), s.album);
        QFile::setPermissions(s.album, QFile::ReadOwner | QFile::WriteOwner);
        sqlite3 *db = nullptr;
        sqlite3_open(QFile::encodeName(s.album).constData(), &db);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt *image = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO Image (File, Legend) VALUES (?, '')", -1, &image, nullptr);
        // 20,000 pictures spread over the album, every fifth one at 100,000, are those that were moved.
        const int stride = albumPictures() / kFolderFiles;
        for (int i = 0; i < albumPictures(); ++i) {
            const QString file = i % stride == 0 && i / stride < kFolderFiles
                ? s.oldFolder + fileName(i / stride)
                : QStringLiteral("/photos/roll%1/IMG_%2.JPG").arg(i / 500).arg(i, 6, 10, QLatin1Char('0'));
            const QByteArray utf8 = file.toUtf8();
            sqlite3_bind_text(image, 1, utf8.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(image);
            sqlite3_reset(image);
        }
        sqlite3_finalize(image);
        sqlite3_stmt *link = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO LinkedImages (ParagraphId, File) VALUES (?, ?)", -1, &link, nullptr);
        for (int i = 0; i < kLinks; ++i) {
            const QByteArray file
                = (i % 2 ? s.oldFolder + fileName(i) : QStringLiteral("/photos/other%1.jpg").arg(i)).toUtf8();
            sqlite3_bind_int(link, 1, i + 1);
            sqlite3_bind_text(link, 2, file.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(link);
            sqlite3_reset(link);
        }
        sqlite3_finalize(link);
        // The album maps no photo data onto its characteristics, so that loading is timed alone here: reading the
        // photographs' data as they are loaded is bench_photodata's.
        sqlite3_exec(db, "INSERT INTO Params (Param, Value) VALUES ('PhotoDataMapping', '-1,-1,-1,-1,-1,-1,-1')", nullptr,
            nullptr, nullptr);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return s;
    }();
    return s;
}

// Opens the album through the program for as long as the object lives. Closing it in the
// destructor matters to the baselines, whose RawAlbum takes an exclusive lock on the same file.
struct EngineAlbum {
    EngineAlbum()
    {
        GeneralModule::setProgramFolder(QStringLiteral(LUMIBOOK_BUILD_DIR));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(setup().dir.filePath(QStringLiteral("config"))));
        // Without an album nothing can be measured, so the whole program stops.
        if (!GeneralModule::OpenAlbum(setup().album)) {
            std::abort();
        }
    }
    ~EngineAlbum() { GeneralModule::CloseAlbum(); }
    // Called as album.exec(sql), like RawAlbum::exec(), which lets repeat() take either type.
    static void exec(const QString &sql)
    {
        GeneralModule::dbAlbum->aboutToWrite(); // no scan stays open, so the journal can be emptied
        GeneralModule::dbAlbum->exec(sql);
    }
};

// Puts the album back as it was before the timed work, with an empty journal, so that no run pays for
// folding in the journal of another.
const QString kCheckpoint = QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)");
// Undoes a reload in one table by swapping the folder at the start of the path. If the new folder
// were "/t/new/", 7 characters, substr(File, 1, 7) would pick its pictures and substr(File, 8)
// would be the name put behind the old folder. SQLite counts characters from 1.
QString moveBack(const char *table)
{
    const Setup &s = setup();
    return QStringLiteral("UPDATE %1 SET File = '%2' || substr(File, %3) WHERE substr(File, 1, %4) = '%5'")
        .arg(QLatin1String(table), s.oldFolder)
        .arg(s.newFolder.size() + 1)
        .arg(s.newFolder.size())
        .arg(s.newFolder);
}

// The rows made by setup() have the rowids 1 to albumPictures(), so what lies above was loaded.
// This counts on a template without pictures.
QStringList afterLoad()
{
    return { QStringLiteral("DELETE FROM Image WHERE rowid > %1").arg(albumPictures()), kCheckpoint };
}
// Both tables, because a reload also changes the links.
QStringList afterReload()
{
    return { moveBack("Image"), moveBack("LinkedImages"), kCheckpoint };
}

// A wrong count marks the run as failed, and RatioReporter leaves failed runs out, so no ratio is
// made from work that was not done.
void check(benchmark::State &state, qint64 count, qint64 expected)
{
    if (count != expected) {
        state.SkipWithError(QStringLiteral("counted %1, expected %2").arg(count).arg(expected).toUtf8().constData());
    }
}

// Times `work`, checks its count and puts the album back between the runs.
template <typename Album>
void repeat(benchmark::State &state, const Album &album, const std::function<qint64()> &work, qint64 expected,
    const QStringList &restore)
{
    // The restoring is needed for the count as well as for fair times: a second load into the same
    // album would find its files there and count 0 instead of 20,000. It happens with the clock
    // stopped.
    for (auto _ : state) {
        check(state, work(), expected);
        state.PauseTiming();
        for (const QString &sql : restore) {
            album.exec(sql);
        }
        state.ResumeTiming();
    }
}

void LoadFolder_ours(benchmark::State &state)
{
    const QString folder = setup().loadFolder;
    const auto load = [&]() -> qint64 {
        // Listing the folder is part of the timed work, as it is in rawLoad(). The result of
        // parse() is used at once, so kPattern must be a valid pattern.
        const QStringList names = GeneralModule::listFiles(folder, *FilePattern::parse(kPattern));
        return GeneralModule::LoadPictureFiles(folder, names);
    };
    // The temporary EngineAlbum lives until repeat() returns, so the album stays open for all
    // iterations and is closed before the next benchmark.
    repeat(state, EngineAlbum(), load, kFolderFiles, afterLoad());
}

qint64 rawLoad(const RawAlbum &raw, const QString &folder)
{
    QDir dir(folder);
    dir.setNameFilters(kPattern.split(u';'));
    dir.setFilter(QDir::Files);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    const QStringList names = dir.entryList();
    // The unique index on File refuses a file held already: one statement a file, no look-up before.
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(raw.db,
        "INSERT OR IGNORE INTO Image (File, Legend, Car0, Car1, Car2, Car3, Car4, Car5, Car6, Car7, Car8, Car9, Car10, "
        "Car11) VALUES (?, '', '-', '-', '-', '-', '-', '-', '-', '-', '-', '-', '-', '-')",
        -1, &insert, nullptr);
    qint64 count = 0;
    sqlite3_exec(raw.db, "BEGIN", nullptr, nullptr, nullptr);
    for (const QString &name : names) {
        const QByteArray file = (folder + u'/' + name).toUtf8();
        sqlite3_bind_text(insert, 1, file.constData(), int(file.size()), SQLITE_STATIC);
        if (sqlite3_step(insert) == SQLITE_DONE) {
            count += sqlite3_changes(raw.db);
        }
        sqlite3_reset(insert);
    }
    sqlite3_exec(raw.db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(insert);
    return count;
}

void LoadFolder_baseline(benchmark::State &state)
{
    const RawAlbum raw(setup().album);
    repeat(
        state, raw, [&] { return rawLoad(raw, setup().loadFolder); }, kFolderFiles, afterLoad());
}

// The same load with the album's search index kept (the load, then the folding of its rows into the index that the
// Find window does when it opens), against the load into the album as earlier versions left it, without the index,
// its queue and its triggers; the rows removed after each run leave the index too.
void LoadFolderIndexed(benchmark::State &state, bool indexed)
{
    const EngineAlbum album;
    const QString folder = setup().loadFolder;
    SearchIndex &index = GeneralModule::dbAlbum->searchIndex();
    if (!indexed) {
        for (const QString &trigger : SearchIndex::triggers()) {
            album.exec(QStringLiteral("DROP TRIGGER ") + trigger.section(u' ', 2, 2));
        }
        album.exec(QStringLiteral("DROP TABLE SearchQueue"));
        album.exec(QStringLiteral("DROP TABLE SearchIndex"));
        album.exec(QStringLiteral("VACUUM"));  // no pages the index left free for the load to fill
    }
    for (auto _ : state) {
        const QStringList names = GeneralModule::listFiles(folder, *FilePattern::parse(kPattern));
        check(state, GeneralModule::LoadPictureFiles(folder, names), kFolderFiles);
        if (indexed) {
            index.update();
        }
        state.PauseTiming();
        album.exec(afterLoad().constFirst());
        if (indexed) {
            index.update();
        }
        album.exec(kCheckpoint);
        state.ResumeTiming();
    }
    index.makeCurrent();  // the index again
}

// The window's own path: the folder chosen (with its subfolders, read off the user-interface thread, when
// `subfolders`), loaded with the progress shown and Cancel offered.
void loadInWindow(benchmark::State &state, const QString &folder, bool subfolders, qint64 added)
{
    EngineAlbum album;
    for (auto _ : state) {
        state.PauseTiming();
        frmLoadFiles window;
        window.show();
        window.chkSubfolders->setChecked(subfolders);
        window.dirPicturesToLoad->setPath(folder);
        state.ResumeTiming();
        // The window lists the folder when it is chosen; time that and the load.
        window.filPicturesToLoad->refresh();
        window.cmdLoad_Click();
        state.PauseTiming();
        check(state, GeneralModule::rsImage->RecordCount(), albumPictures() + added);
        for (const QString &sql : afterLoad()) {
            album.exec(sql);
        }
        state.ResumeTiming();
    }
}

void LoadFolderWindow_ours(benchmark::State &state) { loadInWindow(state, setup().loadFolder, false, kFolderFiles); }

constexpr int kTreeFolders = 2000;
constexpr int kTreeFiles = 100000;

// The same files twice: spread over a tree of years and rolls, and all in one folder.
struct Tree {
    QString root;
    QString flat;
};

const Tree &tree()
{
    static const Tree t = [] {
        Tree t { setup().dir.filePath(QStringLiteral("tree")), setup().dir.filePath(QStringLiteral("flat")) };
        QDir().mkpath(t.flat);
        const int perFolder = kTreeFiles / kTreeFolders;
        for (int f = 0; f < kTreeFolders; ++f) {
            const QString folder = t.root + QStringLiteral("/%1/roll%2").arg(2000 + f / 100).arg(f % 100);
            QDir().mkpath(folder);
            for (int i = 0; i < perFolder; ++i) {
                const QString name = QStringLiteral("IMG_%1.JPG").arg(f * perFolder + i, 6, 10, QLatin1Char('0'));
                QFile(folder + u'/' + name).open(QIODevice::WriteOnly);
                QFile(t.flat + u'/' + name).open(QIODevice::WriteOnly);
            }
        }
        ::sync();
        return t;
    }();
    return t;
}

void LoadTree_ours(benchmark::State &state)
{
    const QString root = tree().root;
    const auto load = [&]() -> qint64 {
        const std::atomic_bool cancel = false;
        return GeneralModule::LoadPictureFiles(PictureTree::walk(root, *FilePattern::parse(kPattern), {}, cancel));
    };
    repeat(state, EngineAlbum(), load, kTreeFiles, afterLoad());
}

void LoadTree_baseline(benchmark::State &state)
{
    const QString flat = tree().flat;
    const auto load = [&]() -> qint64 {
        return GeneralModule::LoadPictureFiles(flat, GeneralModule::listFiles(flat, *FilePattern::parse(kPattern)));
    };
    repeat(state, EngineAlbum(), load, kTreeFiles, afterLoad());
}

// The tree in the window against the same files from one folder in the window.
void LoadTreeWindow_ours(benchmark::State &state) { loadInWindow(state, tree().root, true, kTreeFiles); }

void LoadTreeWindow_baseline(benchmark::State &state) { loadInWindow(state, tree().flat, false, kTreeFiles); }

// The program's function returns how many pictures it re-pointed, and that must be 20,000. The
// links are changed back between rounds but not counted.
void ReloadMoved_ours(benchmark::State &state)
{
    const Setup &s = setup();
    repeat(
        state, EngineAlbum(), [&]() -> qint64 { return GeneralModule::ReloadMovedPictures(s.oldFolder, s.newFolder); },
        kFolderFiles, afterReload());
}

// The reload done by hand in three stages: collect the pictures of the old folder, re-point those
// whose file exists in the new one, then let the links follow. Returns the number of pictures,
// without the links.
qint64 rawReload(const RawAlbum &raw)
{
    const Setup &s = setup();
    sqlite3_stmt *select = nullptr;
    sqlite3_stmt *update = nullptr;
    sqlite3_stmt *links = nullptr;
    sqlite3_stmt *relink = nullptr;
    sqlite3_prepare_v2(
        raw.db, "SELECT rowid, File FROM Image WHERE File LIKE ? ESCAPE '\\' ORDER BY rowid", -1, &select, nullptr);
    sqlite3_prepare_v2(raw.db, "UPDATE Image SET File = ? WHERE rowid = ?", -1, &update, nullptr);
    sqlite3_prepare_v2(raw.db, "SELECT rowid, File FROM LinkedImages", -1, &links, nullptr);
    sqlite3_prepare_v2(raw.db, "UPDATE LinkedImages SET File = ? WHERE rowid = ?", -1, &relink, nullptr);
    // The old folder followed by a name that contains a dot.
    const QByteArray pattern = (s.oldFolder + QStringLiteral("%.%")).toUtf8();
    sqlite3_bind_text(select, 1, pattern.constData(), -1, SQLITE_STATIC);
    // Rows are gathered first and the query is closed, so the updates do not change the column a
    // running query is still reading.
    QVector<qint64> rows;
    QStringList files;
    while (sqlite3_step(select) == SQLITE_ROW) {
        rows.append(sqlite3_column_int64(select, 0));
        files.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(select, 1))));
    }
    sqlite3_finalize(select);
    qint64 count = 0;
    QHash<QString, QString> moved;
    sqlite3_exec(raw.db, "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 0; i < rows.size(); ++i) {
        // Keeps the name and changes the folder. A picture without a file at the new place keeps
        // its old path, is not counted and does not enter moved.
        const QString newPath = s.newFolder + GeneralModule::FileNameOf(files[i]);
        if (!QFileInfo(newPath).isFile()) {
            continue;
        }
        const QByteArray utf8 = newPath.toUtf8();
        sqlite3_bind_text(update, 1, utf8.constData(), int(utf8.size()), SQLITE_STATIC);
        sqlite3_bind_int64(update, 2, rows[i]);
        if (sqlite3_step(update) == SQLITE_DONE) {
            ++count;
            // Keyed by the old path in lower case, so that a link spelled with other capitals
            // still finds its picture; the lookup below lowers its side too.
            moved.insert(files[i].toLower(), newPath);
        }
        sqlite3_reset(update);
    }
    // The same two stages for the links: read to the end, then write. Of the 2,000 links, the
    // 1,000 with a moved picture are collected here.
    QVector<QPair<qint64, QString>> relinks;
    while (sqlite3_step(links) == SQLITE_ROW) {
        const auto it = moved.constFind(
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(links, 1))).toLower());
        if (it != moved.constEnd()) {
            relinks.append({ sqlite3_column_int64(links, 0), *it });
        }
    }
    for (const auto &[row, file] : relinks) {
        const QByteArray utf8 = file.toUtf8();
        sqlite3_bind_text(relink, 1, utf8.constData(), int(utf8.size()), SQLITE_STATIC);
        sqlite3_bind_int64(relink, 2, row);
        sqlite3_step(relink);
        sqlite3_reset(relink);
    }
    sqlite3_exec(raw.db, "COMMIT", nullptr, nullptr, nullptr);
    // The three statements must be gone before the destructor of RawAlbum closes the connection.
    sqlite3_finalize(links);
    sqlite3_finalize(update);
    sqlite3_finalize(relink);
    return count;
}

void ReloadMoved_baseline(benchmark::State &state)
{
    const RawAlbum raw(setup().album);
    repeat(
        state, raw, [&] { return rawReload(raw); }, kFolderFiles, afterReload());
}

// A new window for each round, opened after the album was put back, so that its list of old
// folders again contains the one to choose.
void ReloadMovedWindow_ours(benchmark::State &state)
{
    EngineAlbum album;
    const Setup &s = setup();
    for (auto _ : state) {
        state.PauseTiming();
        frmReloadPictures window;
        window.show();
        // The old folder can stand in the list many times, as its pictures lie between others; the
        // first entry is taken. The text must match exactly, closing slash included.
        window.lstOldReferences->setCurrentItem(
            window.lstOldReferences->findItems(s.oldFolder, Qt::MatchExactly).value(0));
        window.dirNewReferences->setPath(s.newFolder);
        state.ResumeTiming();
        window.cmdReloadPictures_Click();
        state.PauseTiming();
        // The click gives no count, so one picture stands for the rest: the first moved file has
        // to be in the album under its new path.
        GeneralModule::rsImage->FindFirst(GeneralModule::TextEquals(QStringLiteral("File"), s.newFolder + fileName(0)));
        check(state, GeneralModule::rsImage->NoMatch() ? 0 : 1, 1);
        for (const QString &sql : afterReload()) {
            album.exec(sql);
        }
        state.ResumeTiming();
    }
}

// The folders the reload window lists when it opens: a walk over every picture, a folder listed again
// wherever the pictures of another lie between.
QStringList rawOldFolders(sqlite3_stmt *files)
{
    // Compares with the last entry only, so repeats that do not follow each other stay in the
    // list. At 100,000 pictures each group of five gives the old folder once and a roll once,
    // 40,000 entries in all.
    QStringList folders;
    while (sqlite3_step(files) == SQLITE_ROW) {
        const QString folder = GeneralModule::FolderOf(QString::fromUtf8(
            reinterpret_cast<const char *>(sqlite3_column_text(files, 0)), sqlite3_column_bytes(files, 0)));
        if (folders.isEmpty() || folder.compare(folders.last(), Qt::CaseInsensitive) != 0) {
            folders.append(folder);
        }
    }
    // Leaves the statement ready for another pass; the baseline runs the same one in each
    // iteration.
    sqlite3_reset(files);
    return folders;
}

// The order is part of the result, since a folder is listed anew whenever the folder changes from
// one row to the next.
const char *kAllFiles = "SELECT File FROM Image ORDER BY rowid";

void ListOldFolders_ours(benchmark::State &state)
{
    EngineAlbum album;
    sqlite3_stmt *files = nullptr;
    sqlite3_prepare_v2(GeneralModule::dbAlbum->handle(), kAllFiles, -1, &files, nullptr);
    // Worked out once on the program's connection, before the timing, and the statement is closed
    // again. The comparison in the loop is timed, but is small beside the walk over the album.
    const QStringList expected = rawOldFolders(files);
    sqlite3_finalize(files);
    for (auto _ : state) {
        if (GeneralModule::OldReferenceFolders() != expected) {
            state.SkipWithError("other folders listed");
        }
    }
}

void ListOldFolders_baseline(benchmark::State &state)
{
    const RawAlbum raw(setup().album);
    sqlite3_stmt *files = nullptr;
    sqlite3_prepare_v2(raw.db, kAllFiles, -1, &files, nullptr);
    for (auto _ : state) {
        benchmark::DoNotOptimize(rawOldFolders(files));
    }
    sqlite3_finalize(files);
}

} // namespace

BENCHMARK(LoadFolder_ours)->Name("LoadFolder/ours")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(LoadFolder_baseline)->Name("LoadFolder/baseline")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK_CAPTURE(LoadFolderIndexed, ours, true)->Name("LoadFolderIndexed/ours")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK_CAPTURE(LoadFolderIndexed, baseline, false)->Name("LoadFolderIndexed/baseline")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(LoadFolderWindow_ours)->Name("LoadFolderWindow/ours")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(LoadFolder_baseline)->Name("LoadFolderWindow/baseline")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(LoadTree_ours)->Name("LoadTree/ours")->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(LoadTree_baseline)->Name("LoadTree/baseline")->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(LoadTreeWindow_ours)->Name("LoadTreeWindow/ours")->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(LoadTreeWindow_baseline)->Name("LoadTreeWindow/baseline")->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(ReloadMoved_ours)->Name("ReloadMoved/ours")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(ReloadMoved_baseline)->Name("ReloadMoved/baseline")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(ReloadMovedWindow_ours)->Name("ReloadMovedWindow/ours")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(ReloadMoved_baseline)->Name("ReloadMovedWindow/baseline")->Unit(benchmark::kMillisecond)->Repetitions(5);

BENCHMARK(ListOldFolders_ours)->Name("ListOldFolders/ours")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(ListOldFolders_baseline)->Name("ListOldFolders/baseline")->Unit(benchmark::kMillisecond)->Repetitions(5);

int main(int argc, char **argv)
{
    // Has to come before setup(), which builds the album in the size read here.
    takeAlbumSize(argc, argv);
    // The files and the album are written before any timing, and flushed, so that no run pays for the
    // system writing them out.
    setup();
    ::sync();
    // QApplication rather than the default, because two of the benchmarks open windows.
    return runWithRatios<QApplication>(argc, argv);
}
