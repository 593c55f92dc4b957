/*
 * Compares the program's own reader of photo data with the Exiv2 library on files made for the
 * purpose. writeTaggedPhotos writes pictures in several formats from a table of tags, while
 * jpegWithXmp puts a packet from packetOf into a small JPEG. Both readers then read the same file
 * and expectSame compares their answers. An empty optional from readEmbeddedPhotoData means that
 * it cannot answer, which differs from an answer without data. The last two tests give it damaged
 * files, where it must decline or give less, but no wrong value.
 */
#include "TaggedPhotos.h"

#include "photodata/EmbeddedPhotoData.h"
#include "photodata/PhotoDataExiv2.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace GeneralModule;
using photos::PhotoTags;

namespace {

// The lists of keywords and people are compared with their order, so both readers must also
// collect them in the same sequence.
void expectSame(const PhotoData &ours, const PhotoData &library, const QString &file)
{
    SCOPED_TRACE(file.toStdString());
    EXPECT_EQ(ours.taken, library.taken);
    // Dates are equal when they are the same instant: 14:03:27 at -03:30 equals 17:33:27 UTC. The
    // offset therefore needs a comparison of its own.
    EXPECT_EQ(ours.taken.offsetFromUtc(), library.taken.offsetFromUtc());
    EXPECT_EQ(ours.takenWithOffset, library.takenWithOffset);
    // Fatal, because the lines below read the library's position whenever ours is there.
    ASSERT_EQ(ours.position.has_value(), library.position.has_value());
    if (ours.position) {
        // The tolerance, about a tenth of a millimetre on the ground, allows for different
        // rounding when degrees, minutes and seconds are put together.
        EXPECT_NEAR(ours.position->latitude, library.position->latitude, 1e-9);
        EXPECT_NEAR(ours.position->longitude, library.position->longitude, 1e-9);
    }
    EXPECT_EQ(ours.make, library.make);
    EXPECT_EQ(ours.model, library.model);
    EXPECT_EQ(ours.keywords, library.keywords);
    EXPECT_EQ(ours.people, library.people);
}

// The values are chosen to be awkward: a negative offset with a half hour, a position south and
// west, characters that XML must escape, and accented letters that take two bytes in UTF-8. The
// names of people are spread over three lists, with a different name in each place.
PhotoTags everyTag()
{
    PhotoTags tags;
    tags.taken = QStringLiteral("2024:05:12 14:03:27");
    tags.offset = QStringLiteral("-03:30");
    tags.where = GeoPosition { -38.7223, -9.1393 };
    tags.make = QStringLiteral("FUJIFILM");
    tags.model = QStringLiteral("X-T4");
    tags.orientation = 8;
    tags.keywords = { QStringLiteral("Tram & <Azulejos>"), QStringLiteral("L'été") };
    tags.faces = { QStringLiteral("Ana"), QStringLiteral("Zoé") };
    tags.persons = { QStringLiteral("Bruno") };
    tags.mpPeople = { QStringLiteral("Clara") };
    return tags;
}

// Every format, in both byte orders where the format lets the writer choose, with every tag and with none:
// our reader answers by itself and gives what the EXIF library gives.
TEST(EmbeddedPhotoData, AgreesWithTheExifLibraryOnEveryFormat)
{
    QTemporaryDir dir;
    QVector<photos::TaggedPhoto> table;
    // Four files for each of the six suffixes: both byte orders with every tag, one with a date
    // only and one without tags, 24 in all.
    for (const char *suffix : { "jpg", "heic", "avif", "webp", "tif", "png" }) {
        for (const char *order : { "II", "MM" }) {
            PhotoTags tags = everyTag();
            tags.byteOrder = QLatin1String(order);
            table.append(
                { dir.filePath(QStringLiteral("every-%1.%2").arg(QLatin1String(order), QLatin1String(suffix))), tags });
        }
        // This date has no offset, so the readers must also agree on a time without a known zone.
        PhotoTags dateOnly;
        dateOnly.taken = QStringLiteral("2023:12:30 23:59:59");
        table.append({ dir.filePath(QStringLiteral("date.") + QLatin1String(suffix)), dateOnly });
        table.append({ dir.filePath(QStringLiteral("none.") + QLatin1String(suffix)), PhotoTags() });
    }
    ASSERT_TRUE(photos::writeTaggedPhotos(table));
    for (const photos::TaggedPhoto &photo : table) {
        const std::optional<PhotoData> ours = readEmbeddedPhotoData(photo.file);
        // Holds for the files without tags too: finding nothing is an answer, and the optional
        // must have a value then.
        ASSERT_TRUE(ours.has_value()) << photo.file.toStdString();
        expectSame(*ours, readPhotoDataWithExiv2(photo.file), photo.file);
        // Only the files from everyTag have a position, so this tells them from the two plain
        // ones. The fixed values below catch a mistake that both readers would share.
        if (photo.tags.where) {
            // The offset is in seconds: 3 hours and 30 minutes are 12600, negative to the west.
            EXPECT_EQ(ours->taken, QDateTime(QDate(2024, 5, 12), QTime(14, 3, 27), Qt::OffsetFromUTC, -12600));
            // People come from the face regions first, then from the Microsoft regions, then from
            // the list of persons, whatever order the tags were set in.
            EXPECT_EQ(ours->people,
                QStringList({ QStringLiteral("Ana"), QStringLiteral("Zoé"), QStringLiteral("Clara"),
                    QStringLiteral("Bruno") }));
            EXPECT_EQ(ours->keywords, everyTag().keywords);
        } else {
            // Empty exactly when no date was written, which separates the "none" files from the
            // "date" files.
            EXPECT_EQ(ours->isEmpty(), photo.tags.taken.isEmpty()) << photo.file.toStdString();
        }
    }
}

// A JPEG of the given XMP packet alone, in an APP1 segment right after the start of the picture.
QString jpegWithXmp(const QTemporaryDir &dir, const QString &name, const QByteArray &packet)
{
    // Gives an empty name when the picture cannot be saved.
    const QString file = dir.filePath(name);
    if (!QImage(16, 16, QImage::Format_RGB32).save(file, "JPG")) {
        return {};
    }
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    QByteArray bytes = f.readAll();
    f.close();
    // The identifier has 28 characters and a closing zero byte that belongs to it. The explicit
    // length of 29 keeps that zero, at which the constructor would otherwise stop.
    const QByteArray body = QByteArray("http://ns.adobe.com/xap/1.0/", 29) + packet;
    QByteArray segment("\xff\xe1");
    // The length is written high byte first and counts its own two bytes but not the marker. A
    // packet of 500 bytes makes a body of 529 and a length of 531, written as 02 13. It has to fit
    // in 16 bits, so the body may have at most 65533 bytes.
    segment.append(char((body.size() + 2) >> 8)).append(char((body.size() + 2) & 0xff)).append(body);
    // The first two bytes of a JPEG are its start marker; the segment goes directly behind them.
    bytes.insert(2, segment);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    return file;
}

// Puts the wrapper and the RDF root around the given text without looking at it, so that the tests
// can pass broken XML through as well.
QByteArray packetOf(const QByteArray &descriptions)
{
    return "<?xpacket begin=\"\xef\xbb\xbf\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
           "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
        + descriptions + "</rdf:RDF></x:xmpmeta>\n<?xpacket end=\"w\"?>";
}

// The forms other programs write their XMP in: what the EXIF library reads of them, our reader reads the same.
TEST(EmbeddedPhotoData, ReadsTheFormsOtherWritersUse)
{
    QTemporaryDir dir;
    // A namespace declaration holds only for its element and what is inside it. The text is
    // therefore added to each description, twice in the case that has two of them.
    const QByteArray ns = " xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:exif=\"http://ns.adobe.com/exif/1.0/\""
                          " xmlns:mwg-rs=\"http://www.metadataworkinggroup.com/schemas/regions/\""
                          " xmlns:iptcExt=\"http://iptc.org/std/Iptc4xmpExt/2008-02-29/\""
                          " xmlns:MP=\"http://ns.microsoft.com/photo/1.2/\""
                          " xmlns:MPRI=\"http://ns.microsoft.com/photo/1.2/t/RegionInfo#\""
                          " xmlns:MPReg=\"http://ns.microsoft.com/photo/1.2/t/Region#\"";
    // The same kinds of data in different notations: values as attributes or as elements, lists as
    // Bag or Seq, regions wrapped in descriptions, and text as CDATA or with character references,
    // where "Ba&#115;k&#101;t" reads as "Basket".
    const struct {
        const char *name;
        QByteArray packet;
    } cases[] = {
        { "attributes.jpg",
            packetOf("<rdf:Description rdf:about=\"\"" + ns
                + " exif:DateTimeOriginal=\"2021-07-04T10:00:00+02:00\"><dc:subject><rdf:Bag><rdf:li>Lake</rdf:li>"
                  "<rdf:li>Boat &amp; oar</rdf:li></rdf:Bag></dc:subject></rdf:Description>") },
        { "elements.jpg",
            packetOf("<rdf:Description rdf:about=\"\"" + ns
                + "><exif:DateTimeOriginal>2021-07-04T10:00:00</exif:DateTimeOriginal><dc:subject><rdf:Seq>"
                  "<rdf:li>Lake</rdf:li></rdf:Seq></dc:subject><iptcExt:PersonInImage><rdf:Bag><rdf:li>Eva</rdf:li>"
                  "</rdf:Bag></iptcExt:PersonInImage></rdf:Description>") },
        { "regions-as-descriptions.jpg",
            packetOf("<rdf:Description rdf:about=\"\"" + ns
                + "><mwg-rs:Regions><rdf:Description><mwg-rs:RegionList><rdf:Bag><rdf:li><rdf:Description "
                  "mwg-rs:Name=\"Ana\""
                  " mwg-rs:Type=\"Face\"/></rdf:li><rdf:li><rdf:Description mwg-rs:Name=\"Rex\" "
                  "mwg-rs:Type=\"Pet\"/></rdf:li>"
                  "<rdf:li mwg-rs:Name=\"Zoé\" "
                  "mwg-rs:Type=\"Face\"/></rdf:Bag></mwg-rs:RegionList></rdf:Description></mwg-rs:Regions>"
                  "</rdf:Description>") },
        { "microsoft-regions.jpg",
            packetOf("<rdf:Description rdf:about=\"\"" + ns
                + "><MP:RegionInfo rdf:parseType=\"Resource\"><MPRI:Regions><rdf:Bag><rdf:li"
                  " MPReg:PersonDisplayName=\"Clara\" MPReg:Rectangle=\"0.1, 0.1, 0.2, 0.2\"/></rdf:Bag>"
                  "</MPRI:Regions></MP:RegionInfo></rdf:Description>") },
        { "two-descriptions-and-a-comment.jpg",
            packetOf("<!-- written by hand --><rdf:Description rdf:about=\"\"" + ns
                + ">"
                  "<dc:subject><rdf:Bag><rdf:li><![CDATA[Lake <1>]]></rdf:li><rdf:li>Ba&#115;k&#101;t</rdf:li>"
                  "</rdf:Bag></dc:subject></rdf:Description><rdf:Description rdf:about=\"\""
                + ns + " iptcExt:PersonInImage=\"Eva\"/>") },
    };
    for (const auto &c : cases) {
        const QString file = jpegWithXmp(dir, QLatin1String(c.name), c.packet);
        const std::optional<PhotoData> ours = readEmbeddedPhotoData(file);
        ASSERT_TRUE(ours.has_value()) << c.name;
        const PhotoData library = readPhotoDataWithExiv2(file);
        // Two empty answers would agree as well, so the library must have found something for the
        // comparison to mean anything.
        EXPECT_FALSE(library.isEmpty()) << c.name;
        expectSame(*ours, library, file);
    }
    // Names are read by their namespace, whatever prefix the writer chose (the library's keys keep the prefix).
    const QString renamed = jpegWithXmp(dir, QStringLiteral("renamed.jpg"),
        packetOf("<rdf:Description rdf:about=\"\" xmlns:m=\"http://www.metadataworkinggroup.com/schemas/regions/\""
                 " xmlns:s=\"http://purl.org/dc/elements/1.1/\"><s:subject><rdf:Bag><rdf:li>Lake</rdf:li></rdf:Bag>"
                 "</s:subject><m:Regions rdf:parseType=\"Resource\"><m:RegionList><rdf:Bag><rdf:li m:Name=\"Ana\""
                 " m:Type=\"Face\"/></rdf:Bag></m:RegionList></m:Regions></rdf:Description>"));
    // Compared with fixed values instead of the library's answer, for the reason given above.
    const std::optional<PhotoData> ours = readEmbeddedPhotoData(renamed);
    ASSERT_TRUE(ours.has_value());
    EXPECT_EQ(ours->keywords, QStringList { QStringLiteral("Lake") });
    EXPECT_EQ(ours->people, QStringList { QStringLiteral("Ana") });
}

// A packet that is no well-formed XML is left to the EXIF library; so are the forms our reader does not read.
TEST(EmbeddedPhotoData, LeavesWhatItCannotReadToTheLibrary)
{
    QTemporaryDir dir;
    // Four ways to be malformed: elements that are never closed, a prefix without a declaration,
    // an end tag of another name, and an attribute without a value.
    const QByteArray broken[] = {
        packetOf("<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:subject>"),
        packetOf("<rdf:Description rdf:about=\"\" undeclared:subject=\"x\"/>"),
        packetOf("<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\"></rdf:Descr>"),
        packetOf("<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" dc:subject>"
                 "<dc:title x=\"1\"></rdf:Description>"),
    };
    int n = 0;
    for (const QByteArray &packet : broken) {
        const QString file = jpegWithXmp(dir, QStringLiteral("broken-%1.jpg").arg(n++), packet);
        // The optional must have no value here. An empty PhotoData would claim that the file was
        // read and holds nothing.
        EXPECT_FALSE(readEmbeddedPhotoData(file).has_value()) << file.toStdString();
        EXPECT_TRUE(readPhotoData(file).isEmpty()) << file.toStdString();
    }
    // The suffix promises a JPEG but the content is plain text, so the name alone must not lead to
    // an answer.
    const QString text = dir.filePath(QStringLiteral("text.jpg"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    EXPECT_FALSE(readEmbeddedPhotoData(text).has_value());
    EXPECT_TRUE(readPhotoData(text).isEmpty());
}

// A file cut anywhere gives part of its data or none, never another value, in every format.
TEST(EmbeddedPhotoData, TruncatedFilesGiveNoOtherValue)
{
    QTemporaryDir dir;
    QVector<photos::TaggedPhoto> table;
    for (const char *suffix : { "jpg", "heic", "webp", "tif", "png" }) {
        table.append({ dir.filePath(QStringLiteral("whole.") + QLatin1String(suffix)), everyTag() });
    }
    ASSERT_TRUE(photos::writeTaggedPhotos(table));
    for (const photos::TaggedPhoto &photo : table) {
        QFile f(photo.file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray whole = f.readAll();
        // The reference is read from the whole file and must hold data, or the comparisons below
        // would have nothing to measure against.
        const PhotoData full = readPhotoData(photo.file);
        ASSERT_FALSE(full.isEmpty());
        // The suffix is repeated at the end, as in "whole.jpg.cut.jpg", so the cut file keeps the
        // name of its format.
        const QString cutFile = photo.file + QStringLiteral(".cut.") + QFileInfo(photo.file).suffix();
        // Starts with an empty file and goes on in steps of a 97th of the size: 10000 bytes give
        // steps of 103 and 98 cuts. The minimum of 1 keeps the loop moving for files shorter than
        // 97 bytes, where the division gives 0.
        for (qsizetype length = 0; length < whole.size(); length += qMax<qsizetype>(1, whole.size() / 97)) {
            QFile cut(cutFile);
            ASSERT_TRUE(cut.open(QIODevice::WriteOnly | QIODevice::Truncate));
            cut.write(whole.first(length));
            cut.close();
            // No answer counts as no data here, which each check below accepts.
            const PhotoData part = readEmbeddedPhotoData(cutFile).value_or(PhotoData());
            SCOPED_TRACE(photo.file.toStdString() + " cut at " + std::to_string(length));
            // A date whose offset was cut away is the same clock reading.
            EXPECT_TRUE(!part.taken.isValid()
                || (part.taken.date() == full.taken.date() && part.taken.time() == full.taken.time()));
            // A position must be missing or complete. Coordinates put together from half of their
            // numbers, or without their south or west sign, would show here as another place.
            EXPECT_TRUE(!part.position
                || (part.position->latitude == full.position->latitude
                    && part.position->longitude == full.position->longitude));
            EXPECT_TRUE(part.make.isEmpty() || part.make == full.make);
            EXPECT_TRUE(part.model.isEmpty() || part.model == full.model);
            // A shorter list is fine, but each entry must be a whole one: a keyword cut in the
            // middle is not found in the full list.
            for (const QString &keyword : part.keywords) {
                EXPECT_TRUE(full.keywords.contains(keyword)) << keyword.toStdString();
            }
            for (const QString &person : part.people) {
                EXPECT_TRUE(full.people.contains(person)) << person.toStdString();
            }
        }
    }
}

} // namespace
