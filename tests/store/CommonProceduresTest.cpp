/*
 * Checks the helpers that replace text, test names, split paths and scale picture sizes against
 * fixed cases. No album is opened and no state is shared, so the tests can run in any order.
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
    // The start counts from 1: in "a;b;c" a start of 3 passes over the ";" at 2 and changes the
    // one at 4. Text put in is not searched again, or "aa" would grow without end.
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
    // A letter or a figure of any script begins a name, one outside the basic plane too.
    for (const char *good : {"2nd part", "Ending", "z", "0", "\xc3\x89t\xc3\xa9", "\xc3\xa9t\xc3\xa9 en Bretagne",
                             "\xe6\x9d\xb1\xe4\xba\xac", "\xce\x91\xce\xb8\xce\xae\xce\xbd\xce\xb1",
                             "\xd9\xa1\xd9\xa2", "\xf0\x9d\x92\x9c"}) {
        EXPECT_TRUE(FollowsNameRule(QString::fromUtf8(good))) << good;
    }
    // A mark, a sign or a space is none: "-" stays the undefined value's own.
    for (const char *bad : {",x", " x", "-x", "", "\xcc\x81" "e", "\xc2\xab x", "\xe2\x80\xa6", "\xf0\x9f\x98\x80"}) {
        EXPECT_FALSE(FollowsNameRule(QString::fromUtf8(bad))) << bad;
    }
    // The folder keeps its slash, so folder and name joined give the path back.
    EXPECT_EQ(FolderOf(QStringLiteral("/photos/a.jpg")), QStringLiteral("/photos/"));
    EXPECT_EQ(FileNameOf(QStringLiteral("/photos/a.jpg")), QStringLiteral("a.jpg"));
    EXPECT_EQ(FolderOf(QStringLiteral("/")), QStringLiteral("/"));
    EXPECT_EQ(FileNameOf(QStringLiteral("/")), QString());
    EXPECT_EQ(FolderOf(QStringLiteral("a.jpg")), QString());
    EXPECT_EQ(FileNameOf(QStringLiteral("a.jpg")), QStringLiteral("a.jpg"));
}

TEST(CommonProcedures, FitPictureKeepsProportionsAndNeverEnlarges)
{
    // The height limit comes first: 20 into 10 gives half size, then 40 into 30 gives three
    // quarters. A width of 0 gives 0 by 0.
    EXPECT_EQ(FitPictureSize({40, 20}, 10, 100), QSizeF(20, 10));
    EXPECT_EQ(FitPictureSize({40, 20}, 50, 30), QSizeF(30, 15));
    EXPECT_EQ(FitPictureSize({40, 20}, 500, 500), QSizeF(40, 20));
    EXPECT_EQ(FitPictureSize({0, 20}, 50, 30), QSizeF(0, 0));
}
