#pragma once

#include "photodata/PhotoData.h"

#include <QString>
#include <QVector>

#include <vector>

// Towns of the world for finding where a photograph was taken, offline.
namespace GeneralModule {

struct Place {
    QString town;
    QString country;
    GeoPosition position;
};

struct NearestPlace {
    const Place *place = nullptr; // none for an empty index
    double kilometres = 0;
};

// The nearest town of a position, through a k-d tree of the towns' points on the unit sphere: the nearest
// point by straight distance there is the nearest by great-circle distance, with no seam at the date line.
class PlaceIndex {
public:
    explicit PlaceIndex(QVector<Place> places);

    // The 24,000 towns of Debian's GeoNames data (those above 15,000 people, and a few capitals), named in the user's
    // language where the data has it; built on first use.
    static const PlaceIndex &world();
    static QVector<Place> geonamesTowns(); // read afresh, in the language of the moment

    NearestPlace nearest(GeoPosition position) const;
    const QVector<Place> &places() const { return places_; }

    struct Point {
        double x, y, z;
    };
    static Point pointOf(GeoPosition position);
    static double kilometresFromChord(double squaredChord);

private:
    void build(int begin, int end, int depth);
    void search(int begin, int end, int depth, const Point &target, int &best, double &bestSquared) const;

    QVector<Place> places_;
    std::vector<Point> points_; // in tree order: each range's median is its node, split on the axis of depth % 3
    std::vector<int> order_; // tree position -> index into places_
};

} // namespace GeneralModule
