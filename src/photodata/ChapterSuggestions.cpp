/*
 * Turns photographs into story chapters in two stages. The first only computes: datedPhotos reads
 * dates and positions, takenBetween narrows them to a range of days, and suggestChapters sorts
 * them and cuts the sequence into events, each summed up by chapterOf. The second,
 * writeSuggestedChapters, inserts the chapters and their paragraphs into the album's lists, where
 * rows point to their neighbours by Id and 0 means none. It works through the shared rsChapter and
 * rsParagraph, whose current row moves with every search.
 */
#include "photodata/ChapterSuggestions.h"

#include "catalogue/PictureIndex.h"
#include "photodata/PhotoMapping.h"
#include "photodata/Places.h"
#include "store/AlbumAccess.h"
#include "store/CommonProcedures.h"
#include "story/ChapterOperations.h"

#include <QHash>
#include <QLocale>
#include <QSet>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>

namespace GeneralModule {

namespace {

double kilometresBetween(const GeoPosition &a, const GeoPosition &b)
{
    const PlaceIndex::Point p = PlaceIndex::pointOf(a);
    const PlaceIndex::Point q = PlaceIndex::pointOf(b);
    // The sum is the square of the straight line between the two points; no root is taken before
    // it is handed over.
    return PlaceIndex::kilometresFromChord(
        (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) + (p.z - q.z) * (p.z - q.z));
}

// The town most of the positions are nearest to.
QString townOf(const QVector<GeoPosition> &positions)
{
    QHash<const Place *, int> votes;
    const Place *best = nullptr;
    for (const GeoPosition &p : positions) {
        const NearestPlace near = PlaceIndex::world().nearest(p);
        // A position farther than townReachKm from its nearest place has no vote. The first vote
        // beats the 0 of a null `best`; after that a place must have strictly more votes to take
        // the lead, so in a tie the one that led first stays.
        if (near.place && near.kilometres <= townReachKm && ++votes[near.place] > votes.value(best)) {
            best = near.place;
        }
    }
    return best ? best->town : QString();
}

// The pointers lead into the sorted vector of suggestChapters, which must not change while an
// event is open. `lastWhere` is the latest known position, not necessarily that of the last
// photograph.
struct Event {
    QVector<const DatedPhoto *> photos;
    std::optional<GeoPosition> lastWhere;
};

SuggestedChapter chapterOf(const Event &event)
{
    SuggestedChapter chapter;
    QVector<GeoPosition> positions;
    for (const DatedPhoto *p : event.photos) {
        chapter.files.append(p->file);
        if (p->where) {
            positions.append(*p->where);
        }
    }
    // Needs an event with at least one photograph, and its photographs in order of time.
    chapter.first = event.photos.first()->taken;
    chapter.last = event.photos.last()->taken;
    chapter.town = townOf(positions);
    chapter.name = chapterNameOf(chapter.town, chapter.first);
    return chapter;
}

QString carField(int i)
{
    return QStringLiteral("Car") + QString::number(i);
}

// "<[10]>, 12 May 2024. ": the place as a marker of the characteristic that holds the town, when one does.
QString draftText(const SuggestedChapter &chapter, const PhotoMapping &mapping)
{
    const int town = mapping[PhotoSource::Town];
    // Without a characteristic for the town, the chapter's own town is written out; when that is
    // empty too, the text is the date alone.
    const QString place = town != notMapped ? QStringLiteral("<[%1]>").arg(town) : chapter.town;
    const QString date = QLocale().toString(chapter.first.date(), QLocale::LongFormat);
    return (place.isEmpty() ? date : place + QStringLiteral(", ") + date) + QStringLiteral(". ");
}

// The chapter's name, numbered when another chapter has it.
QString freeName(const QString &name, QSet<QString> &taken)
{
    QString candidate = name;
    // With "Paris" and "Paris (2)" taken, the result is "Paris (3)". It is added to `taken`, so
    // later chapters of the same run avoid it as well.
    for (int n = 2; taken.contains(candidate); ++n) {
        candidate = QStringLiteral("%1 (%2)").arg(name).arg(n);
    }
    taken.insert(candidate);
    return candidate;
}

qint32 addChapterRow(const QString &name, qint32 previous, qint32 next)
{
    rsChapter->AddNew();
    rsChapter->Fields(QStringLiteral("Name")) = name;
    // The paragraphs need this row's Id, so the link to the first of them is set once they exist.
    rsChapter->Fields(QStringLiteral("FirstParagraph")) = 0;
    rsChapter->Fields(QStringLiteral("PreviousChapter")) = previous;
    rsChapter->Fields(QStringLiteral("NextChapter")) = next;
    const qint32 id = rsChapter->Fields(QStringLiteral("Id")).toInt();
    rsChapter->Update();
    return id;
}

void setChapterLink(qint32 chapter, const QString &field, qint32 value)
{
    // Makes `chapter` the current row of rsChapter; a chapter that is not found is passed over.
    rsChapter->FindFirst(QStringLiteral("[Id]=") + QString::number(chapter));
    if (rsChapter->NoMatch()) {
        return;
    }
    rsChapter->Edit();
    rsChapter->Fields(field) = value;
    rsChapter->Update();
}

// A file name as a pattern of the folder restriction. Characters that would act there (a separator, a class,
// a star, an outer blank, which patterns lose) stand as '?', which matches them too.
QString nameAsPattern(const QString &name)
{
    QString pattern = name;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // Each replacement keeps the length, so the first and last positions stay the same
        // throughout. " a;b[1].jpg" becomes "?a?b?1].jpg".
        const bool outerBlank = c.isSpace() && (i == 0 || i == pattern.size() - 1);
        if (c == u';' || c == u'[' || c == u'*' || outerBlank) {
            pattern[i] = u'?';
        }
    }
    return pattern;
}

// One paragraph per folder, linked in order; returns the first one's Id.
qint32 addParagraphs(qint32 chapter, const SuggestedChapter &suggested, const PhotoMapping &mapping)
{
    // Keeps the folders in the order they are first met, which the hash does not.
    QStringList folders;
    QHash<QString, QStringList> names; // by folder
    for (const QString &file : suggested.files) {
        const QString folder = FolderOf(file);
        if (!names.contains(folder)) {
            folders.append(folder);
        }
        names[folder].append(nameAsPattern(FileNameOf(file)));
    }
    qint32 first = 0;
    qint32 previous = 0;
    for (const QString &folder : std::as_const(folders)) {
        rsParagraph->AddNew();
        const qint32 id = rsParagraph->Fields(QStringLiteral("Id")).toInt();
        rsParagraph->Fields(QStringLiteral("Chapter")) = chapter;
        rsParagraph->Fields(QStringLiteral("PreviousParagraph")) = previous;
        rsParagraph->Fields(QStringLiteral("NextParagraph")) = 0;
        // Only the first paragraph gets the draft text; the others start empty.
        rsParagraph->Fields(QStringLiteral("Text")) = previous == 0 ? draftText(suggested, mapping) : QString();
        for (int i = 0; i < characteristicCount; ++i) {
            rsParagraph->Fields(carField(i)) = QStringLiteral("*");
        }
        // The file names themselves as the folder's patterns: exactly these pictures.
        rsParagraph->Fields(QStringLiteral("FileSelection")) = folder + names[folder].join(u';');
        rsParagraph->Update();
        if (previous == 0) {
            first = id;
        } else {
            // The link back is known when a row is added, but the link forward only once the next
            // row has its Id. So the previous row is looked up again and completed here, and the
            // last one keeps its 0.
            rsParagraph->FindFirst(QStringLiteral("[Id]=") + QString::number(previous));
            rsParagraph->Edit();
            rsParagraph->Fields(QStringLiteral("NextParagraph")) = id;
            rsParagraph->Update();
        }
        previous = id;
    }
    return first;
}

} // namespace

QVector<DatedPhoto> datedPhotos(const QStringList &files)
{
    // Reads the files on several threads at once and waits for them all, so readPhotoData must not
    // rely on state that is tied to one thread. The results come in the order of `files`, which
    // lets the loop below pair them by index; files without a valid date are dropped.
    const QVector<PhotoData> data = QtConcurrent::blockingMapped<QVector<PhotoData>>(files, readPhotoData);
    QVector<DatedPhoto> photos;
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (data[i].taken.isValid()) {
            photos.append({ files[i], data[i].taken, data[i].position });
        }
    }
    return photos;
}

QVector<DatedPhoto> takenBetween(const QVector<DatedPhoto> &photos, const QDate &from, const QDate &to)
{
    QVector<DatedPhoto> kept;
    for (const DatedPhoto &p : photos) {
        // The day on the camera's clock, where the photograph was taken.
        const QDate day = p.taken.date();
        // Both ends count: with `from` equal to `to`, the photographs of that one day are kept.
        if (day >= from && day <= to) {
            kept.append(p);
        }
    }
    return kept;
}

QString chapterNameOf(const QString &town, const QDateTime &first)
{
    const QString month = QLocale().toString(first.date(), QStringLiteral("MMMM yyyy"));
    return town.isEmpty() ? month : town + QStringLiteral(", ") + month;
}

QVector<SuggestedChapter> suggestChapters(QVector<DatedPhoto> photos)
{
    // Photographs with the same time keep the order they came in. The events point into this
    // vector, so sorting has to be finished before the first one is opened.
    std::stable_sort(
        photos.begin(), photos.end(), [](const DatedPhoto &a, const DatedPhoto &b) { return a.taken < b.taken; });
    QVector<SuggestedChapter> chapters;
    Event event;
    for (const DatedPhoto &photo : std::as_const(photos)) {
        if (!event.photos.isEmpty()) {
            // The time gap runs from the photograph just before, the distance from the last one
            // that had a position. Pictures without a position in between therefore do not hide a
            // move. A gap of 5400 seconds is 1.5 hours.
            const double hours = double(event.photos.last()->taken.secsTo(photo.taken)) / 3600;
            const std::optional<double> km = photo.where && event.lastWhere
                ? std::optional<double>(kilometresBetween(*photo.where, *event.lastWhere))
                : std::nullopt;
            const bool moved = km && *km > eventReachKm;
            const bool stayed = km && hours <= samePlaceGapHours;
            // A move beyond eventReachKm starts a new chapter however short the gap. Otherwise a
            // gap over eventGapHours does, unless both positions are known and the gap is within
            // samePlaceGapHours. Without positions only eventGapHours decides.
            if (moved || (hours > eventGapHours && !stayed)) {
                chapters.append(chapterOf(event));
                event = Event();
            }
        }
        event.photos.append(&photo);
        if (photo.where) {
            event.lastWhere = photo.where;
        }
    }
    // The loop closes an event only when the next one begins, so the last is closed here; without
    // photographs there is none.
    if (!event.photos.isEmpty()) {
        chapters.append(chapterOf(event));
    }
    return chapters;
}

SuggestedChapter mergeChapters(const SuggestedChapter &a, const SuggestedChapter &b)
{
    // Town and name stay those of `a`, and the files of `b` follow its own. The dates are
    // compared, so `b` may also be the earlier chapter.
    SuggestedChapter merged = a;
    merged.files += b.files;
    merged.first = std::min(a.first, b.first);
    merged.last = std::max(a.last, b.last);
    return merged;
}

QVector<qint32> writeSuggestedChapters(const QVector<SuggestedChapter> &chapters, qint32 afterChapter)
{
    QVector<qint32> ids;
    if (chapters.isEmpty()) {
        return ids;
    }
    const QVector<ChapterOperations::ChapterEntry> existing = ChapterOperations::chaptersInOrder();
    QSet<QString> names;
    for (const auto &c : existing) {
        names.insert(c.name);
    }
    qint32 previous = afterChapter;
    // An `afterChapter` of 0 means the end of the story; in an album without chapters `previous`
    // stays 0 and the first new chapter has nothing before it.
    if (previous == 0 && !existing.isEmpty()) {
        previous = existing.last().id;
    }
    qint32 next = 0;
    if (previous != 0) {
        rsChapter->FindFirst(QStringLiteral("[Id]=") + QString::number(previous));
        // Read before anything is inserted, because the loop overwrites this link with the first
        // new chapter.
        next = rsChapter->NoMatch() ? 0 : rsChapter->Fields(QStringLiteral("NextChapter")).toInt();
    }
    const PhotoMapping mapping = PhotoMapping::ofAlbum();

    Database::Transaction transaction(*dbAlbum);
    for (const SuggestedChapter &chapter : chapters) {
        // Every new row first points forward to `next`, and the following round redirects it.
        // Putting X and Y between A and B gives X with neighbours A and B, and A pointing to X;
        // then Y with neighbours X and B, and X pointing to Y. The step after the loop makes B
        // point back to Y.
        const qint32 id = addChapterRow(freeName(chapter.name, names), previous, next);
        if (previous != 0) {
            setChapterLink(previous, QStringLiteral("NextChapter"), id);
        }
        setChapterLink(id, QStringLiteral("FirstParagraph"), addParagraphs(id, chapter, mapping));
        ids.append(id);
        previous = id;
    }
    if (next != 0) {
        setChapterLink(next, QStringLiteral("PreviousChapter"), previous);
    }
    // Committed only when the last link is set, as the lists are inconsistent at several points
    // before; an engine error on the way skips this line.
    transaction.Commit();
    return ids;
}

} // namespace GeneralModule
