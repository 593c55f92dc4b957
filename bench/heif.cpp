// The cost of decoding HEIF pictures in the HEIF helper process instead of in the program: a screen of 24
// phone photographs (4032 x 3024 HEIC) shown at 480 x 360 and one of 4 shown at 1920 x 1440, decoded by the
// reader's kind of thread pool (one thread a core), and 200 headers read one after the other as the reader's
// thread reads them; each against the same work done by libheif in this process, within the same budget.
#include "Photograph.h"
#include "RatioMain.h"

#include "PhotoFiles.h"

#include "catalogue/HeifDecoder.h"
#include "catalogue/HeifHelper.h"
#include "catalogue/PictureDecoder.h"
#include "platform/ProgramFolder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <functional>

namespace {

using Decode = std::function<DecodedPicture(const QString &path, QSize shown)>;

// Links to one photograph under as many names as a screen shows.
const QStringList &photographs()
{
    static QTemporaryDir folder;
    static const QStringList files = [] {
        const QString jpeg = writePhotograph(folder.filePath(QStringLiteral("photo.jpg")), QSize(4032, 3024));
        const QString heic = folder.filePath(QStringLiteral("photo.heic"));
        photos::writeHeif(heic, QImage(jpeg), heif_orientation_normal);
        QStringList names;
        for (int i = 0; i < 24; ++i) {
            names.append(folder.filePath(QStringLiteral("IMG_%1.HEIC").arg(i)));
            QFile::link(heic, names.last());
        }
        return names;
    }();
    return files;
}

void decodeScreen(benchmark::State &state, int count, QSize shown, const Decode &decode)
{
    const QStringList files = photographs().mid(0, count);
    QThreadPool pool;
    pool.setMaxThreadCount(qMax(1, QThread::idealThreadCount()));
    for (auto _ : state) {
        QAtomicInt decoded = 0;
        for (const QString &file : files) {
            pool.start([&, file] {
                if (decode(file, shown).image.size() == shown) {
                    decoded.fetchAndAddRelaxed(1);
                }
            });
        }
        pool.waitForDone();
        if (decoded.loadRelaxed() != count) {
            state.SkipWithError("a picture did not decode");
        }
    }
}

const Decode apart = [](const QString &path, QSize shown) {
    return decodePicture(path, [&](QSize) { return shown; });
};
const Decode here = [](const QString &path, QSize shown) {
    return decodeHeifHere(path, [&](QSize) { return shown; });
};

void HeifScreen_ours(benchmark::State &state) { decodeScreen(state, 24, QSize(480, 360), apart); }
void HeifScreen_baseline(benchmark::State &state) { decodeScreen(state, 24, QSize(480, 360), here); }
void HeifFullScreen_ours(benchmark::State &state) { decodeScreen(state, 4, QSize(1920, 1440), apart); }
void HeifFullScreen_baseline(benchmark::State &state) { decodeScreen(state, 4, QSize(1920, 1440), here); }

void readHeaders(benchmark::State &state, const std::function<DecodedPicture(const QString &)> &read)
{
    const QStringList &files = photographs();
    for (auto _ : state) {
        for (int i = 0; i < 200; ++i) {
            if (read(files[i % files.size()]).naturalSize != QSize(4032, 3024)) {
                state.SkipWithError("a header did not read");
            }
        }
    }
}

void HeifHeaders_ours(benchmark::State &state) { readHeaders(state, readPictureSize); }
void HeifHeaders_baseline(benchmark::State &state)
{
    readHeaders(state, [](const QString &path) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return readHeifSize(file);
    });
}

} // namespace

BENCHMARK(HeifScreen_ours)->Name("HeifScreen/ours")->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(HeifScreen_baseline)->Name("HeifScreen/baseline")->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(HeifFullScreen_ours)->Name("HeifFullScreen/ours")->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(HeifFullScreen_baseline)->Name("HeifFullScreen/baseline")->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(HeifHeaders_ours)->Name("HeifHeaders/ours")->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(HeifHeaders_baseline)->Name("HeifHeaders/baseline")->Unit(benchmark::kMillisecond)->Repetitions(3);

int main(int argc, char **argv)
{
    GeneralModule::setProgramFolder(QStringLiteral(LUMIBOOK_BUILD_DIR));
    return runWithRatios(argc, argv);
}
