/*
 * Checks how paragraph text treats picture markers: expansion to the values of one picture,
 * conversion between the stored form, which holds a number, and the display form, which holds the
 * current label names, and selection of a marker around the caret. The conversions read the labels
 * at the moment of the call, so the tests set labels first and convert afterwards. Tables of fixed
 * cases come first; the random tests then build texts from delimiters and names and check
 * properties that must hold whatever was drawn. Text insertion and HTML decoding are tested
 * without an album.
 */
#include "SelectionFixtures.h"

#include "selection/ParagraphMarkup.h"
#include "store/CommonProcedures.h"

#include <QElapsedTimer>

#include <random>

using namespace GeneralModule;
using fixtures::values12;

class ParagraphMarkup : public AlbumFixture {
protected:
    void SetUp() override
    {
        AlbumFixture::SetUp();
        openNewAlbum();
    }
};

TEST_F(ParagraphMarkup, ExpandsMarkersForThePicture)
{
    // Number 1 is left out of the values, and its marker below expands to a hyphen, not to an
    // empty text.
    fixtures::addPicture("/p/sea.jpg", values12({{0, "Seaside"}, {3, "Ann"}, {6, "Bob"}, {10, "Nice"}, {11, "Beach"}}),
                         "Summer holidays");
    // The apostrophe stands in the path as well as in the legend, and the case below asks for the
    // path in other upper and lower case, so the lookup has to cope with both.
    fixtures::addPicture("/p/O'Neil.jpg", {}, "Legend of O'Neil");
    fixtures::addPicture("/p/none.jpg");
    struct Case {
        QString text, file, expanded;
    };
    // An empty paragraph text stands for the legend alone, hence Summer holidays for sea.jpg and
    // nothing for none.jpg. A value that is not set gives a hyphen, while a legend that is not set
    // gives an empty text.
    const QList<Case> cases = {
        {"", "/p/sea.jpg", "Summer holidays"},
        {"", "/p/none.jpg", ""},
        {"No markers here.", "/p/sea.jpg", "No markers here."},
        {"<[0]> and <[0]>: <[Picture Legend]>", "/p/sea.jpg", "Seaside and Seaside: Summer holidays"},
        {"<[3]> and <[6]>", "/p/sea.jpg", "Ann and Bob"},  // 6 is the picture's own Car6
        {"<[1]>,<[10]>,<[11]>", "/p/sea.jpg", "-,Nice,Beach"},
        {"<[Picture Legend]>", "/P/o'neil.JPG", "Legend of O'Neil"},
        {"<[0]>", "/p/none.jpg", "-"},
        // a picture missing from the index reads as one never indexed
        {"", "/p/missing.jpg", ""},
        {"In <[0]>: <[Picture Legend]>.", "/p/missing.jpg", "In -: ."},
        // unknown and broken markers stay as typed
        {"<[12]> <[Legend]> <[ 0]> <[]> <[0]", "/p/sea.jpg", "<[12]> <[Legend]> <[ 0]> <[]> <[0]"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ExpandPictureMarkers(c.text, c.file), c.expanded) << c.text.toStdString();
    }
    // Expansion has a side effect: it leaves rsImage on the picture it looked up, so its fields
    // can be read afterwards.
    ExpandPictureMarkers("<[0]>", "/p/sea.jpg");
    EXPECT_EQ(rsImage->Fields(QStringLiteral("File")).toString(), "/p/sea.jpg");
}

TEST_F(ParagraphMarkup, ConvertsBetweenStoredAndDisplayForms)
{
    // Label 3 names characteristic 6 as well. The group labels 1 and 2 keep the two apart: 3 shows
    // as Name (Parent) and 6 as Name (Child).
    SetCarLabel(3, "Name");
    SetCaractLabel(1, "Parent");
    SetCaractLabel(2, "Child");
    struct Case {
        QString stored, display;
    };
    const QList<Case> cases = {
        {"", ""},
        {"Plain text.", "Plain text."},
        {"<[Picture Legend]>", "<<Picture Legend>>"},
        {"<[3]> and <[6]>", "<<Name (Parent)>> and <<Name (Child)>>"},
        {"<[0]><[1]><[10]><[11]>", "<<Year (When)>><<Season (When)>><<Place (Where)>><<Setting (Where)>>"},
        {"<[0]> twice <[0]>", "<<Year (When)>> twice <<Year (When)>>"},
        {"<[7]> <[8]>", "<<Doing (Child)>> <<Mood (Child)>>"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(MarkersToDisplayForm(c.stored), c.display) << c.stored.toStdString();
        EXPECT_EQ(MarkersToStoredForm(c.display), c.stored) << c.display.toStdString();
    }
    EXPECT_EQ(CharacteristicDisplayName(6), "Name (Child)");

    // A label changed later changes how stored markers show, not the stored text.
    SetCarLabel(3, "First name");
    EXPECT_EQ(MarkersToDisplayForm("<[3]>"), "<<First name (Parent)>>");
    // The old name belongs to no characteristic any more, so it is ordinary text and is not
    // converted.
    EXPECT_EQ(MarkersToStoredForm("<<Name (Parent)>>"), "<<Name (Parent)>>");

    // Equal display names turn into the lower-numbered characteristic.
    SetCaractLabel(2, "Parent");
    // With both groups called Parent, 3 and 6 show the same name. A stored 6 therefore comes back
    // as 3 after a trip through the display form.
    EXPECT_EQ(MarkersToStoredForm("<<First name (Parent)>>"), "<[3]>");
    EXPECT_EQ(MarkersToDisplayForm("<[6]>"), "<<First name (Parent)>>");
}

TEST_F(ParagraphMarkup, KeepsBrokenAndUnknownMarkersAsTyped)
{
    // The display name of 0 is now a>>b (When). Cutting a marker at the first closing delimiter
    // would read the name as a and find nothing, so the whole known name has to be matched.
    SetCarLabel(0, "a>>b");       // a label holding a closing delimiter
    SetCarLabel(1, "<[Picture Legend]>");  // and one holding a stored marker
    struct Case {
        QString stored, display;
    };
    // Each row holds in both directions. After an opening delimiter that starts no known marker,
    // the scan has to go on from the next character: in the row with a doubled opening bracket the
    // marker begins at the second one, and the first stays as text.
    const QList<Case> cases = {
        {"<[0", "<[0"},
        {"]> <[0]>", "]> <<a>>b (When)>>"},           // a closing delimiter before the opening one
        {"<[]> <[0]>", "<[]> <<a>>b (When)>>"},
        {"<[x]> <[0]>", "<[x]> <<a>>b (When)>>"},
        {"<[<[0]>]>", "<[<<a>>b (When)>>]>"},         // an opening delimiter inside a broken marker
        {"<<[0]>", "<<<a>>b (When)>>"},
        {"<[1]>", "<<<[Picture Legend]> (When)>>"},   // a replacement is never scanned again
        {"<[0]]>", "<[0]]>"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(MarkersToDisplayForm(c.stored), c.display) << c.stored.toStdString();
        EXPECT_EQ(MarkersToStoredForm(c.display), c.stored) << c.display.toStdString();
    }
    // These have no stored counterpart under the present labels. Even Year (When) is unknown here,
    // because label 0 was replaced above.
    const QStringList displayOnly = {"<<", ">> <<", "<<>>", "<<Picture Legend>", "<<Year (When)>>", "<<x>> >> <<"};
    for (const QString &d : displayOnly) {
        EXPECT_EQ(MarkersToStoredForm(d), d) << d.toStdString();
    }
    // The value and the legend themselves contain markers. They must arrive in the result as they
    // are; expanding the result again would put the legend inside itself.
    fixtures::addPicture("/p/self.jpg", values12({{0, "<[0]>"}}), "<[Picture Legend]> <[0]");
    EXPECT_EQ(ExpandPictureMarkers("<[Picture Legend]>|<[0]>", "/p/self.jpg"), "<[Picture Legend]> <[0]|<[0]>");
}

TEST(TextInsertion, PutsTheInsertionAtThePositionWithinTheText)
{
    EXPECT_EQ(InsertText("abc", "<<X>>", 0), "<<X>>abc");
    EXPECT_EQ(InsertText("abc", "<<X>>", 1), "a<<X>>bc");
    EXPECT_EQ(InsertText("abc", "<<X>>", 3), "abc<<X>>");
    // Positions outside the text are brought back to its ends: 9 in a text of three characters
    // appends, and -1 inserts at the front.
    EXPECT_EQ(InsertText("abc", "<<X>>", 9), "abc<<X>>");
    EXPECT_EQ(InsertText("abc", "<<X>>", -1), "<<X>>abc");
    EXPECT_EQ(InsertText("", "x", 0), "x");
}

TEST(MarkerAtCaret, SelectsTheWholeMarkerAroundTheCaretOrAnEndOfTheSelection)
{
    const QString text = "ab<<x>>cd";
    for (int caret = 0; caret <= text.size(); ++caret) {
        // The marker starts at 2 and is 5 long. Carets 3 to 6 lie within it; 2 and 7 touch its
        // edges from outside and leave the selection as given.
        const TextSelection expected = caret >= 3 && caret <= 6 ? TextSelection{2, 5} : TextSelection{caret, 0};
        EXPECT_EQ(SelectMarkerAtCaret(text, caret, 0), expected) << caret;
    }
    struct Case {
        QString text;
        TextSelection given, selected;
    };
    // The start and the end of the selection are each tested as a caret. In the first row the
    // start 0 is outside but the end 4 is inside, so the marker at 2 replaces the selection.
    const QList<Case> cases = {
        {"ab<<x>>cd", {0, 4}, {2, 5}},           // the end of the selection inside
        {"ab<<x>>cd", {0, 9}, {0, 9}},           // around the marker: neither end inside
        {"<<a>> and <<bb>>", {12, 0}, {10, 6}},  // the second marker
        {"<<a>> and <<bb>>", {7, 0}, {7, 0}},
        {">> x <<y>>", {7, 0}, {5, 5}},          // a closing delimiter first
        {"x << y", {4, 0}, {4, 0}},              // no closing delimiter
        {"x << y >", {5, 1}, {5, 1}},
        {"", {0, 0}, {0, 0}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SelectMarkerAtCaret(c.text, c.given.start, c.given.length), c.selected) << c.text.toStdString();
    }
}

TEST(HtmlText, DropsParagraphTagsAndDecodesAccentedLetters)
{
    EXPECT_EQ(DecodeHtmlText("<P>Un &eacute;t&eacute; &agrave; la mer</P>"), QString::fromUtf8("Un été à la mer"));
    EXPECT_EQ(DecodeHtmlText("&egrave;&ecirc;&acirc;&ucirc;&icirc;&ocirc;&ugrave;&ccedil;"), QString::fromUtf8("èêâûîôùç"));
    // Matching depends on case: the lower-case paragraph tag and both capital forms of the entity
    // stay. So do the ampersand entity and other tags.
    EXPECT_EQ(DecodeHtmlText("<p>x</p> &EACUTE; &Eacute; &amp; <B>"), "<p>x</p> &EACUTE; &Eacute; &amp; <B>");
    // Were the ampersand decoded first, the rest would turn into an accented letter; the text has
    // to stay whole.
    EXPECT_EQ(DecodeHtmlText("&amp;eacute;"), "&amp;eacute;");
    EXPECT_EQ(DecodeHtmlText("plain"), "plain");
}

// Thousands of random texts made of delimiters, marker names, markers and letters: every procedure ends
// quickly and keeps every character that is not a known marker.
class MarkupOnRandomText : public ParagraphMarkup {
protected:
    // Joins up to maxPieces pieces, possibly none. Neighbours can form markers by chance: an
    // opening delimiter, 0 and a closing delimiter drawn in turn make a valid one.
    QString randomText(const QStringList &pieces, int maxPieces = 24)
    {
        std::uniform_int_distribution<int> count(0, maxPieces);
        // Both bounds of the distribution are inclusive, hence the minus one; the list of pieces
        // must not be empty.
        std::uniform_int_distribution<int> pick(0, int(pieces.size()) - 1);
        QString text;
        for (int n = count(random); n > 0; --n) {
            text += pieces[pick(random)];
        }
        return text;
    }

    // Runs `check` on `texts` texts in batches, each within a time bound.
    template <typename Check>
    void inBatches(int texts, Check check)
    {
        // Whole batches are run, so a count that is no multiple of 500 is rounded up; 3000 texts
        // make six batches.
        const int batch = 500;
        for (int done = 0; done < texts; done += batch) {
            QElapsedTimer timer;
            timer.start();
            for (int i = 0; i < batch; ++i) {
                // A failed ASSERT inside the check leaves just that call, so the other texts of
                // the batch still run.
                check();
            }
            // This allows 10 ms a text on average, measured once the batch is through.
            ASSERT_LT(timer.elapsed(), 5000) << "batch from " << done;
        }
    }

    // The seed is fixed and each test gets its own generator, so a failing text turns up again on
    // the next run.
    std::mt19937 random{20240611u};
    const QStringList delimiters = {"<[", "]>", "<<", ">>", "<", ">", "[", "]", "<[]>", "<<>>", "]><[", ">><<"};
    // 12 is one past the last characteristic; x and the blank name nothing either. Together with
    // delimiters they give markers that look right but are unknown.
    const QStringList names = {"Picture Legend", "0", "1", "3", "6", "10", "11", "12", "Year (When)", "x", " "};
    const QStringList markers = {"<[Picture Legend]>", "<[0]>", "<[6]>", "<[11]>", "<<Picture Legend>>",
                                 "<<Year (When)>>", "<<Person (Who else)>>", "<<Setting (Where)>>"};
};

TEST_F(MarkupOnRandomText, ExpansionKeepsEverythingButTheMarkers)
{
    // Each marker expands to itself: the expansion must give the text back unchanged.
    QStringList self;
    // Value number i is the stored marker for i, so a correct expansion replaces it by the same
    // characters.
    for (int i = 0; i < 12; ++i) {
        self.append(QStringLiteral("<[%1]>").arg(i));
    }
    fixtures::addPicture("/p/self.jpg", self, "<[Picture Legend]>");
    const QStringList pieces = delimiters + names + markers + QStringList{"a", QString::fromUtf8("é")};
    inBatches(3000, [&] {
        const QString text = randomText(pieces);
        const QString expanded = ExpandPictureMarkers(text, "/p/self.jpg");
        // An empty text is the exception, as it expands to the legend, which here is the legend
        // marker.
        ASSERT_EQ(expanded, text.isEmpty() ? "<[Picture Legend]>" : text) << text.toStdString();
    });
}

TEST_F(MarkupOnRandomText, ConversionsWithLabelsHoldingDelimitersKeepAllOtherText)
{
    // Each label carries a character no text has, so that its markers can be told apart in the result.
    const QStringList trouble = {">>", "<<", "<[", "]>", "<[0]>", "<<Picture Legend>>", "(", "", "x", "a>b"};
    QStringList display(12);
    // 6 to 8 are left out because they show the labels of 3 to 5.
    for (int i : {0, 1, 2, 3, 4, 5, 9, 10, 11}) {
        // The index wraps after ten entries, so 10 and 11 reuse the first two strings; the leading
        // character still keeps their names distinct.
        SetCarLabel(i, QChar(0x2460 + i) + trouble[i % trouble.size()]);
    }
    for (int g = 0; g < 4; ++g) {
        // The group names separate characteristics that share a label, such as 3 in G1 and 6 in
        // G2.
        SetCaractLabel(g, QStringLiteral("G%1").arg(g));
    }
    // The names are read after all labels are set, since they are built from the current ones.
    for (int i = 0; i < 12; ++i) {
        display[i] = "<<" + CharacteristicDisplayName(i) + ">>";
    }
    // Undoes a conversion by plain replacement, as a check independent of the marker scan.
    // Ascending order matters: the label of 4 contains the stored marker of 0, which would be
    // replaced inside it if 0 came after 4.
    const auto back = [&](QString text, bool toStored) {
        for (int i = 0; i < 12; ++i) {
            const QString stored = QStringLiteral("<[%1]>").arg(i);
            text = toStored ? ReplaceAll(text, display[i], stored, 1) : ReplaceAll(text, stored, display[i], 1);
        }
        // The legend comes last because the label of 5 contains its display marker; replacing that
        // first would spoil the name of 5 before it is recognised.
        return toStored ? ReplaceAll(text, "<<Picture Legend>>", "<[Picture Legend]>", 1)
                        : ReplaceAll(text, "<[Picture Legend]>", "<<Picture Legend>>", 1);
    };
    // Stored texts without ">>", so that a display legend marker can only come from the conversion.
    const QStringList storedPieces = {"<[", "]>", "<<", "<", "[", "]", "<[]>", "]><[", "Picture Legend", "0", "11",
                                      "12", "<[Picture Legend]>", "<[0]>", "<[3]>", "<[6]>", "<[11]>", "a", " "};
    inBatches(2000, [&] {
        const QString text = randomText(storedPieces);
        ASSERT_EQ(back(MarkersToDisplayForm(text), true), text) << text.toStdString();
    });
    // Display texts without "[", so that a stored marker can only come from the conversion.
    const QStringList displayPieces = QStringList{"<<", ">>", "<", ">", "<<>>", ">><<", "Picture Legend", "<<Picture Legend>>",
                                                  "(G1)", "a", " "} + display;
    inBatches(2000, [&] {
        const QString text = randomText(displayPieces);
        ASSERT_EQ(back(MarkersToStoredForm(text), false), text) << text.toStdString();
    });
}

TEST_F(MarkupOnRandomText, StoredAndDisplayFormsRoundTrip)
{
    const QStringList pieces = delimiters + names + markers + QStringList{"a"};
    int stored = 0;
    int displayed = 0;
    // Texts holding delimiters of the other form are left out, as they need not come back: a typed
    // Year (When) display marker in a stored text passes through the display form unchanged and
    // then returns as the marker of 0.
    inBatches(3000, [&] {
        const QString text = randomText(pieces);
        // A stored text that holds no display delimiter comes back from its display form, and the other way
        // round.
        if (!text.contains("<<") && !text.contains(">>")) {
            ++stored;
            ASSERT_EQ(MarkersToStoredForm(MarkersToDisplayForm(text)), text) << text.toStdString();
        }
        if (!text.contains("<[") && !text.contains("]>")) {
            ++displayed;
            ASSERT_EQ(MarkersToDisplayForm(MarkersToStoredForm(text)), text) << text.toStdString();
        }
    });
    // Guards against a test that passes because the filters let hardly any text through.
    EXPECT_GT(stored, 200);
    EXPECT_GT(displayed, 200);
}

TEST_F(MarkupOnRandomText, CaretSelectionEndsAndSelectsOnlyAWholeMarker)
{
    const QStringList pieces = delimiters + names + markers;
    inBatches(5000, [&] {
        const QString text = randomText(pieces, 12);
        std::uniform_int_distribution<int> at(0, int(text.size()));
        const int start = at(random);
        // The length is limited by what follows the start, so the selection stays within the text.
        const int length = std::uniform_int_distribution<int>(0, int(text.size()) - start)(random);
        const TextSelection s = SelectMarkerAtCaret(text, start, length);
        // An unchanged selection is accepted without further checks; the conditions below apply
        // when the procedure chose another one.
        if (s == TextSelection{start, length}) {
            return;
        }
        ASSERT_GE(s.start, 0);
        ASSERT_LE(s.start + s.length, text.size());
        const QString marker = text.mid(s.start, s.length);
        ASSERT_TRUE(marker.startsWith("<<") && marker.endsWith(">>")) << text.toStdString();
        // The same rule as in the fixed cases: for a marker at 2 of length 5 this holds for carets
        // 3 to 6.
        const auto inside = [&](int caret) { return s.start < caret && caret <= s.start + s.length - 1; };
        ASSERT_TRUE(inside(start) || inside(start + length)) << text.toStdString();
    });
}
