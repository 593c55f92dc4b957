// The reader's screen of 21 distinct camera-like photographs (8 to 24 megapixels, baseline and progressive, one
// in three upright) from a warm thumbnail cache, against libjpeg-turbo decoding the 21 cached copies bare, each
// read into memory and DCT-scaled to the smallest scale that covers its shown size, divided over the cores,
// largest first (CachedScreen). Then the same screen from an empty cache, its photographs read from the disk,
// against the warm screen (ColdOverWarmScreen: the gain of the cache), and against the same without any cache
// (FirstShowFillingTheCache: what filling the cache costs the first showing).
#include "BareJpeg.h"
#include "Photograph.h"
#include "RatioMain.h"
#include "ReaderAlbum.h"

#include "catalogue/PictureBox.h"
#include "reader/frmVistamo.h"
#include "store/AlbumAccess.h"
#include "thumbnails/ThumbnailCache.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <fcntl.h>
#include <jpeglib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <latch>
#include <vector>

using namespace GeneralModule;

namespace {

// A cached copy and the size it is shown at.
struct Screen {
    QTemporaryDir dir;
    QStringList photographs;
    QString album;
    frmVistamo *form = nullptr;

    Screen()
    {
        QDir(dir.path()).mkpath(QStringLiteral("photographs"));
        const double megapixels[] = { 24, 16, 12, 8, 20, 12, 16 };
        struct Written {
            QString path;
            QSize size;
            quint32 seed;
            bool progressive;
        };
        QList<Written> all;
        for (int n = 0; n < PictureScreen::PictureCount; ++n) {
            photographs.append(dir.filePath(QStringLiteral("photographs/P%1.jpg").arg(n)));
            all.append({ photographs.last(), cameraSize(megapixels[n % 7], n % 3 == 2), quint32(n), n % 2 == 1 });
        }
        QThreadPool writers;
        writers.setMaxThreadCount(qMin(6, QThread::idealThreadCount()));
        QtConcurrent::blockingMap(&writers, all, [](const Written &w) { writeCameraPicture(w.path, w.size, w.seed, w.progressive); });
        album = dir.filePath(QStringLiteral("thumbnails.alb"));
        writeReaderAlbum(album, photographs);
        ::sync();
        emptyCache();
        OpenAlbum(album);
        form = &readChapter(QSize(2400, 1000));
        form->Nblines = 4;
        showScreen();
        thumbnailCache()->waitForWrites();
    }

    QString cacheFolder() const { return dir.filePath(QStringLiteral("cache/Lumibook")); }

    void emptyCache()
    {
        installThumbnailCache(nullptr);
        QDir(cacheFolder()).removeRecursively();
        installThumbnailCache(ThumbnailCache::open(cacheFolder()));
        thumbnailCache()->waitForWrites(); // its folder counted
    }

    // The screen shown again, until each picture is the exact one.
    void showScreen()
    {
        form->DisplayImagesFromList(form->Nblines, true);
        const auto waiting = [this] {
            return std::any_of(form->imgImage.begin(), form->imgImage.end(), [](const PictureBox *b) { return b->awaitingExact(); });
        };
        // Woken by the decoders' results as they are posted, as the program's event loop is.
        while (waiting()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }

    int shown() const
    {
        return int(std::count_if(form->tag.begin(), form->tag.end(), [](const QString &t) { return !t.isEmpty(); }));
    }

    // The copies that serve the screen as it stands, largest first.
    QList<Decode> copies() const
    {
        QList<Decode> all;
        ThumbnailCache &cache = *thumbnailCache();
        for (int i = 0; i < PictureScreen::PictureCount; ++i) {
            const auto key = form->tag[i].isEmpty() ? std::nullopt : ThumbnailCache::keyOf(form->tag[i]);
            if (!key) {
                continue;
            }
            const QSize target = form->imgImage[i]->picture().size();
            // As the reader takes them: the copy of the very size, else the smallest that holds it.
            QList<ThumbnailCache::Entry> entries = cache.entries(*key);
            std::stable_partition(entries.begin(), entries.end(), [&](const ThumbnailCache::Entry &e) { return e.copy == target; });
            for (const ThumbnailCache::Entry &e : entries) {
                if (e.covers(target)) {
                    const QString file = cache.entryFile(key->path, e.side);
                    all.push_back({ file, target, QFileInfo(file).size() });
                    break;
                }
            }
        }
        std::stable_sort(all.begin(), all.end(), [](const Decode &a, const Decode &b) { return a.pixels > b.pixels; });
        return all;
    }
};

Screen &screen()
{
    static Screen s;
    return s;
}

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times.empty() ? 0 : times[times.size() / 2];
}

double timed(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// Both sides in turns, each first in every other turn; their medians are compared.
void pairedTurns(benchmark::State &state, const std::function<double()> &ours, const std::function<double()> &baseline)
{
    std::vector<double> a;
    std::vector<double> b;
    for (auto _ : state) {
        if (a.size() % 2 == 0) {
            a.push_back(ours());
            b.push_back(baseline());
        } else {
            b.push_back(baseline());
            a.push_back(ours());
        }
    }
    state.counters["ours_ms"] = median(a);
    state.counters["baseline_ms"] = median(b);
}

void cachedScreen(benchmark::State &state)
{
    Screen &s = screen();
    const QList<Decode> copies = s.copies();
    if (s.shown() != PictureScreen::PictureCount || int(copies.size()) != s.shown()) {
        state.SkipWithError("the screen does not show 21 pictures from their copies");
        return;
    }
    const int servedBefore = thumbnailCache()->served();
    pairedTurns(
        state, [&] { return timed([&] { s.showScreen(); }); }, [&] { return timed([&] { decodeOverTheCores(copies); }); });
    state.counters["from_copies"] = double(thumbnailCache()->served() - servedBefore) / double(state.iterations());
}

// The screen from an empty cache, its photographs read from the disk; the cache is filled meanwhile.
double coldScreen(Screen &s)
{
    s.emptyCache();
    dropFromPageCache(s.photographs);
    const double ms = timed([&] { s.showScreen(); });
    thumbnailCache()->waitForWrites();
    return ms;
}

void coldOverWarmScreen(benchmark::State &state)
{
    Screen &s = screen();
    pairedTurns(state, [&] { return coldScreen(s); }, [&] { return timed([&] { s.showScreen(); }); });
    if (s.shown() != PictureScreen::PictureCount) {
        state.SkipWithError("the screen does not show 21 pictures");
    }
}

// The first showing, which fills the cache, against the same without any cache: filling it costs the screen
// nothing.
void firstShowFillingTheCache(benchmark::State &state)
{
    Screen &s = screen();
    const auto withoutCache = [&] {
        installThumbnailCache(nullptr);
        dropFromPageCache(s.photographs);
        return timed([&] { s.showScreen(); });
    };
    pairedTurns(state, [&] { return coldScreen(s); }, withoutCache);
    s.emptyCache();
    s.showScreen();
    thumbnailCache()->waitForWrites();
}

} // namespace

BENCHMARK(cachedScreen)->Name("CachedScreen/paired")->Unit(benchmark::kMillisecond)->Iterations(101);
BENCHMARK(coldOverWarmScreen)->Name("ColdOverWarmScreen/paired")->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(firstShowFillingTheCache)->Name("FirstShowFillingTheCache/paired")->Unit(benchmark::kMillisecond)->Iterations(9);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setProgramFolder(QStringLiteral(LUMIBOOK_BUILD_DIR));
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    screen().form->hide();
    installThumbnailCache(nullptr);
    return 0;
}
