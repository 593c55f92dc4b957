// Writes the harnesses' seed corpora into <folder>/<harness>/: criteria and filters of the kinds the
// program builds, paragraph texts with markers, the broken pictures of the shared corpus, HEIC and AVIF
// photographs written by libheif's encoders, whole and cut short, tagged photographs of every format and their
// EXIF and XMP blocks, and whole albums: the empty template and the sample story.
#include "BrokenPictures.h"
#include "CraftedHeif.h"
#include "FuzzSupport.h"
#include "PhotoFiles.h"
#include "TaggedPhotos.h"

#include "catalogue/FileBytes.h"
#include "catalogue/MetadataBlocks.h"
#include "platform/ProgramFolder.h"
#include "sample/SampleStory.h"
#include "selection/ParagraphMarkup.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <functional>

namespace {

// Writes one seed as seed-NNN, the number padded with zeros to three digits: 7 gives seed-007. The
// number alone sets the seeds of one folder apart, so two calls with the same folder and number
// leave only the second one's bytes.
void write(const QString &folder, int number, const QByteArray &bytes)
{
    // Creates the parent folders as well, and does nothing when they exist. Its result is not
    // looked at, because the open below fails if the folder could not be made.
    QDir().mkpath(folder);
    QFile file(QDir(folder).filePath(QStringLiteral("seed-%1").arg(number, 3, 10, QLatin1Char('0'))));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        fuzzing::fail("a seed can be written", file.fileName());
    }
}

// Numbers the seeds by their place in the list, from 0. The text goes in as UTF-8 with no selector
// byte before it, unlike the seeds of pictures and photograph data.
void writeTexts(const QString &folder, const QStringList &texts)
{
    for (int i = 0; i < texts.size(); ++i) {
        write(folder, i, texts[i].toUtf8());
    }
}

QStringList criteriaSeeds()
{
    return {
        QStringLiteral("[Id]=3"),
        QStringLiteral("[File]='/photos/IMG_0001.jpg'"),
        QStringLiteral("[Legend]='l''\u00e9t\u00e9'"),
        QStringLiteral("[Name] like 'A*'"),
        QStringLiteral("NOT([Car0]='x' OR [Car0]='y') AND ([Car1]<>'z')"),
        QStringLiteral("[File] LIKE '/photos/IMG##*.jp?'"),
        QStringLiteral("[Legend] NOT LIKE '*[!a-c]*' AND [Id] >= -2.5"),
        QStringLiteral("(([Car3]=\"a\"\"b\" OR Car6 == 'a') AND NOT [Id] <= 0)"),
        QStringLiteral("[File] LIKE '/cd/[[]1]#x[?].gif'"),
        QStringLiteral("IMG_*.jpg\n/photos/IMG_0001.jpg"),
        QStringLiteral("[a-z]?#\nb1"),
        QStringLiteral("*a*a*b\naaaaaaaaaab"),
        QStringLiteral("100%_\\[*]\n100%_\\*"),
        QStringLiteral("[]]x[-][!]]\n]x-a"),
    };
}

QStringList filterSeeds()
{
    // Twelve lines, each a star. Every seed below keeps twelve lines before the optional file
    // patterns, and left() supplies the remainder: seven lines written out plus left(10), which is
    // five lines of two characters, or four lines plus left(16), which is eight.
    const QString stars = QStringLiteral("*\n*\n*\n*\n*\n*\n*\n*\n*\n*\n*\n*\n");
    return {
        stars,
        stars + QStringLiteral("/photos/*.jpg;IMG??.png"),
        QStringLiteral("1999;2001\n!;Summer\n*\nLake;l'\u00e9t\u00e9\n*\n*\n*\nTown\n*\n\n;\n!\n"),
        QStringLiteral("*\n*\n*\n[Car7]\n*\n*\n'[Car4]'\n") + stars.left(10) + QStringLiteral("/a[1]#b/*;*.gif"),
        QStringLiteral("a;;b\n!\n!;!\n*;x\n") + stars.left(16) + QStringLiteral("C:\\My 'Photos'\\100%_*/IMG#?.*"),
    };
}

// Each seed is two 16-bit numbers, low byte first, then the paragraph in UTF-8. The pair { -5, 2 }
// becomes the bytes fb ff 02 00.
QList<QByteArray> markupSeeds()
{
    // The names inside these markers are asked of the program, so the seeds follow the names it
    // displays instead of repeating them here.
    const QString year = QStringLiteral("<<") + GeneralModule::CharacteristicDisplayName(0) + QStringLiteral(">>");
    const QString town = QStringLiteral("<<") + GeneralModule::CharacteristicDisplayName(7) + QStringLiteral(">>");
    const QStringList texts {
        QStringLiteral("Here <[Picture Legend]> in <[3]>, <[11]> and <[12]>\n, inserted"),
        QStringLiteral("<P>L'\u00e9t\u00e9 &eacute;tait &agrave; <[0]>.</P>\n&ccedil;a"),
        QStringLiteral("Shown: ") + year + QStringLiteral(" then ") + town + QStringLiteral(" <<unknown>> <<\n") + year,
        QStringLiteral("<[<[1]>]> <<[2]>> <[Picture Legend]"),
        QString(),
    };
    // One pair for each text, matched by index. A text added above needs its pair here, or the
    // loop would read past the end of this array.
    const qint16 numbers[][2] = { { 0, 0 }, { 9, 3 }, { -5, 2 }, { 30, 40 }, { 32767, 32767 } };
    QList<QByteArray> seeds;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        QByteArray seed;
        for (const qint16 n : numbers[i]) {
            seed += char(n & 0xff);
            seed += char((n >> 8) & 0xff);
        }
        // The last text is empty, so its seed is the four number bytes alone.
        seeds.append(seed + texts[i].toUtf8());
    }
    return seeds;
}

// HEIF files as phones and cameras write them: odd and even sizes, turned, with a thumbnail, in both codings;
// and grids, one of them declaring a canvas far beyond any budget, and the file on which libheif 1.15 stops.
QList<QByteArray> heifSeeds(const QString &scratch)
{
    using photos::quarters;
    // Every writer below writes to this one path, so each file has to be read back before the next
    // writer runs.
    const QString file = scratch + QStringLiteral("/seed.heif");
    // Functions rather than results, so that each encoding happens inside the loop, just before
    // its file is read.
    const std::function<bool()> writers[] = {
        [&] { return photos::writeHeif(file, quarters(QSize(64, 48)), heif_orientation_normal); },
        [&] { return photos::writeHeif(file, quarters(QSize(37, 23)), heif_orientation_rotate_90_cw); },
        [&] {
            return photos::writeHeif(file, quarters(QSize(96, 64)), heif_orientation_flip_horizontally,
                heif_compression_HEVC, quarters(QSize(96, 64)), 48);
        },
        [&] { return photos::writeHeif(file, quarters(QSize(48, 64)), heif_orientation_normal, heif_compression_AV1); },
        [&] {
            return photos::writeHeif(file, quarters(QSize(23, 41)), heif_orientation_rotate_270_cw, heif_compression_AV1);
        },
    };
    QList<QByteArray> seeds;
    // Inside this loop the name write means the current encoder and hides the function that stores
    // seeds.
    for (const auto &write : writers) {
        QFile written(file);
        if (!write() || !written.open(QIODevice::ReadOnly)) {
            fuzzing::fail("a HEIF seed can be encoded", file);
        }
        const QByteArray whole = written.readAll();
        // The cut copy keeps the first three quarters: 1000 bytes give a second seed of 750. Five
        // writers make ten seeds this way.
        seeds << whole << whole.left(whole.size() * 3 / 4);
    }
    // These three are added whole only, which brings the list to thirteen. The second grid claims
    // 26979 x 28275, about 763 million pixels, while the file itself stays a seed's size.
    seeds << photos::heifGridClaiming(QSize(64, 64)) << photos::heifGridClaiming(QSize(26979, 28275))
          << photos::heifDerivedFromExif();
    return seeds;
}

// Photographs of every format with every tag that the program reads, given by exiftool, whole and cut short;
// their EXIF blocks and XMP packets alone; and XMP in the forms of other writers. The first byte of each seed
// tells the harness what follows.
QList<QByteArray> photoDataSeeds(const QString &scratch)
{
    const photos::PhotoTags tags = photos::lisbonTags();
    QVector<photos::TaggedPhoto> table;
    // Six files in little-endian byte order (II), one for each format, and then one more JPEG in
    // big-endian order (MM), so that both orders of EXIF numbers are among the seeds.
    for (const char *suffix : { "jpg", "heic", "avif", "webp", "tif", "png" }) {
        table.append({ scratch + QStringLiteral("/seed-II.") + QLatin1String(suffix), tags });
        // Changes the copy of the tags held by the entry just appended; the shared tags stay as
        // they were for the next one.
        table.last().tags.byteOrder = QStringLiteral("II");
    }
    table.append({ scratch + QStringLiteral("/seed-MM.jpg"), tags });
    table.last().tags.byteOrder = QStringLiteral("MM");
    // The whole table is tagged in one call, so it must be complete here, before any of its files
    // is read.
    if (!photos::writeTaggedPhotos(table)) {
        fuzzing::fail("the photographs of the seeds can be tagged", scratch);
    }
    QList<QByteArray> seeds;
    for (const photos::TaggedPhoto &photo : table) {
        QFile file(photo.file);
        if (!file.open(QIODevice::ReadOnly)) {
            fuzzing::fail("a tagged photograph can be read", photo.file);
        }
        const QByteArray whole = file.readAll();
        FileBytes bytes(whole);
        // The blocks are taken from the whole file, never from the half that is also stored as a
        // seed.
        const MetadataBlocks blocks = readMetadataBlocks(bytes);
        // The harness takes the first byte modulo 3: 0 for a picture file, 1 for an EXIF block, 2
        // for an XMP packet. Each photograph gives two to four seeds, depending on the blocks
        // found in it.
        seeds << '\0' + whole << '\0' + whole.left(whole.size() / 2);
        if (!blocks.exif.isEmpty()) {
            seeds << '\1' + blocks.exif;
        }
        if (!blocks.xmp.isEmpty()) {
            seeds << '\2' + blocks.xmp;
        }
    }
    // A packet written by hand with forms that differ from each other: a keyword as an attribute
    // with entities, which reads "One & A", one region as a nested description and one as
    // attributes of its list item without a type, and a title in CDATA.
    seeds << QByteArray("\2<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                        "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description rdf:about=\"\" "
                        "xmlns:m=\"http://www.metadataworkinggroup.com/schemas/regions/\" "
                        "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" dc:subject=\"One &amp; &#x41;\"><m:Regions>"
                        "<rdf:Description><m:RegionList><rdf:Bag><rdf:li><rdf:Description m:Name=\"Ana\" "
                        "m:Type=\"Face\"/></rdf:li><rdf:li m:Name=\"Rex\"/></rdf:Bag></m:RegionList></rdf:Description>"
                        "</m:Regions><dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\"><![CDATA[a<b]]></rdf:li>"
                        "</rdf:Alt></dc:title></rdf:Description></rdf:RDF></x:xmpmeta>");
    return seeds;
}

// The index of the name's extension in the table from which the picture harness picks by its first
// byte, so that the harness gives the file the same extension again. The comparison minds case,
// and the first match wins.
char extensionIndex(const QString &name)
{
    for (int i = 0; i < int(std::size(fuzzing::pictureExtensions)); ++i) {
        const QLatin1String extension(fuzzing::pictureExtensions[i]);
        // Every name ends with an empty string, so an empty extension would match at once and has
        // to be passed over.
        if (extension.size() > 0 && name.endsWith(extension)) {
            return char(i);
        }
    }
    // A name with no extension of the table, the empty name included, gets the last entry.
    return char(std::size(fuzzing::pictureExtensions) - 1);
}

QByteArray contents(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        fuzzing::fail("a seed album can be read", file);
    }
    return f.readAll();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <folder>\n");
        return 2;
    }
    // Read before startRun, which is given the addresses of argc and argv and so could change
    // them.
    const QString out = QString::fromLocal8Bit(argv[1]);
    fuzzing::startRun(&argc, &argv);
    writeTexts(out + QStringLiteral("/criteria"), criteriaSeeds());
    writeTexts(out + QStringLiteral("/filter"), filterSeeds());
    const QList<QByteArray> markup = markupSeeds();
    for (qsizetype i = 0; i < markup.size(); ++i) {
        write(out + QStringLiteral("/markup"), int(i), markup[i]);
    }
    const auto pictures = brokenpictures::corpus();
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        // The second byte walks through the five shown sizes of the picture harness: picture 7
        // gets 2, the thumbnail's box. Values below 5 also leave the high bit clear, which the
        // harness reads separately for early pictures.
        const char shown = char(i % 5);
        write(out + QStringLiteral("/picture"), int(i),
            extensionIndex(pictures[i].name) + QByteArray(1, shown) + pictures[i].bytes);
    }
    const QList<QByteArray> heif = heifSeeds(fuzzing::scratchFolder());
    for (qsizetype i = 0; i < heif.size(); ++i) {
        // Every shown size, under the HEIF name and under no extension.
        const char shown = char(i % 5);
        // Numbering goes on after the broken pictures, which share this folder; starting at 0
        // again would overwrite them. Of the thirteen seeds, 2, 5, 8 and 11 go without the HEIF
        // name.
        write(out + QStringLiteral("/picture"), int(pictures.size() + i),
            extensionIndex(i % 3 == 2 ? QString() : QStringLiteral(".heic")) + QByteArray(1, shown) + heif[i]);
    }
    const QList<QByteArray> photoData = photoDataSeeds(fuzzing::scratchFolder());
    for (qsizetype i = 0; i < photoData.size(); ++i) {
        write(out + QStringLiteral("/photodata"), int(i), photoData[i]);
    }
    // Albums are stored as they are, with no selector byte: the empty template first, then the
    // sample story.
    write(out + QStringLiteral("/album"), 0, contents(GeneralModule::albumTemplatePath()));
    write(out + QStringLiteral("/album"), 1, contents(SampleStory::installedFolder() + u'/' + SampleStory::albumName));
    return 0;
}
