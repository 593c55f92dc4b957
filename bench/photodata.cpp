// Reading a photograph's data against the EXIF library reading the same file alone, and finding the nearest
// town of a position through the index against a scan of the same towns.
#include "Photograph.h"
#include "RatioMain.h"

#include "photodata/PhotoData.h"
#include "photodata/Places.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <exiv2/exiv2.hpp>

namespace {

using namespace GeneralModule;

// A 12-megapixel JPEG with the data a phone writes, given through the EXIF library.
const QString &taggedPhotograph()
{
    static QTemporaryDir dir;
    static const QString file = [] {
        const QString f = writePhotograph(dir.filePath(QStringLiteral("photo.jpg")));
        auto image = Exiv2::ImageFactory::open(f.toStdString());
        image->readMetadata();
        Exiv2::ExifData &exif = image->exifData();
        exif["Exif.Image.Make"] = "Apple";
        exif["Exif.Image.Model"] = "iPhone 13";
        exif["Exif.Image.Orientation"] = uint16_t(6);
        exif["Exif.Photo.DateTimeOriginal"] = "2024:05:12 14:03:27";
        exif["Exif.GPSInfo.GPSLatitudeRef"] = "N";
        exif["Exif.GPSInfo.GPSLatitude"] = "38/1 43/1 2028/100";
        exif["Exif.GPSInfo.GPSLongitudeRef"] = "W";
        exif["Exif.GPSInfo.GPSLongitude"] = "9/1 8/1 2148/100";
        Exiv2::XmpData &xmp = image->xmpData();
        Exiv2::Value::AutoPtr subjects = Exiv2::Value::create(Exiv2::xmpBag);
        subjects->read("Tram");
        subjects->read("Azulejos");
        xmp.add(Exiv2::XmpKey("Xmp.dc.subject"), subjects.get());
        xmp["Xmp.iptcExt.PersonInImage"] = "Ana";
        image->writeMetadata();
        return f;
    }();
    return file;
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
        auto image = Exiv2::ImageFactory::open(file);
        image->readMetadata();
        benchmark::DoNotOptimize(image->exifData().count());
    }
}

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
        benchmark::DoNotOptimize(index.nearest(positions()[qsizetype(i++ % 4096)]));
    }
}

void NearestTown_baseline(benchmark::State &state)
{
    const PlaceIndex &index = PlaceIndex::world();
    std::vector<PlaceIndex::Point> points;
    for (const Place &p : index.places()) {
        points.push_back(PlaceIndex::pointOf(p.position));
    }
    std::size_t i = 0;
    for (auto _ : state) {
        const PlaceIndex::Point t = PlaceIndex::pointOf(positions()[qsizetype(i++ % 4096)]);
        double best = 5;
        std::size_t at = 0;
        for (std::size_t k = 0; k < points.size(); ++k) {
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

} // namespace

BENCHMARK(ReadPhotoData_ours)->Name("ReadPhotoData/ours")->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(ReadPhotoData_baseline)->Name("ReadPhotoData/baseline")->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(NearestTown_ours)->Name("NearestTown/ours")->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(NearestTown_baseline)->Name("NearestTown/baseline")->Unit(benchmark::kMicrosecond)->Repetitions(5);

int main(int argc, char **argv)
{
    return runWithRatios(argc, argv);
}
