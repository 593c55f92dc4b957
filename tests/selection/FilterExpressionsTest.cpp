/*
 * Checks how a paragraph's filters become the criteria that pick its pictures, from the text up to
 * the pictures found. The plain functions that split a list and exchange the characteristics are
 * tested without an album. The other tests store paragraphs in a new album, compare the criteria
 * built from the current record of rsParagraph, and run the selection on a few catalogued
 * pictures. The fixtures leave rsParagraph on the paragraph just added, and the builders and the
 * selection read it from there, so each paragraph has to be added right before it is checked.
 */
#include "SelectionFixtures.h"

#include "selection/FilterExpressions.h"
#include "store/GeneralModule.h"

using namespace GeneralModule;

namespace {

// Gives the expected criteria for one value in all twelve characteristics. With first at 3 the
// numbers are exchanged but the groups keep their places: i = 3 gives Car6 and i = 6 gives Car3,
// so the order is 0 1 2 6 7 8 3 4 5 9 10 11.
QString all12(const QString &value, int first = 0)
{
    QStringList groups;
    for (int i = 0; i < 12; ++i) {
        const int n = (i >= 3 && i <= 8) ? (i < 6 ? i + first : i - first) : i;
        groups.append(QStringLiteral("[Car%1]='%2'").arg(n).arg(value));
    }
    return u'(' + groups.join(QStringLiteral(") AND (")) + u')';
}

QMap<int, QString> every(const QString &value)
{
    QMap<int, QString> filters;
    for (int i = 0; i < 12; ++i) {
        filters.insert(i, value);
    }
    return filters;
}

} // namespace

// The list is passed by reference and shortened by each call. An empty token does not mean that
// the list is used up: ";Snow" gives an empty token and leaves "Snow". Spaces belong to the token.
TEST(FilterTokens, TakeTheTextBeforeTheFirstSemicolon)
{
    struct Case {
        QString list, token, rest;
    };
    const QList<Case> cases = {
        {"Beach;Snow;Rain", "Beach", "Snow;Rain"},
        {"Snow", "Snow", ""},
        {";Snow", "", "Snow"},
        {"Snow;", "Snow", ""},
        {"", "", ""},
        {"a b ; c", "a b ", " c"},
    };
    for (const Case &c : cases) {
        QString list = c.list;
        EXPECT_EQ(NextFilterToken(list), c.token) << c.list.toStdString();
        EXPECT_EQ(list, c.rest) << c.list.toStdString();
    }
}

// 3, 4 and 5 trade places with 6, 7 and 8 in one pass, so a Car3 turned into Car6 is not turned
// back. Numbers of two digits and an unfinished reference stay as they are. The doubled apostrophe
// in 'it''s [Car6]' does not end the quoted value, so the reference inside it is left alone.
TEST(TripleExchange, ChangesOnlyTheDigitOfCharacteristicsThreeToEight)
{
    struct Case {
        QString criteria, swapped;
    };
    const QList<Case> cases = {
        {"([Car3]='Lake') AND ([Car7]='Town')", "([Car6]='Lake') AND ([Car4]='Town')"},
        {"[Car3] [Car4] [Car5] [Car6] [Car7] [Car8]", "[Car6] [Car7] [Car8] [Car3] [Car4] [Car5]"},
        {"([Car0]='a') AND ([Car2]='b') AND ([Car9]='c')", "([Car0]='a') AND ([Car2]='b') AND ([Car9]='c')"},
        {"([Car10]='x') AND ([Car11]='y')", "([Car10]='x') AND ([Car11]='y')"},
        // a quoted value that reads like a reference is a value
        {"([Car3]='see [Car4]') AND ([Car5]='it''s [Car6]')", "([Car6]='see [Car4]') AND ([Car8]='it''s [Car6]')"},
        {"[Car", "[Car"},
        {"", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SwapCharacteristicTriples(c.criteria), c.swapped) << c.criteria.toStdString();
    }
}

class FilterCriteria : public AlbumFixture {
protected:
    void SetUp() override
    {
        AlbumFixture::SetUp();
        openNewAlbum();
    }

    // The files the selection finds for the paragraph rsParagraph stands on, linked ones first.
    static QStringList selectedFiles(qint32 maxImages = 30000)
    {
        RecordingLabel label;
        PictureSelection selection;
        // A new PictureSelection for each call keeps earlier selections out of the result. The
        // candidates are read without showing a screen, so none has been used up.
        selection.SelectParagraphPictures(*rsParagraph, label, maxImages);
        QStringList files;
        for (int i = 0; i < selection.candidateCount(); ++i) {
            files.append(selection.candidate(i));
        }
        return files;
    }
};

TEST_F(FilterCriteria, BuildsTheGroupsAndTheWholeCriteriaOfAParagraph)
{
    struct Case {
        const char *what;
        QMap<int, QString> filters;
        QString fileSelection;
        QString groups;    // BuildFilterCriteria
        QString criteria;  // what the selection runs
    };
    const QString lakeTown = "([Car3]='Lake') AND ([Car7]='Town')";
    // AND binds tighter than OR, so the two halves need no brackets of their own. Once a file
    // condition is put in front, the whole pair must be bracketed, or the folder would restrict
    // only the first half.
    const QString lakeTownBoth = lakeTown + " OR ([Car6]='Lake') AND ([Car4]='Town')";
    // An empty token ends a list, so "a;b;;c" never reaches c and "!;;a" restricts nothing. A "!"
    // read before that point turns the whole list into an exclusion wherever it stands: "b;!;c"
    // excludes both b and c. The exchanged half is added only when a group names one of
    // characteristics 3 to 8, even if it selects the same pictures. In file selections the
    // folder's special characters are put in brackets, while * and ? in the file name stay active,
    // and a later pattern such as *.gif takes the folder of the first.
    const QList<Case> cases = {
        {"values and an exclusion", {{0, "Beach;Snow"}, {2, "!;Town"}}, {},
         "([Car0]='Beach' OR [Car0]='Snow') AND NOT([Car2]='Town')",
         "([Car0]='Beach' OR [Car0]='Snow') AND NOT([Car2]='Town')"},
        {"triples exchanged", {{3, "Lake"}, {7, "Town"}}, {}, lakeTown, lakeTownBoth},
        {"with a folder", {{3, "Lake"}, {7, "Town"}}, "D:/Photos/IMG??.jpg", lakeTown,
         "([File] LIKE 'D:/Photos/IMG??.jpg') AND (" + lakeTownBoth + ")"},
        {"negated triple", {{5, "!;Rain;Fog"}}, {}, "NOT([Car5]='Rain' OR [Car5]='Fog')",
         "NOT([Car5]='Rain' OR [Car5]='Fog') OR NOT([Car8]='Rain' OR [Car8]='Fog')"},
        {"all undefined", every("-"), {}, all12("-"), all12("-") + " OR " + all12("-", 3)},
        {"folder only", {}, "/home/me/Photos/*.*", "", "([File] LIKE '/home/me/Photos/*.*')"},
        {"nothing", {}, {}, "", ""},
        {"empty and leading ';' add no group", {{0, ""}, {1, ";Snow"}, {2, "Town"}}, {}, "([Car2]='Town')",
         "([Car2]='Town')"},
        {"tokens before ';;' only, trailing ';' harmless", {{0, "a;b;;c"}, {1, "d;"}}, {},
         "([Car0]='a' OR [Car0]='b') AND ([Car1]='d')", "([Car0]='a' OR [Car0]='b') AND ([Car1]='d')"},
        {"first group negated, later plain", {{0, "!;a"}, {1, "b"}}, {}, "NOT([Car0]='a') AND ([Car1]='b')",
         "NOT([Car0]='a') AND ([Car1]='b')"},
        {"a '*' inside a list is a value", {{0, "a;*"}}, {}, "([Car0]='a' OR [Car0]='*')",
         "([Car0]='a' OR [Car0]='*')"},
        {"apostrophes doubled", {{0, "O'Neil"}}, "/p/O'Brien's/*.*", "([Car0]='O''Neil')",
         "([File] LIKE '/p/O''Brien''s/*.*') AND (([Car0]='O''Neil'))"},
        {"10 and 11 never exchanged", {{10, "x"}, {11, "y"}}, {}, "([Car10]='x') AND ([Car11]='y')",
         "([Car10]='x') AND ([Car11]='y')"},
        {"exchange doubles even when it selects the same", {{3, "a"}, {6, "a"}}, {},
         "([Car3]='a') AND ([Car6]='a')", "([Car3]='a') AND ([Car6]='a') OR ([Car6]='a') AND ([Car3]='a')"},
        // "!" must never leave a group without a test
        {"'!' alone restricts nothing", {{0, "!"}, {1, "b"}}, {}, "([Car1]='b')", "([Car1]='b')"},
        {"'!' then an empty token", {{0, "!;;a"}}, {}, "", ""},
        {"'!' after values makes the list an exclusion", {{0, "a;!"}, {1, "b;!;c"}}, {},
         "NOT([Car0]='a') AND NOT([Car1]='b' OR [Car1]='c')", "NOT([Car0]='a') AND NOT([Car1]='b' OR [Car1]='c')"},
        {"repeated '!'", {{0, "!;!;a"}}, {}, "NOT([Car0]='a')", "NOT([Car0]='a')"},
        {"folder patterns escaped, file pattern active", {}, "/p/a[1] #2*?/IMG#?.jpg", "",
         "([File] LIKE '/p/a[[]1] [#]2[*][?]/IMG[#]?.jpg')"},
        {"several file patterns", {{0, "x"}}, "/p/*.jpg;*.gif;", "([Car0]='x')",
         "([File] LIKE '/p/*.jpg' OR [File] LIKE '/p/*.gif') AND (([Car0]='x'))"},
        {"a pattern without a folder", {}, "*", "", "([File] LIKE '*')"},
    };
    for (const Case &c : cases) {
        fixtures::addParagraph(c.filters, c.fileSelection);
        EXPECT_EQ(BuildFilterCriteria(*rsParagraph), c.groups) << c.what;
        EXPECT_EQ(BuildParagraphCriteria(*rsParagraph), c.criteria) << c.what;
        // Whatever the filter, the engine parses the criteria.
        if (!c.criteria.isEmpty()) {
            // Only the parsing counts here; whether a picture is found does not matter.
            EXPECT_NO_THROW(rsImage->FindFirst(c.criteria)) << c.what;
        }
    }
}

TEST_F(FilterCriteria, AnUnsavedParagraphIsReadFromItsBuffer)
{
    const qint32 saved = fixtures::addParagraph({{0, "Saved"}});
    // From here to CancelUpdate the values exist only in the record being added. The criteria must
    // come from them and not from the saved paragraph, which is current again after the cancel.
    rsParagraph->AddNew();
    for (int i = 0; i < 12; ++i) {
        rsParagraph->Fields(QStringLiteral("Car%1").arg(i)) = QStringLiteral("-");
    }
    rsParagraph->Fields(QStringLiteral("FileSelection")) = QStringLiteral("/p/*.*");
    EXPECT_EQ(BuildParagraphCriteria(*rsParagraph),
              "([File] LIKE '/p/*.*') AND (" + all12("-") + " OR " + all12("-", 3) + ")");
    rsParagraph->CancelUpdate();
    EXPECT_EQ(rsParagraph->Fields(QStringLiteral("Id")).toInt(), saved);
    EXPECT_EQ(BuildFilterCriteria(*rsParagraph), "([Car0]='Saved')");
}

TEST_F(FilterCriteria, SelectsThePicturesOfTheGroupsOrOfTheExchangedTriples)
{
    using fixtures::values12;
    // Values are compared without regard to case, so "lake" and "TOWN" match through the exchanged
    // half. The mixed picture fits neither half: its Lake is in Car3, but its Town is in Car4
    // instead of Car7.
    fixtures::addPicture("/p/lake-town.jpg", values12({{3, "Lake"}, {7, "Town"}}));
    fixtures::addPicture("/p/exchanged.jpg", values12({{6, "lake"}, {4, "TOWN"}}));
    fixtures::addPicture("/p/mixed.jpg", values12({{3, "Lake"}, {4, "Town"}}));
    fixtures::addPicture("/p/o-neil.jpg", values12({{0, "O'Neil"}, {3, "Lake"}, {7, "Town"}}));
    fixtures::addPicture("/p/undefined.jpg");

    fixtures::addParagraph({{3, "Lake"}, {7, "Town"}});
    EXPECT_EQ(selectedFiles(), QStringList({"/p/lake-town.jpg", "/p/exchanged.jpg", "/p/o-neil.jpg"}));
    fixtures::addParagraph({{0, "O'Neil"}});
    EXPECT_EQ(selectedFiles(), QStringList({"/p/o-neil.jpg"}));
    // The lake-town picture fails the first half because of Car3, but its Car6 is not Lake, so the
    // second half lets it in. The O'Neil picture fails both, since Car0 is never exchanged.
    fixtures::addParagraph({{0, "!;O'Neil"}, {3, "!;Lake"}});
    // Either the groups as written or exchanged: the exchanged exclusion lets in what Car6 does not exclude.
    EXPECT_EQ(selectedFiles(), QStringList({"/p/lake-town.jpg", "/p/exchanged.jpg", "/p/mixed.jpg", "/p/undefined.jpg"}));
    // A picture added without values counts as "-" in all twelve characteristics, and it is the
    // only one here that does.
    fixtures::addParagraph(every("-"));
    EXPECT_EQ(selectedFiles(), QStringList({"/p/undefined.jpg"}));
    // A lone "!" leaves the criteria empty, and empty criteria select all five pictures.
    fixtures::addParagraph({{0, "!"}});
    EXPECT_EQ(selectedFiles().size(), 5);
}

TEST_F(FilterCriteria, AFolderSelectsExactlyItsOwnPictures)
{
    // Each folder has a neighbour that its name would match if its characters acted as a pattern.
    const QStringList files = {
        "/p/a[1]/x.jpg", "/p/a1/x.jpg",      // [1] as a class
        "/p/#2/x.jpg",   "/p/22/x.jpg",      // # as a digit
        "/p/a*b/x.jpg",  "/p/a-long-b/x.jpg", // * as any run
        "/p/a?b/x.jpg",  "/p/acb/x.jpg",     // ? as any character
        "/p/a_b/x.jpg",  "/p/axb/x.jpg",     // _ and % mean nothing to the album, but do to SQL
        "/p/50%/x.jpg",  "/p/50 off/x.jpg",
        "/p/O'Brien/x.jpg", "/p/O'Brien/#1.jpg", "/p/O'Brien/11.jpg", "/p/O'Brien/y.gif", "/p/O'Brien/z.bmp",
    };
    for (const QString &f : files) {
        fixtures::addPicture(f);
    }
    struct Case {
        QString selection;
        QStringList files;
    };
    // Each folder case must find its own picture and not the neighbour's. "#*" finds #1.jpg but
    // not 11.jpg, as # is no digit pattern here; z.bmp fits neither of the two patterns listed
    // together; and the last case shows that folder and file names match in either case.
    const QList<Case> cases = {
        {"/p/a[1]/*.*", {"/p/a[1]/x.jpg"}},
        {"/p/#2/*.*", {"/p/#2/x.jpg"}},
        {"/p/a*b/*.*", {"/p/a*b/x.jpg"}},
        {"/p/a?b/*.*", {"/p/a?b/x.jpg"}},
        {"/p/a_b/*.*", {"/p/a_b/x.jpg"}},
        {"/p/50%/*.*", {"/p/50%/x.jpg"}},
        {"/p/O'Brien/#*", {"/p/O'Brien/#1.jpg"}},
        {"/p/O'Brien/*.jpg;*.gif", {"/p/O'Brien/x.jpg", "/p/O'Brien/#1.jpg", "/p/O'Brien/11.jpg", "/p/O'Brien/y.gif"}},
        {"/P/o'brien/?.GIF", {"/p/O'Brien/y.gif"}},
    };
    for (const Case &c : cases) {
        fixtures::addParagraph({}, c.selection);
        // The files are expected in the order in which they were added, so the lists are compared
        // without sorting.
        EXPECT_EQ(selectedFiles(), c.files) << c.selection.toStdString();
    }
}
