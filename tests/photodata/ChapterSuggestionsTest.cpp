/*
 * Checks how dated photographs are grouped into suggested chapters and what becomes of these in an
 * album. The album tests follow the whole path: albumPictures and datedPhotos collect the
 * photographs, suggestChapters groups them, and writeSuggestedChapters stores the groups as
 * chapters with a paragraph each. selectedBy then goes the other way and lists the pictures the
 * stored filter finds, which must be those of the suggestion. The grouping rule is also tested
 * alone, on pairs of photographs made in memory.
 */
#include "TestSupport.h"
#include "ThreeTrips.h"

#include "catalogue/PictureLoading.h"
#include "photodata/ChapterSuggestions.h"
#include "photodata/PhotoFilling.h"
#include "selection/FilterExpressions.h"
#include "store/AlbumAccess.h"
#include "store/CommonProcedures.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace GeneralModule;

namespace {

// The pictures a paragraph's filter selects.
QStringList selectedBy(qint32 paragraph)
{
    // The criteria are built from the recordset, so it has to stand on the paragraph first. It is
    // shared, and the call leaves it on that record.
    rsParagraph->FindFirst(QStringLiteral("[Id]=") + QString::number(paragraph));
    const QString criteria = BuildParagraphCriteria(*rsParagraph);
    QStringList found;
    for (rsImage->FindFirst(criteria); !rsImage->NoMatch(); rsImage->FindNext(criteria)) {
        found.append(rsImage->Fields(QStringLiteral("File")).toString());
    }
    // Sorted because the records come in the album's order; callers sort their expected list the
    // same way before comparing.
    found.sort();
    return found;
}

TEST_F(ThreeTrips, BecomeThreeChaptersWrittenAfterTheSelectedOne)
{
    const QVector<DatedPhoto> dated = datedPhotos(albumPictures(folder));
    EXPECT_EQ(dated.size(), 7); // the picture without data is left out
    const QVector<SuggestedChapter> chapters = suggestChapters(dated);
    ASSERT_EQ(chapters.size(), 3);
    EXPECT_EQ(chapters[0].name, QStringLiteral("Lisbon, May 2024"));
    EXPECT_EQ(chapters[1].name, QStringLiteral("Munich, August 2024"));
    EXPECT_EQ(chapters[2].name, QStringLiteral("Sydney, January 2025"));
    EXPECT_EQ(chapters[0].files, files({ 0, 1, 2 }));

    // One existing chapter already bears the name of the first suggestion. The written one
    // therefore becomes "Lisbon, May 2024 (2)", and the walk below shows the three new chapters
    // between "Intro" and the old one.
    const QVector<qint32> before
        = fixtures::addChapters({ QStringLiteral("Intro"), QStringLiteral("Lisbon, May 2024") });
    const QVector<qint32> ids = writeSuggestedChapters(chapters, before[0]);
    ASSERT_EQ(ids.size(), 3);
    EXPECT_EQ(fixtures::walkChapters(),
        QStringList(
            { QStringLiteral("Intro"), QStringLiteral("Lisbon, May 2024 (2)"), QStringLiteral("Munich, August 2024"),
                QStringLiteral("Sydney, January 2025"), QStringLiteral("Lisbon, May 2024") }));
    for (int c = 0; c < 3; ++c) {
        const QVector<qint32> paragraphs = fixtures::walkParagraphs(ids[c]);
        ASSERT_EQ(paragraphs.size(), 1);
        QStringList expected = chapters[c].files;
        expected.sort();
        EXPECT_EQ(selectedBy(paragraphs[0]), expected) << c;
        rsParagraph->FindFirst(QStringLiteral("[Id]=") + QString::number(paragraphs[0]));
        EXPECT_TRUE(rsParagraph->Fields(QStringLiteral("Text")).toString().startsWith(QStringLiteral("<[10]>, ")));
    }
}

TEST_F(ThreeTrips, DateRangeAndMerging)
{
    const QVector<DatedPhoto> dated = datedPhotos(albumPictures());
    // The start cuts the first trip down to its last picture, number 2, and the end in December
    // leaves out the trip of January 2025, so two chapters remain of three.
    const auto summer = suggestChapters(takenBetween(dated, QDate(2024, 5, 11), QDate(2024, 12, 31)));
    ASSERT_EQ(summer.size(), 2);
    EXPECT_EQ(summer[0].files, files({ 2 }));
    // Merging keeps the name of the first chapter, joins the files in order and takes the end from
    // the second.
    const SuggestedChapter merged = mergeChapters(summer[0], summer[1]);
    EXPECT_EQ(merged.name, summer[0].name);
    EXPECT_EQ(merged.files, files({ 2, 3, 4 }));
    EXPECT_EQ(merged.last, summer[1].last);
}

// Each case is a pair of photographs that makes one event or two. Time and distance work together:
// 20 hours apart is one event at 2 km but two when no position is known, and half an hour apart is
// one event at 10 km but two at 60 km.
TEST(EventGrouping, GapsAndDistances)
{
    struct Case {
        const char *name;
        double hours; // after the first photograph, taken at noon
        // A negative value stands for no known position.
        double km; // east of it, on the equator
        int events;
    };
    const Case cases[] = {
        { "an afternoon in one place", 5, 0, 1 },
        { "a night in the same town", 20, 2, 1 },
        { "a night, no position known", 20, -1, 2 },
        { "two days apart in the same town", 40, 0, 2 },
        { "a drive to the next town within the hour", 0.5, 60, 2 },
        { "a walk across town", 0.5, 10, 1 },
    };
    const QDateTime noon(QDate(2024, 3, 1), QTime(12, 0));
    for (const Case &c : cases) {
        QVector<DatedPhoto> photos { { QStringLiteral("/a.jpg"), noon, GeoPosition { 0, 0 } } };
        DatedPhoto second { QStringLiteral("/b.jpg"), noon.addSecs(qint64(c.hours * 3600)), std::nullopt };
        if (c.km >= 0) {
            // One degree of longitude on the equator is about 111.195 km, so 60 km becomes about
            // 0.54 degrees.
            second.where = GeoPosition { 0, c.km / 111.195 };
        } else {
            // The first photograph loses its position too, so that neither of the pair has one.
            photos[0].where.reset();
        }
        photos.append(second);
        EXPECT_EQ(suggestChapters(photos).size(), c.events) << c.name;
    }
}

} // namespace

namespace {

// Names that are patterns themselves still select their picture, and not its neighbours.
class OddNames : public AlbumFixture { };

TEST_F(OddNames, ParagraphSelectsItsPicturesWhateverTheirNames)
{
    openNewAlbum();
    const QString folder = path(QStringLiteral("odd"));
    QDir().mkpath(folder);
    // A semicolon, brackets, a leading blank, an asterisk, a quote and a number sign can each mean
    // something else than themselves in a filter.
    const QStringList names { QStringLiteral("a;b.jpg"), QStringLiteral("c[1].jpg"), QStringLiteral(" d*.jpg"),
        QStringLiteral("it's #2.jpg") };
    QVector<photos::TaggedPhoto> list;
    for (const QString &name : names) {
        // The same time and place for each picture puts them into one chapter, so a single
        // paragraph has to select all four names.
        list.append({ folder + u'/' + name, at("2024:05:10 10:00:00", 38.7223, -9.1393) });
    }
    ASSERT_TRUE(photos::writeTaggedPhotos(list));
    ASSERT_EQ(LoadPictureFiles(folder, names), names.size());
    // A neighbour in the same folder, added to show that the filter does not simply take the whole
    // folder.
    fixtures::addPicture(folder + QStringLiteral("/other.jpg"));
    const auto chapters = suggestChapters(datedPhotos(albumPictures(folder)));
    ASSERT_EQ(chapters.size(), 1);
    const QVector<qint32> ids = writeSuggestedChapters(chapters, 0);
    QStringList expected;
    for (const auto &p : list) {
        expected.append(p.file);
    }
    expected.sort();
    // value(0) gives 0 for a chapter without paragraphs, where an index would run past the end of
    // the list.
    EXPECT_EQ(selectedBy(fixtures::walkParagraphs(ids[0]).value(0)), expected);
}

} // namespace
