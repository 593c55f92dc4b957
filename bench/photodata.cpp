// Reading a photograph's data against the EXIF library reading the same file alone; finding the nearest town
// of a position through the index against a scan of the same towns; loading 20,000 photographs into an album
// that maps their data against loading them into one that maps none; suggesting the chapters of 20,000 dated
// photographs against sorting them by date, the least any grouping does (the figure asked is under a second).
#include "Photograph.h"
#include "RatioMain.h"

#include "catalogue/PictureLoading.h"
#include "photodata/ChapterSuggestions.h"
#include "photodata/PhotoData.h"
#include "photodata/PhotoMapping.h"
#include "photodata/Places.h"
#include "platform/ProgramFolder.h"
#include "store/AlbumAccess.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <exiv2/exiv2.hpp>

#include <cmath>
#include <random>

namespace {

using namespace GeneralModule;

// Made on first use and shared by the benchmarks that need files; the directory and what was
// written in it are removed when the program ends.
QTemporaryDir &workFolder()
{
    static QTemporaryDir dir;
    return dir;
}

// Gives a JPEG the data a phone writes, through the EXIF library.
void tagPhotograph(const QString &f)
{
    {
        auto image = Exiv2::ImageFactory::open(f.toStdString());
        image->readMetadata();
        Exiv2::ExifData &exif = image->exifData();
        exif["Exif.Image.Make"] = "Apple";
        exif["Exif.Image.Model"] = "iPhone 13";
        exif["Exif.Image.Orientation"] = uint16_t(6);
        exif["Exif.Photo.DateTimeOriginal"] = "2024:05:12 14:03:27";
        exif["Exif.GPSInfo.GPSLatitudeRef"] = "N";
        // Degrees, minutes and seconds as fractions: 38 + 43/60 + 20.28/3600 is about 38.7223
        // north. The longitude below gives about 9.1393, and its W makes that west.
        exif["Exif.GPSInfo.GPSLatitude"] = "38/1 43/1 2028/100";
        exif["Exif.GPSInfo.GPSLongitudeRef"] = "W";
        exif["Exif.GPSInfo.GPSLongitude"] = "9/1 8/1 2148/100";
        Exiv2::XmpData &xmp = image->xmpData();
        Exiv2::Value::AutoPtr subjects = Exiv2::Value::create(Exiv2::xmpBag);
        // On a bag, each read appends an entry, so the photograph ends up with two subjects rather
        // than the last one only.
        subjects->read("Tram");
        subjects->read("Azulejos");
        xmp.add(Exiv2::XmpKey("Xmp.dc.subject"), subjects.get());
        xmp["Xmp.iptcExt.PersonInImage"] = "Ana";
        // The tags are only in memory until this call puts them into the file.
        image->writeMetadata();
    }
}

// A 12-megapixel photograph.
const QString &taggedPhotograph()
{
    // Written and tagged once per process, on the first call; the benchmarks call this before
    // their loops, so that work is not timed.
    static const QString file = [] {
        const QString f = writePhotograph(workFolder().filePath(QStringLiteral("photo.jpg")));
        tagPhotograph(f);
        return f;
    }();
    return file;
}

// Also the number of dated photographs in the chapter benchmarks, so changing it resizes both
// workloads.
constexpr int kPhotographs = 20000;

// A folder of 20,000 small tagged photographs.
const QStringList &photographNames()
{
    static const QStringList names = [] {
        const QString folder = workFolder().filePath(QStringLiteral("trip"));
        QDir().mkpath(folder);
        const QString first = writePhotograph(folder + QStringLiteral("/first.jpg"), QSize(160, 120));
        tagPhotograph(first);
        QStringList list;
        for (int i = 0; i < kPhotographs; ++i) {
            // Padded with zeros to five digits: 7 gives IMG_00007.JPG.
            list.append(QStringLiteral("IMG_%1.JPG").arg(i, 5, 10, QLatin1Char('0')));
            QFile::copy(first, folder + u'/' + list.last());
        }
        // Only the numbered copies stay, so the folder holds no picture that is missing from the
        // list.
        QFile::remove(first);
        return list;
    }();
    return names;
}

// Loads the folder into a new album whose labels ask for the photographs' data, or that maps none.
void loadPhotographs(benchmark::State &state, bool withData)
{
    GeneralModule::setProgramFolder(QStringLiteral(LUMIBOOK_BUILD_DIR));
    // Settings kept under the XDG configuration folder go to the temporary directory instead of
    // the user's own.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(workFolder().filePath(QStringLiteral("config"))));
    // Fetched before the loop, since the first call writes the 20,000 files.
    const QStringList &names = photographNames();
    const QString folder = workFolder().filePath(QStringLiteral("trip"));
    const QString album = workFolder().filePath(QStringLiteral("load.alb"));
    for (auto _ : state) {
        state.PauseTiming();
        // QFile::copy refuses to overwrite, so the album of the previous turn has to go first.
        QFile::remove(album);
        QFile::copy(QStringLiteral(LUMIBOOK_BUILD_DIR "/Album.tpl"), album);
        // The copy takes over the template's permissions, which may be read-only, and the load has
        // to write to it.
        QFile::setPermissions(album, QFile::ReadOwner | QFile::WriteOwner);
        if (!GeneralModule::OpenAlbum(album)) {
            state.SkipWithError("cannot open the album");
            return;
        }
        const std::pair<int, const char *> labels[] = { { 0, "Season" }, { 1, "Year" }, { 3, "What" }, { 4, "Who" },
            { 9, "Country" }, { 10, "Where" }, { 11, "Camera" } };
        for (const auto &[n, label] : labels) {
            GeneralModule::SetCarLabel(n, QString::fromUtf8(label));
        }
        // Both sides get the same labels, so the stored mapping is the only difference between the
        // two albums. It is stored after the labels are set and before the load.
        if (!withData) {
            GeneralModule::PhotoMapping().store();
        }
        state.ResumeTiming();
        // The load and the check of its count are the only steps timed; preparing and closing the
        // album are left out.
        if (GeneralModule::LoadPictureFiles(folder, names) != kPhotographs) {
            state.SkipWithError("not every photograph was loaded");
        }
        state.PauseTiming();
        GeneralModule::CloseAlbum();
        // The timer has to run again at the end of the turn: both the next PauseTiming and the end
        // of the loop expect it running.
        state.ResumeTiming();
    }
}

void LoadPhotographs_ours(benchmark::State &state)
{
    loadPhotographs(state, true);
}
void LoadPhotographs_baseline(benchmark::State &state)
{
    loadPhotographs(state, false);
}

void ReadPhotoData_ours(benchmark::State &state)
{
    const QString &file = taggedPhotograph();
    for (auto _ : state) {
        benchmark::DoNotOptimize(readPhotoData(file));
    }
}

void ReadPhotoData_baseline(benchmark::State &state)
{
    const std::string file = taggedPhotograph().toStdString();
    readPhotoData(taggedPhotograph()); // the same set-up of the library
    for (auto _ : state) {
        // The file is opened and parsed afresh in each turn, so nothing read earlier is reused;
        // counting the entries gives the optimizer a result it must keep.
        auto image = Exiv2::ImageFactory::open(file);
        image->readMetadata();
        benchmark::DoNotOptimize(image->exifData().count());
    }
}

// The fixed seed gives both sides the same positions in every run: latitudes from -90 up to 90 and
// longitudes from -180 up to 180.
const QVector<GeoPosition> &positions()
{
    static const QVector<GeoPosition> list = [] {
        QVector<GeoPosition> l;
        QRandomGenerator random(11);
        for (int i = 0; i < 4096; ++i) {
            l.append({ random.bounded(180.0) - 90, random.bounded(360.0) - 180 });
        }
        return l;
    }();
    return list;
}

void NearestTown_ours(benchmark::State &state)
{
    const PlaceIndex &index = PlaceIndex::world(); // built before the timing
    std::size_t i = 0;
    for (auto _ : state) {
        // The counter wraps around the 4,096 positions: turn 4,096 asks for position 0 again.
        benchmark::DoNotOptimize(index.nearest(positions()[qsizetype(i++ % 4096)]));
    }
}

void NearestTown_baseline(benchmark::State &state)
{
    const PlaceIndex &index = PlaceIndex::world();
    // The towns are converted before the timing, so the scan is charged only for the converted
    // query and the comparisons.
    std::vector<PlaceIndex::Point> points;
    for (const Place &p : index.places()) {
        points.push_back(PlaceIndex::pointOf(p.position));
    }
    std::size_t i = 0;
    for (auto _ : state) {
        const PlaceIndex::Point t = PlaceIndex::pointOf(positions()[qsizetype(i++ % 4096)]);
        // Above 4, the largest squared distance between two points of a unit sphere, so that the
        // first town compared replaces it.
        double best = 5;
        std::size_t at = 0;
        for (std::size_t k = 0; k < points.size(); ++k) {
            // Squared distances sort like the distances themselves, which saves a square root per
            // town. On a tie the earlier town stays.
            const double d = (points[k].x - t.x) * (points[k].x - t.x) + (points[k].y - t.y) * (points[k].y - t.y)
                + (points[k].z - t.z) * (points[k].z - t.z);
            if (d < best) {
                best = d;
                at = k;
            }
        }
        benchmark::DoNotOptimize(&index.places()[qsizetype(at)]);
        benchmark::DoNotOptimize(PlaceIndex::kilometresFromChord(best));
    }
}

// A year of travels: bursts of photographs, hours and sometimes hundreds of kilometres apart, shuffled.
const QVector<DatedPhoto> &yearOfPhotographs()
{
    static const QVector<DatedPhoto> photos = [] {
        QVector<DatedPhoto> list;
        QRandomGenerator random(5);
        QDateTime when(QDate(2024, 1, 1), QTime(9, 0));
        GeoPosition where { 45, 5 };
        for (int i = 0; i < kPhotographs; ++i) {
            // One photograph in 40 on average opens a new event, so about 500 in 20,000. It comes
            // 10 to 209 hours after the one before; otherwise the gap is 0 to 599 seconds, so two
            // photographs can share a time.
            const bool newEvent = random.bounded(40) == 0;
            when = when.addSecs(newEvent ? 3600 * (10 + random.bounded(200)) : random.bounded(600));
            // The latitude moves by up to 3 degrees and is held within 60 either way: 59 moved by
            // 2 becomes 60.
            if (newEvent) {
                where = { qBound(-60.0, where.latitude + random.bounded(6.0) - 3, 60.0),
                    std::fmod(where.longitude + random.bounded(6.0) + 177, 360.0) - 180 };
            }
            // Photographs of one event scatter by less than 0.01 degrees, roughly a kilometre of
            // latitude.
            list.append({ QStringLiteral("/photos/IMG_%1.JPG").arg(i), when,
                GeoPosition { where.latitude + random.bounded(0.01), where.longitude + random.bounded(0.01) } });
        }
        // Out of date order, so that the baseline has real sorting to do; the seed is fixed to
        // keep runs comparable.
        std::shuffle(list.begin(), list.end(), std::mt19937(3));
        return list;
    }();
    return photos;
}

void SuggestChapters_ours(benchmark::State &state)
{
    // Makes sure the index of towns exists before the loop, so that building it cannot count as
    // grouping.
    PlaceIndex::world();
    for (auto _ : state) {
        benchmark::DoNotOptimize(suggestChapters(yearOfPhotographs()));
    }
}

void SuggestChapters_baseline(benchmark::State &state)
{
    for (auto _ : state) {
        // The assignment shares the data, and the first non-const begin() makes the real copy.
        // That copy is timed with the sort, and it keeps the shared list shuffled for the next
        // turn.
        QVector<DatedPhoto> photos = yearOfPhotographs();
        std::stable_sort(
            photos.begin(), photos.end(), [](const DatedPhoto &a, const DatedPhoto &b) { return a.taken < b.taken; });
        benchmark::DoNotOptimize(photos.data());
    }
}

} // namespace

BENCHMARK(SuggestChapters_ours)->Name("SuggestChapters/ours")->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(SuggestChapters_baseline)->Name("SuggestChapters/baseline")->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(ReadPhotoData_ours)->Name("ReadPhotoData/ours")->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(ReadPhotoData_baseline)->Name("ReadPhotoData/baseline")->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(NearestTown_ours)->Name("NearestTown/ours")->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(NearestTown_baseline)->Name("NearestTown/baseline")->Unit(benchmark::kMicrosecond)->Repetitions(5);
// One load per repetition, three in all, instead of a number of turns chosen by the library: each
// turn loads the whole folder.
BENCHMARK(LoadPhotographs_ours)
    ->Name("LoadWithPhotoData/ours")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);
BENCHMARK(LoadPhotographs_baseline)
    ->Name("LoadWithPhotoData/baseline")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);

int main(int argc, char **argv)
{
    return runWithRatios(argc, argv);
}
