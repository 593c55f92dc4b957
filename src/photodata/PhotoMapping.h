#pragma once

#include "photodata/PhotoData.h"

#include <QString>

#include <array>

// Which characteristic each kind of photo data fills, kept in the album's settings.
namespace GeneralModule {

enum class PhotoSource { Year, Season, Town, Country, Keywords, People, Camera };
constexpr int photoSourceCount = 7;
constexpr int notMapped = -1;

// The setting that holds the mapping: one characteristic number (or -1) per source, comma-separated.
inline const QString photoMappingParam = QStringLiteral("PhotoDataMapping");

struct PhotoMapping {
    std::array<int, photoSourceCount> target { notMapped, notMapped, notMapped, notMapped, notMapped, notMapped,
        notMapped };

    int &operator[](PhotoSource s) { return target[std::size_t(s)]; }
    int operator[](PhotoSource s) const { return target[std::size_t(s)]; }
    bool any() const;

    // Found from the album's characteristic labels ("Year", "Season", "Where", "Country", "What", "Who",
    // "Camera" and their like).
    static PhotoMapping fromLabels();
    // The album's mapping, or the one found from its labels while none was stored.
    static PhotoMapping ofAlbum();
    void store() const;
};

// The season of a date: the month, turned round in the southern hemisphere. English names, as the sample
// story's value tables spell them.
QString seasonOf(const QDate &date, bool southern);

// The values one photograph gives, by characteristic; empty where it gives none. Towns farther than
// `townReachKm` from the position are no place of the photograph (the open sea, a desert).
constexpr double townReachKm = 100;
std::array<QString, 12> photoValues(const PhotoData &data, const PhotoMapping &mapping);

// One line that tells when, where and with what the picture was taken; empty without data.
QString photoSummary(const PhotoData &data);

} // namespace GeneralModule
