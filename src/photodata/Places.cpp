/*
 * Finds the town nearest to a position. The towns come from the GeoNames library, their positions
 * become points on a unit sphere, and the constructor arranges these into a k-d tree without node
 * objects: the middle of each range is its node, the parts on either side are its subtrees.
 * nearest() searches by squared chord and turns only the winner's into kilometres. build() and
 * search() must agree on the middle and on the axis of each depth, as the data records neither.
 */
#include "photodata/Places.h"

// GLib names a member `signals`, which Qt keeps as a keyword.
#pragma push_macro("signals")
#undef signals
#include <geonames.h>
#pragma pop_macro("signals")

#include <algorithm>
#include <cmath>
#include <numeric>

namespace GeneralModule {

namespace {

constexpr double earthRadiusKm = 6371.0;

double axis(const PlaceIndex::Point &p, int a)
{
    return a == 0 ? p.x : (a == 1 ? p.y : p.z);
}

double squaredDistance(const PlaceIndex::Point &a, const PlaceIndex::Point &b)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    const double dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

} // namespace

QVector<Place> PlaceIndex::geonamesTowns()
{
    QVector<Place> towns;
    const int count = geonames_get_n_cities();
    towns.reserve(count);
    for (int i = 0; i < count; ++i) {
        GeonamesCity *city = geonames_get_city(i);
        if (!city) {
            continue;
        }
        towns.append(
            { QString::fromUtf8(geonames_city_get_name(city)), QString::fromUtf8(geonames_city_get_country(city)),
                { geonames_city_get_latitude(city), geonames_city_get_longitude(city) } });
        // The texts were copied into QStrings above, so nothing points into the city any more.
        geonames_city_free(city);
    }
    return towns;
}

PlaceIndex::Point PlaceIndex::pointOf(GeoPosition position)
{
    // Latitude 0 and longitude 90 give (0, 1, 0); longitudes 180 and -180 give the same point, up
    // to rounding.
    const double lat = position.latitude * M_PI / 180;
    const double lon = position.longitude * M_PI / 180;
    return { std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat) };
}

double PlaceIndex::kilometresFromChord(double squaredChord)
{
    // A chord c spans the angle 2 asin(c / 2): a squared chord of 2 is a quarter of the circle,
    // about 10,007 km. Rounding may take c / 2 just past 1 for opposite points, where asin() gives
    // no number, hence the min().
    return 2 * earthRadiusKm * std::asin(std::min(1.0, std::sqrt(squaredChord) / 2));
}

PlaceIndex::PlaceIndex(QVector<Place> places)
    : places_(std::move(places))
{
    order_.resize(std::size_t(places_.size()));
    // places_ keeps its order; only points_ and order_ are rearranged, in step, so that order_
    // leads from a tree position back to its town.
    std::iota(order_.begin(), order_.end(), 0);
    points_.reserve(order_.size());
    for (const Place &p : std::as_const(places_)) {
        points_.push_back(pointOf(p.position));
    }
    build(0, int(order_.size()), 0);
}

const PlaceIndex &PlaceIndex::world()
{
    // Initialised once even when several threads ask at the same time, the others waiting for it.
    // The town names keep the language of that first call.
    static const PlaceIndex index(geonamesTowns());
    return index;
}

void PlaceIndex::build(int begin, int end, int depth)
{
    if (end - begin <= 1) {
        return;
    }
    const int a = depth % 3;
    // A range of 0 to 5 has its node at 2 and its subtrees in [0, 2) and [3, 5).
    const int middle = begin + (end - begin) / 2;
    // Points and their places move together: sort a range of positions by the axis.
    std::vector<int> positions(std::size_t(end - begin));
    std::iota(positions.begin(), positions.end(), begin);
    // Only the median needs its final place, with nothing greater before it and nothing less after
    // it, so a full sort is not needed.
    std::nth_element(positions.begin(), positions.begin() + (middle - begin), positions.end(),
        [&](int l, int r) { return axis(points_[std::size_t(l)], a) < axis(points_[std::size_t(r)], a); });
    // Gathered in copies first, since writing straight into points_ would overwrite points that
    // later positions still name.
    std::vector<Point> points;
    std::vector<int> order;
    points.reserve(positions.size());
    order.reserve(positions.size());
    for (const int p : positions) {
        points.push_back(points_[std::size_t(p)]);
        order.push_back(order_[std::size_t(p)]);
    }
    std::copy(points.begin(), points.end(), points_.begin() + begin);
    std::copy(order.begin(), order.end(), order_.begin() + begin);
    build(begin, middle, depth + 1);
    build(middle + 1, end, depth + 1);
}

void PlaceIndex::search(int begin, int end, int depth, const Point &target, int &best, double &bestSquared) const
{
    if (begin >= end) {
        return;
    }
    const int middle = begin + (end - begin) / 2;
    const Point &node = points_[std::size_t(middle)];
    const double d = squaredDistance(node, target);
    if (d < bestSquared) {
        bestSquared = d;
        best = middle;
    }
    const double delta = axis(target, depth % 3) - axis(node, depth % 3);
    const bool left = delta < 0;
    search(left ? begin : middle + 1, left ? middle : end, depth + 1, target, best, bestSquared);
    // The target's own side was searched first, to bring bestSquared down early. The other side
    // can hold a nearer point only if the splitting plane is nearer than the best so far: with
    // delta 0.3 and bestSquared 0.04, 0.09 rules it out.
    if (delta * delta < bestSquared) {
        search(left ? middle + 1 : begin, left ? end : middle, depth + 1, target, best, bestSquared);
    }
}

NearestPlace PlaceIndex::nearest(GeoPosition position) const
{
    int best = -1;
    double bestSquared = 5; // more than the sphere's widest chord, squared
    search(0, int(points_.size()), 0, pointOf(position), best, bestSquared);
    if (best < 0) {
        return {};
    }
    // The pointer leads into places_, so it holds as long as the index lives.
    return { &places_[order_[std::size_t(best)]], kilometresFromChord(bestSquared) };
}

} // namespace GeneralModule
