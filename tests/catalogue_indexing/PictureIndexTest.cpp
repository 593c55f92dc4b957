// The picture-index procedures behind the indexing window and the value-table editor, on real albums.
#include "catalogue/BadFileGuard.h"
#include "catalogue/PictureDecoder.h"
#include "catalogue/PictureIndex.h"
#include "platform/ScriptedDialogs.h"
#include "store/AlbumAccess.h"
#include "store/EngineError.h"

#include "QtPrinting.h"
#include "TestSupport.h"

#include <QFile>
#include <QImageWriter>

using namespace GeneralModule;

namespace {

// Calls the procedures behind the windows directly and checks what they leave in the picture rows,
// the value tables and on disk. Value cleaning needs no album and runs as plain tests; the other
// index tests open a new album each, and the decoding tests use just the fixture's folder.
// Replacing a value works through an open recordset of its table together with the picture rows,
// so those tests add the table entry and the pictures first, replace, then read both back.
class PictureIndexTest : public AlbumFixture {
protected:
    void SetUp() override
    {
        AlbumFixture::SetUp();
        openNewAlbum();
    }

    // Reads the row afresh at each call, so it sees what is stored now. The picture must be in the
    // album, as the result of findPicture() is used without a test.
    static QString car(const QString &file, int i) { return findPicture(file)->values[i]; }
};

TEST(ValueCleaning, TableValues)
{
    // Semicolons are dropped, apostrophes become blanks, the text is cut at 20 characters and
    // blanks at the end go. A text of which nothing is left becomes "-", the marker for no value:
    // "';'" turns into two blanks, then into nothing, then into "-".
    const struct {
        const char *typed;
        const char *kept;
    } cases[] = {
        {"a;b", "ab"},
        {"O'Brien", "O Brien"},
        {"1234567890123456789012345", "12345678901234567890"},
        {"abc  ", "abc"},
        {"", "-"},
        {"';'", "-"},
        {"Rock;n'Roll;", "Rockn Roll"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(cleanValue(QString::fromUtf8(c.typed)), QString::fromUtf8(c.kept)) << c.typed;
    }
}

TEST(ValueCleaning, TypedValuesAndTheNameRule)
{
    // Unlike cleanValue(), a typed value may end up empty, and it comes with a verdict on its
    // first character. Cleaning and verdict are separate: " Paris" yields a usable "Paris" and
    // still fails, which lets the caller offer the cleaned text and ask again.
    const struct {
        const char *typed;
        const char *kept;
        bool allowed;
    } cases[] = {
        {"Paris", "Paris", true},
        {" Paris", "Paris", false},  // the rule is tested before the blanks go
        {"-Paris", "-Paris", false},
        {"'Paris", "Paris", false},  // the apostrophe became a blank
        {";Paris", "Paris", true},   // the semicolon went before the test
        {"a;b", "ab", true},
        {"2nd", "2nd", true},
        {"123456789012345678901234567890", "12345678901234567890", true},
        {"", "", false},
        {"\xc3\xa9t\xc3\xa9 en Bretagne", "\xc3\xa9t\xc3\xa9 en Bretagne", true},
    };
    for (const auto &c : cases) {
        const TypedValue v = cleanTypedValue(QString::fromUtf8(c.typed));
        EXPECT_EQ(v.value, QString::fromUtf8(c.kept)) << c.typed;
        // The verdict belongs to the text after the replacements but before trimming, so it cannot
        // be worked out from v.value alone.
        EXPECT_EQ(v.followsNameRule, c.allowed) << c.typed;
    }
}

TEST(ValueCleaning, TypingKeepsTheNameRule)
{
    // Characters are dropped from the front until one may begin a value. A "-" found there stands
    // alone as the marker, so whatever follows it goes too: "*-x" loses the star, then the x. With
    // nothing fit to begin a value, as in "#!", the result is empty.
    const struct {
        const char *typed;
        const char *kept;
    } cases[] = {
        {"*word", "word"}, {"-anything", "-"}, {"-", "-"},     {"*-x", "-"},
        {" x", "x"},       {"word", "word"},   {"", ""},       {"#!", ""},
        // a letter of any script begins a value: nothing of it is cut
        {"\xc3\x89t\xc3\xa9", "\xc3\x89t\xc3\xa9"}, {"*\xe6\x9d\xb1\xe4\xba\xac", "\xe6\x9d\xb1\xe4\xba\xac"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(keepNameRule(QString::fromUtf8(c.typed)), QString::fromUtf8(c.kept)) << c.typed;
    }
    // Markers are told by their text alone, without looking into a table; "Unknown" without its
    // question mark is an ordinary value.
    EXPECT_TRUE(isSpecialMarker(QStringLiteral("-")));
    EXPECT_TRUE(isSpecialMarker(QStringLiteral("?unknown")));
    EXPECT_FALSE(isSpecialMarker(QStringLiteral("Unknown")));
}

TEST_F(PictureIndexTest, ValueTablesRefuseDuplicatesWhateverTheirCase)
{
    // A new table is not empty: it already holds "-", which counts in the sizes checked below.
    EXPECT_EQ(readValueTable(4), QStringList{QStringLiteral("-")});
    EXPECT_TRUE(addTableValue(4, QStringLiteral("Paris")));
    EXPECT_FALSE(addTableValue(4, QStringLiteral("Paris")));
    EXPECT_FALSE(addTableValue(4, QStringLiteral("PARIS")));
    EXPECT_TRUE(addTableValue(5, QStringLiteral("Paris")));  // another table
    EXPECT_EQ(readValueTable(4), (QStringList{QStringLiteral("-"), QStringLiteral("Paris")}));
    // The table is still usable after a refusal.
    EXPECT_TRUE(addTableValue(4, QStringLiteral("Rome")));
    // "-", "Paris" and "Rome": the two refused attempts left no row behind.
    EXPECT_EQ(readValueTable(4).size(), 3);
}

TEST_F(PictureIndexTest, DeletePictureAsksFirstAndDeletesTheFileOnlyOnYes)
{
    // Cancel gives up the whole deletion, No removes the picture from the album and keeps its
    // file, Yes removes both. The return value tells whether the album row went, not whether the
    // file did.
    const struct {
        Dialogs::Answer answer;
        bool removed;
        bool fileKept;
        bool rowKept;
    } cases[] = {
        {Dialogs::Answer::Cancel, false, true, true},
        {Dialogs::Answer::No, true, true, false},
        {Dialogs::Answer::Yes, true, false, false},
    };
    int n = 0;
    for (const auto &c : cases) {
        // Each case gets a file name of its own, since Cancel leaves both row and file behind and
        // No leaves the file.
        const QString file = fixtures::writePicture(path(QStringLiteral("pic%1.jpg").arg(n++)));
        fixtures::addPicture(file, {QStringLiteral("1999")});
        ScriptedDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Do you also want to delete the file ") + file + QStringLiteral(" ?"),
                              c.answer);
        EXPECT_EQ(DeletePicture(file), c.removed);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        EXPECT_EQ(dialogs.lastButtons(), Dialogs::Buttons::YesNoCancel);
        EXPECT_EQ(dialogs.lastDefaultButton(), Dialogs::Answer::Cancel);  // Enter never deletes a file
        EXPECT_EQ(QFile::exists(file), c.fileKept);
        EXPECT_EQ(findPicture(file).has_value(), c.rowKept);
    }
}

TEST_F(PictureIndexTest, DeletingAMissingFileStillRemovesThePicture)
{
    // The path is only made up, no file is written there. Answering Yes to deleting a file that
    // does not exist must not keep the row in the album.
    const QString file = path(QStringLiteral("gone.jpg"));
    fixtures::addPicture(file);
    ScriptedDialogs dialogs;
    dialogs.expectMessage({}, Dialogs::Answer::Yes);
    EXPECT_TRUE(DeletePicture(file));
    EXPECT_FALSE(findPicture(file).has_value());
}

TEST_F(PictureIndexTest, ReplacingAValueOfASharedCharacteristicChangesBothOccurrences)
{
    addTableValue(4, QStringLiteral("Swimming"));
    // Table 4 serves fields 4 and 7. The three pictures cover the value in both fields, in the
    // second alone, and a different value that has to stay.
    QStringList both(12, QStringLiteral("-"));
    both[4] = QStringLiteral("Swimming");
    both[7] = QStringLiteral("swimming");  // the engine ignores letter case
    QStringList second(12, QStringLiteral("-"));
    second[7] = QStringLiteral("Swimming");
    QStringList other(12, QStringLiteral("-"));
    other[4] = QStringLiteral("Running");
    fixtures::addPicture(QStringLiteral("/p/both.jpg"), both);
    fixtures::addPicture(QStringLiteral("/p/second.jpg"), second);
    fixtures::addPicture(QStringLiteral("/p/other.jpg"), other);

    auto table = dbAlbum->OpenRecordset(valueTableName(4));
    EXPECT_TRUE(replaceValueEverywhere(*table, 4, QStringLiteral("Swimming"), QStringLiteral("Diving")));

    EXPECT_EQ(car(QStringLiteral("/p/both.jpg"), 4), QStringLiteral("Diving"));
    EXPECT_EQ(car(QStringLiteral("/p/both.jpg"), 7), QStringLiteral("Diving"));
    // Only a field that held the old value changes: the "-" in field 4 stays although field 7 of
    // the same picture is replaced.
    EXPECT_EQ(car(QStringLiteral("/p/second.jpg"), 4), QStringLiteral("-"));
    EXPECT_EQ(car(QStringLiteral("/p/second.jpg"), 7), QStringLiteral("Diving"));
    EXPECT_EQ(car(QStringLiteral("/p/other.jpg"), 4), QStringLiteral("Running"));
    EXPECT_EQ(readValueTable(4), (QStringList{QStringLiteral("-"), QStringLiteral("Diving")}));
}

TEST_F(PictureIndexTest, ReplacingAValueFindsItInEveryLetterCase)
{
    addTableValue(4, QStringLiteral("Été"));
    QStringList values(12, QStringLiteral("-"));
    // The case of accented letters has to be ignored too: a comparison that folds only A to Z
    // would miss both "ÉTÉ" and "été" when looking for "Été".
    values[4] = QStringLiteral("ÉTÉ");
    values[7] = QStringLiteral("été");
    fixtures::addPicture(QStringLiteral("/p/summer.jpg"), values);
    auto table = dbAlbum->OpenRecordset(valueTableName(4));
    EXPECT_TRUE(replaceValueEverywhere(*table, 4, QStringLiteral("Été"), QStringLiteral("Summer")));
    EXPECT_EQ(car(QStringLiteral("/p/summer.jpg"), 4), QStringLiteral("Summer"));
    EXPECT_EQ(car(QStringLiteral("/p/summer.jpg"), 7), QStringLiteral("Summer"));
}

TEST_F(PictureIndexTest, ReplacingAValueOfAnUnsharedCharacteristicChangesOnlyItsField)
{
    addTableValue(9, QStringLiteral("France"));
    QStringList values(12, QStringLiteral("-"));
    values[9] = QStringLiteral("France");
    // Field 10 has a table of its own, so the same word there is a different value and has to
    // survive the replacement in field 9.
    values[10] = QStringLiteral("France");
    fixtures::addPicture(QStringLiteral("/p/a.jpg"), values);
    auto table = dbAlbum->OpenRecordset(valueTableName(9));
    replaceValueEverywhere(*table, 9, QStringLiteral("France"), QStringLiteral("Italy"));
    EXPECT_EQ(car(QStringLiteral("/p/a.jpg"), 9), QStringLiteral("Italy"));
    EXPECT_EQ(car(QStringLiteral("/p/a.jpg"), 10), QStringLiteral("France"));
}

TEST_F(PictureIndexTest, ReplacingByTheSameWordInOtherCaseFinishesAndChangesEveryPicture)
{
    addTableValue(3, QStringLiteral("anna"));
    // The new value matches the old one when letter case is ignored, so a picture already changed
    // still meets the search for "anna". A loop that searches until nothing matches would never
    // end.
    for (int n = 0; n < 50; ++n) {
        QStringList values(12, QStringLiteral("-"));
        values[3] = QStringLiteral("anna");
        // Odd pictures also carry the word in field 6, the partner of field 3, in a third
        // spelling; even ones have "-" there, which has to stay.
        values[6] = n % 2 ? QStringLiteral("Anna") : QStringLiteral("-");
        fixtures::addPicture(QStringLiteral("/p/%1.jpg").arg(n), values);
    }
    auto table = dbAlbum->OpenRecordset(valueTableName(3));
    // The table refuses a word that differs from a listed one only in case, so "ANNA" cannot stand
    // beside "anna". True means that the new spelling was taken in as an entry.
    EXPECT_TRUE(replaceValueEverywhere(*table, 3, QStringLiteral("anna"), QStringLiteral("ANNA")));
    for (int n = 0; n < 50; ++n) {
        const auto record = findPicture(QStringLiteral("/p/%1.jpg").arg(n));
        EXPECT_EQ(record->values[3], QStringLiteral("ANNA"));
        EXPECT_EQ(record->values[6], n % 2 ? QStringLiteral("ANNA") : QStringLiteral("-"));
    }
    EXPECT_EQ(readValueTable(3), (QStringList{QStringLiteral("-"), QStringLiteral("ANNA")}));
}

TEST_F(PictureIndexTest, ReplacingByAValueAlreadyListedLeavesOneEntry)
{
    addTableValue(0, QStringLiteral("1999"));
    addTableValue(0, QStringLiteral("2000"));
    fixtures::addPicture(QStringLiteral("/p/a.jpg"), {QStringLiteral("1999")});
    auto table = dbAlbum->OpenRecordset(valueTableName(0));
    // False does not mean that the replacement failed: it tells that "2000" was already listed and
    // no entry was added. The old entry is gone and the picture is changed all the same.
    EXPECT_FALSE(replaceValueEverywhere(*table, 0, QStringLiteral("1999"), QStringLiteral("2000")));
    EXPECT_EQ(readValueTable(0), (QStringList{QStringLiteral("-"), QStringLiteral("2000")}));
    EXPECT_EQ(car(QStringLiteral("/p/a.jpg"), 0), QStringLiteral("2000"));
}

TEST_F(PictureIndexTest, ValuesWithApostrophesAreFoundAndReplaced)
{
    // An album written by another tool may hold apostrophes; they must never reach the criteria unquoted.
    auto table = dbAlbum->OpenRecordset(valueTableName(1));
    // Adding through the recordset stores the value as given, while cleanValue() would have turned
    // the apostrophe into a blank. That makes it possible to set up such an album here.
    ASSERT_TRUE(addTableValue(*table, QStringLiteral("Rock'n roll")));
    // The file name holds apostrophes as well, so the lookup by file is put to the same test as
    // the lookup by value.
    fixtures::addPicture(QStringLiteral("/p/O'Brien's.jpg"), {QStringLiteral("-"), QStringLiteral("Rock'n roll")});
    EXPECT_TRUE(replaceValueEverywhere(*table, 1, QStringLiteral("Rock'n roll"), QStringLiteral("Jazz")));
    EXPECT_EQ(car(QStringLiteral("/p/O'Brien's.jpg"), 1), QStringLiteral("Jazz"));
    EXPECT_TRUE(deleteTableValue(*table, QStringLiteral("Jazz")));
    EXPECT_EQ(tableValues(*table), QStringList{QStringLiteral("-")});
}

TEST_F(PictureIndexTest, WritingAPictureThatWasRemovedWritesNothing)
{
    fixtures::addPicture(QStringLiteral("/p/a.jpg"));
    // This is a copy of the row: changes to it reach the album only through writePicture().
    PictureRecord record = *findPicture(QStringLiteral("/p/a.jpg"));
    // A picture with nothing but default values counts as not indexed; the values set below turn
    // that round in the copy, before anything is written.
    EXPECT_FALSE(record.isIndexed());
    record.values[2] = QStringLiteral("Wedding");
    record.legend = QStringLiteral("The cake");
    EXPECT_TRUE(record.isIndexed());
    EXPECT_TRUE(writePicture(record));
    EXPECT_EQ(findPicture(QStringLiteral("/p/a.jpg"))->legend, QStringLiteral("The cake"));
    // The row to write is found by the file name in the record. No row has this name, so the call
    // returns false, and the count below shows that it did not add one instead.
    record.file = QStringLiteral("/p/b.jpg");
    EXPECT_FALSE(writePicture(record));
    EXPECT_EQ(rsImage->RecordCount(), 1);
}

TEST_F(PictureIndexTest, BadFileNamesThePictureOnlyWhileItLoads)
{
    {
        // The guard sets the parameter when it is built and empties it when it goes out of scope,
        // hence the inner block: the parameter is read once during the guard's life and once after
        // it.
        BadFileGuard guard(QStringLiteral("/p/a.jpg"));
        EXPECT_EQ(GetParam(QStringLiteral("BadFile")), QStringLiteral("/p/a.jpg"));
    }
    EXPECT_EQ(GetParam(QStringLiteral("BadFile")), QString());
    try {
        BadFileGuard guard(QStringLiteral("/p/b.jpg"));
        // Leaving the block by an exception destroys the guard as well, so a failed load does not
        // leave the picture's name behind.
        throw EngineError(EngineErrorNumber::Unexpected, QStringLiteral("decoding failed"));
    } catch (const EngineError &) {
    }
    EXPECT_EQ(GetParam(QStringLiteral("BadFile")), QString());
}

// Decoding works on files alone, so this fixture opens no album; it is there for the folder behind
// path().
class PictureDecoding : public AlbumFixture {};

TEST_F(PictureDecoding, DecodesAtTheShownSize)
{
    const QString file = fixtures::writePicture(path(QStringLiteral("a.jpg")), 400, 300);
    QSize asked;
    // The decoder passes the picture's natural size to the function and scales to the size it
    // returns, so the caller can fit the picture to its box without opening the file beforehand.
    // The request for 800 x 600 further down yields 400 x 300, because the natural size is the
    // upper limit.
    const DecodedPicture picture = decodePicture(file, [&](QSize natural) {
        asked = natural;
        return QSize(100, 75);
    });
    EXPECT_EQ(picture.status, PictureLoad::Loaded);
    EXPECT_EQ(asked, QSize(400, 300));
    EXPECT_EQ(picture.image.size(), QSize(100, 75));
    // Never enlarged.
    EXPECT_EQ(decodePicture(file, [](QSize) { return QSize(800, 600); }).image.size(), QSize(400, 300));
}

TEST_F(PictureDecoding, AppliesTheExifOrientation)
{
    QImage image(80, 40, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString file = path(QStringLiteral("turned.jpg"));
    QImageWriter writer(file, "jpeg");
    // The pixels are written as they are, 80 wide and 40 high, with a note in the file that they
    // are to be turned by 90 degrees. Upright the picture is 40 x 80, and half of that is 20 x 40.
    writer.setTransformation(QImageIOHandler::TransformationRotate90);
    ASSERT_TRUE(writer.write(image));
    const DecodedPicture picture = decodePicture(file, [](QSize natural) { return natural / 2; });
    EXPECT_EQ(picture.status, PictureLoad::Loaded);
    EXPECT_EQ(picture.naturalSize, QSize(40, 80));
    EXPECT_EQ(picture.image.size(), QSize(20, 40));
}

TEST_F(PictureDecoding, TellsAMissingFileFromAnUnreadableOne)
{
    // Three files that exist but hold no picture: one with no bytes, one with plain words under a
    // picture's extension, and one that starts like a bitmap and ends at once. Each is closed
    // before decoding so that its content is on disk.
    QFile empty(path(QStringLiteral("empty.jpg")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    QFile text(path(QStringLiteral("text.jpg")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("This is not a picture at all, only some words.\n");
    text.close();
    QFile bmp(path(QStringLiteral("short.bmp")));
    ASSERT_TRUE(bmp.open(QIODevice::WriteOnly));
    bmp.write("BM\x10\x00");
    bmp.close();

    const auto any = [](QSize natural) { return natural; };
    EXPECT_EQ(decodePicture(path(QStringLiteral("none.jpg")), any).status, PictureLoad::Missing);
    // A missing folder counts as a missing file, not as a read error.
    EXPECT_EQ(decodePicture(path(QStringLiteral("no/folder/a.jpg")), any).status, PictureLoad::Missing);
    EXPECT_EQ(decodePicture(empty.fileName(), any).status, PictureLoad::Unreadable);
    EXPECT_EQ(decodePicture(text.fileName(), any).status, PictureLoad::Unreadable);
    EXPECT_EQ(decodePicture(bmp.fileName(), any).status, PictureLoad::Unreadable);
}

TEST_F(PictureDecoding, ATruncatedJpegNeverBreaksTheLoad)
{
    const QString whole = fixtures::writePicture(path(QStringLiteral("whole.jpg")), 640, 480);
    QFile in(whole);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    // The cuts fall near the start, in the middle and near the end of the file, because how much a
    // decoder can still show depends on where the data stops.
    for (const double part : {0.05, 0.5, 0.95}) {
        const QString file = path(QStringLiteral("cut%1.jpg").arg(int(part * 100)));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes.left(qsizetype(bytes.size() * part)));
        out.close();
        const DecodedPicture picture = decodePicture(file, [](QSize natural) { return natural / 4; });
        // The file exists, so Missing would be wrong at any cut. Whether it loads or is unreadable
        // is left open, as that depends on the JPEG decoder.
        EXPECT_NE(picture.status, PictureLoad::Missing) << part;
        if (picture.status == PictureLoad::Loaded) {
            // If a cut picture loads, it has to have the full size asked for, 640 / 4 by 480 / 4,
            // and not just the part that could be read.
            EXPECT_EQ(picture.image.size(), QSize(160, 120)) << part;
        }
    }
}

} // namespace
