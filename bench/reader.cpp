// The reader on an album of 100,000 pictures (or --pictures=N) of real 12-megapixel photographs, against
// plain QImageReader decoding of the same files at the sizes the reader shows them at, divided over the
// cores; and against painting the decoded pictures. A new selection (a paragraph, or browsing the pictures
// not indexed yet) is timed with the decodes of its screen. Before the benchmarks, the peak memory of a
// screen of 21 pictures of 50 megapixels is measured.
#include "AlbumSize.h"
#include "Photograph.h"
#include "RatioMain.h"
#include "ReaderAlbum.h"

#include "catalogue/PictureBox.h"
#include "platform/ProgramFolder.h"
#include "reader/frmVistamo.h"
#include "selection/PictureSelection.h"
#include "store/AlbumAccess.h"
#include "store/GeneralModule.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

using namespace GeneralModule;

namespace {

// A selection for a screen takes at most this many candidates, in index order: pictures beyond them are
// never shown, and need no file.
const int kBound = 30000;

// The decodes the baseline does: each shown picture at its shown size.
struct Decode {
    QString path;
    QSize size;
};

QList<Decode> shownDecodes(const frmVistamo &form)
{
    QList<Decode> list;
    for (int i = 0; i < PictureScreen::PictureCount; ++i) {
        if (!form.tag[i].isEmpty()) {
            list.append({ form.tag[i], form.imgImage[i]->picture().size() });
        }
    }
    return list;
}

QImage decodeAtShownSize(const Decode &d)
{
    QImageReader reader(d.path);
    reader.setAutoTransform(true);
    reader.setScaledSize(d.size);
    return reader.read();
}

QThreadPool &corePool()
{
    static QThreadPool pool;
    pool.setMaxThreadCount(QThread::idealThreadCount());
    return pool;
}

void decodeOverTheCores(const QList<Decode> &decodes)
{
    QtConcurrent::blockingMap(&corePool(), decodes, [](const Decode &d) {
        const QImage image = decodeAtShownSize(d);
        benchmark::DoNotOptimize(image.constBits());
    });
}

struct Setup {
    QTemporaryDir dir;
    frmVistamo *form = nullptr;
    QList<Decode> level4;
    QList<Decode> level3;

    Setup()
    {
        const QString photograph = dir.filePath(QStringLiteral("photograph.jpg"));
        writePhotograph(photograph);
        const QString album = dir.filePath(QStringLiteral("bench.alb"));
        buildReaderAlbum(album, photograph, dir.filePath(QStringLiteral("pictures")), albumPictures(), kBound);
        OpenAlbum(album);
        form = &readChapter(QSize(2400, 1000));
        form->Nblines = 4;
        form->DisplayParagraph();
        level4 = shownDecodes(*form);
        form->cmdZoomIn_Click();
        level3 = shownDecodes(*form);
        form->cmdZoomOut_Click();
        ::sync(); // the album and the links written back before any timing, not during the first benchmark
    }
};

Setup &setup()
{
    static Setup s;
    return s;
}

void checkScreen(benchmark::State &state, const frmVistamo &form, int pictures)
{
    if (shownDecodes(form).size() != pictures) {
        state.SkipWithError("the screen does not show the pictures expected");
    }
}

void screenOurs(benchmark::State &state)
{
    Setup &s = setup();
    for (auto _ : state) {
        s.form->DisplayImagesFromList(4, true);
    }
    checkScreen(state, *s.form, 21);
}

void screenBaseline(benchmark::State &state)
{
    Setup &s = setup();
    for (auto _ : state) {
        decodeOverTheCores(s.level4);
    }
}

void zoomOurs(benchmark::State &state)
{
    Setup &s = setup();
    for (auto _ : state) {
        s.form->cmdZoomIn_Click();
        s.form->cmdZoomOut_Click();
    }
    checkScreen(state, *s.form, 21);
}

void zoomBaseline(benchmark::State &state)
{
    Setup &s = setup();
    for (auto _ : state) {
        decodeOverTheCores(s.level3);
        decodeOverTheCores(s.level4);
    }
}

void resizeOurs(benchmark::State &state)
{
    Setup &s = setup();
    for (auto _ : state) {
        s.form->resize(2200, 950);
        QCoreApplication::sendPostedEvents();
        s.form->resize(2400, 1000);
        QCoreApplication::sendPostedEvents();
    }
    checkScreen(state, *s.form, 21);
}

void resizeBaseline(benchmark::State &state)
{
    Setup &s = setup();
    s.form->resize(2200, 950);
    QCoreApplication::sendPostedEvents();
    const QList<Decode> smaller = shownDecodes(*s.form);
    s.form->resize(2400, 1000);
    QCoreApplication::sendPostedEvents();
    for (auto _ : state) {
        decodeOverTheCores(smaller);
        decodeOverTheCores(s.level4);
    }
}

// The user reads the screen for a second, the program's events running meanwhile. Both sides pause alike,
// so that a processor slowed down by the pause counts on both.
void readForASecond(benchmark::State &state, const std::function<void()> &meanwhile = {})
{
    state.PauseTiming();
    QElapsedTimer pause;
    pause.start();
    if (meanwhile) {
        meanwhile();
    }
    while (pause.elapsed() < 1000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(5);
    }
    state.ResumeTiming();
}

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Next Pictures after the user read the screen for a second, against the 21 controls given pictures
// decoded over the cores as the user starts reading, and painted (pictures as the look-ahead leaves them,
// not the same ones painted again). A repaint of the whole screen varies by milliseconds from one process
// to the next, so both sides take turns in one run and their medians are compared.
void nextPicturesPaired(benchmark::State &state)
{
    Setup &s = setup();
    const QList<Decode> shown = shownDecodes(*s.form);
    std::vector<double> ours;
    std::vector<double> baseline;
    for (auto _ : state) {
        readForASecond(state);
        QElapsedTimer timer;
        timer.start();
        s.form->cmdNextImages_Click();
        s.form->repaint();
        ours.push_back(double(timer.nsecsElapsed()) / 1e6);

        QList<QImage> pictures;
        readForASecond(state, [&] { pictures = QtConcurrent::blockingMapped(&corePool(), shown, decodeAtShownSize); });
        timer.restart();
        for (int i = 0; i < int(pictures.size()); ++i) {
            s.form->imgImage[i]->setPicture(pictures[i], s.form->imgImage[i]->naturalSize());
        }
        s.form->repaint();
        baseline.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    checkScreen(state, *s.form, 21);
    state.counters["ours_ms"] = median(ours);
    state.counters["baseline_ms"] = median(baseline);
}

void displayParagraphOurs(benchmark::State &state)
{
    Setup &s = setup();
    for (auto _ : state) {
        s.form->DisplayParagraph();
    }
    checkScreen(state, *s.form, 21);
}

void selectionAndDecodeBaseline(benchmark::State &state)
{
    Setup &s = setup();
    for (auto _ : state) {
        rsParagraph->FindFirst(QStringLiteral("[Id]=1"));
        SilentProgress progress;
        PictureSelection selection;
        selection.SelectParagraphPictures(*rsParagraph, progress, kBound);
        decodeOverTheCores(s.level4);
    }
}

// Browsing the pictures not indexed yet (all of this album's), as the main window's "Index Pictures" starts it.
void browseOurs(benchmark::State &state)
{
    Setup &s = setup();
    reader.ImageSelection = QStringLiteral("-");
    for (auto _ : state) {
        s.form->DisplayUndefined(QString(), kBound);
    }
    checkScreen(state, *s.form, 21);
}

// The same pictures from one query, and the screen's decodes.
void browseBaseline(benchmark::State &state)
{
    Setup &s = setup();
    QString sql = QStringLiteral("SELECT File FROM Image WHERE Car0 = '-'");
    for (int i = 1; i < 12; ++i) {
        sql += QStringLiteral(" AND Car%1 = '-'").arg(i);
    }
    sql += QStringLiteral(" ORDER BY rowid LIMIT %1").arg(kBound);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(dbAlbum->handle(), sql.toUtf8().constData(), -1, &stmt, nullptr);
    for (auto _ : state) {
        QStringList files;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            files.append(QString::fromUtf8(
                reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)), sqlite3_column_bytes(stmt, 0)));
        }
        sqlite3_reset(stmt);
        if (files.size() != kBound) {
            state.SkipWithError("the query found other pictures");
            break;
        }
        decodeOverTheCores(s.level4);
    }
    sqlite3_finalize(stmt);
}

// The highest resident size of this process, in megabytes.
long peakMegabytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// A screen of 21 pictures of 50 megapixels, before anything else has grown the process.
void measureMemory(const char *program)
{
    QTemporaryDir dir;
    const QString photograph = dir.filePath(QStringLiteral("large.jpg"));
    // Written by a child, so that the 50-megapixel image it encodes is not counted here.
    QProcess::execute(QString::fromLocal8Bit(program), { QStringLiteral("--write-photograph"), photograph });
    const QString album = dir.filePath(QStringLiteral("large.alb"));
    buildReaderAlbum(album, photograph, dir.filePath(QStringLiteral("large")), 21, 21);
    OpenAlbum(album);
    const long before = peakMegabytes();
    frmVistamo &form = readChapter(QSize(2400, 1000));
    form.Nblines = 4;
    form.DisplayParagraph();
    form.repaint();
    std::printf("memory_21_pictures_50mp: shown=%d peak_mb=%ld (before the reader: %ld), limit 300\n",
        int(shownDecodes(form).size()), peakMegabytes(), before);
    form.hide();
    CloseAlbum();
}

} // namespace

BENCHMARK(screenOurs)->Name("screen_zoom4_21_pictures/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(screenBaseline)->Name("screen_zoom4_21_pictures/baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(zoomOurs)->Name("zoom_in_and_out/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(zoomBaseline)->Name("zoom_in_and_out/baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(resizeOurs)->Name("resize_and_back/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(resizeBaseline)->Name("resize_and_back/baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(nextPicturesPaired)->Name("next_pictures_after_1s/paired")->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(displayParagraphOurs)->Name("display_paragraph/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(selectionAndDecodeBaseline)->Name("display_paragraph/baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(browseOurs)->Name("browse_undefined/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(browseBaseline)->Name("browse_undefined/baseline")->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--write-photograph") == 0) {
        writePhotograph(QString::fromLocal8Bit(argv[2]), QSize(8660, 5774));
        return 0;
    }
    takeAlbumSize(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setProgramFolder(QStringLiteral(LUMIBOOK_BUILD_DIR));
    measureMemory(argv[0]);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
