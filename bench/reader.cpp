// The reader on an album of 100,000 picture rows (or --pictures=N) whose paragraphs select a few hundred
// distinct camera-like photographs spread over the table, against libjpeg-turbo called directly: each
// picture DCT-scaled to the smallest scale that covers its shown size, divided over the cores, largest first;
// and against painting the decoded pictures. A new selection (a paragraph, or browsing the pictures not
// indexed yet) is timed with the decodes of its screen, against the same pictures found by SQL written by
// hand. Right, after the user read a paragraph, is timed against painting its screen's pictures decoded
// beforehand.
//
// Then screens of distinct camera-like photographs of 4 to 50 megapixels that the benchmark writes first,
// baseline and progressive, read from the disk (dropped from the page cache before each turn), at zoom
// levels 4 and 0; and 21 progressive photographs of 50 megapixels, to their first complete screen and to
// their exact one. Before the benchmarks, the peak memory of screens of 21 pictures of 50 megapixels is
// measured, each in a process of its own. --no-photographs leaves the written photographs out.
#include "AlbumSize.h"
#include "BareJpeg.h"
#include "Photograph.h"
#include "RatioMain.h"
#include "ReaderAlbum.h"

#include "catalogue/PictureBox.h"
#include "platform/ProgramFolder.h"
#include "reader/frmVistamo.h"
#include "store/AlbumAccess.h"
#include "store/GeneralModule.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QMutex>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <fcntl.h>
#include <jpeglib.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <latch>
#include <vector>

using namespace GeneralModule;

namespace {

// A selection takes at most this many candidates, as the reader's do.
const int kBound = 30000;
// The distinct photographs a paragraph selects, and as many that browsing shows.
const int kDistinct = 300;

// Qt's reader at the exact shown size, for the pictures a paint is timed with.
QImage decodeAtShownSize(const Decode &d)
{
    QImageReader reader(d.path);
    reader.setAutoTransform(true);
    reader.setScaledSize(d.size);
    return reader.read();
}

// The album the reader shows; the benchmarks of other albums open theirs in turn.
QString &shownAlbum()
{
    static QString album;
    return album;
}

frmVistamo &showAlbum(const QString &album, qint16 lines)
{
    if (shownAlbum() != album) {
        if (!shownAlbum().isEmpty()) {
            readerForm().hide();
            CloseAlbum();
        }
        OpenAlbum(album);
        shownAlbum() = album;
        readChapter(QSize(2400, 1000));
    }
    frmVistamo &form = readerForm();
    form.Nblines = lines;
    form.DisplayParagraph();
    return form;
}

struct Setup {
    QTemporaryDir dir;
    QString album;
    frmVistamo *form = nullptr;
    QList<Decode> level4;
    QList<Decode> level3;

    QString folder;

    Setup()
    {
        album = dir.filePath(QStringLiteral("bench.alb"));
        folder = dir.filePath(QStringLiteral("pictures"));
        buildDistinctReaderAlbum(album, folder, albumPictures(), kDistinct, 2);
        form = &showAlbum(album, 4);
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
    if (shownAlbum() != s.album) {
        showAlbum(s.album, 4);
    }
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

// A command after the user read the screen for a second, against the 21 controls given pictures decoded over
// the cores as the user starts reading, and painted (pictures as the look-ahead leaves them, not the same ones
// painted again): nothing is left to the baseline but the paint. A repaint of the whole screen varies by
// milliseconds from one process to the next, so both sides take turns in one run and their medians are
// compared.
void pairedAfterReading(benchmark::State &state, const std::function<void(frmVistamo &)> &command)
{
    Setup &s = setup();
    const QList<Decode> shown = shownDecodes(*s.form);
    std::vector<double> ours;
    std::vector<double> baseline;
    for (auto _ : state) {
        readForASecond(state);
        QElapsedTimer timer;
        timer.start();
        command(*s.form);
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

void nextPicturesPaired(benchmark::State &state)
{
    pairedAfterReading(state, [](frmVistamo &form) { form.cmdNextImages_Click(); });
}

// Right: the look-ahead searched the next paragraph on its thread and decoded its screen while the user read.
void nextParagraphPaired(benchmark::State &state)
{
    pairedAfterReading(state, [](frmVistamo &form) { form.cmdNextParagraph_Click(); });
}

// The pictures a paragraph selects, found by SQL written by hand.
QStringList shownRows()
{
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(dbAlbum->handle(), "SELECT File FROM Image WHERE Car0 = 'Shown' ORDER BY rowid LIMIT 30000", -1,
        &stmt, nullptr);
    QStringList files;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        files.append(QString::fromUtf8(
            reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)), sqlite3_column_bytes(stmt, 0)));
    }
    sqlite3_finalize(stmt);
    return files;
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
        if (shownRows().size() != kDistinct) {
            state.SkipWithError("the query found other pictures");
            break;
        }
        decodeOverTheCores(s.level4);
    }
}

// Browsing the pictures not indexed yet in the photographs' folder, as the main window's "Index Pictures"
// starts it with a folder chosen.
void browseOurs(benchmark::State &state)
{
    Setup &s = setup();
    reader.ImageSelection = QStringLiteral("-");
    for (auto _ : state) {
        s.form->DisplayUndefined(s.folder + QStringLiteral("-browse/*"), kBound);
    }
    checkScreen(state, *s.form, 21);
}

// The same pictures from one query written by hand, and the screen's decodes.
void browseBaseline(benchmark::State &state)
{
    Setup &s = setup();
    QString sql = QStringLiteral("SELECT File FROM Image WHERE Car0 = '-'");
    for (int i = 1; i < 12; ++i) {
        sql += QStringLiteral(" AND Car%1 = '-'").arg(i);
    }
    // The folder as a range of the file index: the names that start with it.
    sql += QStringLiteral(" AND File >= ? AND File < ? ORDER BY rowid LIMIT %1").arg(kBound);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(dbAlbum->handle(), sql.toUtf8().constData(), -1, &stmt, nullptr);
    const QByteArray from = (s.folder + QStringLiteral("-browse/")).toUtf8();
    const QByteArray to = (s.folder + QStringLiteral("-browse0")).toUtf8(); // '0' follows '/'
    sqlite3_bind_text(stmt, 1, from.constData(), int(from.size()), SQLITE_STATIC);
    sqlite3_bind_text(stmt, 2, to.constData(), int(to.size()), SQLITE_STATIC);
    for (auto _ : state) {
        QStringList files;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            files.append(QString::fromUtf8(
                reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)), sqlite3_column_bytes(stmt, 0)));
        }
        sqlite3_reset(stmt);
        if (files.size() != kDistinct) {
            state.SkipWithError("the query found other pictures");
            break;
        }
        decodeOverTheCores(s.level4);
    }
    sqlite3_finalize(stmt);
}

// The highest resident size of this process since it started its program, in megabytes (the peak that
// getrusage gives would count the parent it was forked from).
long peakMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').first().toLong() / 1024;
        }
    }
    return -1;
}

// Until every picture of the screen is the exact one: early pictures are replaced as their decodes end. Only
// the decodes' hand-overs are delivered, so that the look-ahead's timer stays for a later event loop.
void waitForExactPictures(const frmVistamo &form)
{
    const auto waiting = [&form] {
        return std::any_of(
            form.imgImage.begin(), form.imgImage.end(), [](const PictureBox *box) { return box->awaitingExact(); });
    };
    while (waiting()) {
        QThread::msleep(1);
        QCoreApplication::sendPostedEvents();
    }
}

// The reader's screen of an album at zoom level 4, measured in a process of its own (--measure-memory).
int measureMemory(const QString &album, const char *name)
{
    OpenAlbum(album);
    const long before = peakMegabytes();
    frmVistamo &form = readChapter(QSize(2400, 1000));
    form.Nblines = 4;
    form.DisplayParagraph();
    waitForExactPictures(form);
    form.repaint();
    const auto shown = std::count_if(form.tag.begin(), form.tag.end(), [](const QString &t) { return !t.isEmpty(); });
    std::printf("%s: shown=%d peak_mb=%ld (before the reader: %ld), limit 300\n", name, int(shown), peakMegabytes(),
        before);
    std::fflush(stdout);
    form.hide();
    CloseAlbum();
    return 0;
}

// The photographs the benchmark writes ---------------------------------------------------------------------

// Distinct files, read from the disk: the set's album and its files.
struct PhotoSet {
    QString album;
    QStringList files;
};

struct Photographs {
    QTemporaryDir dir;
    PhotoSet mixedBaseline;
    PhotoSet mixedProgressive;
    PhotoSet large; // 21 progressive photographs of 50 megapixels
    PhotoSet largeLinked; // one baseline photograph of 50 megapixels, 21 times

    Photographs()
    {
        struct Written {
            QString path;
            QSize size;
            quint32 seed;
            bool progressive;
        };
        QList<Written> all;
        // Phones and cameras of several generations, one picture in three held upright.
        const double megapixels[] = { 50, 24, 16, 12, 8, 4, 20 };
        for (int n = 0; n < PictureScreen::PictureCount; ++n) {
            const QSize size = cameraSize(megapixels[n % 7], n % 3 == 2);
            for (const bool progressive : { false, true }) {
                PhotoSet &set = progressive ? mixedProgressive : mixedBaseline;
                set.files.append(dir.filePath(QStringLiteral("%1/P%2.jpg").arg(progressive ? "progressive" : "baseline").arg(n)));
                all.append({ set.files.last(), size, quint32(n), progressive });
            }
            large.files.append(dir.filePath(QStringLiteral("large/P%1.jpg").arg(n)));
            all.append({ large.files.last(), cameraSize(50, n % 3 == 2), quint32(100 + n), true });
        }
        const QString linked = dir.filePath(QStringLiteral("linked/photograph.jpg"));
        all.append({ linked, QSize(8660, 5774), 42, false });
        for (const char *folder : { "baseline", "progressive", "large", "linked" }) {
            QDir(dir.path()).mkpath(QString::fromLatin1(folder));
        }
        QThreadPool writers; // a few at a time: each holds its picture's pixels
        writers.setMaxThreadCount(qMin(6, QThread::idealThreadCount()));
        QtConcurrent::blockingMap(&writers, all, [](const Written &w) { writeCameraPicture(w.path, w.size, w.seed, w.progressive); });
        for (int n = 0; n < PictureScreen::PictureCount; ++n) {
            largeLinked.files.append(dir.filePath(QStringLiteral("linked/IMG_%1.JPG").arg(n)));
            QFile::link(linked, largeLinked.files.last());
        }
        for (auto [set, name] : { std::pair { &mixedBaseline, "baseline" }, { &mixedProgressive, "progressive" },
                 { &large, "large" }, { &largeLinked, "linked" } }) {
            set->album = dir.filePath(QStringLiteral("%1.alb").arg(name));
            writeReaderAlbum(set->album, set->files);
        }
        ::sync(); // written back, so that the page cache can let them go
    }
};

Photographs &photographs()
{
    static Photographs p;
    return p;
}

// Our screen and the baseline's decodes of the same pictures in turns, each from the disk; ours until it is
// complete (early pictures may still be replaced), or until `exact`.
void pairedScreens(benchmark::State &state, const PhotoSet &set, qint16 lines, bool exact)
{
    frmVistamo &form = showAlbum(set.album, lines);
    const QList<Decode> shown = shownDecodes(form);
    if (shown.size() != (lines == 0 ? 1 : PictureScreen::PictureCount)) {
        state.SkipWithError("the screen does not show the pictures expected");
        return;
    }
    std::vector<double> ours;
    std::vector<double> baseline;
    const auto timeOurs = [&] {
        dropFromPageCache(set.files);
        QElapsedTimer timer;
        timer.start();
        form.DisplayImagesFromList(lines, true);
        if (exact) {
            waitForExactPictures(form);
        }
        ours.push_back(double(timer.nsecsElapsed()) / 1e6);
        waitForExactPictures(form); // nothing of ours runs beside the baseline
    };
    const auto timeBaseline = [&] {
        dropFromPageCache(set.files);
        QElapsedTimer timer;
        timer.start();
        decodeOverTheCores(shown);
        baseline.push_back(double(timer.nsecsElapsed()) / 1e6);
    };
    for (auto _ : state) {
        // Each side goes first in every other turn, so that neither always finds the machine as the other left it.
        if (ours.size() % 2 == 0) {
            timeOurs();
            timeBaseline();
        } else {
            timeBaseline();
            timeOurs();
        }
    }
    state.counters["ours_ms"] = median(ours);
    state.counters["baseline_ms"] = median(baseline);
}

void registerPhotographs()
{
    const auto add = [](const char *name, PhotoSet Photographs::*set, qint16 lines, int turns, bool exact = false) {
        benchmark::RegisterBenchmark(
            name, [=](benchmark::State &state) { pairedScreens(state, photographs().*set, lines, exact); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(turns);
    };
    add("photographs_zoom4_baseline/paired", &Photographs::mixedBaseline, 4, 11);
    add("photographs_zoom4_progressive/paired", &Photographs::mixedProgressive, 4, 7);
    add("photographs_zoom0_baseline/paired", &Photographs::mixedBaseline, 0, 7);
    add("photographs_zoom0_progressive/paired", &Photographs::mixedProgressive, 0, 7);
    add("progressive_50mp_zoom4_first_screen/paired", &Photographs::large, 4, 5);
    add("progressive_50mp_zoom4_exact_screen/paired", &Photographs::large, 4, 5, true);
}

} // namespace

BENCHMARK(screenOurs)->Name("screen_zoom4_21_pictures/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(screenBaseline)->Name("screen_zoom4_21_pictures/baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(zoomOurs)->Name("zoom_in_and_out/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(zoomBaseline)->Name("zoom_in_and_out/baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(resizeOurs)->Name("resize_and_back/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(resizeBaseline)->Name("resize_and_back/baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(nextPicturesPaired)->Name("next_pictures_after_1s/paired")->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(nextParagraphPaired)->Name("next_paragraph/paired")->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(displayParagraphOurs)->Name("display_paragraph/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(selectionAndDecodeBaseline)->Name("display_paragraph/baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(browseOurs)->Name("browse_undefined/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(browseBaseline)->Name("browse_undefined/baseline")->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--measure-memory") == 0) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        setProgramFolder(QStringLiteral(LUMIBOOK_BUILD_DIR));
        return measureMemory(QString::fromLocal8Bit(argv[2]), argv[3]);
    }
    const auto skip = std::find_if(argv + 1, argv + argc, [](const char *a) { return std::strcmp(a, "--no-photographs") == 0; });
    const bool withPhotographs = skip == argv + argc;
    if (!withPhotographs) {
        std::copy(skip + 1, argv + argc + 1, skip);
        --argc;
    }
    takeAlbumSize(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setProgramFolder(QStringLiteral(LUMIBOOK_BUILD_DIR));
    if (withPhotographs) {
        QElapsedTimer written;
        written.start();
        const Photographs &p = photographs();
        std::printf("photographs written in %lld ms\n", written.elapsed());
        const QString program = QString::fromLocal8Bit(argv[0]);
        QProcess::execute(program, { QStringLiteral("--measure-memory"), p.largeLinked.album, QStringLiteral("memory_21_pictures_50mp") });
        QProcess::execute(program, { QStringLiteral("--measure-memory"), p.large.album, QStringLiteral("memory_21_progressive_50mp") });
        registerPhotographs();
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
