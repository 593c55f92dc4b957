#pragma once

#include "photodata/PhotoData.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

// A first draft of a story: the photographs of a folder, or of some days, grouped into the events they were
// taken at, one chapter each.
namespace GeneralModule {

struct DatedPhoto {
    QString file;
    QDateTime taken;
    std::optional<GeoPosition> where;
};

struct SuggestedChapter {
    QString name; // "Lisbon, May 2024"
    QStringList files; // in the order they were taken
    QDateTime first;
    QDateTime last;
    QString town; // the town most of its photographs were taken in; empty when none is known
};

// A new event starts after a gap of more than `eventGapHours`, unless the photographs on both sides were
// taken within `eventReachKm` of each other less than `sameplaceGapHours` apart (a night in the same town);
// and it starts whenever the photographer is `eventReachKm` from where the event's last known position was.
constexpr double eventGapHours = 8;
constexpr double samePlaceGapHours = 36;
constexpr double eventReachKm = 30;

// The photographs' dates and positions, read on every core; files without a date are left out.
QVector<DatedPhoto> datedPhotos(const QStringList &files);
// Those taken from `from` to `to`, both days included.
QVector<DatedPhoto> takenBetween(const QVector<DatedPhoto> &photos, const QDate &from, const QDate &to);

// The events, in time order, each named after its town and month.
QVector<SuggestedChapter> suggestChapters(QVector<DatedPhoto> photos);
// `a` and `b` as one event, under the name of `a`.
SuggestedChapter mergeChapters(const SuggestedChapter &a, const SuggestedChapter &b);
QString chapterNameOf(const QString &town, const QDateTime &first);

// Writes the chapters after the chapter `afterChapter` (at the end when 0), in one transaction: each with one
// paragraph per folder of its photographs, whose filter selects exactly them and whose text waits for the
// user's words after a marker of the place and the date. A name already used gets a number. Returns the Ids.
QVector<qint32> writeSuggestedChapters(const QVector<SuggestedChapter> &chapters, qint32 afterChapter);

} // namespace GeneralModule
