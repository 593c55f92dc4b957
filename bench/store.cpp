// Album engine against raw SQLite on a large album (100,000 pictures, or --pictures=N): look-ups by Id and by File, and opening the album
// with its chapter list read in reading order.
#include "AlbumSize.h"
#include "RatioMain.h"
#include "RawAlbum.h"

#include "platform/ProgramFolder.h"
#include "store/AlbumAccess.h"
#include "story/ChapterOperations.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <unistd.h>

namespace {

// Times the album engine's look-ups and its opening of an album against the same work done with
// prepared SQLite statements. albumFile() writes one album on its first call and both sides read
// that file, the engine through openWithEngine and the baseline through RawAlbum. findWithEngine
// and findRaw hold the timed loops; the benchmarks pass them only the criteria or the binding for
// iteration i, with the same formula on both sides so that the same rows are asked for. main has
// the album written and opened once before it hands over to runWithRatios.
constexpr int kChapters = 10000;

// Picture 1234 is /photos/roll2/IMG_001234.JPG: 500 pictures to a folder, numbered through the
// whole album.
QString picturePath(int i) { return QStringLiteral("/photos/roll%1/IMG_%2.JPG").arg(i / 500).arg(i, 6, 10, QLatin1Char('0')); }

// One picture in fifty has a copy in the CD-ROM cache.
constexpr int kCopyEvery = 50;
// The remainder may repeat, the full number does not, so each copy's path is unique. Picture 50
// gives TEMP50IMG_000050.JPG.
QString copyPath(int i) { return QStringLiteral("/home/me/.cache/TEMP%1IMG_%2.JPG").arg(i % 9973).arg(i, 6, 10, QLatin1Char('0')); }

// Pictures of a folder whose name has letters other than ASCII ones, as stored and as a look-up may spell it.
constexpr int kAccented = 2000;
QString accentedPath(int i) { return QStringLiteral("/photos/Été à Zürich/IMG_%1.JPG").arg(i, 6, 10, QLatin1Char('0')); }
// Must differ from accentedPath in letter case only. SQLite's own NOCASE folds just ASCII letters
// and would not match É with é.
QString accentedLookUp(int i) { return QStringLiteral("/PHOTOS/été À zürich/img_%1.jpg").arg(i, 6, 10, QLatin1Char('0')); }

// One album per run, written with raw SQLite in one transaction.
const QString &albumFile()
{
    // Declared before file, whose initializer needs it; the folder with the album is removed when
    // the program ends.
    static QTemporaryDir dir;
    // Runs on the first call only, so later calls cost next to nothing even inside a timed loop.
    static QString file = [] {
        const QString path = dir.filePath(QStringLiteral("big.alb"));
        QFile::copy(QStringLiteral(LUMIBOOK_BUILD_DIR "/Album.tpl"), path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        sqlite3 *db = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &db);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt *image = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO Image (File, Legend, Car0, Car1, Car3, SourceFile) VALUES (?, '', ?, ?, ?, ?)", -1, &image,
                           nullptr);
        static const char *seasons[] = {"Spring", "Summer", "Autumn", "Winter"};
        for (int i = 0; i < albumPictures(); ++i) {
            const QByteArray file = picturePath(i).toUtf8();
            const QByteArray year = QByteArray::number(1990 + i % 30);
            sqlite3_bind_text(image, 1, file.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(image, 2, year.constData(), -1, SQLITE_TRANSIENT);
            // The literals live as long as the program, so SQLITE_STATIC spares the copy that the
            // temporary byte arrays need.
            sqlite3_bind_text(image, 3, seasons[i % 4], -1, SQLITE_STATIC);
            sqlite3_bind_text(image, 4, i % 7 ? "Anna" : "Tom", -1, SQLITE_STATIC);
            const QByteArray copy = copyPath(i).toUtf8();
            if (i % kCopyEvery == 0) {
                sqlite3_bind_text(image, 5, copy.constData(), -1, SQLITE_TRANSIENT);
            } else {
                // Bindings survive sqlite3_reset: without this, picture 51 would be stored with
                // the copy path of picture 50.
                sqlite3_bind_null(image, 5);
            }
            sqlite3_step(image);
            sqlite3_reset(image);
        }
        // The loop below binds no SourceFile. If the last picture had a copy, as number 100,000 of
        // 100,001 would, all accented rows would otherwise inherit its path.
        sqlite3_clear_bindings(image);
        for (int i = 0; i < kAccented; ++i) {
            const QByteArray file = accentedPath(i).toUtf8();
            sqlite3_bind_text(image, 1, file.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(image, 2, "2020", -1, SQLITE_STATIC);
            sqlite3_bind_text(image, 3, "Summer", -1, SQLITE_STATIC);
            sqlite3_bind_text(image, 4, "Anna", -1, SQLITE_STATIC);
            sqlite3_step(image);
            sqlite3_reset(image);
        }
        sqlite3_finalize(image);
        sqlite3_stmt *chapter = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO Chapter (Id, Name, PreviousChapter, NextChapter) VALUES (?, ?, ?, ?)", -1, &chapter, nullptr);
        for (int i = 1; i <= kChapters; ++i) {
            // Ids in a shuffled reading order, so the walk jumps around the table as in a real album.
            const int id = (i * 7919) % kChapters + 1;
            // The neighbours come from the same formula at i - 1 and i + 1; 0 marks both ends of
            // the chain. Position 2 links back to 7920 and on to 3758.
            const int previous = i > 1 ? ((i - 1) * 7919) % kChapters + 1 : 0;
            const int next = i < kChapters ? ((i + 1) * 7919) % kChapters + 1 : 0;
            const QByteArray name = QStringLiteral("Chapter %1").arg(i).toUtf8();
            sqlite3_bind_int(chapter, 1, id);
            sqlite3_bind_text(chapter, 2, name.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(chapter, 3, previous);
            sqlite3_bind_int(chapter, 4, next);
            sqlite3_step(chapter);
            sqlite3_reset(chapter);
        }
        sqlite3_finalize(chapter);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return path;
    }();
    return file;
}

void openWithEngine()
{
    GeneralModule::setProgramFolder(QStringLiteral(LUMIBOOK_BUILD_DIR));
    // The engine's settings go beside the album in the temporary folder, away from the user's own.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(QFileInfo(albumFile()).absolutePath() + QStringLiteral("/config")));
    if (!GeneralModule::OpenAlbum(albumFile())) {
        // Without an open album the benchmarks would have nothing to measure, so the run ends
        // here.
        std::abort();
    }
}

// Looks up a row through the engine with the criteria made for iteration i.
template <typename Criteria>
void findWithEngine(benchmark::State &state, std::unique_ptr<Recordset> &rs, const QString &field, Criteria criteria)
{
    openWithEngine();
    int i = 0;
    for (auto _ : state) {
        rs->FindFirst(criteria(i++));
        benchmark::DoNotOptimize(rs->Fields(field).toString());
    }
    GeneralModule::CloseAlbum();
}

void FindById_ours(benchmark::State &state)
{
    findWithEngine(state, GeneralModule::rsChapter, QStringLiteral("Name"),
                   [](int i) { return QStringLiteral("[Id]=") + QString::number(i % kChapters + 1); });
}

// The same look-up as one prepared statement; like the engine's caller it reads the one field it needs.
template <typename Bind>
void findRaw(benchmark::State &state, const char *sql, int column, Bind bind)
{
    RawAlbum raw(albumFile());
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(raw.db, sql, -1, &stmt, nullptr);
    int i = 0;
    for (auto _ : state) {
        bind(stmt, i++);
        QString value;
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            // Copies the text before the reset below, which ends the life of SQLite's pointer.
            value = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, column)), sqlite3_column_bytes(stmt, column));
        }
        sqlite3_reset(stmt);
        benchmark::DoNotOptimize(value);
    }
    sqlite3_finalize(stmt);
}

void FindById_baseline(benchmark::State &state)
{
    findRaw(state, "SELECT rowid, Name FROM Chapter WHERE Id = ?", 1,
            [](sqlite3_stmt *stmt, int i) { sqlite3_bind_int(stmt, 1, i % kChapters + 1); });
}

void FindByFile_ours(benchmark::State &state)
{
    findWithEngine(state, GeneralModule::rsImage, QStringLiteral("Legend"),
                   [](int i) { return QStringLiteral("[File]='") + picturePath((i * 37) % albumPictures()) + u'\''; });
}

void FindByFile_baseline(benchmark::State &state)
{
    findRaw(state, "SELECT rowid, Legend FROM Image WHERE File = ?", 1, [](sqlite3_stmt *stmt, int i) {
        const QByteArray file = picturePath((i * 37) % albumPictures()).toUtf8();
        // file is gone when the lambda returns, before findRaw steps the statement, so SQLite has
        // to copy it.
        sqlite3_bind_text(stmt, 1, file.constData(), int(file.size()), SQLITE_TRANSIENT);
    });
}

// A look-up by a path with letters other than ASCII ones, spelt in other letter case: still an index look-up,
// against the raw look-up of the path as stored.
void FindByAccentedFile_ours(benchmark::State &state)
{
    findWithEngine(state, GeneralModule::rsImage, QStringLiteral("Legend"),
                   [](int i) { return QStringLiteral("[File]='") + accentedLookUp((i * 37) % kAccented) + u'\''; });
}

void FindByAccentedFile_baseline(benchmark::State &state)
{
    findRaw(state, "SELECT rowid, Legend FROM Image WHERE File = ?", 1, [](sqlite3_stmt *stmt, int i) {
        const QByteArray file = accentedPath((i * 37) % kAccented).toUtf8();
        sqlite3_bind_text(stmt, 1, file.constData(), int(file.size()), SQLITE_TRANSIENT);
    });
}

// The CD-ROM cache's look-up by a copy's path, made for each picture it copies or forgets.
QString copyName(int i) { return copyPath((i * 37) % (albumPictures() / kCopyEvery) * kCopyEvery); }

void FindBySourceFile_ours(benchmark::State &state)
{
    findWithEngine(state, GeneralModule::rsImage, QStringLiteral("File"),
                   [](int i) { return QStringLiteral("[SourceFile]='") + copyName(i) + u'\''; });
}

void FindBySourceFile_baseline(benchmark::State &state)
{
    findRaw(state, "SELECT rowid, File FROM Image WHERE SourceFile = ?", 1, [](sqlite3_stmt *stmt, int i) {
        const QByteArray file = copyName(i).toUtf8();
        sqlite3_bind_text(stmt, 1, file.constData(), int(file.size()), SQLITE_TRANSIENT);
    });
}

void OpenAndListChapters_ours(benchmark::State &state)
{
    // Makes sure the album exists before the clock starts, should this be the first call.
    albumFile();
    for (auto _ : state) {
        openWithEngine();
        const QStringList names = ChapterOperations::chapterNamesInOrder();
        // Reading fewer or more chapters would make the time meaningless, so the run is marked as
        // failed.
        if (names.size() != kChapters) {
            state.SkipWithError("wrong chapter count");
        }
        GeneralModule::CloseAlbum();
    }
}

// The shortest route to the same list: one read of the table in its order, then the links followed in memory.
void OpenAndListChapters_baseline(benchmark::State &state)
{
    albumFile();
    for (auto _ : state) {
        RawAlbum raw(albumFile());
        sqlite3_stmt *all = nullptr;
        sqlite3_prepare_v2(raw.db, "SELECT Id, Name, PreviousChapter, NextChapter FROM Chapter", -1, &all, nullptr);
        struct Row {
            QString name;
            int next;
        };
        QHash<int, Row> rows;
        int first = 0;
        while (sqlite3_step(all) == SQLITE_ROW) {
            const int id = sqlite3_column_int(all, 0);
            if (first == 0 && sqlite3_column_int(all, 2) == 0) {
                first = id;
            }
            rows.insert(id, {QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(all, 1)), sqlite3_column_bytes(all, 1)),
                             sqlite3_column_int(all, 3)});
        }
        sqlite3_finalize(all);
        QStringList names;
        QSet<int> listed;
        for (auto row = rows.constFind(first); row != rows.constEnd() && !listed.contains(row.key()); row = rows.constFind(row->next)) {
            listed.insert(row.key());
            names.append(row->name);
        }
        if (names.size() != kChapters) {
            state.SkipWithError("wrong chapter count");
        }
    }
}

} // namespace

BENCHMARK(FindById_ours)->Name("FindFirstById/ours")->Repetitions(5);
BENCHMARK(FindById_baseline)->Name("FindFirstById/baseline")->Repetitions(5);
BENCHMARK(FindByFile_ours)->Name("FindFirstByFile/ours")->Repetitions(5);
BENCHMARK(FindByFile_baseline)->Name("FindFirstByFile/baseline")->Repetitions(5);
BENCHMARK(FindByAccentedFile_ours)->Name("FindFirstByAccentedFile/ours")->Repetitions(5);
BENCHMARK(FindByAccentedFile_baseline)->Name("FindFirstByAccentedFile/baseline")->Repetitions(5);
BENCHMARK(FindBySourceFile_ours)->Name("FindFirstBySourceFile/ours")->Repetitions(5);
BENCHMARK(FindBySourceFile_baseline)->Name("FindFirstBySourceFile/baseline")->Repetitions(5);
BENCHMARK(OpenAndListChapters_ours)->Name("OpenAndListChapters/ours")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(OpenAndListChapters_baseline)->Name("OpenAndListChapters/baseline")->Unit(benchmark::kMillisecond)->Repetitions(5);

int main(int argc, char **argv)
{
    // Must precede albumFile(), which writes the album once with the size known at that moment.
    takeAlbumSize(argc, argv);
    // The album is written, opened once (which turns on its journal) and flushed before anything is timed.
    albumFile();
    {
        // Lives only in this block, since Qt allows one application object at a time and
        // runWithRatios comes after it.
        QCoreApplication app(argc, argv);
        openWithEngine();
        GeneralModule::CloseAlbum();
    }
    ::sync();
    return runWithRatios(argc, argv);
}
