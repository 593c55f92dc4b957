// Build-time tool: draws the sample story's pictures and writes its album through the program's own album
// code, so that the sample follows the schema and the chain rules as they evolve.
#include "platform/ScriptedDialogs.h"
#include "sample/SamplePictures.h"
#include "sample/SampleStory.h"
#include "store/AlbumAccess.h"
#include "store/EngineError.h"
#include "story/ChapterOperations.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSet>
#include <QTemporaryDir>

#include <cstdio>
#include <stdexcept>
#include <utility>
#include <vector>

using namespace GeneralModule;

namespace {

struct ParagraphPlan {
    const char *text; // markers in their stored form
    // The value is a list separated by semicolons, stored as the paragraph's Car field:
    // "flowers;tree" accepts either, while "!;rainy" accepts everything but rainy.
    std::vector<std::pair<int, const char *>> filter; // characteristic, filter value; "*" for the rest
    // Bare file names; appendParagraph puts the picture folder in front, so that they match the
    // File values written by writePictures.
    std::vector<const char *> linked; // pictures shown first, whatever the filter
};

struct ChapterPlan {
    const char *name;
    std::vector<ParagraphPlan> paragraphs;
};

// Chapters and paragraphs are written in this order, which becomes the order of the story. A
// filter on characteristics 3 to 5 also finds pictures carrying the value in 6 to 8, because the
// paragraph criteria try both triples.
const std::vector<ChapterPlan> story = {
    { "Spring on the Hills",
        { { "Every picture in this album was painted by Lumibook itself. The year begins on the hills: <[Picture "
            "Legend]>.",
              { { 0, "spring" }, { 2, "!;rainy" } }, {} },
            { "", { { 3, "flowers;tree" } }, {} }, // an empty text reads as the picture's legend
            { "Clouds roll in from the west. Up here the weather is <[2]> today, and the hills feel <[5]>.",
                { { 0, "spring" } }, { "shower.jpg" } } } },
    { "Summer by the Sea",
        { { "In summer the painter goes down to the coast, where everything is <[4]> and <[5]>.", { { 10, "coast" } },
              {} },
            // The lighthouse is the subject of one picture and seen far off in another: the filter finds both.
            { "The lighthouse keeps watch over the bay, near or far.", { { 3, "lighthouse" } }, { "lighthouse.jpg" } },
            { "Evening falls. <[Picture Legend]>, and the sea turns <[7]>.", { { 1, "dusk" } }, {} } } },
    { "Autumn and Winter",
        { { "Autumn comes, and the forest turns <[4]>. <[Picture Legend]>.", { { 0, "autumn" } }, {} },
            { "Then the first snow. <[Picture Legend]>.", { { 0, "winter" }, { 2, "snowy" } }, {} },
            { "On clear winter nights the sky is full of wonders: <[Picture Legend]>.",
                { { 1, "night" }, { 11, "outdoors" } }, {} },
            { "And when the painter sleeps, the dreams come in shapes and colours. <[Picture Legend]>.",
                { { 11, "dream" } }, { "mosaic.jpg", "circles.jpg" } },
            { "The year is over. The next chapter is still empty: it waits for your own pictures and your own story.",
                {}, {} } } },
    { "Your Own Chapter", {} },
};

// A chapter list without a window, so that CreateChapter can run in a build tool. It only stores
// names and the selected index: indexes are not checked, and inserting or removing an entry does
// not shift the selection, so the caller has to select again.
class NameList : public ChapterListView {
public:
    int count() const override { return int(names_.size()); }
    QString entry(int index) const override { return names_[index]; }
    int selectedIndex() const override { return selected_; }
    void select(int index) override { selected_ = index; }
    void insertEntry(int index, const QString &name) override { names_.insert(index, name); }
    void removeEntry(int index) override { names_.removeAt(index); }
    void setEntry(int index, const QString &name) override { names_[index] = name; }
    void clear() override { names_.clear(); }

private:
    QStringList names_;
    // -1 means that nothing is selected yet.
    int selected_ = -1;
};

void writeLabels()
{
    const char *groups[] = { "When", "What", "What else", "Where" };
    for (int g = 0; g < 4; ++g) {
        SetCaractLabel(g, QString::fromUtf8(groups[g]));
    }
    // Characteristics 6, 7 and 8 get no label here; the value tables pair them with 3, 4 and 5.
    const std::pair<int, const char *> labels[] = { { 0, "Season" }, { 1, "Time of day" }, { 2, "Weather" },
        { 3, "Subject" }, { 4, "Colour" }, { 5, "Mood" }, { 9, "Country" }, { 10, "Place" }, { 11, "Setting" } };
    for (const auto &[n, label] : labels) {
        SetCarLabel(n, QString::fromUtf8(label));
    }
}

// Each value table gets the values the pictures use; 6, 7 and 8 share the tables of 3, 4 and 5.
void writeValueTables(const QVector<SamplePicture> &pictures)
{
    // Tables 6 to 8 are left out because their values are gathered into 3 to 5 below.
    for (int table : { 0, 1, 2, 3, 4, 5, 9, 10, 11 }) {
        QStringList values;
        for (const SamplePicture &picture : pictures) {
            // Table 3 reads characteristics 3 and 6, table 4 reads 4 and 7. For the other tables
            // both entries are the same number, and the second pass adds nothing because
            // duplicates are skipped.
            for (int n : { table, table >= 3 && table <= 5 ? table + 3 : table }) {
                const QString &value = picture.values[n];
                // "-" marks a missing value and must not become a choice in the table. Values keep
                // the order in which the pictures first use them.
                if (value != QStringLiteral("-") && !values.contains(value)) {
                    values.append(value);
                }
            }
        }
        const auto rs = dbAlbum->OpenRecordset(QStringLiteral("Car%1").arg(table));
        for (const QString &value : std::as_const(values)) {
            rs->AddNew();
            rs->Fields(QStringLiteral("Name")) = value;
            rs->Update();
        }
    }
}

void writePictures(const QVector<SamplePicture> &pictures)
{
    for (const SamplePicture &picture : pictures) {
        rsImage->AddNew();
        // The path is stored relative to the album, so the folder can be installed anywhere;
        // SampleStory::userCopy() re-points it in the user's copy.
        rsImage->Fields(QStringLiteral("File")) = SampleStory::pictureFolder + picture.file;
        rsImage->Fields(QStringLiteral("Legend")) = picture.legend;
        // Each picture must bring twelve values, since the list is indexed without a check. Unlike
        // the value tables, the picture record does store "-".
        for (int n = 0; n < 12; ++n) {
            rsImage->Fields(QStringLiteral("Car%1").arg(n)) = picture.values[n];
        }
        rsImage->Update();
    }
}

// Appends a paragraph after `previous` (0: as the chapter's first) and points its neighbour at it, as a save
// of the paragraph editor does.
qint32 appendParagraph(qint32 chapter, qint32 previous, const ParagraphPlan &plan)
{
    // The paragraph, its neighbour's link and its linked pictures are committed together, so that
    // the chain never gains half an entry.
    Database::Transaction transaction(*dbAlbum);
    rsParagraph->AddNew();
    // Taken while the new record is still being edited: the id is needed below, after the
    // recordset may have moved to the neighbour.
    const qint32 id = rsParagraph->Fields(QStringLiteral("Id")).toInt();
    rsParagraph->Fields(QStringLiteral("Chapter")) = chapter;
    rsParagraph->Fields(QStringLiteral("PreviousParagraph")) = previous;
    // 0 ends the chain; the next call for this chapter overwrites it with the id of its own
    // paragraph.
    rsParagraph->Fields(QStringLiteral("NextParagraph")) = 0;
    rsParagraph->Fields(QStringLiteral("Text")) = QString::fromUtf8(plan.text);
    for (const auto &[n, value] : plan.filter) {
        rsParagraph->Fields(QStringLiteral("Car%1").arg(n)) = QString::fromUtf8(value);
    }
    rsParagraph->Update();
    // For a chapter with id 7, the first call has previous 0 and sets FirstParagraph of chapter 7;
    // the second gets the first paragraph's id and sets NextParagraph there. In the second case
    // the neighbour is in the same recordset as the new paragraph, so the Update above has to come
    // before this search.
    Recordset &neighbour = previous == 0 ? *rsChapter : *rsParagraph;
    neighbour.FindFirst(QStringLiteral("[Id]=%1").arg(previous == 0 ? chapter : previous));
    neighbour.Edit();
    neighbour.Fields(QLatin1String(previous == 0 ? "FirstParagraph" : "NextParagraph")) = id;
    neighbour.Update();
    for (const char *file : plan.linked) {
        rsLinkedImages->AddNew();
        rsLinkedImages->Fields(QStringLiteral("ParagraphId")) = id;
        rsLinkedImages->Fields(QStringLiteral("File")) = SampleStory::pictureFolder + QString::fromUtf8(file);
        rsLinkedImages->Update();
    }
    transaction.Commit();
    return id;
}

// The chapters are created as the user creates them, each below the one before.
void writeStory()
{
    // Kept across the loop, so that each new chapter is placed relative to those already listed.
    NameList chapters;
    for (const ChapterPlan &chapter : story) {
        // A fresh script for each chapter answers the single question CreateChapter is expected to
        // ask. A refused creation or a reported script failure throws, and main turns that into a
        // failed build.
        ScriptedDialogs answer;
        answer.expectInput(QStringLiteral("Please Enter Chapter Name"), QString::fromUtf8(chapter.name));
        if (!ChapterOperations::CreateChapter(chapters) || !answer.failures().isEmpty()) {
            throw std::runtime_error("cannot create the chapter " + std::string(chapter.name) + ": "
                + answer.failures().join(u' ').toStdString());
        }
        // Relies on CreateChapter leaving the new chapter selected in the list.
        const qint32 id = ChapterOperations::selectedChapterId(chapters);
        // Each returned id becomes the next paragraph's predecessor. A chapter without paragraphs
        // skips the loop and stays empty.
        qint32 previous = 0;
        for (const ParagraphPlan &paragraph : chapter.paragraphs) {
            previous = appendParagraph(id, previous, paragraph);
        }
    }
}

} // namespace

// Returns 0 on success, 1 when anything cannot be written and 2 on wrong usage, so that the build
// can stop on it. The album starts as a copy of the template given first; the folder given second
// is created anew.
int main(int argc, char **argv)
{
    // Has to be set before QGuiApplication is constructed, which picks the platform then; the
    // build needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir settings; // opening an album remembers it; not in the settings of whoever builds
    qputenv("XDG_CONFIG_HOME", settings.path().toUtf8());
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_sample_album Album.tpl folder\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const QString album = folder + u'/' + SampleStory::albumName;
    const QString pictureFolder = folder + u'/' + SampleStory::pictureFolder;
    // Deletes everything already in the folder named on the command line, so it must be one that
    // belongs to the sample alone. The album copy below would also fail if an old album were still
    // there.
    QDir(folder).removeRecursively();
    if (!QDir().mkpath(pictureFolder) || !QFile::copy(QString::fromLocal8Bit(argv[1]), album)) {
        std::fprintf(stderr, "cannot write into %s\n", argv[2]);
        return 1;
    }
    // The copy takes over the template's permissions, and the album has to be writable for the
    // steps below.
    QFile::setPermissions(album, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    const QVector<SamplePicture> pictures = drawSamplePictures();
    for (const SamplePicture &picture : pictures) {
        if (!picture.image.save(pictureFolder + picture.file, "JPG", 90)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(picture.file));
            return 1;
        }
    }
    // Must exist before the album is opened, and is checked only after CloseAlbum, so that
    // messages from closing count too.
    ScriptedDialogs noQuestions; // any message of the album code is a failure here
    if (!OpenAlbum(album)) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(album), qPrintable(noQuestions.asked().join(u' ')));
        return 1;
    }
    try {
        writeLabels();
        writeValueTables(pictures);
        writePictures(pictures);
        writeStory();
    } catch (const EngineError &e) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(album), qPrintable(e.userMessage()));
        return 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(album), e.what());
        return 1;
    }
    CloseAlbum();
    if (!noQuestions.failures().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(noQuestions.failures().join(u'\n')));
        return 1;
    }
    return 0;
}
