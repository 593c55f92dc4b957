/*
 * Measures picture searches whose criteria are very long or deeply nested, comparing the number of
 * hits with numbers worked out from the test data. The fixture fills one album with 1100 pictures
 * whose values follow from their index, so each expected count can be computed. Some tests go
 * through the paragraph filters, others hand criteria text straight to rsImage, whose current
 * record the counting loop moves. Nesting that is too deep must end in an engine error.
 */
#include "TestSupport.h"

#include "selection/FilterExpressions.h"
#include "store/EngineError.h"

#include <algorithm>
#include <functional>

using namespace GeneralModule;

namespace {

// A two-character value for each number below 36 * 36.
QString shortValue(int i)
{
    // The first digit is i / 36 and the second i % 36: 1 gives "01", 37 gives "11" and 1099 gives
    // "uj". From 1296 on the first index would run past the digits.
    static const QString digits = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyz");
    return QString(digits[i / 36]) + digits[i % 36];
}

// A one-character value outside ASCII for each number.
QString letterValue(int i)
{
    return QString(QChar(0x4E00 + i));
}

// Leaves rsImage without a match, so a caller cannot rely on its earlier position.
int countMatches(const QString &criteria)
{
    int n = 0;
    for (rsImage->FindFirst(criteria); !rsImage->NoMatch(); rsImage->FindNext(criteria)) {
        ++n;
    }
    return n;
}

// Returns 0 when the search raises no error, so a criteria that is wrongly accepted fails the
// comparison with an error number.
int engineErrorOf(const QString &criteria)
{
    try {
        rsImage->FindFirst(criteria);
    } catch (const EngineError &e) {
        return e.Number();
    }
    return 0;
}

} // namespace

class LargeCriteriaTest : public AlbumFixture {
protected:
    void SetUp() override
    {
        AlbumFixture::SetUp();
        openNewAlbum();
        // One transaction spans the 1100 insertions and is committed after the loop.
        Database::Transaction group(*dbAlbum);
        for (int i = 0; i < 1100; ++i) {
            // Columns that get no value of their own hold "-". Picture 1 has "01" in column 3,
            // picture 2 has "02" in column 6, and each has its own letter in column 0.
            QStringList values(12, QStringLiteral("-"));
            values[0] = letterValue(i);
            values[i % 2 ? 3 : 6] = shortValue(i); // the filter of 3 also selects 6, through the triple exchange
            fixtures::addPicture(QStringLiteral("/p/%1.jpg").arg(i), values);
        }
        group.Commit();
    }

    // How many pictures the paragraph selects, as the reader selects them.
    static int selected(const QMap<int, QString> &filters, const QString &fileSelection = {})
    {
        return int(fixtures::selectedBy(filters, fileSelection).size());
    }
};

TEST_F(LargeCriteriaTest, FiltersAsLongAsTheirColumnsSelectTheirPictures)
{
    QStringList shortValues;
    QStringList letters;
    for (int i = 0; i < 1000; ++i) {
        letters.append(letterValue(i));
        if (i < 600) {
            shortValues.append(shortValue(i));
        }
    }
    const QString manyShort = shortValues.join(u';');
    const QString manyLetters = letters.join(u';');
    // 600 values of two characters and 599 separators make 1799; 1000 letters and 999 separators
    // make 1999, just within the 2000 checked here.
    ASSERT_LE(manyShort.size(), 2000);
    ASSERT_LE(manyLetters.size(), 2000);
    // Indexes 0 to 599 match: 300 odd ones by column 3 and 300 even ones by column 6.
    EXPECT_EQ(selected({ { 3, manyShort } }), 600);
    EXPECT_EQ(selected({ { 0, manyLetters } }), 1000);
    EXPECT_EQ(selected({ { 0, manyLetters }, { 3, manyShort } }), 600);
    const QString allBut = QStringLiteral("!;") + letters.mid(0, 999).join(u';');
    ASSERT_LE(allBut.size(), 2000);
    // The leading "!" turns the list into an exclusion: 1100 pictures less 999 letters leave 101.
    EXPECT_EQ(selected({ { 0, allBut } }), 101);
    // Each picture holds a short value in a single column, so three such filters together select
    // nothing.
    EXPECT_EQ(selected({ { 3, manyShort }, { 4, manyShort }, { 5, manyShort } }), 0);
    // Lists of every characteristic at once, twice over with the triple exchange.
    const QString sixty = shortValues.mid(0, 60).join(u';');
    QMap<int, QString> everyGroup { { 3, sixty } };
    for (int i : { 1, 2, 4, 5, 9, 10, 11 }) {
        // These columns hold "-", so the exclusions take nothing away and the 60 pictures of
        // filter 3 remain.
        everyGroup.insert(i, QStringLiteral("!;") + sixty);
    }
    EXPECT_EQ(selected(everyGroup), 60);
    // A folder selection with as many patterns as the column holds, the last one matching.
    QStringList patterns;
    for (int i = 0; i < 300; ++i) {
        patterns.append(QStringLiteral("*.x") + shortValue(i));
    }
    const QString fileSelection = QStringLiteral("/p/") + patterns.join(u';') + QStringLiteral(";1*.jpg");
    ASSERT_LE(fileSelection.size(), 2000);
    // Pictures 1000 to 1099 match the last pattern too, but filter 3 stops at 599, which leaves 1
    // + 10 + 100.
    EXPECT_EQ(selected({ { 3, manyShort } }, fileSelection), 111); // 1, 10 to 19 and 100 to 199
}

TEST_F(LargeCriteriaTest, ListsUpToTheEnginesLimitAndBeyondItSelectTheSamePictures)
{
    // Values that no picture holds pad each list to its size; the 600 short values and 1000 letters all match.
    const auto list = [](const QString &column, int size, const std::function<QString(int)> &value, int matching) {
        QStringList terms;
        for (int i = 0; i < size; ++i) {
            terms.append(QStringLiteral("[%1]='%2'").arg(column, i < matching ? value(i) : QStringLiteral("none%1").arg(i)));
        }
        return terms.join(QStringLiteral(" OR "));
    };
    for (const int size : {1000, 32000, 32766, 32767, 40000}) {
        // Column 3 holds the odd indexes only, so 600 listed values find 300 pictures.
        EXPECT_EQ(countMatches(list(QStringLiteral("Car3"), size, shortValue, 600)), 300) << size;
        EXPECT_EQ(countMatches(list(QStringLiteral("Car0"), size, letterValue, 1000)), 1000) << size;
        // Two lists that together pass the limit: each packed, one letter list against one of ASCII values.
        const int half = std::max(size / 2 + 1, 1000);
        const QString both = u'(' + list(QStringLiteral("Car0"), half, letterValue, 1000) + QStringLiteral(") AND (") +
                             list(QStringLiteral("Car6"), half, shortValue, 600) + u')';
        // The second list decides: the even indexes below 600.
        EXPECT_EQ(countMatches(both), 300) << size;
    }
}

TEST_F(LargeCriteriaTest, LongChainsRunAndDeepNestingIsRefusedWithoutACrash)
{
    QStringList sameColumn;
    QStringList twoColumns;
    for (int i = 0; i < 1000; ++i) {
        sameColumn.append(QStringLiteral("[Car3]='%1'").arg(shortValue(i)));
        twoColumns.append(QStringLiteral("[Car%1]='%2'").arg(i % 2 ? 3 : 6).arg(shortValue(i)));
    }
    EXPECT_EQ(countMatches(sameColumn.join(QStringLiteral(" OR "))), 500);
    EXPECT_EQ(countMatches(twoColumns.join(QStringLiteral(" OR "))), 1000);
    EXPECT_EQ(countMatches(u'(' + twoColumns.join(QStringLiteral(") OR (")) + u')'), 1000);
    // 1100 pictures less the 500 matched ones.
    EXPECT_EQ(countMatches(QStringLiteral("NOT(") + sameColumn.join(QStringLiteral(" OR ")) + u')'), 600);
    QStringList patterns;
    for (int i = 0; i < 300; ++i) {
        patterns.append(QStringLiteral("[Car3] LIKE '%1*' AND [File] LIKE '/p/*'").arg(shortValue(i)));
    }
    // Of the prefixes 0 to 299, the 150 odd ones occur in column 3. AND binds tighter than OR, so
    // the terms need no parentheses.
    EXPECT_EQ(countMatches(patterns.join(QStringLiteral(" OR "))), 150);

    const QString nested = QString(24, u'(') + QStringLiteral("[Car3]='01'") + QString(24, u')');
    EXPECT_EQ(countMatches(nested), 1);
    // An even number of NOTs cancels out, so the one picture with "01" is still found; the same
    // holds for the twelve in the deep chain below.
    EXPECT_EQ(countMatches(QString(24, u'N').replace(u'N', QStringLiteral("NOT ")) + QStringLiteral("[Car3]='01'")), 1);
    const QString deepChain = QString(6, u'N').replace(u'N', QStringLiteral("NOT (NOT ("))
        + patterns.join(QStringLiteral(" OR ")) + QString(12, u')');
    EXPECT_EQ(countMatches(deepChain), 150);
    for (const QString &tooDeep : { QString(100000, u'(') + QStringLiteral("[Car3]='01'") + QString(100000, u')'),
             QString(100000, u'N').replace(u'N', QStringLiteral("NOT ")) + QStringLiteral("[Car3]='01'"),
             QString(100000, u'(') }) {
        EXPECT_EQ(engineErrorOf(tooDeep), EngineErrorNumber::TooComplex);
    }
}
