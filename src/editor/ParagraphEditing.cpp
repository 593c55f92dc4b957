/*
 * Reads and writes paragraph rows and maintains the chain that links them within a chapter. The
 * helpers share the current row of rsParagraph: a find moves it, and link, Edit, Update and Delete
 * act on the row it stands on, so links are read before a neighbour is touched. A link of 0 means
 * no neighbour, and the chapter's FirstParagraph names the row without a previous one. Drafts are
 * kept apart from the rows, as album parameters, and picture links in rsLinkedImages.
 */
#include "editor/ParagraphEditing.h"

#include "store/AlbumAccess.h"
#include "store/CommonProcedures.h"
#include "store/EngineError.h"
#include "story/ParagraphChain.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace GeneralModule;
using ParagraphChain::findChapter;
using ParagraphChain::findParagraph;

namespace ParagraphEditing {

namespace {

const QString kId = QStringLiteral("Id");
const QString kChapter = QStringLiteral("Chapter");
const QString kPrevious = QStringLiteral("PreviousParagraph");
const QString kNext = QStringLiteral("NextParagraph");
const QString kText = QStringLiteral("Text");
const QString kFirst = QStringLiteral("FirstParagraph");

QString filterField(int i)
{
    return QStringLiteral("Car") + QString::number(i);
}

// A failed find leaves the previous row current: writing then would change another paragraph.
void requireParagraph(qint32 id)
{
    if (!findParagraph(id)) {
        throw EngineError(EngineErrorNumber::NoCurrentRecord,
            QCoreApplication::translate("ParagraphEditing", "The paragraph %1 is no longer in the album.").arg(id));
    }
}

qint32 link(const QString &name)
{
    return rsParagraph->Fields(name).toInt();
}

bool setLink(qint32 id, const QString &name, qint32 value)
{
    // With the row missing, nothing is written and the caller learns it from false. On success
    // rsParagraph has moved to this row, away from the one the caller was on.
    if (!findParagraph(id)) {
        return false;
    }
    rsParagraph->Edit();
    rsParagraph->Fields(name) = value;
    rsParagraph->Update();
    return true;
}

void setFirstParagraph(qint32 chapterId, qint32 value)
{
    if (findChapter(chapterId)) {
        rsChapter->Edit();
        rsChapter->Fields(kFirst) = value;
        rsChapter->Update();
    }
}

// The neighbours of a paragraph point back at it; without a previous one it heads its chapter.
void linkNeighbours(qint32 id, qint32 previous, qint32 next, qint32 chapterId)
{
    // To put 7 between 4 and 9, the previous link of 9 and the next link of 4 are set to 7. With
    // previous 0, the chapter's FirstParagraph becomes 7 instead. The links of 7 itself are not
    // written here.
    if (next > 0) {
        setLink(next, kPrevious, id);
    }
    if (previous > 0) {
        setLink(previous, kNext, id);
    } else {
        setFirstParagraph(chapterId, id);
    }
}

void writeRow(const Paragraph &edited)
{
    rsParagraph->Fields(kText) = edited.text;
    for (int i = 0; i < filterCount; ++i) {
        rsParagraph->Fields(filterField(i)) = edited.filters[i];
    }
    rsParagraph->Fields(kChapter) = edited.chapter;
}

QString draftName(qint32 id)
{
    return QStringLiteral("ParagraphDraft") + QString::number(id);
}

// Opens no transaction of its own: SaveParagraph, CreateNext and DeleteParagraph call it inside
// theirs.
void saveRow(qint32 id, const Paragraph &edited)
{
    requireParagraph(id);
    // Both links are read while rsParagraph is still on this row, because linkNeighbours moves it.
    const qint32 previous = link(kPrevious);
    const qint32 next = link(kNext);
    rsParagraph->Edit();
    writeRow(edited);
    rsParagraph->Update();
    linkNeighbours(id, previous, next, edited.chapter);
    dropDraft(id);
}

} // namespace

std::optional<Paragraph> readParagraph(qint32 id)
{
    if (!findParagraph(id)) {
        return std::nullopt;
    }
    Paragraph p;
    p.text = rsParagraph->Fields(kText).toString();
    for (int i = 0; i < filterCount; ++i) {
        p.filters[i] = rsParagraph->Fields(filterField(i)).toString();
    }
    p.chapter = link(kChapter);
    return p;
}

qint32 CreateParagraph(qint32 chapterId)
{
    rsParagraph->AddNew();
    // The Id is taken while the new row is being filled; callers find the row again by it and do
    // not rely on where Update leaves rsParagraph.
    const qint32 id = rsParagraph->Fields(kId).toInt();
    rsParagraph->Fields(kNext) = 0;
    rsParagraph->Fields(kPrevious) = 0;
    rsParagraph->Fields(kChapter) = chapterId;
    rsParagraph->Fields(kText) = QString();
    rsParagraph->Fields(QStringLiteral("FileSelection")) = QString();
    for (int i = 0; i < filterCount; ++i) {
        rsParagraph->Fields(filterField(i)) = QStringLiteral("*");
    }
    rsParagraph->Update();
    return id;
}

qint32 CreateFirstParagraph(qint32 chapterId)
{
    Database::Transaction transaction(*dbAlbum);
    const qint32 first = ParagraphChain::FirstParagraphOfChapter(chapterId);
    const qint32 created = CreateParagraph(chapterId);
    // With 5 heading the chapter and 8 created, 8 gets next 5, 5 gets previous 8, and
    // FirstParagraph becomes 8. In an empty chapter only FirstParagraph is set.
    if (first > 0) {
        setLink(created, kNext, first);
        setLink(first, kPrevious, created);
    }
    setFirstParagraph(chapterId, created);
    transaction.Commit();
    return created;
}

void SaveParagraph(qint32 id, const Paragraph &edited)
{
    Database::Transaction transaction(*dbAlbum);
    saveRow(id, edited);
    transaction.Commit();
}

qint32 CreateNext(qint32 current, const Paragraph &edited)
{
    Database::Transaction transaction(*dbAlbum);
    requireParagraph(current);
    // requireParagraph has just found the row, so there is a value to dereference. The copy and
    // the next link must be taken before saveRow overwrites the filters and moves to other rows.
    const Paragraph before = *readParagraph(current);
    const qint32 next = link(kNext);
    saveRow(current, edited);
    const qint32 created = CreateParagraph(edited.chapter);
    // saveRow and CreateParagraph have moved rsParagraph, so the new row is found again before its
    // links are written.
    requireParagraph(created);
    rsParagraph->Edit();
    // With current 4 followed by 9 and the new row 12, 12 gets previous 4 and next 9 here;
    // linkNeighbours below then makes 4 and 9 point at 12.
    rsParagraph->Fields(kPrevious) = current;
    rsParagraph->Fields(kNext) = next;
    for (int i = 0; i < filterCount; ++i) {
        rsParagraph->Fields(filterField(i)) = before.filters[i];
    }
    rsParagraph->Update();
    // The insertion is complete within the command, whatever the preview that follows does.
    linkNeighbours(created, current, next, edited.chapter);
    transaction.Commit();
    return created;
}

qint32 DeleteParagraph(qint32 current, const Paragraph &edited)
{
    Database::Transaction transaction(*dbAlbum);
    // Saving first also drops the draft, so none stays behind for a row that is gone.
    saveRow(current, edited);
    // saveRow may have left rsParagraph on a neighbour; without this find, Delete would remove the
    // wrong row.
    requireParagraph(current);
    const qint32 previous = link(kPrevious);
    const qint32 next = link(kNext);
    rsParagraph->Delete();
    // A previous link that names no row is none: the next paragraph then heads the chapter, as it does
    // after the organizer's moves, rather than the chapter keeping the deleted row as its first.
    const bool previousFound = previous > 0 && setLink(previous, kNext, next);
    if (!previousFound) {
        setFirstParagraph(edited.chapter, next);
    }
    // Deleting 5 from the chain 4, 5, 9 links 4 and 9 to each other and returns 9. Deleting the
    // head 4 makes 5 the first, with previous 0. Deleting a chapter's only row sets FirstParagraph
    // to 0 and returns 0.
    const bool nextFound = next > 0 && setLink(next, kPrevious, previousFound ? previous : 0);
    transaction.Commit();
    if (nextFound) {
        return next;
    }
    return previousFound ? previous : 0;
}

void keepDraft(qint32 id, const Paragraph &edited)
{
    QJsonArray filters;
    for (const QString &value : edited.filters) {
        filters.append(value);
    }
    const QJsonObject draft { { QStringLiteral("text"), edited.text }, { QStringLiteral("filters"), filters } };
    SetParam(draftName(id), QString::fromUtf8(QJsonDocument(draft).toJson(QJsonDocument::Compact)));
}

std::optional<Paragraph> draftOf(qint32 id)
{
    const QJsonObject draft = QJsonDocument::fromJson(GetParam(draftName(id)).toUtf8()).object();
    const QJsonArray filters = draft.value(QStringLiteral("filters")).toArray();
    // Text that is not a JSON object parses to an empty one and is refused here, as is a draft
    // with another number of filters; the loop below may then count on twelve.
    if (!draft.value(QStringLiteral("text")).isString() || filters.size() != filterCount) {
        return std::nullopt;
    }
    Paragraph p;
    p.text = draft.value(QStringLiteral("text")).toString();
    for (int i = 0; i < filterCount; ++i) {
        p.filters[i] = filters[i].toString();
    }
    // The chapter stays 0, since a draft does not hold it: a caller takes the text and the filters
    // from here and the chapter from the row.
    return p;
}

void dropDraft(qint32 id)
{
    RemoveParam(draftName(id));
}

std::optional<QString> chapterName(qint32 chapterId)
{
    if (!findChapter(chapterId)) {
        return std::nullopt;
    }
    return rsChapter->Fields(QStringLiteral("Name")).toString();
}

namespace {

QString linkCriteria(qint32 paragraphId, const QString &file)
{
    // The name stands between single quotes, which a name such as it's.jpg would close early;
    // hence the pass through QuoteText.
    return QStringLiteral("[ParagraphId]=") + QString::number(paragraphId) + QStringLiteral(" AND [File]='")
        + QuoteText(file) + u'\'';
}

} // namespace

bool isLinked(qint32 paragraphId, const QString &file)
{
    rsLinkedImages->FindFirst(linkCriteria(paragraphId, file));
    return !rsLinkedImages->NoMatch();
}

void setLinked(qint32 paragraphId, const QString &file, bool linked)
{
    // isLinked also positions rsLinkedImages: when a link is to be removed, the row it found is
    // the one Delete takes below.
    if (isLinked(paragraphId, file) == linked) {
        return;
    }
    if (linked) {
        rsLinkedImages->AddNew();
        rsLinkedImages->Fields(QStringLiteral("ParagraphId")) = paragraphId;
        rsLinkedImages->Fields(QStringLiteral("File")) = file;
        rsLinkedImages->Update();
    } else {
        rsLinkedImages->Delete();
    }
}

qint32 previewBound(const Filters &filters)
{
    // The first filter other than "*" settles it: the preview may then consider up to 5000
    // candidates, otherwise 100.
    for (const QString &value : filters) {
        if (value != u"*") {
            return 5000;
        }
    }
    return 100;
}

} // namespace ParagraphEditing
