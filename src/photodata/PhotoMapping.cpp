/*
 * Decides which characteristic of the album each kind of photo data goes to, and turns one
 * photograph's data into values under that decision. ofAlbum() reads the choice from the album's
 * settings and falls back on matching the characteristics' labels; store() writes it in the same
 * comma-separated form, in the order of PhotoSource. photoValues() uses the mapping to place what
 * a photograph tells, while photoSummary() puts the data into one line without any mapping.
 */
#include "photodata/PhotoMapping.h"

#include "catalogue/PictureIndex.h"
#include "photodata/Places.h"
#include "store/AlbumAccess.h"

#include <QCoreApplication>
#include <QLocale>

namespace GeneralModule {

namespace {

// The labels that name each source, the likeliest first.
const std::array<QStringList, photoSourceCount> &labelsOfSources()
{
    // The rows stand in the order of PhotoSource, because fromLabels() picks them by the source's
    // number. No word stands under two sources, so labels never send two sources to one
    // characteristic.
    static const std::array<QStringList, photoSourceCount> labels {
        QStringList { QStringLiteral("Year"), QStringLiteral("Date"), QStringLiteral("When") },
        QStringList { QStringLiteral("Season") },
        QStringList { QStringLiteral("Town"), QStringLiteral("City"), QStringLiteral("Place"), QStringLiteral("Where"),
            QStringLiteral("Location") },
        QStringList { QStringLiteral("Country"), QStringLiteral("Land") },
        QStringList { QStringLiteral("Keywords"), QStringLiteral("Keyword"), QStringLiteral("Tags"),
            QStringLiteral("What"), QStringLiteral("Subject") },
        QStringList {
            QStringLiteral("Who"), QStringLiteral("People"), QStringLiteral("Person"), QStringLiteral("Persons") },
        QStringList { QStringLiteral("Camera"), QStringLiteral("Device") },
    };
    return labels;
}

} // namespace

bool PhotoMapping::any() const
{
    return std::any_of(target.begin(), target.end(), [](int t) { return t != notMapped; });
}

PhotoMapping PhotoMapping::fromLabels()
{
    std::array<QString, characteristicCount> labels;
    for (const int i : valueTables) {
        labels[std::size_t(i)] = GetCarLabel(i).trimmed();
    }
    PhotoMapping mapping;
    for (int s = 0; s < photoSourceCount; ++s) {
        // The words lead and the characteristics follow, so an album with both "Date" and "Year"
        // gives the year to "Year", whichever of the two comes first in the album.
        for (const QString &wanted : labelsOfSources()[std::size_t(s)]) {
            for (const int i : valueTables) {
                if (labels[std::size_t(i)].compare(wanted, Qt::CaseInsensitive) == 0) {
                    mapping.target[std::size_t(s)] = i;
                    break;
                }
            }
            if (mapping.target[std::size_t(s)] != notMapped) {
                break;
            }
        }
    }
    return mapping;
}

PhotoMapping PhotoMapping::ofAlbum()
{
    const QStringList stored = GetParam(photoMappingParam).split(u',');
    // An empty setting splits into one empty part rather than seven, and so leads to the labels
    // like any other wrong count.
    if (stored.size() != photoSourceCount) {
        return fromLabels();
    }
    PhotoMapping mapping;
    for (int s = 0; s < photoSourceCount; ++s) {
        bool ok = false;
        const int t = stored[s].toInt(&ok);
        // A part that is no number or is out of range becomes notMapped, as does the -1 that
        // store() writes, so that photoValues() need test for notMapped only.
        mapping.target[std::size_t(s)] = ok && t >= 0 && t < characteristicCount ? t : notMapped;
    }
    return mapping;
}

void PhotoMapping::store() const
{
    QStringList numbers;
    for (const int t : target) {
        numbers.append(QString::number(t));
    }
    SetParam(photoMappingParam, numbers.join(u','));
}

QString seasonOf(const QDate &date, bool southern)
{
    static const std::array<QString, 4> seasons { QStringLiteral("Winter"), QStringLiteral("Spring"),
        QStringLiteral("Summer"), QStringLiteral("Autumn") };
    // December to February is the northern winter; the south has the season two quarters on.
    const int quarter = (date.month() % 12) / 3;
    // December gives (12 % 12) / 3 = 0, winter; July gives 7 / 3 = 2, summer, which in the south
    // becomes (2 + 2) % 4 = 0, winter.
    return seasons[std::size_t(southern ? (quarter + 2) % 4 : quarter)];
}

std::array<QString, 12> photoValues(const PhotoData &data, const PhotoMapping &mapping)
{
    std::array<QString, 12> values;
    // Where two sources are mapped to one characteristic, the first that has a value keeps it, so
    // the order of the calls below is the order of precedence: a year goes before a season.
    const auto give = [&](PhotoSource s, const QString &value) {
        const int t = mapping[s];
        if (t != notMapped && !value.isEmpty() && values[std::size_t(t)].isEmpty()) {
            values[std::size_t(t)] = value;
        }
    };
    if (data.taken.isValid()) {
        give(PhotoSource::Year, QString::number(data.taken.date().year()));
        give(PhotoSource::Season, seasonOf(data.taken.date(), data.position && data.position->latitude < 0));
    }
    // The search is skipped when neither of its results is wanted, which also spares building the
    // world's index on first use.
    if (data.position && (mapping[PhotoSource::Town] != notMapped || mapping[PhotoSource::Country] != notMapped)) {
        const NearestPlace near = PlaceIndex::world().nearest(*data.position);
        if (near.place && near.kilometres <= townReachKm) {
            give(PhotoSource::Town, near.place->town);
            give(PhotoSource::Country, near.place->country);
        }
    }
    // A characteristic holds one value: the first keyword and the first person.
    give(PhotoSource::Keywords, data.keywords.value(0));
    // value(0) of an empty list is an empty string, which give() passes over.
    give(PhotoSource::People, data.people.value(0));
    give(PhotoSource::Camera, data.camera());
    return values;
}

QString photoSummary(const PhotoData &data)
{
    QStringList parts;
    if (data.taken.isValid()) {
        QString taken = QLocale().toString(data.taken, QLocale::ShortFormat);
        if (data.takenWithOffset) {
            taken += QStringLiteral(" (") + data.taken.timeZoneAbbreviation() + u')';
        }
        parts.append(QCoreApplication::translate("PhotoData", "Taken %1").arg(taken));
    }
    if (data.position) {
        const NearestPlace near = PlaceIndex::world().nearest(*data.position);
        if (near.place && near.kilometres <= townReachKm) {
            parts.append(near.place->town + QStringLiteral(", ") + near.place->country);
        } else {
            // With no town in reach the position itself is shown; four decimals tell places about
            // eleven metres apart in latitude.
            parts.append(QStringLiteral("%1, %2")
                             .arg(data.position->latitude, 0, 'f', 4)
                             .arg(data.position->longitude, 0, 'f', 4));
        }
    }
    if (!data.camera().isEmpty()) {
        parts.append(data.camera());
    }
    return parts.join(QStringLiteral("  \u00b7  "));
}

} // namespace GeneralModule
