/*
 * Tests how photo data reaches the album's pictures, from the choice of boxes to the stored
 * values. A PhotoMapping, stored or worked out from the labels, says which box takes which kind of
 * data. LoadPictureFiles uses it for pictures being added and fillFromPhotoData for pictures
 * already held. In both, a new value also enters the value table of its box, while a value already
 * there is kept. PhotoValuesAhead, tested last, reads the values of a long list of files in
 * advance and has to hand each file its own.
 */
#include "TaggedPhotos.h"
#include "TestSupport.h"

#include "catalogue/PictureIndex.h"
#include "catalogue/PictureLoading.h"
#include "photodata/PhotoFilling.h"
#include "photodata/PhotoMapping.h"
#include "store/AlbumAccess.h"
#include "store/Database.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace GeneralModule;
using photos::PhotoTags;

namespace {

// Labels as a user names them: Year, Season, Where, Country, What, Who.
void labelAsUsersDo()
{
    // These give every kind of photo data a box. In the order of the mapping's array, which is
    // year, season, town, country, keywords, people and camera, the targets are 1, 0, 10, 9, 3, 4
    // and 11. Boxes 2 and 5 to 8 stay out of it.
    const std::pair<int, const char *> labels[] = { { 0, "Season" }, { 1, "Year" }, { 3, "What" }, { 4, "Who" },
        { 9, "Country" }, { 10, "Where" }, { 11, "Camera" } };
    for (const auto &[n, label] : labels) {
        SetCarLabel(n, QString::fromUtf8(label));
    }
}

// Has something for each box labelled above: a date for year and season, a position for town and
// country, a keyword, a face and a camera.
PhotoTags lisbonTram()
{
    PhotoTags t;
    t.taken = QStringLiteral("2024:05:12 14:03:27");
    t.where = GeoPosition { 38.7223, -9.1393 };
    t.make = QStringLiteral("Apple");
    t.model = QStringLiteral("iPhone 13");
    t.orientation = 6;
    t.keywords = { QStringLiteral("Tram") };
    t.faces = { QStringLiteral("Ana") };
    return t;
}

class PhotoFilling : public AlbumFixture {
protected:
    void SetUp() override
    {
        AlbumFixture::SetUp();
        openNewAlbum();
        folder = path(QStringLiteral("trip"));
        QDir().mkpath(folder);
    }
    std::array<QString, 12> valuesOf(const QString &file)
    {
        const auto record = findPicture(file);
        // A picture the album does not hold gives twelve empty strings, which differ from the
        // dashes of a picture held without values.
        return record ? record->values : std::array<QString, 12> {};
    }
    QString folder;
};

TEST_F(PhotoFilling, MappingFoundFromLabelsAndKept)
{
    // The sample story's labels.
    const std::pair<int, const char *> sample[] = { { 0, "Season" }, { 1, "Time of day" }, { 2, "Weather" },
        { 3, "Subject" }, { 4, "Colour" }, { 5, "Mood" }, { 9, "Country" }, { 10, "Place" }, { 11, "Setting" } };
    for (const auto &[n, label] : sample) {
        SetCarLabel(n, QString::fromUtf8(label));
    }
    PhotoMapping m = PhotoMapping::ofAlbum();
    // No label here stands for a year, people or a camera, so those three stay unmapped. Subject
    // takes the keywords and Place the town.
    EXPECT_EQ(m.target, (std::array<int, 7> { notMapped, 0, 10, 9, 3, notMapped, notMapped }));

    labelAsUsersDo();
    // Nothing has been stored yet, so the mapping follows the new labels at once.
    m = PhotoMapping::ofAlbum();
    EXPECT_EQ(m.target, (std::array<int, 7> { 1, 0, 10, 9, 3, 4, 11 }));

    m[PhotoSource::Camera] = notMapped;
    m[PhotoSource::People] = 5;
    // From here on the stored targets count: people go to box 5 although box 4 is labelled Who,
    // and the camera goes nowhere.
    m.store();
    SetCarLabel(11, QStringLiteral("Camera")); // a stored mapping no longer follows the labels
    EXPECT_EQ(PhotoMapping::ofAlbum().target, (std::array<int, 7> { 1, 0, 10, 9, 3, 5, notMapped }));
}

TEST(Seasons, FromMonthAndHemisphere)
{
    struct Case {
        int month;
        bool southern;
        const char *season;
    };
    // The dates are the first of the month, so months 3, 6, 9 and 12 pin the day a season begins:
    // 1 March is already Spring. In the south the seasons are half a year apart from these, so 1
    // July is Winter.
    const Case cases[]
        = { { 1, false, "Winter" }, { 3, false, "Spring" }, { 6, false, "Summer" }, { 9, false, "Autumn" },
              { 12, false, "Winter" }, { 1, true, "Summer" }, { 7, true, "Winter" }, { 10, true, "Spring" } };
    for (const Case &c : cases) {
        EXPECT_EQ(seasonOf(QDate(2024, c.month, 1), c.southern), QString::fromUtf8(c.season)) << c.month;
    }
}

TEST_F(PhotoFilling, LoadingFillsNewPicturesAndLeavesThoseWithoutData)
{
    labelAsUsersDo();
    ASSERT_TRUE(addTableValue(0, QStringLiteral("spring"))); // the table's spelling wins
    const QString tagged = folder + QStringLiteral("/tram.jpg");
    const QString plain = folder + QStringLiteral("/plain.png");
    PhotoTags sydney;
    sydney.taken = QStringLiteral("2023:07:02 09:00:00");
    // The negative latitude matters for more than the town: it makes the season of 2 July Winter
    // instead of Summer.
    sydney.where = GeoPosition { -33.8688, 151.2093 };
    ASSERT_TRUE(photos::writeTaggedPhotos(
        { { tagged, lisbonTram() }, { plain, {} }, { folder + QStringLiteral("/sydney.heic"), sydney } }));

    // The result counts the pictures added, including the one without photo data.
    EXPECT_EQ(LoadPictureFiles(
                  folder, { QStringLiteral("tram.jpg"), QStringLiteral("plain.png"), QStringLiteral("sydney.heic") }),
        3);

    const auto values = valuesOf(tagged);
    // May in the north is Spring, stored here in the spelling that the value table already had.
    EXPECT_EQ(values[0], QStringLiteral("spring"));
    EXPECT_EQ(values[1], QStringLiteral("2024"));
    EXPECT_EQ(values[3], QStringLiteral("Tram"));
    EXPECT_EQ(values[4], QStringLiteral("Ana"));
    EXPECT_EQ(values[9], QStringLiteral("Portugal"));
    EXPECT_EQ(values[10], QStringLiteral("Lisbon"));
    EXPECT_EQ(values[11], QStringLiteral("Apple iPhone 13")); // cut to 20 characters where longer
    // The boxes to which the mapping sends nothing.
    for (const int i : { 2, 5, 6, 7, 8 }) {
        EXPECT_EQ(values[i], QStringLiteral("-")) << i;
    }
    EXPECT_EQ(
        valuesOf(plain), (std::array<QString, 12> { "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-" }));
    const auto south = valuesOf(folder + QStringLiteral("/sydney.heic"));
    EXPECT_EQ(south[0], QStringLiteral("Winter")); // July in the south
    EXPECT_EQ(south[10], QStringLiteral("Sydney"));

    // Each value is in its table once, as the indexing window adds it.
    EXPECT_EQ(readValueTable(0).filter(QStringLiteral("spring"), Qt::CaseInsensitive).size(), 1);
    EXPECT_TRUE(readValueTable(10).contains(QStringLiteral("Lisbon")));
    EXPECT_TRUE(readValueTable(4).contains(QStringLiteral("Ana")));
    EXPECT_TRUE(readValueTable(9).contains(QStringLiteral("Australia")));
}

// A file the album holds in other letter case is neither added again nor filled, and its photograph's values
// stay out of the value tables; a new file beside it is filled.
TEST_F(PhotoFilling, LoadingPassesOverHeldFilesAndTheirValues)
{
    labelAsUsersDo();
    PhotoTags sydney;
    sydney.taken = QStringLiteral("2023:07:02 09:00:00");
    sydney.where = GeoPosition { -33.8688, 151.2093 };
    PhotoTags paris;
    // A position without a date, so this photograph can give a place but neither year nor season.
    paris.where = GeoPosition { 48.8566, 2.3522 };
    ASSERT_TRUE(photos::writeTaggedPhotos({ { folder + QStringLiteral("/tram.jpg"), lisbonTram() },
        { folder + QStringLiteral("/été.jpg"), sydney }, { folder + QStringLiteral("/new.jpg"), paris } }));
    // Differs from the file on disk in letter case alone, so loading tram.jpg must recognise it as
    // held.
    fixtures::addPicture(folder + QStringLiteral("/TRAM.JPG"));
    fixtures::addPicture(folder + QStringLiteral("/ÉTÉ.jpg")); // letters the index compares without case
    // Of the three names only new.jpg is added. With the two records held before, the album then
    // has three.
    EXPECT_EQ(LoadPictureFiles(folder, { QStringLiteral("tram.jpg"), QStringLiteral("été.jpg"), QStringLiteral("new.jpg") }), 1);

    EXPECT_EQ(albumPictures().size(), 3);
    // Not indexed means that no box was filled, so the held record was not touched.
    EXPECT_FALSE(findPicture(folder + QStringLiteral("/TRAM.JPG"))->isIndexed());
    EXPECT_FALSE(findPicture(folder + QStringLiteral("/ÉTÉ.jpg"))->isIndexed());
    EXPECT_EQ(valuesOf(folder + QStringLiteral("/new.jpg"))[10], QStringLiteral("Paris"));
    const QStringList places = readValueTable(10);
    EXPECT_TRUE(places.contains(QStringLiteral("Paris")));
    // Lisbon and Sydney could come only from the two photographs passed over. The same goes for
    // the year 2024 below, which only tram.jpg carries.
    EXPECT_FALSE(places.contains(QStringLiteral("Lisbon")));
    EXPECT_FALSE(places.contains(QStringLiteral("Sydney")));
    EXPECT_FALSE(readValueTable(1).contains(QStringLiteral("2024")));
}

// When the engine drops a group's transaction, the group written again adds its new values to the value
// tables again, as the rollback took them.
TEST_F(PhotoFilling, AGroupWrittenAgainKeepsItsNewValues)
{
    labelAsUsersDo();
    ASSERT_TRUE(photos::writeTaggedPhotos(
        { { folder + QStringLiteral("/tram.jpg"), lisbonTram() }, { folder + QStringLiteral("/bad.jpg"), lisbonTram() } }));
    // RAISE(ROLLBACK) ends the whole transaction and not just the failing insert. When bad.jpg is
    // refused, tram.jpg and the table values written with it in the same group are lost too.
    dbAlbum->exec(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE INSERT ON Image WHEN NEW.File LIKE '%bad%' BEGIN SELECT RAISE(ROLLBACK, 'refused'); END"));
    // The count of 1 means that tram.jpg was written in the end and only bad.jpg was left out.
    EXPECT_EQ(LoadPictureFiles(folder, { QStringLiteral("tram.jpg"), QStringLiteral("bad.jpg") }), 1);
    dbAlbum->exec(QStringLiteral("DROP TRIGGER refuse"));

    EXPECT_EQ(valuesOf(folder + QStringLiteral("/tram.jpg"))[10], QStringLiteral("Lisbon"));
    EXPECT_TRUE(readValueTable(10).contains(QStringLiteral("Lisbon")));
    EXPECT_TRUE(readValueTable(1).contains(QStringLiteral("2024")));
}

TEST_F(PhotoFilling, FillingNeverReplacesATypedValue)
{
    labelAsUsersDo();
    const QString tagged = folder + QStringLiteral("/tram.jpg");
    ASSERT_TRUE(photos::writeTaggedPhotos({ { tagged, lisbonTram() } }));
    // The eleventh value, box 10, is Porto, while the photograph's position says Lisbon. The ten
    // before it are empty and may be filled.
    fixtures::addPicture(tagged,
        { QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"),
            QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"),
            QStringLiteral("Porto") });
    fixtures::addPicture(folder + QStringLiteral("/gone.jpg")); // a file no longer there
    QVector<qsizetype> told;
    // The callback hears of both pictures, also of the one whose file is gone, so progress can
    // reach its end. The result counts only the picture that was changed.
    EXPECT_EQ(fillFromPhotoData(albumPictures(folder), [&](qsizetype index, qint32) { told.append(index); }), 1);
    EXPECT_EQ(told, (QVector<qsizetype> { 0, 1 }));
    const auto values = valuesOf(tagged);
    EXPECT_EQ(values[10], QStringLiteral("Porto"));
    // The country still comes from the photograph, as boxes are judged one by one: a typed town
    // does not keep the others from being filled.
    EXPECT_EQ(values[9], QStringLiteral("Portugal"));
    EXPECT_EQ(values[1], QStringLiteral("2024"));
    // Filled again, nothing changes.
    EXPECT_EQ(fillFromPhotoData(albumPictures()), 0);
    EXPECT_EQ(valuesOf(tagged), values);
}

TEST_F(PhotoFilling, CancelStopsBeforeTheNextPicture)
{
    labelAsUsersDo();
    QVector<photos::TaggedPhoto> list;
    for (int i = 0; i < 3; ++i) {
        list.append({ folder + QStringLiteral("/p%1.jpg").arg(i), lisbonTram() });
    }
    ASSERT_TRUE(photos::writeTaggedPhotos(list));
    for (const auto &p : list) {
        fixtures::addPicture(p.file);
    }
    int asked = 0;
    // The question is put before each picture. The first time asked becomes 1 and the answer is
    // no, so one picture is filled; the second time it becomes 2 and the run stops. The empty
    // argument leaves out the progress callback.
    EXPECT_EQ(fillFromPhotoData(albumPictures(), {}, [&] { return ++asked > 1; }), 1);
    EXPECT_EQ(valuesOf(list[1].file)[1], QStringLiteral("-"));
}

TEST_F(PhotoFilling, AnAlbumThatMapsNothingLoadsAsBefore)
{
    // A default mapping has no targets. Once stored it counts as the album's choice, so the labels
    // set further down do not bring the default back.
    PhotoMapping().store();
    const QString tagged = folder + QStringLiteral("/tram.jpg");
    ASSERT_TRUE(photos::writeTaggedPhotos({ { tagged, lisbonTram() } }));
    labelAsUsersDo();
    EXPECT_EQ(LoadPictureFiles(folder, { QStringLiteral("tram.jpg") }), 1);
    // The picture is added, yet none of its data is used.
    EXPECT_FALSE(findPicture(tagged)->isIndexed());
}

} // namespace

namespace {

// The values read ahead are the file's own at every index, in order, after a jump back and after a jump far
// ahead, across many groups of files read at once.
TEST_F(PhotoFilling, ValuesReadAheadBelongToTheirFiles)
{
    labelAsUsersDo();
    const QString tagged = folder + QStringLiteral("/tram.jpg");
    const QString plain = folder + QStringLiteral("/plain.jpg");
    ASSERT_TRUE(photos::writeTaggedPhotos({ { tagged, lisbonTram() }, { plain, PhotoTags() } }));
    // Tagged or not by a sequence of no period, so that values shifted by any number of files show.
    const auto isTagged = [](qsizetype i) { return qPopulationCount(quint32(i)) % 2 == 0; };
    // Two files on disk are enough: the list of 5000 repeats their paths. Index 0, 3 or 5 has an
    // even number of one bits and is tagged, while 1, 2 or 4 is plain.
    QStringList files;
    for (int i = 0; i < 5000; ++i) {
        files.append(isTagged(i) ? tagged : plain);
    }
    // The mapping comes straight from the labels, which puts the year in box 1 and the keyword in
    // box 3.
    PhotoValuesAhead ahead(files, PhotoMapping::fromLabels());
    const auto check = [&](qsizetype i) {
        const GivenValues &given = ahead.valuesOf(i);
        EXPECT_EQ(given[1].value, isTagged(i) ? QStringLiteral("2024") : QString()) << i;
        EXPECT_EQ(given[3].value, isTagged(i) ? QStringLiteral("Tram") : QString()) << i;
    };
    // First in order, the way a loading run would ask.
    for (qsizetype i = 0; i < files.size(); ++i) {
        check(i);
    }
    // From the end of the list back to its start, then to its last file, then back to the middle.
    check(5);
    check(4999);
    check(2500);
    // One past the last index gives empty values instead of failing.
    EXPECT_TRUE(ahead.valuesOf(5000)[1].value.isEmpty());
}

} // namespace
