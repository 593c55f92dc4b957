// "Read Chapter" on a chapter whose 10,000 pictures are all missing, against a raw walk of the same paths: one
// query of the album for them and a stat of each, in the same run. Their folder moved away (or a disc out),
// and the folder there without the files.
#include "RatioMain.h"
#include "ReaderAlbum.h"

#include "selection/PictureSelection.h"

#include <QApplication>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace GeneralModule;

namespace {

const int kMissing = 10000;

// `dir` has to stay declared before `folder`: members are initialised in that order, and the
// folder's path is taken from the temporary directory.
struct Setup {
    QTemporaryDir dir;
    QString folder = dir.filePath(QStringLiteral("pictures"));

    Setup()
    {
        const QString album = dir.filePath(QStringLiteral("missing.alb"));
        buildReaderAlbum(album, QString(), folder, kMissing, 0);
        OpenAlbum(album);
    }
};

// The first call builds and opens the album, which the four benchmarks then share; later calls
// only switch the folder. Switching twice the same way does no harm: mkpath accepts a folder that
// exists, and rmdir on one already gone just returns false.
void setUp(bool folderThere)
{
    static Setup s;
    if (folderThere) {
        QDir().mkpath(s.folder);
    } else {
        QDir().rmdir(s.folder);
    }
}

void readChapterOurs(benchmark::State &state, bool folderThere)
{
    setUp(folderThere);
    for (auto _ : state) {
        const frmVistamo &form = readChapter(QSize(1600, 1000));
        if (pictureSelection().candidateCount() != 0) {
            state.SkipWithError("candidates left after the screen");
        }
        benchmark::DoNotOptimize(form.LastImageDisplayed);
    }
    // Looked up once after the loop, so it is not timed.
    if (GetParam(QStringLiteral("BadFile")) != QString()) {
        state.SkipWithError("missing files left as suspects");
    }
}

void readChapterBaseline(benchmark::State &state, bool folderThere)
{
    setUp(folderThere);
    sqlite3_stmt *stmt = nullptr;
    // Compiled once, outside the timing; each turn steps through all the rows and resets the
    // statement for the next.
    sqlite3_prepare_v2(dbAlbum->handle(), "SELECT File FROM Image ORDER BY rowid", -1, &stmt, nullptr);
    for (auto _ : state) {
        int missing = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const QString file = QString::fromUtf8(
                reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)), sqlite3_column_bytes(stmt, 0));
            struct stat info {};
            missing += ::stat(QFile::encodeName(file).constData(), &info) != 0;
        }
        sqlite3_reset(stmt);
        // A single file found would give 9,999 and end the run. Leaving by break still reaches the
        // finalize below.
        if (missing != kMissing) {
            state.SkipWithError("the walk found other files");
            break;
        }
    }
    sqlite3_finalize(stmt);
}

} // namespace

// Each benchmark puts the folder in its own state through setUp, so a filter may run one of them
// alone.
BENCHMARK_CAPTURE(readChapterOurs, moved, false)->Name("read_chapter_10000_missing_folder_moved/ours")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readChapterBaseline, moved, false)->Name("read_chapter_10000_missing_folder_moved/baseline")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readChapterOurs, there, true)->Name("read_chapter_10000_missing_folder_there/ours")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readChapterBaseline, there, true)->Name("read_chapter_10000_missing_folder_there/baseline")->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Qt picks its platform plugin when the application object is made, so this must come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setProgramFolder(QStringLiteral(LUMIBOOK_BUILD_DIR));
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
