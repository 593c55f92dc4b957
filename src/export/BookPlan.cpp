/*
 * Works out what a book will contain before anything is written. The constructor looks up the
 * chapters and queues one pair of chapter index and paragraph Id for each of their paragraphs;
 * planNext then takes one pair per call and fills in that paragraph's pictures and texts.
 * Illustrations refer to pictures by index, and pictureFor hands out the same index again for a
 * file already planned. The find calls set the current row of the shared rsChapter and
 * rsParagraph, so the fields are read right after them.
 */
#include "export/BookPlan.h"

#include "cache/PictureCache.h"
#include "reader/GridPlacement.h"
#include "selection/ParagraphMarkup.h"
#include "store/AlbumAccess.h"
#include "store/CommonProcedures.h"
#include "store/GeneralModule.h"
#include "story/ParagraphChain.h"
#include "thumbnails/ShownPictures.h"

#include <QFileInfo>

namespace {

constexpr int kMaxImages = 30000; // as the reader searches
constexpr int kNameLength = 40;

// A story's pictures come at random after the linked ones, as in the reader; the flag is the reader's.
class PickingAtRandom {
public:
    PickingAtRandom()
        : saved_(GeneralModule::pickAtRandom)
    {
        GeneralModule::pickAtRandom = true;
    }
    // Runs on each way out of the scope, an engine error included, so the reader gets its own
    // setting back.
    ~PickingAtRandom() { GeneralModule::pickAtRandom = saved_; }
    PickingAtRandom(const PickingAtRandom &) = delete;
    PickingAtRandom &operator=(const PickingAtRandom &) = delete;

private:
    bool saved_;
};

// Pixels as percentages of the screen, the units of the grid: 800 x 500 pixels on 1600 x 1000
// become 50 x 50.
QSizeF inScreenUnits(QSize natural)
{
    return { natural.width() * 100.0 / BookPlanner::ScreenPixels.width(),
        natural.height() * 100.0 / BookPlanner::ScreenPixels.height() };
}

} // namespace

QString safeFileName(const QString &text, const QString &fallback)
{
    // Accented letters lose their accents; everything else that is no ASCII letter or digit becomes a dash.
    const QString plain = text.normalized(QString::NormalizationForm_KD);
    QString name;
    for (const QChar c : plain) {
        if (name.size() >= kNameLength) {
            break;
        }
        // The decomposition has split an accented letter into its base letter and a mark; the mark
        // is dropped without a dash. A dash is added neither at the start nor after another dash,
        // so "Été à Paris!" gives "ete-a-paris-" here, and the loop below takes off the last dash.
        const char16_t u = c.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9')) {
            name += c;
        } else if (u >= 'A' && u <= 'Z') {
            name += QChar(u - 'A' + 'a');
        } else if (c.category() != QChar::Mark_NonSpacing && !name.isEmpty() && !name.endsWith(u'-')) {
            name += u'-';
        }
    }
    while (name.endsWith(u'-')) {
        name.chop(1);
    }
    return name.isEmpty() ? fallback : name;
}

QString albumBookTitle()
{
    const QString file = GeneralModule::FileNameOf(GeneralModule::GetLastAlbum());
    const qsizetype dot = file.lastIndexOf(u'.');
    // Only the last extension goes: "summer.old.xyz" gives "summer.old". A name whose only dot
    // comes first is kept whole.
    return dot > 0 ? file.left(dot) : file;
}

BookPlanner::BookPlanner(QString title, const QVector<qint32> &chapterIds)
{
    using namespace GeneralModule;
    plan_.title = std::move(title);
    for (const qint32 id : chapterIds) {
        if (!ParagraphChain::findChapter(id)) {
            continue;
        }
        BookChapter chapter;
        chapter.name = rsChapter->Fields(QStringLiteral("Name")).toString();
        // The number counts the chapters kept so far, so one that is not found leaves no gap. It
        // also keeps the page names apart when chapters share a name: "001-paris.html",
        // "002-paris.html".
        chapter.page = QStringLiteral("%1-%2.html")
                           .arg(plan_.chapters.size() + 1, 3, 10, QLatin1Char('0'))
                           .arg(safeFileName(chapter.name, QStringLiteral("chapter")));
        const int index = int(plan_.chapters.size());
        plan_.chapters.append(chapter);
        for (const qint32 paragraph : ParagraphChain::ParagraphsFrom(ParagraphChain::FirstParagraphOfChapter(id))) {
            queue_.append({ index, paragraph });
        }
    }
}

bool BookPlanner::planNext()
{
    using namespace GeneralModule;
    if (next_ >= queue_.size()) {
        return false;
    }
    const auto [chapter, id] = queue_[next_++];
    // The entry is made before the lookup, so a paragraph that is not found stays in the plan as
    // an empty one. The reference remains valid below because pictureFor and leaveOut append only
    // to the picture and left-out lists.
    BookParagraph &paragraph = plan_.chapters[chapter].paragraphs.emplace_back();
    if (!ParagraphChain::findParagraph(id)) {
        return true;
    }
    const QString text = rsParagraph->Fields(QStringLiteral("Text")).toString();
    const PickingAtRandom random;
    SilentProgress progress;
    selection_.SelectParagraphPictures(*rsParagraph, progress, kMaxImages);

    // The linked pictures all, then pictures at random while the reader's first screen has room for them.
    GridPlacement grid;
    grid.startScreen(ScreenRows, ScreenGridHeight, 100, GridPlacement::spacingFor(ScreenPixels));
    bool firstOfScreen = true;
    for (;;) {
        // Read before the next picture is asked for and accepted, as it decides whether this one
        // may be refused for lack of room.
        const bool linked = selection_.linkedCount() > 0;
        const QString file = selection_.NextPictureFile(false, firstOfScreen);
        if (file.isEmpty()) {
            break;
        }
        const QString source = BufferedFileUnchanged(file);
        const DecodedPicture header = readShownPictureSize(source);
        if (header.status != PictureLoad::Loaded) {
            // An unreadable picture is accepted too, but takes no room in the grid and leaves
            // firstOfScreen as it was.
            selection_.AcceptPicture();
            leaveOut(file);
            continue;
        }
        // Linked pictures are placed as well and so use up room, but a refusal by the grid ends
        // the loop only for a picture at random, which is then not accepted.
        if (!grid.place(inScreenUnits(header.naturalSize)) && !linked) {
            break; // the screen is full
        }
        selection_.AcceptPicture();
        firstOfScreen = false;
        paragraph.illustrations.append({ pictureFor(file, source, header.naturalSize), ExpandPictureMarkers(text, file),
            ExpandPictureMarkers(QString(), file) });
    }
    paragraph.text = ExpandPictureMarkers(text, QString());
    return true;
}

int BookPlanner::pictureFor(const QString &file, const QString &source, QSize naturalSize)
{
    const QString key = GeneralModule::CompareKey(file);
    const auto known = pictures_.constFind(key);
    if (known != pictures_.constEnd()) {
        return *known;
    }
    const int index = int(plan_.pictures.size());
    const QString name = QStringLiteral("%1-%2.jpg")
                             .arg(index + 1, 4, 10, QLatin1Char('0'))
                             .arg(safeFileName(QFileInfo(file).completeBaseName(), QStringLiteral("picture")));
    plan_.pictures.append({ file, source, naturalSize, name });
    pictures_.insert(key, index);
    return index;
}

void BookPlanner::leaveOut(const QString &file)
{
    // A file is listed once, in however many paragraphs it is met, and not at all when the plan
    // already holds it as a picture.
    const QString key = GeneralModule::CompareKey(file);
    if (!pictures_.contains(key) && !plan_.leftOut.contains(file)) {
        plan_.leftOut.append(file);
    }
}
