/*
 * Tests the index that turns a position into the nearest town and its country. Known cities come
 * first, then the search tree is held against a plain scan of all towns. The last two tests build
 * indexes of their own, one with German names and one with no towns at all.
 */
#include "photodata/Places.h"

#include <QRandomGenerator>

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <clocale>

using namespace GeneralModule;

namespace {

TEST(Places, NearestTownAndCountry)
{
    struct Case {
        GeoPosition where;
        const char *town;
        const char *country;
    };
    const Case cases[] = {
        { { 38.7223, -9.1393 }, "Lisbon", "Portugal" },
        { { 48.1374, 11.5755 }, "Munich", "Germany" },
        { { -33.8688, 151.2093 }, "Sydney", "Australia" },
        { { 64.1466, -21.9426 }, "Reykjavik", "Iceland" },
    };
    for (const Case &c : cases) {
        const NearestPlace found = PlaceIndex::world().nearest(c.where);
        ASSERT_NE(found.place, nullptr);
        EXPECT_EQ(found.place->town, QString::fromUtf8(c.town));
        EXPECT_EQ(found.place->country, QString::fromUtf8(c.country));
        // A limit rather than an exact distance, since the position stored for a town need not be
        // the one asked for.
        EXPECT_LT(found.kilometres, 10);
    }
}

// The tree finds what a scan of every town finds, at the poles and across the date line too.
TEST(Places, TreeAgreesWithScan)
{
    const PlaceIndex &index = PlaceIndex::world();
    ASSERT_GT(index.places().size(), 10000);
    // A fixed seed gives the same positions in every run, so a failure can be repeated.
    QRandomGenerator random(7);
    // The two positions near longitude 180 are 0.02 degrees apart, but their longitudes are nearly
    // 360 apart as numbers. A search comparing degrees would miss neighbours across that line.
    QVector<GeoPosition> positions { { 90, 0 }, { -90, 0 }, { -17.5, 179.99 }, { -17.5, -179.99 }, { 0, 0 } };
    for (int i = 0; i < 2000; ++i) {
        positions.append({ random.bounded(180.0) - 90, random.bounded(360.0) - 180 });
    }
    for (const GeoPosition &p : positions) {
        const PlaceIndex::Point target = PlaceIndex::pointOf(p);
        // Holds a squared distance. Two points on a sphere of radius 1 are at most 2 apart, 4 when
        // squared, so 5 lies above any of them.
        double best = 5;
        for (const Place &town : index.places()) {
            const PlaceIndex::Point q = PlaceIndex::pointOf(town.position);
            best = std::min(best,
                (q.x - target.x) * (q.x - target.x) + (q.y - target.y) * (q.y - target.y)
                    + (q.z - target.z) * (q.z - target.z));
        }
        // Distances are compared and not towns, so two towns equally near cannot make the test
        // fail. The conversion takes the chord squared, as the scan leaves it.
        EXPECT_NEAR(index.nearest(p).kilometres, PlaceIndex::kilometresFromChord(best), 1e-9)
            << p.latitude << ", " << p.longitude;
    }
}

TEST(Places, NamesInTheUsersLanguage)
{
    const QByteArray language = qgetenv("LANGUAGE");
    // Copied into a string, because a later setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string messages = std::setlocale(LC_MESSAGES, nullptr);
    std::setlocale(LC_MESSAGES, "C.UTF-8");
    qputenv("LANGUAGE", "de");
    const PlaceIndex german(PlaceIndex::geonamesTowns());
    // Language and locale are put back before the index is asked, so the German names must have
    // been taken when it was built.
    qputenv("LANGUAGE", language);
    std::setlocale(LC_MESSAGES, messages.c_str());
    const NearestPlace munich = german.nearest({ 48.1374, 11.5755 });
    EXPECT_EQ(munich.place->town, QString::fromUtf8("München"));
    EXPECT_EQ(munich.place->country, QStringLiteral("Deutschland"));
}

TEST(Places, EmptyIndexFindsNothing)
{
    // With no towns the place is null, so a caller has to check it before use.
    EXPECT_EQ(PlaceIndex({}).nearest({ 1, 2 }).place, nullptr);
}

} // namespace
