/*
 * Checks the text, path and picture-size helpers against fixed inputs and results, for which no
 * album is needed. The quoting helper is tried against a real album instead: chapters are stored,
 * a like criterion is built around a quoted name, and the names found are compared in table order.
 */
#include "TestSupport.h"

#include "store/CommonProcedures.h"

using namespace GeneralModule;

TEST(CommonProcedures, ReplaceAll)
{
    struct Case {
        const char *text, *search, *replacement;
        qint16 start;
        const char *result;
    };
    // Start counts from 1: with start 3 the search in "a;b;c" begins at the b, so the first
    // semicolon stays. Inserted text is not searched again, which is why "aa" becomes "aaaa" and
    // the replacement ends. A start past the end or an empty search text gives the text back
    // unchanged.
    const Case cases[] = {
        {"a;b;c", ";", " ", 1, "a b c"},  {"aa", "a", "aa", 1, "aaaa"}, {"a;b;c", ";", " ", 3, "a;b c"},
        {"abc", "b", "x", 10, "abc"},     {"abc", "", "x", 1, "abc"},    {"''", "'", "''", 1, "''''"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ReplaceAll(QString::fromUtf8(c.text), QString::fromUtf8(c.search), QString::fromUtf8(c.replacement), c.start),
                  QString::fromUtf8(c.result))
            << c.text << " / " << c.search;
    }
}

TEST(CommonProcedures, NameRuleAndPaths)
{
    for (const char *good : {"2nd part", "Ending", "z", "0"}) {
        EXPECT_TRUE(FollowsNameRule(QString::fromUtf8(good))) << good;
    }
    for (const char *bad : {",x", " x", "-x", "", "\xc3\x89t\xc3\xa9"}) {
        EXPECT_FALSE(FollowsNameRule(QString::fromUtf8(bad))) << bad;
    }
    EXPECT_EQ(FolderOf(QStringLiteral("/photos/a.jpg")), QStringLiteral("/photos/"));
    EXPECT_EQ(FileNameOf(QStringLiteral("/photos/a.jpg")), QStringLiteral("a.jpg"));
    EXPECT_EQ(FolderOf(QStringLiteral("/")), QStringLiteral("/"));
    EXPECT_EQ(FileNameOf(QStringLiteral("/")), QString());
    EXPECT_EQ(FolderOf(QStringLiteral("a.jpg")), QString());
    EXPECT_EQ(FileNameOf(QStringLiteral("a.jpg")), QStringLiteral("a.jpg"));
}

TEST(CommonProcedures, FitPictureKeepsProportionsAndNeverEnlarges)
{
    EXPECT_EQ(FitPictureSize({40, 20}, 10, 100), QSizeF(20, 10));
    // The height limit comes before the width limit. A height of 50 would allow the full size, but
    // a width of 30 gives the scale 30 / 40 = 0.75, hence 30 by 15.
    EXPECT_EQ(FitPictureSize({40, 20}, 50, 30), QSizeF(30, 15));
    EXPECT_EQ(FitPictureSize({40, 20}, 500, 500), QSizeF(40, 20));
    EXPECT_EQ(FitPictureSize({0, 20}, 50, 30), QSizeF(0, 0));
}

class QuoteForLikeTest : public AlbumFixture {};

TEST_F(QuoteForLikeTest, ANameMatchesItselfAndItsCaseVariantsOnly)
{
    openNewAlbum();
    const QStringList names = {"Bob's #2", "BOB'S #2", "Bob's 22", "Bobxs #2", "[a]*?", "[a]xx", "a#b", "a5b"};
    fixtures::addChapters(names);
    const auto matches = [](const QString &name) {
        QStringList found;
        const QString criteria = QStringLiteral("[Name] like '") + QuoteForLike(name) + u'\'';
        rsChapter->FindFirst(criteria);
        while (!rsChapter->NoMatch()) {
            found.append(rsChapter->Fields(QStringLiteral("Name")).toString());
            rsChapter->FindNext(criteria);
        }
        return found;
    };
    // The x in "Bobxs #2" is accepted where the quoted name has its apostrophe, while # stands for
    // itself and does not take the 2 of "Bob's 22".
    EXPECT_EQ(matches(QStringLiteral("Bob's #2")), (QStringList{"Bob's #2", "BOB'S #2", "Bobxs #2"}));
    EXPECT_EQ(matches(QStringLiteral("[a]*?")), QStringList{"[a]*?"});
    EXPECT_EQ(matches(QStringLiteral("a#b")), QStringList{"a#b"});
}
