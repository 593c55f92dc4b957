/*
 * Gives tests a fresh album on disk, fills its tables and checks the links between chapters and
 * paragraphs. The fixture copies the album template and opens the copy; the helpers then work
 * through the shared recordsets rsImage, rsChapter and rsParagraph, so an album must be open
 * before they are called. They move the current row of those recordsets, and a test should not
 * count on its position afterwards. Chapters and paragraphs form doubly linked lists by Id, with 0
 * for no neighbour: addChapters() and addParagraphs() build them, and checkChains() reads them
 * back and reports each broken link as a test failure.
 */
#include "TestSupport.h"

#include "platform/ProgramFolder.h"
#include "selection/PictureSelection.h"
#include "store/Recordset.h"

#include <QFile>
#include <QSet>

#include <algorithm>

void AlbumFixture::SetUp()
{
    // A failure here leaves SetUp at once, and GoogleTest then skips the test body but still calls
    // TearDown.
    ASSERT_TRUE(dir.isValid());
    GeneralModule::forgetCachedSettings();
}

void AlbumFixture::TearDown() { GeneralModule::CloseAlbum(); }

QString AlbumFixture::newAlbumFile(const QString &name) const
{
    const QString file = dir.filePath(name);
    // QFile::copy refuses to overwrite, so a file left under the same name has to go first.
    QFile::remove(file);
    if (!QFile::copy(GeneralModule::albumTemplatePath(), file)) {
        ADD_FAILURE() << "cannot copy the album template " << GeneralModule::albumTemplatePath().toStdString();
    }
    // The copy takes over the template's permissions; if that one is read-only, the album could
    // not be written without this.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    return file;
}

QString AlbumFixture::openNewAlbum(const QString &name)
{
    const QString file = newAlbumFile(name);
    if (!GeneralModule::OpenAlbum(file)) {
        // ADD_FAILURE does not stop the test: the path is returned even when the album did not
        // open, and the caller's later steps still run.
        ADD_FAILURE() << "cannot open " << file.toStdString();
    }
    return file;
}

namespace fixtures {

using namespace GeneralModule;

QStringList albumFiles()
{
    QStringList files;
    for (rsImage->MoveFirst(); !rsImage->Eof(); rsImage->MoveNext()) {
        files.append(rsImage->Fields(QStringLiteral("File")).toString());
    }
    return files;
}

qint32 addParagraph(const QMap<int, QString> &filters, const QString &fileSelection)
{
    using namespace GeneralModule;
    rsParagraph->AddNew();
    // The Id is read before Update because it is needed afterwards to find the row again.
    const qint32 id = rsParagraph->Fields(QStringLiteral("Id")).toInt();
    for (auto it = filters.begin(); it != filters.end(); ++it) {
        rsParagraph->Fields(QStringLiteral("Car%1").arg(it.key())) = it.value();
    }
    rsParagraph->Fields(QStringLiteral("FileSelection")) = fileSelection;
    rsParagraph->Update();
    // Makes the new row current, which selectedBy() relies on when it passes *rsParagraph on. The
    // row is linked to no chapter, so checkChains() would count it as unreached.
    rsParagraph->FindFirst(QStringLiteral("[Id]=%1").arg(id));
    return id;
}

QStringList selectedBy(const QMap<int, QString> &filters, const QString &fileSelection)
{
    using namespace GeneralModule;
    addParagraph(filters, fileSelection);
    PictureSelection selection;
    SilentProgress label;
    selection.SelectParagraphPictures(*rsParagraph, label, 30000);
    QStringList files;
    for (int i = 0; i < selection.candidateCount(); ++i) {
        files.append(selection.candidate(i));
    }
    return files;
}

QVector<qint32> addChapters(const QStringList &names)
{
    QVector<qint32> ids;
    for (const QString &name : names) {
        rsChapter->AddNew();
        ids.append(rsChapter->Fields(QStringLiteral("Id")).toInt());
        rsChapter->Fields(QStringLiteral("Name")) = name;
        rsChapter->Update();
    }
    // Links need a second pass, since a chapter's successor has no Id until it is added too. For
    // Ids 5, 6 and 7, the middle row gets 5 as previous and 7 as next, and the outer ends get 0.
    // Chapters already in the album are not joined on, so a second call makes a second chain,
    // which checkChains() reports.
    for (int i = 0; i < ids.size(); ++i) {
        rsChapter->FindFirst(QStringLiteral("[Id]=%1").arg(ids[i]));
        rsChapter->Edit();
        rsChapter->Fields(QStringLiteral("PreviousChapter")) = i > 0 ? ids[i - 1] : 0;
        rsChapter->Fields(QStringLiteral("NextChapter")) = i + 1 < ids.size() ? ids[i + 1] : 0;
        rsChapter->Update();
    }
    return ids;
}

QVector<qint32> addParagraphs(qint32 chapterId, const QStringList &texts)
{
    rsChapter->FindFirst(QStringLiteral("[Id]=%1").arg(chapterId));
    qint32 last = rsChapter->Fields(QStringLiteral("FirstParagraph")).toInt();
    // Walks to the end of the chapter's list so that new paragraphs are appended; last stays 0
    // when the chapter has none. The links must not form a loop, or the walk would not end.
    for (qint32 next = last; next != 0;) {
        last = next;
        rsParagraph->FindFirst(QStringLiteral("[Id]=%1").arg(next));
        next = rsParagraph->Fields(QStringLiteral("NextParagraph")).toInt();
    }
    QVector<qint32> ids;
    Database::Transaction transaction(*dbAlbum);
    for (const QString &text : texts) {
        rsParagraph->AddNew();
        const qint32 id = rsParagraph->Fields(QStringLiteral("Id")).toInt();
        rsParagraph->Fields(QStringLiteral("Chapter")) = chapterId;
        rsParagraph->Fields(QStringLiteral("PreviousParagraph")) = last;
        rsParagraph->Fields(QStringLiteral("NextParagraph")) = 0;
        rsParagraph->Fields(QStringLiteral("Text")) = text;
        rsParagraph->Update();
        // The first paragraph of an empty chapter hangs on the chapter row, and any other on the
        // paragraph before it. If the list ends at 9 and the new row is 10, row 10 already names 9
        // as previous, and this step sets the next link of 9 to 10.
        if (last == 0) {
            rsChapter->FindFirst(QStringLiteral("[Id]=%1").arg(chapterId));
            rsChapter->Edit();
            rsChapter->Fields(QStringLiteral("FirstParagraph")) = id;
            rsChapter->Update();
        } else {
            rsParagraph->FindFirst(QStringLiteral("[Id]=%1").arg(last));
            rsParagraph->Edit();
            rsParagraph->Fields(QStringLiteral("NextParagraph")) = id;
            rsParagraph->Update();
        }
        ids.append(id);
        last = id;
    }
    transaction.Commit();
    return ids;
}

void addPicture(const QString &file, const QStringList &values, const QString &legend)
{
    rsImage->AddNew();
    rsImage->Fields(QStringLiteral("File")) = file;
    rsImage->Fields(QStringLiteral("Legend")) = legend;
    for (int i = 0; i < 12; ++i) {
        // All twelve fields are filled: those without a value get "-", and values past the twelfth
        // are ignored.
        rsImage->Fields(QStringLiteral("Car%1").arg(i)) = i < values.size() ? values[i] : QStringLiteral("-");
    }
    rsImage->Update();
}

QString writePicture(const QString &file, int width, int height, const char *format, QColor color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    // With a null format Qt goes by the file's suffix; a format given by name wins over the
    // suffix.
    if (!image.save(file, format)) {
        ADD_FAILURE() << "cannot write " << file.toStdString();
    }
    return file;
}

namespace {

struct Row {
    qint32 previous = 0;
    qint32 next = 0;
    qint32 owner = 0;  // a paragraph's Chapter, a chapter's FirstParagraph
    QString name;
};

// Every row of a table by Id, read in one scan so the walks below do not depend on the engine's finds.
QHash<qint32, Row> readRows(Recordset &rs, const QString &previous, const QString &next, const QString &owner, bool named)
{
    QHash<qint32, Row> rows;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        rows.insert(rs.Fields(QStringLiteral("Id")).toInt(),
                    {rs.Fields(previous).toInt(), rs.Fields(next).toInt(), rs.Fields(owner).toInt(),
                     named ? rs.Fields(QStringLiteral("Name")).toString() : QString()});
    }
    return rows;
}

// Follows one kind of link from `first` until 0, a missing row or a loop (each a failure but the 0).
QVector<qint32> follow(const QHash<qint32, Row> &rows, qint32 first, bool forwards, const char *what)
{
    QVector<qint32> ids;
    QSet<qint32> met;
    for (qint32 id = first; id != 0;) {
        // Ids found before a break are still returned, so the caller can compare what was reached.
        // With links 1, 2, 3 and back to 2, the result is 1, 2, 3 and the failure names 2.
        if (!rows.contains(id)) {
            ADD_FAILURE() << what << (ids.isEmpty() ? " chain starts at" : " chain points to") << " missing " << id;
            break;
        }
        if (met.contains(id)) {
            ADD_FAILURE() << what << " chain loops at " << id;
            break;
        }
        met.insert(id);
        ids.append(id);
        id = forwards ? rows[id].next : rows[id].previous;
    }
    return ids;
}

// The chain from `first` forwards, checked against the walk back from its last row.
QVector<qint32> walkBothWays(const QHash<qint32, Row> &rows, qint32 first, const char *what)
{
    const QVector<qint32> forwards = follow(rows, first, true, what);
    if (forwards.isEmpty()) {
        return forwards;
    }
    // The walk back starts at the last row reached and goes on until a previous link is 0, so it
    // also catches a first row that wrongly has a predecessor. If 1, 2, 3 is the forward chain but
    // 3 names 1 as previous, the way back gives 1, 3 and the check fails.
    QVector<qint32> backwards = follow(rows, forwards.last(), false, what);
    std::reverse(backwards.begin(), backwards.end());
    EXPECT_EQ(backwards, forwards) << what << " chain differs backwards";
    return forwards;
}

} // namespace

Chains checkChains()
{
    Chains chains;
    const QHash<qint32, Row> chapters =
        readRows(*rsChapter, QStringLiteral("PreviousChapter"), QStringLiteral("NextChapter"), QStringLiteral("FirstParagraph"), true);
    const QHash<qint32, Row> paragraphs = readRows(*rsParagraph, QStringLiteral("PreviousParagraph"),
                                                   QStringLiteral("NextParagraph"), QStringLiteral("Chapter"), false);
    QVector<qint32> heads;
    for (auto it = chapters.cbegin(); it != chapters.cend(); ++it) {
        if (it->previous == 0) {
            heads.append(it.key());
        }
    }
    EXPECT_EQ(heads.size(), chapters.isEmpty() ? 0 : 1) << "chapters with no previous chapter";
    // QHash has no fixed order; sorting makes the walk start from the same chapter on every run
    // when there are several heads.
    std::sort(heads.begin(), heads.end());
    // value(0) gives 0 when there is no head, so the walk is empty, and the next check fails if
    // the table has chapters.
    chains.chapters = walkBothWays(chapters, heads.value(0), "chapter");
    EXPECT_EQ(chains.chapters.size(), chapters.size()) << "chapters that no walk reaches";
    qsizetype listed = 0;
    for (qint32 c : std::as_const(chains.chapters)) {
        chains.chapterNames.append(chapters[c].name);
        const QVector<qint32> ids = walkBothWays(paragraphs, chapters[c].owner, "paragraph");
        for (qint32 p : ids) {
            // Also catches a paragraph listed under two chapters: it names one owner, so the other
            // listing fails, even where the total below happens to match.
            EXPECT_EQ(paragraphs[p].owner, c) << "paragraph " << p << " listed under chapter " << c;
        }
        listed += ids.size();
        chains.paragraphs.insert(c, ids);
    }
    EXPECT_EQ(listed, paragraphs.size()) << "paragraphs that no walk reaches";
    return chains;
}

// Runs the whole check, paragraphs included, so a broken paragraph link fails a test that asks for
// nothing but chapter names.
QStringList walkChapters() { return checkChains().chapterNames; }

// An Id that is not on the chapter chain gives an empty list, the same as a chapter without
// paragraphs.
QVector<qint32> walkParagraphs(qint32 chapterId) { return checkChains().paragraphs.value(chapterId); }

} // namespace fixtures
