/*
 * Exports small albums as folders of HTML pages and checks what lands on disk. A test gets a
 * target folder from book(), hands it with a title and chapter ids to a BookExport, lets run()
 * drive it and then reads its outcome. Pages are taken apart by sections() into texts and
 * pictures, while inode numbers, modes and directory listings show how the finished book got from
 * its staging folder into its place. Other tests prepare what a killed or a running export leaves
 * behind, and the last two check file names and escaping without an export.
 */
#include "ExportFixture.h"

#include "export/BookHtml.h"
#include "platform/Random.h"
#include "selection/PictureSelection.h"
#include "store/GeneralModule.h"
#include "story/ChapterOperations.h"

#include <QCryptographicHash>
#include <QImageReader>
#include <QRegularExpression>
#include <QScopeGuard>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace GeneralModule;

namespace {

// One figure as the page states it: name is the file below pictures/, size comes from the width
// and height attributes and not from the file, and alt and caption keep their HTML escapes.
struct Shown {
    QString name;
    QSize size;
    QString alt;
    QString caption; // empty: none
};

struct Section {
    QVector<Shown> pictures;
    QString text; // as written in the page
};

// Takes a page apart with patterns instead of an HTML parser. The figure pattern is strict about
// attribute order and line breaks, so a figure written in another way is not found and shows up as
// a wrong number of pictures.
QVector<Section> sections(const QString &page)
{
    static const QRegularExpression section(
        QStringLiteral("<section class=\"paragraph\">(.*?)</section>"), QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression img(
        QStringLiteral("<figure>\n<img src=\"pictures/([^\"]+)\" width=\"(\\d+)\" height=\"(\\d+)\" alt=\"([^\"]*)\">\n"
                       "(?:<figcaption>([^<]*)</figcaption>\n)?</figure>"));
    static const QRegularExpression text(
        QStringLiteral("<p>(.*?)</p>"), QRegularExpression::DotMatchesEverythingOption);
    QVector<Section> out;
    for (auto s = section.globalMatch(page); s.hasNext();) {
        const QString body = s.next().captured(1);
        Section one;
        for (auto i = img.globalMatch(body); i.hasNext();) {
            const auto m = i.next();
            // The caption group is optional; when it takes no part in the match, captured(5) is a
            // null string, which compares equal to an empty one.
            one.pictures.append(
                { m.captured(1), QSize(m.captured(2).toInt(), m.captured(3).toInt()), m.captured(4), m.captured(5) });
        }
        // Takes the first <p> of the section; a section without one gives an empty text.
        one.text = text.match(body).captured(1);
        out.append(one);
    }
    return out;
}

QStringList altTexts(const Section &s)
{
    QStringList alts;
    for (const Shown &p : s.pictures) {
        alts.append(p.alt);
    }
    return alts;
}

// Hashes the album file together with its write-ahead log, because SQLite can keep a change in the
// log before it reaches the main file. A part that cannot be opened, such as a log that does not
// exist, adds nothing to the hash.
QByteArray albumBytes(const QString &file)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString &part : { file, file + QStringLiteral("-wal") }) {
        QFile f(part);
        if (f.open(QIODevice::ReadOnly)) {
            hash.addData(f.readAll());
        }
    }
    return hash.result();
}

} // namespace

class BookExportTest : public ExportFixture {
protected:
    // The ids in story order, the order in which BookExport is given its chapters.
    QVector<qint32> albumOrder() const
    {
        QVector<qint32> ids;
        for (const auto &c : ChapterOperations::chaptersInOrder()) {
            ids.append(c.id);
        }
        return ids;
    }

    // Finds entries whose name starts with a dot. QDir leaves these out unless Hidden is asked
    // for, and System adds such things as links that lead nowhere.
    static QStringList hiddenIn(const QString &folder)
    {
        return QDir(folder)
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
            .filter(QRegularExpression(QStringLiteral("^\\.")));
    }

    // Only the book's folder and the test's own files lie in the temporary folder, and nothing hidden in the
    // book: no staging folder is left.
    void expectNoStaging(const QString &book = {}) const
    {
        EXPECT_EQ(hiddenIn(dir.path()), QStringList {});
        if (!book.isEmpty()) {
            EXPECT_EQ(hiddenIn(book), QStringList {});
        }
    }

    // The book of the first chapter, whole, and nothing else in its folder.
    static void expectFirstChapterBook(const QString &folder)
    {
        // Hidden and system entries are listed too, so a forgotten journal or staging folder would
        // make the lists differ.
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
            (QStringList { QStringLiteral("001-sea-sky.html"), QStringLiteral("index.html"), QStringLiteral("pictures"),
                QStringLiteral("style.css") }));
        // Two pictures of the sea paragraph and the linked one of the garden paragraph.
        EXPECT_EQ(QDir(folder + QStringLiteral("/pictures")).entryList(QDir::Files).size(), 3);
        EXPECT_TRUE(read(folder + QStringLiteral("/001-sea-sky.html"))
                        .contains(QStringLiteral("<h1>Sea &amp; &lt;Sky&gt;</h1>")));
    }

    // Follows symbolic links, so for a link it describes the target. If the call fails, the test
    // is marked as failed and the result is all zeros.
    static struct stat statOf(const QString &path)
    {
        struct stat st { };
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
        return st;
    }

    // A half-written staging folder.
    static void makeHalfBook(const QString &folder)
    {
        // Creates the staging folder along with its pictures folder. The file half.jpg later tells
        // whether the contents were left alone.
        QDir().mkpath(folder + QStringLiteral("/pictures"));
        fixtures::writePicture(folder + QStringLiteral("/pictures/half.jpg"));
    }
};

TEST_F(BookExportTest, WholeAlbumReadsInOrderWithEscapedTextsAndUprightPictures)
{
    const QString folder = book();
    BookExport exporting(QStringLiteral("Holidays"), albumOrder(), folder);
    run(exporting);
    ASSERT_EQ(exporting.outcome(), BookExport::Outcome::Done) << exporting.error().toStdString();
    // A picture that cannot be read does not fail the export; its path is reported and the book is
    // made without it.
    EXPECT_EQ(exporting.leftOut(), QStringList { broken });
    expectNoStaging(folder);

    const QString index = read(folder + QStringLiteral("/index.html"));
    EXPECT_TRUE(index.contains(QStringLiteral("<h1>Holidays</h1>")));
    // The cover: the album's name over the story's first picture.
    static const QRegularExpression cover(QStringLiteral(
        "<header class=\"cover\">\n<h1>Holidays</h1>\n<img src=\"pictures/(0001-[^\"]+)\" [^>]*alt=\"Holidays\">\n</header>"));
    const auto coverMatch = cover.match(index);
    // The captured file name is used on the next line, so there is no point in going on without a
    // match.
    ASSERT_TRUE(coverMatch.hasMatch()) << index.toStdString();
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/pictures/") + coverMatch.captured(1)));
    const QStringList pages { QStringLiteral("001-sea-sky.html"), QStringLiteral("002-empty.html"),
        QStringLiteral("003-home.html") };
    // Each search starts where the name before it was found, so a name that comes too early in the
    // index is not found and gives -1, which fails the comparison.
    qsizetype at = 0;
    for (const QString &name :
        { QStringLiteral("Sea &amp; &lt;Sky&gt;"), QStringLiteral("Empty"), QStringLiteral("Home") }) {
        const qsizetype found = index.indexOf(name, at);
        EXPECT_GT(found, at) << name.toStdString();
        at = found;
    }
    for (const QString &page : pages) {
        EXPECT_TRUE(index.contains(QStringLiteral("href=\"%1\"").arg(page))) << page.toStdString();
        EXPECT_TRUE(QFileInfo::exists(folder + u'/' + page)) << page.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/style.css")));

    // The sea paragraph: both sea pictures fill its screen; the text reads for the last of them.
    const QString sea = read(folder + u'/' + pages[0]);
    EXPECT_TRUE(sea.contains(QStringLiteral("<h1>Sea &amp; &lt;Sky&gt;</h1>")));
    const QVector<Section> seaSections = sections(sea);
    ASSERT_EQ(seaSections.size(), 2);
    // Written with its escapes, because sections() returns the page's raw HTML.
    const QString sunset = QStringLiteral("Sunset &lt;red&gt; &amp; &quot;warm&quot;");
    const QStringList seaAlts = altTexts(seaSections[0]);
    // Compared as sets: the two sea pictures may come in either order. The checks below therefore
    // ask the page which one is last, rather than naming it.
    EXPECT_EQ(QSet<QString>(seaAlts.begin(), seaAlts.end()), (QSet<QString> { sunset, QStringLiteral("Tall sea") }));
    EXPECT_EQ(seaSections[0].text,
        QStringLiteral("At the &lt;sea&gt; &amp; &quot;beach&quot;: ") + seaSections[0].pictures.last().alt);
    // Each legend under its picture, but the one the text tells; escaped as the text is.
    EXPECT_EQ(seaSections[0].pictures.first().caption, seaSections[0].pictures.first().alt);
    EXPECT_EQ(seaSections[0].pictures.last().caption, QString());
    // The garden paragraph: its linked picture; the broken one is left out.
    ASSERT_EQ(seaSections[1].pictures.size(), 1);
    EXPECT_EQ(seaSections[1].pictures[0].alt, QStringLiteral("Green"));
    EXPECT_EQ(seaSections[1].text, QStringLiteral("A garden"));
    // The text "A garden" does not tell the legend, so the caption stays although this picture is
    // also the last of its section.
    EXPECT_EQ(seaSections[1].pictures[0].caption, QStringLiteral("Green"));

    // The empty chapter shows its name only.
    const QString empty = read(folder + u'/' + pages[1]);
    EXPECT_TRUE(empty.contains(QStringLiteral("<h1>Empty</h1>")));
    // A paragraph would open a <section>, so its absence shows that nothing but the chapter's name
    // was written.
    EXPECT_FALSE(empty.contains(QStringLiteral("<section")));

    // Home: its three linked pictures, the marker expanded for the last one shown.
    const QVector<Section> home = sections(read(folder + u'/' + pages[2]));
    ASSERT_EQ(home.size(), 1);
    // Pairs each picture's alternative text with the word that the marker must give when that
    // picture comes last. If it is "Turned", the text has to read "Home in Home".
    const QHash<QString, QString> car0 { { sunset, QStringLiteral("Sea") },
        { QStringLiteral("Turned"), QStringLiteral("Home") },
        { QStringLiteral("From the disc"), QStringLiteral("Attic") } };
    const QStringList homeAlts = altTexts(home[0]);
    EXPECT_EQ(QSet<QString>(homeAlts.begin(), homeAlts.end()), QSet<QString>(car0.keyBegin(), car0.keyEnd()));
    EXPECT_EQ(home[0].text, QStringLiteral("Home in ") + car0.value(home[0].pictures.last().alt));

    // Each picture once, at the size its page gives, never enlarged, upright; the disc's from its cached copy.
    QHash<QString, Shown> byAlt;
    for (const Section &s : seaSections + home) {
        for (const Shown &p : s.pictures) {
            byAlt.insert(p.alt, p);
        }
    }
    // The chapters show six pictures, three from the first and three from Home, but the sunset is
    // in both and is stored once, which leaves five files.
    EXPECT_EQ(QDir(folder + QStringLiteral("/pictures")).entryList(QDir::Files).size(), 5);
    // With the default size the long edge is at most 1600: the tall picture of 2000 x 3000 becomes
    // 2000 * 1600 / 3000 = 1066 wide, with the fraction dropped. The others are smaller than that
    // and keep their size.
    const QHash<QString, QSize> sizes { { sunset, QSize(400, 300) }, { QStringLiteral("Tall sea"), QSize(1066, 1600) },
        { QStringLiteral("Turned"), QSize(200, 300) }, { QStringLiteral("From the disc"), QSize(320, 240) } };
    for (auto it = sizes.begin(); it != sizes.end(); ++it) {
        const Shown p = byAlt.value(it.key());
        const QImage image(folder + QStringLiteral("/pictures/") + p.name);
        // The file's real size and the size stated in the page are checked apart, since a page
        // could give the right numbers for a file that was scaled wrongly.
        EXPECT_EQ(image.size(), it.value()) << it.key().toStdString();
        EXPECT_EQ(p.size, it.value()) << it.key().toStdString();
    }
    const QImage upright(folder + QStringLiteral("/pictures/") + byAlt.value(QStringLiteral("Turned")).name);
    // Red near the top and blue near the bottom show that the picture was really turned, which its
    // size of 200 x 300 alone would not. The limits are loose because colours can shift a little
    // when a picture is scaled and saved again.
    EXPECT_GT(qRed(upright.pixel(100, 20)), 200);
    EXPECT_LT(qBlue(upright.pixel(100, 20)), 60);
    EXPECT_GT(qBlue(upright.pixel(100, 280)), 200);
    const QImage disc(folder + QStringLiteral("/pictures/") + byAlt.value(QStringLiteral("From the disc")).name);
    EXPECT_GT(qRed(disc.pixel(160, 120)), 200);
    EXPECT_GT(qGreen(disc.pixel(160, 120)), 200);
}

TEST_F(BookExportTest, PictureSizeChosenBoundsTheLongEdgeAndNeverEnlarges)
{
    // The tall picture measures 2000 x 3000. A long edge of 800 gives 2000 * 800 / 3000 = 533
    // wide, 2400 gives 1600, and 0 sets no limit, so it keeps its full size.
    struct Case {
        int longEdge;
        QSize tall;
    };
    for (const Case c :
        { Case { 800, QSize(533, 800) }, Case { 0, QSize(2000, 3000) }, Case { 2400, QSize(1600, 2400) } }) {
        // Each size gets a folder of its own, because an export refuses a folder that already
        // holds a book.
        const QString folder = book(QStringLiteral("book%1").arg(c.longEdge));
        BookExport exporting(QStringLiteral("Holidays"), { chapters[0] }, folder, c.longEdge);
        run(exporting);
        ASSERT_EQ(exporting.outcome(), BookExport::Outcome::Done);
        EXPECT_EQ(QDir(folder).entryList(QStringList { QStringLiteral("*.html") }, QDir::Files),
            (QStringList { QStringLiteral("001-sea-sky.html"), QStringLiteral("index.html") }));
        QHash<QString, QSize> found;
        for (const Section &s : sections(read(folder + QStringLiteral("/001-sea-sky.html")))) {
            for (const Shown &p : s.pictures) {
                // Asks the picture file for its size, not the page, so that the scaling itself is
                // checked.
                found.insert(p.alt, QImageReader(folder + QStringLiteral("/pictures/") + p.name).size());
            }
        }
        EXPECT_EQ(found.value(QStringLiteral("Tall sea")), c.tall) << c.longEdge;
        // At 400 x 300 the sunset is below each of the limits, so it must come out the same in all
        // three rounds.
        EXPECT_EQ(found.value(QStringLiteral("Sunset &lt;red&gt; &amp; &quot;warm&quot;")), QSize(400, 300))
            << c.longEdge;
    }
}

TEST_F(BookExportTest, CancelledExportLeavesTheFolderEmpty)
{
    // Cancels at two moments: while the book is still being planned, and after pictures have been
    // written, when there is a half-made book to clear away.
    for (const bool whilePlanning : { true, false }) {
        const QString folder = book(whilePlanning ? QStringLiteral("planning") : QStringLiteral("writing"));
        BookExport exporting(QStringLiteral("Holidays"), albumOrder(), folder);
        if (whilePlanning) {
            QObject::connect(&exporting, &BookExport::planning, &exporting, &BookExport::cancel);
        } else {
            // Once the workers are under way.
            QObject::connect(&exporting, &BookExport::picturesWritten, &exporting, [&exporting](int done) {
                // A report of 0 pictures is let pass; cancelling on it would come before there is
                // anything to clear away.
                if (done > 0) {
                    exporting.cancel();
                }
            });
        }
        run(exporting);
        EXPECT_EQ(exporting.outcome(), BookExport::Outcome::Cancelled) << whilePlanning;
        EXPECT_TRUE(BookExport::isEmptyFolder(folder)) << whilePlanning;
        expectNoStaging(folder);
    }
}

TEST_F(BookExportTest, FolderThatIsNotEmptyIsRefusedAndKept)
{
    const QString folder = book();
    const QString mine = fixtures::writePicture(folder + QStringLiteral("/mine.jpg"));
    BookExport exporting(QStringLiteral("Holidays"), albumOrder(), folder);
    run(exporting);
    EXPECT_EQ(exporting.outcome(), BookExport::Outcome::Failed);
    // The message names the folder by its cleaned path, so the expected text has to be built from
    // the same form.
    EXPECT_EQ(exporting.error(), BookExport::notEmptyMessage(QDir::cleanPath(folder)));
    // The user's picture is still there, and the refused export has added nothing beside it,
    // hidden entries included.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList { QStringLiteral("mine.jpg") });
    expectNoStaging();
}

TEST_F(BookExportTest, BookTakesTheFolderPlaceInOneStepAndTheFolderKeepsItsMode)
{
    // One folder closed to others, one with different rights for group and others, and one with
    // the set-group-ID bit, which a newly made folder would not get from ordinary permission bits.
    for (const mode_t mode : { mode_t(0700), mode_t(0751), mode_t(02775) }) {
        // The mode is written in octal, so 0700 gives "book700" and 02775 gives "book2775".
        const QString folder = book(QStringLiteral("book%1").arg(mode, 0, 8));
        // Set with chmod because the rights given when a folder is created are cut down by the
        // process's umask.
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), mode), 0);
        const struct stat before = statOf(folder);
        BookExport exporting(QStringLiteral("Holidays"), { chapters[0] }, folder);
        run(exporting);
        ASSERT_EQ(exporting.outcome(), BookExport::Outcome::Done) << exporting.error().toStdString();
        const struct stat after = statOf(folder);
        // A different inode number means that another directory now stands under this name: the
        // finished book was moved there whole, so nobody sees it half filled.
        EXPECT_NE(after.st_ino, before.st_ino) << "the folder is replaced, not filled";
        // The mask drops the file type but keeps the set-ID and sticky bits, so 02775 must come
        // back complete and not as 0775.
        EXPECT_EQ(after.st_mode & 07777, mode) << std::oct << mode;
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        expectFirstChapterBook(folder);
    }
    expectNoStaging();
}

TEST_F(BookExportTest, LinkedFolderGetsTheBookItemByItem)
{
    // Replacing the link would leave the folder it points to empty.
    const QString real = book(QStringLiteral("real"));
    const QString link = path(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(real, link));
    const struct stat before = statOf(real);
    BookExport exporting(QStringLiteral("Holidays"), { chapters[0] }, link);
    run(exporting);
    ASSERT_EQ(exporting.outcome(), BookExport::Outcome::Done) << exporting.error().toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    // Unlike a plain folder, the target of a link keeps its inode: the book's items are moved into
    // the directory that is already there.
    EXPECT_EQ(statOf(real).st_ino, before.st_ino);
    EXPECT_EQ(statOf(real).st_mode, before.st_mode);
    expectFirstChapterBook(real);
    expectNoStaging();
}

// A kill while the book is moved entry by entry into a linked folder leaves part of it there and the rest in
// the staging folder, which lists what it was moving. The next export takes back what is still ours, and only
// that, instead of calling the folder not empty.
TEST_F(BookExportTest, ABookKilledHalfwayIntoALinkedFolderIsTakenBackByTheNextExport)
{
    const QString real = book(QStringLiteral("real"));
    const QString link = path(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(real, link));
    const QString model = book(QStringLiteral("model"));
    // A real export supplies a complete book, which is then rearranged to look like one that was
    // interrupted.
    BookExport first(QStringLiteral("Holidays"), { chapters[0] }, model);
    run(first);
    ASSERT_EQ(first.outcome(), BookExport::Outcome::Done);

    // Turns the model into the staging folder of an export that was killed. The journal has one
    // line for each item, with device, inode and name. It is made before anything moves, and since
    // renaming within a file system keeps the inode, its lines still fit the two items moved into
    // the target afterwards. The index and the style sheet stay behind in staging.
    const auto killedHalfway = [&](const QString &staging) {
        ASSERT_TRUE(QDir().rename(model, staging));
        QByteArray journal;
        for (const QString &name : QDir(staging).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            const struct stat st = statOf(staging + u'/' + name);
            journal += QByteArray::number(quint64(st.st_dev)) + ' ' + QByteArray::number(quint64(st.st_ino)) + ' '
                + name.toUtf8() + '\n';
        }
        QFile file(staging + QStringLiteral("/.moving"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(journal);
        file.close();
        for (const QString &name : { QStringLiteral("001-sea-sky.html"), QStringLiteral("pictures") }) {
            ASSERT_TRUE(QDir().rename(staging + u'/' + name, real + u'/' + name));
        }
    };
    // Staging folders lie beside the target and carry its name, here that of the link and not of
    // the folder it leads to, followed by "-export-" and six letters or digits.
    const QString staging = path(QStringLiteral(".link-export-K1lled"));
    killedHalfway(staging);
    // The real folder holds a page and the pictures folder at this moment. Both fit the journal by
    // device and inode, so they count as the killed export's and not as the user's.
    EXPECT_TRUE(BookExport::isEmptyFolder(link));
    BookExport again(QStringLiteral("Holidays"), { chapters[0] }, link);
    run(again);
    ASSERT_EQ(again.outcome(), BookExport::Outcome::Done) << again.error().toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    expectFirstChapterBook(real);
    expectNoStaging();

    // A file the user put there since, under a name the list gives, is the user's: it stays, and so does the
    // folder's refusal.
    QDir(real).removeRecursively();
    QDir().mkpath(real);
    // The first model was renamed into the staging folder and is gone, so a second one is exported
    // for this round.
    BookExport remodel(QStringLiteral("Holidays"), { chapters[0] }, book(QStringLiteral("model")));
    run(remodel);
    ASSERT_EQ(remodel.outcome(), BookExport::Outcome::Done);
    killedHalfway(staging);
    const QString mine = real + QStringLiteral("/001-sea-sky.html");
    // The user's file is written while the moved page still exists, so it cannot be given the
    // page's inode number. Were the page removed first, the number might be used again and the
    // file would look like the one in the journal.
    const QString written = fixtures::writePicture(real + QStringLiteral("/mine.jpg"));
    ASSERT_TRUE(QFile::remove(mine));
    ASSERT_TRUE(QFile::rename(written, mine));
    EXPECT_FALSE(BookExport::isEmptyFolder(link));
    BookExport refused(QStringLiteral("Holidays"), { chapters[0] }, link);
    run(refused);
    EXPECT_EQ(refused.outcome(), BookExport::Outcome::Failed);
    EXPECT_EQ(refused.error(), BookExport::notEmptyMessage(link));
    // The pictures folder, still the item listed in the journal, has been taken back, while the
    // file with the listed name but another inode stays.
    EXPECT_EQ(QDir(real).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList { "001-sea-sky.html" });
    // It still opens as a picture, so it is the user's file and not the book's page of the same
    // name.
    EXPECT_TRUE(QImage(mine).size().isValid());
}

TEST_F(BookExportTest, LineBreaksInANameOrALegendAreBlanksInTitlesAndAlternativeTexts)
{
    // Edit() works on the current record, so the search has to come first.
    rsChapter->FindFirst(QStringLiteral("[Id]=%1").arg(chapters[0]));
    rsChapter->Edit();
    rsChapter->Fields(QStringLiteral("Name")) = QStringLiteral("Sea\nand sky");
    rsChapter->Update();
    rsImage->FindFirst(QStringLiteral("[File]='") + tall + u'\'');
    rsImage->Edit();
    rsImage->Fields(QStringLiteral("Legend")) = QStringLiteral("Tall\r\nsea");
    rsImage->Update();
    const QString folder = book();
    BookExport exporting(QStringLiteral("Two\nlines"), { chapters[0] }, folder);
    run(exporting);
    ASSERT_EQ(exporting.outcome(), BookExport::Outcome::Done) << exporting.error().toStdString();
    // In the file name the line break becomes a hyphen, like other characters that are not letters
    // or digits.
    const QString page = read(folder + QStringLiteral("/001-sea-and-sky.html"));
    EXPECT_TRUE(page.contains(QStringLiteral("<title>Sea and sky - Two lines</title>"))) << page.toStdString();
    // A heading can show a line break, so it keeps one as <br>; a title and an alt text cannot,
    // and get a blank.
    EXPECT_TRUE(page.contains(QStringLiteral("<h1>Sea<br>\nand sky</h1>")));
    EXPECT_TRUE(page.contains(QStringLiteral("alt=\"Tall sea\"")));
    EXPECT_TRUE(read(folder + QStringLiteral("/index.html")).contains(QStringLiteral("<title>Two lines</title>")));
    // The pair \r\n gives one blank, not two, and a lone \r or \n gives one as well. The angle
    // brackets are escaped in the same call.
    EXPECT_EQ(BookHtml::escapeLine(QStringLiteral("a\r\nb\rc\n<d>")), QStringLiteral("a b c &lt;d&gt;"));
}

TEST_F(BookExportTest, BookIsStagedInsideTheFolderWhenItsParentCannotBeWritten)
{
    const QString stick = path(QStringLiteral("stick"));
    const QString folder = book(QStringLiteral("stick/book"));
    // Without the right to write in the parent, no staging folder can be made beside the book and
    // the book's folder cannot be replaced by a rename.
    ASSERT_EQ(::chmod(QFile::encodeName(stick).constData(), 0555), 0);
    // Gives the right back on each way out, including a failed assertion or the skip below, so
    // that the temporary folder can be cleared.
    const auto writable = qScopeGuard([&stick] { ::chmod(QFile::encodeName(stick).constData(), 0755); });
    // Permission bits do not hold back the superuser, so under that account the case cannot be set
    // up.
    if (::access(QFile::encodeName(stick).constData(), W_OK) == 0) {
        GTEST_SKIP() << "this user may write in any folder";
    }
    const struct stat before = statOf(folder);
    BookExport exporting(QStringLiteral("Holidays"), { chapters[0] }, folder);
    run(exporting);
    ASSERT_EQ(exporting.outcome(), BookExport::Outcome::Done) << exporting.error().toStdString();
    // The same inode shows that the folder was filled and not replaced.
    EXPECT_EQ(statOf(folder).st_ino, before.st_ino);
    expectFirstChapterBook(folder);
    EXPECT_EQ(hiddenIn(stick), QStringList {});
}

TEST_F(BookExportTest, WhatKilledExportsLeftIsRemovedByTheNextOneAndNothingElse)
{
    const QString place = path(QStringLiteral("place"));
    const QString folder = book(QStringLiteral("place/book"));
    // Beside the folder, and inside it (when its parent could not be written then).
    const QStringList leftOvers { place + QStringLiteral("/.book-export-Ab3dEf"),
        folder + QStringLiteral("/.lumibook-export-zY9xWv") };
    // Both names end in six letters or digits. The one beside the folder carries the folder's
    // name, "book"; the one inside has a fixed name.
    for (const QString &f : leftOvers) {
        makeHalfBook(f);
    }
    // A staging folder that no export holds locked does not count as content; otherwise one killed
    // export would block the folder for good.
    EXPECT_TRUE(BookExport::isEmptyFolder(folder));

    // Not of an export into this folder, or not a folder.
    const QStringList others { QStringLiteral(".book-export-Abcde"), QStringLiteral(".book-export-Abcdefg"),
        QStringLiteral(".book-export-Ab-dEf"), QStringLiteral(".other-export-Abcdef"),
        QStringLiteral("book-export-Abcdef") };
    // Each name misses the pattern in one way: five characters at the end, seven, a hyphen among
    // them, another folder's name, and no leading dot.
    for (const QString &name : others) {
        makeHalfBook(place + u'/' + name);
    }
    // The next two have a fitting name, but one is a plain file and the other a link to a folder.
    // Following the link while removing would delete what lies in "elsewhere".
    fixtures::writePicture(place + QStringLiteral("/.book-export-File00"));
    makeHalfBook(path(QStringLiteral("elsewhere")));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("elsewhere")), place + QStringLiteral("/.book-export-Linked")));
    // Of an export that runs still: it holds its staging folder locked.
    const QString running = place + QStringLiteral("/.book-export-Runnin");
    makeHalfBook(running);
    // The lock belongs to this opening of the directory. The export opens it anew, so its own
    // attempt to lock fails even though both run in one process.
    const int lock = ::open(QFile::encodeName(running).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
    // Closing the descriptor releases the lock.
    const auto unlock = qScopeGuard([lock] { ::close(lock); });

    BookExport exporting(QStringLiteral("Holidays"), { chapters[0] }, folder);
    run(exporting);
    ASSERT_EQ(exporting.outcome(), BookExport::Outcome::Done) << exporting.error().toStdString();
    expectFirstChapterBook(folder);
    for (const QString &f : leftOvers) {
        EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
    }
    // Looks for the picture inside, as a folder that was emptied but not removed would otherwise
    // go unnoticed.
    for (const QString &name : others + QStringList { QStringLiteral(".book-export-Runnin") }) {
        EXPECT_TRUE(QFileInfo::exists(place + u'/' + name + QStringLiteral("/pictures/half.jpg")))
            << name.toStdString();
    }
    EXPECT_TRUE(QFileInfo(place + QStringLiteral("/.book-export-File00")).isFile());
    EXPECT_TRUE(QFileInfo(place + QStringLiteral("/.book-export-Linked")).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("elsewhere/pictures/half.jpg"))));

    // A running export's staging folder inside a folder makes it not empty, until that export ends.
    const QString other = book(QStringLiteral("other"));
    const QString inside = other + QStringLiteral("/.lumibook-export-Runnin");
    QDir().mkpath(inside);
    const int insideLock = ::open(QFile::encodeName(inside).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(insideLock, 0);
    ASSERT_EQ(::flock(insideLock, LOCK_EX | LOCK_NB), 0);
    EXPECT_FALSE(BookExport::isEmptyFolder(other));
    ::close(insideLock);
    // Nothing but the lock has changed since the answer before: once it is released, the same
    // staging folder counts as a leftover.
    EXPECT_TRUE(BookExport::isEmptyFolder(other));
}

TEST_F(BookExportTest, AlbumAndReaderSelectionAreUntouched)
{
    // A cached copy that has disappeared: the reader would drop its link, an export must not.
    rsImage->FindFirst(QStringLiteral("[File]='") + tall + u'\'');
    rsImage->Edit();
    rsImage->Fields(QStringLiteral("SourceFile")) = path(QStringLiteral("gone.jpg"));
    rsImage->Update();

    // The reader stands on a screen of the sea paragraph.
    PictureSelection &selection = pictureSelection();
    rsParagraph->FindFirst(QStringLiteral("[Id]=%1").arg(paragraphs[0]));
    // SelectParagraphPictures() wants a label for its progress; this one shows nothing.
    struct : ProgressLabel {
        void setText(const QString &) override { }
        void repaint() override { }
    } progress;
    selection.SelectParagraphPictures(*rsParagraph, progress, 30000);
    // Moves on to a picture and accepts it, so that the shown list and the history can be compared
    // with a selection that is in use.
    selection.NextPictureFile(false, true);
    selection.AcceptPicture();
    // Set to the opposite of what the test restores at its end, so that an export which switches
    // it on and forgets to put it back is noticed.
    pickAtRandom = false;
    // The generator's state is compared as well: an export that drew from it without restoring it
    // would change which pictures the reader gets next.
    const QByteArray random = randomState();
    const QStringList shown = selection.shownList();
    const QStringList history = selection.history();
    const int candidates = selection.candidateCount();

    // Read while the album is open, since it is closed for the hash before the export is made.
    const QVector<qint32> order = albumOrder();
    CloseAlbum();
    // Both hashes are taken with the album closed, so that an open connection does not make them
    // differ. Closing and opening it again comes before the selection is compared, which must
    // outlast that too.
    const QByteArray before = albumBytes(albumFile);
    ASSERT_TRUE(OpenAlbum(albumFile));
    BookExport exporting(QStringLiteral("Holidays"), order, book());
    run(exporting);
    ASSERT_EQ(exporting.outcome(), BookExport::Outcome::Done);
    CloseAlbum();
    EXPECT_EQ(albumBytes(albumFile), before);

    EXPECT_EQ(selection.shownList(), shown);
    EXPECT_EQ(selection.history(), history);
    EXPECT_EQ(selection.candidateCount(), candidates);
    EXPECT_FALSE(pickAtRandom);
    EXPECT_EQ(randomState(), random);
    // This is a global, so it is put back for the tests that run after this one in the same
    // process.
    pickAtRandom = true;
}

TEST(BookNames, SafeOnEveryFileSystem)
{
    // Letters become lower case and lose their accents. A run of other characters gives a single
    // hyphen, with none at either end: in "Sea & <Sky>" the four characters between the words
    // become one and the last ">" disappears. Names with no usable character fall back to the
    // second argument, "picture", and 60 letters are cut to 40.
    const std::pair<QString, QString> cases[] = {
        { QStringLiteral("Sea & <Sky>"), QStringLiteral("sea-sky") },
        { QStringLiteral("\u00c9t\u00e9 \u00e0 Paris"), QStringLiteral("ete-a-paris") },
        { QStringLiteral("../../etc/passwd"), QStringLiteral("etc-passwd") },
        { QStringLiteral("a:b*c?d\"e|f\\g"), QStringLiteral("a-b-c-d-e-f-g") },
        { QStringLiteral("\u65e5\u672c"), QStringLiteral("picture") },
        { QStringLiteral("..."), QStringLiteral("picture") },
        { QString(60, u'x'), QString(40, u'x') },
    };
    for (const auto &[text, name] : cases) {
        EXPECT_EQ(safeFileName(text, QStringLiteral("picture")), name) << text.toStdString();
    }
}

TEST(BookNames, TextIsEscapedAsTyped)
{
    EXPECT_EQ(BookHtml::escape(QStringLiteral("a < b & \"c\" > 'd'")),
        QStringLiteral("a &lt; b &amp; &quot;c&quot; &gt; &#39;d&#39;"));
    // The break stays in the source after the <br>, and \r\n counts as one break.
    EXPECT_EQ(BookHtml::escape(QStringLiteral("one\r\ntwo\nthree")), QStringLiteral("one<br>\ntwo<br>\nthree"));
    // Text that already looks like an entity is escaped again, so the reader sees the five
    // characters that were typed and not a lone "&".
    EXPECT_EQ(BookHtml::escape(QStringLiteral("&amp;")), QStringLiteral("&amp;amp;"));
}
