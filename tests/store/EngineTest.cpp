/*
 * Runs searches, adds, edits, deletes and scans on the record layer over a new album made for each
 * test, then tries the pattern matcher without an album. The picture and chapter recordsets are
 * shared objects with one current row: a find or a move changes it, and reads, edits and deletes
 * act on it, so the order of calls within a test matters. A change starts with AddNew or Edit and
 * ends with Update or CancelUpdate.
 */
#include "TestSupport.h"

#include "store/Criteria.h"
#include "store/EngineError.h"

#include <QFile>

using namespace GeneralModule;

class EngineTest : public AlbumFixture {
protected:
    void SetUp() override
    {
        AlbumFixture::SetUp();
        openNewAlbum();
    }

    // FindNext goes on from the row just found, so both calls must take the same criteria; no
    // match at all gives an empty list.
    QStringList filesMatching(const QString &criteria)
    {
        QStringList out;
        rsImage->FindFirst(criteria);
        while (!rsImage->NoMatch()) {
            out.append(rsImage->Fields(QStringLiteral("File")).toString());
            rsImage->FindNext(criteria);
        }
        return out;
    }

    // 0 means that the criteria were accepted, whether or not a row met them.
    int errorNumber(const QString &criteria)
    {
        try {
            rsImage->FindFirst(criteria);
        } catch (const EngineError &e) {
            return e.Number();
        }
        return 0;
    }
};

TEST_F(EngineTest, CriteriaFormsFindInTableOrderIgnoringCase)
{
    fixtures::addPicture(QStringLiteral("/p/Beach.jpg"), {QStringLiteral("Beach"), QStringLiteral("x")});
    fixtures::addPicture(QStringLiteral("/p/snow 1.jpg"), {QStringLiteral("SNOW")});
    fixtures::addPicture(QStringLiteral("/q/O'Brien.jpg"), {QStringLiteral("Bob's #2")});
    fixtures::addPicture(QStringLiteral("/q/[x]/a.gif"), {QStringLiteral("Town")});

    struct Case {
        const char *criteria;
        QStringList files;
    };
    const QList<Case> cases = {
        {"[File]='/p/beach.JPG'", {"/p/Beach.jpg"}},
        {"[Car0]='beach' OR [Car0]='Snow'", {"/p/Beach.jpg", "/p/snow 1.jpg"}},
        {"NOT([Car0]='Town')", {"/p/Beach.jpg", "/p/snow 1.jpg", "/q/O'Brien.jpg"}},
        {"[File]='/q/O''Brien.jpg'", {"/q/O'Brien.jpg"}},
        {"[Car0]='Bob''s #2'", {"/q/O'Brien.jpg"}},
        {"([File] LIKE '/p/*')", {"/p/Beach.jpg", "/p/snow 1.jpg"}},
        {"[File] like '/p/SNOW ?.jpg'", {"/p/snow 1.jpg"}},
        {"[File] like '/p/snow #.jpg'", {"/p/snow 1.jpg"}},
        {"[File] like '/[pq]/[!b]*'", {"/p/snow 1.jpg", "/q/O'Brien.jpg", "/q/[x]/a.gif"}},
        {"[File] like '/q/[[]x]/*'", {"/q/[x]/a.gif"}},
        {"[Car0] like 'Bob?s [#]2'", {"/q/O'Brien.jpg"}},
        // AND binds tighter than OR
        {"[Car0]='Town' OR [Car0]='Beach' AND [Car1]='y'", {"/q/[x]/a.gif"}},
        {"([Car0]='Town' OR [Car0]='Beach') AND [Car1]='x'", {"/p/Beach.jpg"}},
        {"[Car0]='100% _'", {}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(filesMatching(QString::fromUtf8(c.criteria)), c.files) << c.criteria;
    }
}

TEST_F(EngineTest, LiteralPercentAndUnderscoreDoNotActAsWildcards)
{
    fixtures::addPicture(QStringLiteral("/p/100%_a.jpg"));
    fixtures::addPicture(QStringLiteral("/p/100xya.jpg"));
    // In SQL's own LIKE, "%" and "_" would let this pattern match "/p/100xya.jpg" too, so the two
    // signs have to be taken literally.
    EXPECT_EQ(filesMatching(QStringLiteral("[File] like '/p/100%_*'")), QStringList{QStringLiteral("/p/100%_a.jpg")});
}

TEST_F(EngineTest, BadCriteriaAreEngineErrorsAndChangeNothing)
{
    fixtures::addPicture(QStringLiteral("/p/a.jpg"));
    // Makes the picture the current row, so that the check at the end shows whether a refused
    // search moved it.
    rsImage->FindFirst(QStringLiteral("[File]='/p/a.jpg'"));
    // The whole text must parse, so a valid test followed by more, such as a second statement, is
    // refused too; the row count at the end shows that the table is still there.
    const QStringList bad = {"[File]='unterminated", "[File]=", "([File]='a'", "[File]='a')", "[File] LIKE 3",
                             "[Nope]='a'", "", "[File]='a' AND", "[File]='a'; DROP TABLE Image", "[File]='a' OR OR [File]='b'"};
    for (const QString &criteria : bad) {
        const int number = errorNumber(criteria);
        EXPECT_TRUE(number == EngineErrorNumber::SyntaxError || number == EngineErrorNumber::UnknownField)
            << criteria.toStdString() << " gave " << number;
    }
    EXPECT_EQ(rsImage->Fields(QStringLiteral("File")).toString(), QStringLiteral("/p/a.jpg"));
    EXPECT_EQ(rsImage->RecordCount(), 1);
}

TEST_F(EngineTest, AddNewGivesIdBeforeUpdateAndCancelUpdateLeavesNoRow)
{
    rsChapter->AddNew();
    // AddNew already gives the row its number. With 1 here, the cancelled row would get 2 or more
    // and the row after it a still higher one.
    const qint32 first = rsChapter->Fields(QStringLiteral("Id")).toInt();
    EXPECT_GT(first, 0);
    rsChapter->Fields(QStringLiteral("Name")) = QStringLiteral("One");
    rsChapter->Update();
    rsChapter->AddNew();
    const qint32 scratch = rsChapter->Fields(QStringLiteral("Id")).toInt();
    EXPECT_GT(scratch, first);
    rsChapter->CancelUpdate();
    EXPECT_EQ(rsChapter->RecordCount(), 1);
    rsChapter->AddNew();
    EXPECT_GT(rsChapter->Fields(QStringLiteral("Id")).toInt(), scratch) << "a cancelled number is not given twice";
    rsChapter->Fields(QStringLiteral("Name")) = QStringLiteral("Two");
    rsChapter->Update();
    rsChapter->FindFirst(QStringLiteral("[Id]=%1").arg(first));
    ASSERT_FALSE(rsChapter->NoMatch());
    EXPECT_EQ(rsChapter->Fields(QStringLiteral("Name")).toString(), QStringLiteral("One"));
    EXPECT_EQ(rsChapter->Fields(QStringLiteral("FirstParagraph")).toInt(), 0) << "template default";
    rsChapter->FindFirst(QStringLiteral("[Id]=0"));
    EXPECT_TRUE(rsChapter->NoMatch());
}

TEST_F(EngineTest, EditDeleteAndScans)
{
    for (const char *f : {"/a", "/b", "/c"}) {
        fixtures::addPicture(QString::fromUtf8(f));
    }
    rsImage->FindFirst(QStringLiteral("[File]='/b'"));
    rsImage->Edit();
    rsImage->Fields(QStringLiteral("Legend")) = QStringLiteral("bee");
    rsImage->Update();
    EXPECT_EQ(rsImage->Fields(QStringLiteral("Legend")).toString(), QStringLiteral("bee"));
    rsImage->Delete();
    // With its row deleted the recordset has no current row, and a read throws until a find or a
    // move sets one.
    EXPECT_THROW(rsImage->Fields(QStringLiteral("File")).toString(), EngineError);

    QStringList scanned;
    for (rsImage->MoveFirst(); !rsImage->Eof(); rsImage->MoveNext()) {
        scanned.append(rsImage->Fields(QStringLiteral("File")).toString());
        if (scanned.size() == 1) {
            // a write in the middle of a scan does not lose the scan's place
            rsImage->Edit();
            rsImage->Fields(QStringLiteral("Legend")) = QStringLiteral("first");
            rsImage->Update();
        }
    }
    EXPECT_EQ(scanned, (QStringList{"/a", "/c"}));

    // Duplicate File is refused by the engine.
    rsImage->AddNew();
    // Paths that differ in case alone count as one: "/A" meets the "/a" still in the table.
    rsImage->Fields(QStringLiteral("File")) = QStringLiteral("/A");
    try {
        rsImage->Update();
        ADD_FAILURE() << "duplicate accepted";
    } catch (const EngineError &e) {
        EXPECT_EQ(e.Number(), EngineErrorNumber::Duplicate);
        // In words first, the engine's text and the number after.
        EXPECT_TRUE(e.userMessage().startsWith(QStringLiteral("This change would make two entries alike: ")))
            << e.userMessage().toStdString();
        EXPECT_TRUE(e.userMessage().endsWith(QStringLiteral(" (error 3022)"))) << e.userMessage().toStdString();
    }
    // The refused Update leaves the new row unsaved, and cancelling drops it, so "/a" and "/c"
    // remain.
    rsImage->CancelUpdate();
    EXPECT_EQ(rsImage->RecordCount(), 2);
}

TEST_F(EngineTest, AnEditReadsTheFieldsItAsksForAfterAWalkThatReadOthers)
{
    fixtures::addPicture(QStringLiteral("/a"), {QStringLiteral("1990")}, QStringLiteral("sea"));
    fixtures::addPicture(QStringLiteral("/b"), {QStringLiteral("1991")}, QStringLiteral("hill"));
    for (rsImage->MoveFirst(); !rsImage->Eof(); rsImage->MoveNext()) {
        rsImage->Fields(QStringLiteral("File")).toString();  // a walk that reads one field only
    }
    rsImage->FindFirst(QStringLiteral("[File]='/b'"));
    rsImage->Edit();
    // The walk did not read Legend, so the edit has to fetch it for this row rather than hand back
    // nothing or the value of another.
    EXPECT_EQ(rsImage->Fields(QStringLiteral("Legend")).toString(), QStringLiteral("hill"));
    rsImage->Fields(QStringLiteral("Car0")) = QStringLiteral("1999");
    EXPECT_EQ(rsImage->Fields(QStringLiteral("Car0")).toString(), QStringLiteral("1999"));
    rsImage->Update();
    rsImage->FindFirst(QStringLiteral("[File]='/a'"));
    rsImage->Edit();
    rsImage->Fields(QStringLiteral("Legend")) = QStringLiteral("shore");
    rsImage->Update();
    // The edit set Legend alone, so Car0 must keep its stored 1990; the checks below show the same
    // for "/b", whose Legend was not set.
    EXPECT_EQ(rsImage->Fields(QStringLiteral("Car0")).toString(), QStringLiteral("1990"));
    EXPECT_EQ(rsImage->Fields(QStringLiteral("Legend")).toString(), QStringLiteral("shore"));
    rsImage->FindFirst(QStringLiteral("[File]='/b'"));
    EXPECT_EQ(rsImage->Fields(QStringLiteral("Car0")).toString(), QStringLiteral("1999"));
    EXPECT_EQ(rsImage->Fields(QStringLiteral("Legend")).toString(), QStringLiteral("hill"));
}

TEST(PatternTest, JetWildcards)
{
    struct Case {
        const char *pattern, *value;
        bool match;
    };
    // A pattern must cover the whole value, so "ab" does not match "abc", and an unclosed "["
    // matches nothing, not even itself. The five stars can share out the long run of "a" in
    // thousands of ways, which a matcher that tries them all would pay for.
    const Case cases[] = {
        {"*", "", true},          {"a*b", "aXXb", true},     {"a*b", "aXXc", false},   {"A?C", "abc", true},
        {"#", "7", true},         {"#", "x", false},         {"[a-c]x", "Bx", true},  {"[!a-c]x", "bx", false},
        {"[*]", "*", true},       {"[*]", "a", false},       {"*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
        {"x[", "x[", false},      {"ab", "abc", false},      {"", "", true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(matchesPattern(QString::fromUtf8(c.pattern), QString::fromUtf8(c.value)), c.match) << c.pattern << " ~ " << c.value;
    }
}
