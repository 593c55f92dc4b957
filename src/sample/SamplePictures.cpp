/*
 * Paints sixteen sample pictures and returns each with its file name, legend and index values.
 * drawSamplePictures holds a table of plans, gives each plan a fresh image, painter and random
 * generator, and calls its drawing function, which builds the scene, often from shared helpers
 * such as sky, hills and tree. Places and sizes are mostly fractions of the picture, so a scene
 * follows its format. What is painted later covers what came before, so the order of calls decides
 * what is seen. Most helpers set the painter's pen and brush and leave them changed for the code
 * after them.
 */
#include "sample/SamplePictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

constexpr QSize landscape(1024, 683);
constexpr QSize upright(683, 1024);

using Drawing = std::function<void(QPainter &, QSizeF, QRandomGenerator &)>;

// The gradient ends at the given bottom, but the rectangle covers the whole picture: below that
// line the horizon colour goes on, so no spot stays unpainted. With 0.7 on a height of 683 the
// change of colour ends at about 478.
void sky(QPainter &p, QSizeF s, double bottom, QColor top, QColor horizon)
{
    QLinearGradient g(0, 0, 0, s.height() * bottom);
    g.setColorAt(0, top);
    g.setColorAt(1, horizon);
    p.fillRect(QRectF(0, 0, s.width(), s.height()), g);
}

// The glow is a second circle of three times the radius, going from alpha 110 in the middle to
// nothing at its rim. The solid disc has to be painted after it to stay clear. A radius of 41
// gives a glow of 123.
void sun(QPainter &p, QPointF centre, double radius, QColor colour)
{
    QRadialGradient glow(centre, radius * 3);
    QColor halo = colour;
    halo.setAlpha(110);
    glow.setColorAt(0, halo);
    glow.setColorAt(1, Qt::transparent);
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(centre, radius * 3, radius * 3);
    p.setBrush(colour);
    p.drawEllipse(centre, radius, radius);
}

// A wavy band from height `y` (a fraction of the picture) down to the bottom.
void hills(QPainter &p, QSizeF s, double y, double amplitude, double waves, double phase, QColor colour)
{
    // The path starts in the bottom left corner and ends in the bottom right one, so that closing
    // it fills everything below the wave.
    QPainterPath path(QPointF(0, s.height()));
    for (int x = 0; x <= 64; ++x) {
        const double fx = x / 64.0;
        // The waves count full periods across the picture, and the phase shifts them by parts of a
        // period. With y 0.58 and amplitude 0.05 the edge moves between 0.53 and 0.63 of the
        // height, about 362 to 430 pixels of 683. A positive sine lies lower, as y grows
        // downwards.
        const double h = y + amplitude * std::sin((fx * waves + phase) * 2 * std::numbers::pi);
        path.lineTo(fx * s.width(), h * s.height());
    }
    path.lineTo(s.width(), s.height());
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(path);
}

// Covers the picture from the horizon down, so whatever is to be seen below that line must be
// painted afterwards. It leaves its translucent white pen set.
void sea(QPainter &p, QSizeF s, double horizon, QColor near, QColor far, QRandomGenerator &random)
{
    QLinearGradient g(0, s.height() * horizon, 0, s.height());
    g.setColorAt(0, far);
    g.setColorAt(1, near);
    p.fillRect(QRectF(0, s.height() * horizon, s.width(), s.height() * (1 - horizon)), g);
    p.setPen(QPen(QColor(255, 255, 255, 90), 2));
    for (int i = 0; i < 60; ++i) {
        const double y = s.height() * (horizon + (1 - horizon) * random.bounded(1.0));
        const double x = s.width() * random.bounded(1.0);
        // The glints get longer towards the viewer: with the horizon at 0.55 they measure 32
        // pixels there and up to 50 at the bottom edge.
        const double w = 10 + 40 * (y / s.height());
        p.drawLine(QPointF(x, y), QPointF(x + w, y));
    }
}

void cloud(QPainter &p, QPointF at, double size, QColor colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(at, size, size * 0.6);
    p.drawEllipse(at + QPointF(size * 0.8, size * 0.1), size * 0.8, size * 0.5);
    p.drawEllipse(at + QPointF(-size * 0.8, size * 0.15), size * 0.7, size * 0.45);
}

void stars(QPainter &p, QSizeF s, double bottom, int count, QRandomGenerator &random)
{
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        // bounded(135) gives 0 to 134, so alpha stays between 120 and 254 and the brightness
        // varies without passing 255.
        p.setBrush(QColor(255, 255, 240, 120 + random.bounded(135)));
        const double r = 0.6 + random.bounded(1.8);
        p.drawEllipse(QPointF(s.width() * random.bounded(1.0), s.height() * bottom * random.bounded(1.0)), r, r);
    }
}

// The foot is the point where the trunk meets the ground, and sizes are shares of the height. The
// trunk is painted first, as the crown then hides its upper part. With no blossoms the function
// takes nothing from the random generator.
void tree(QPainter &p, QPointF foot, double height, QColor crown, QRandomGenerator &random, int blossoms = 0)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(96, 64, 40));
    p.drawRect(QRectF(foot.x() - height * 0.05, foot.y() - height * 0.5, height * 0.1, height * 0.5));
    const QPointF centre(foot.x(), foot.y() - height * 0.68);
    p.setBrush(crown);
    for (int i = 0; i < 7; ++i) {
        const double a = i * 2 * std::numbers::pi / 7;
        p.drawEllipse(centre + QPointF(std::cos(a), std::sin(a)) * height * 0.2, height * 0.2, height * 0.18);
    }
    p.drawEllipse(centre, height * 0.25, height * 0.23);
    p.setBrush(QColor(255, 235, 245));
    for (int i = 0; i < blossoms; ++i) {
        const double a = random.bounded(2 * std::numbers::pi);
        // The distance stays under 0.4 of the height, about as far as the crown reaches sideways.
        // As distances and not areas are spread evenly, the blossoms lie closer together near the
        // middle.
        const double r = random.bounded(height * 0.4);
        p.drawEllipse(centre + QPointF(std::cos(a), std::sin(a)) * r, height * 0.012, height * 0.012);
    }
}

void firTree(QPainter &p, QPointF foot, double height, QColor colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(80, 55, 35));
    // The trunk is 0.15 of the height and the crown starts at 0.12, so the two overlap and no gap
    // shows.
    p.drawRect(QRectF(foot.x() - height * 0.04, foot.y() - height * 0.15, height * 0.08, height * 0.15));
    p.setBrush(colour);
    p.drawPolygon(QPolygonF({ foot + QPointF(-height * 0.25, -height * 0.12), foot + QPointF(0, -height),
        foot + QPointF(height * 0.25, -height * 0.12) }));
}

// The foot is the left corner of the base, not its middle; the peak stands half the width further
// right.
void mountain(QPainter &p, QPointF foot, double width, double height, QColor rock)
{
    const QPointF peak = foot + QPointF(width / 2, -height);
    p.setPen(Qt::NoPen);
    p.setBrush(rock);
    p.drawPolygon(QPolygonF({ foot, peak, foot + QPointF(width, 0) }));
    p.setBrush(QColor(250, 250, 255));
    // The snow reaches 0.3 of the way down, and its outer corners lie on the slopes because both
    // distances shrink by the same share. For a width of 200 and a height of 100 they are 30 to
    // each side and 30 below the peak; the inner points, 22.5 and 25.5 below, make the edge
    // jagged.
    const double cap = 0.3;
    p.drawPolygon(
        QPolygonF({ peak + QPointF(-width / 2 * cap, height * cap), peak, peak + QPointF(width / 2 * cap, height * cap),
            peak + QPointF(width * 0.05, height * cap * 0.75), peak + QPointF(-width * 0.05, height * cap * 0.85) }));
}

void boat(QPainter &p, QPointF at, double size, QColor sail)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 70, 40));
    p.drawPolygon(QPolygonF({ at + QPointF(-size, 0), at + QPointF(size, 0), at + QPointF(size * 0.7, size * 0.3),
        at + QPointF(-size * 0.7, size * 0.3) }));
    p.setBrush(sail);
    p.drawPolygon(QPolygonF({ at + QPointF(-size * 0.05, -size * 0.05), at + QPointF(-size * 0.05, -size * 1.6),
        at + QPointF(-size * 0.9, -size * 0.05) }));
    p.drawPolygon(QPolygonF({ at + QPointF(size * 0.05, -size * 0.05), at + QPointF(size * 0.05, -size * 1.3),
        at + QPointF(size * 0.7, -size * 0.05) }));
}

void drawHillsAtDawn(QPainter &p, QSizeF s, QRandomGenerator &)
{
    sky(p, s, 0.7, QColor(120, 150, 210), QColor(255, 200, 150));
    // The disc spans 0.49 to 0.61 of the height, and the first hills, whose edge is near 0.58 at
    // this spot, cover its lower part.
    sun(p, QPointF(s.width() * 0.7, s.height() * 0.55), s.height() * 0.06, QColor(255, 230, 160));
    hills(p, s, 0.58, 0.05, 1.3, 0.1, QColor(120, 170, 110));
    hills(p, s, 0.7, 0.06, 0.9, 0.6, QColor(80, 140, 70));
    hills(p, s, 0.85, 0.04, 1.7, 0.3, QColor(50, 110, 50));
}

void drawMeadow(QPainter &p, QSizeF s, QRandomGenerator &random)
{
    sky(p, s, 0.5, QColor(90, 160, 230), QColor(190, 225, 250));
    cloud(p, QPointF(s.width() * 0.25, s.height() * 0.18), s.height() * 0.07, Qt::white);
    hills(p, s, 0.5, 0.03, 1.1, 0.2, QColor(110, 180, 80));
    const QColor flowers[] = { QColor(250, 220, 60), Qt::white, QColor(230, 80, 120), QColor(160, 110, 230) };
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 500; ++i) {
        const double y = s.height() * (0.56 + 0.44 * random.bounded(1.0));
        // Flowers grow towards the viewer: radius 1.86 at 0.56 of the height, 4.5 at the bottom.
        // None is placed above 0.56, because the hills' edge comes down to 0.53.
        const double r = 1.5 + 6 * (y / s.height() - 0.5);
        p.setBrush(flowers[random.bounded(4)]);
        p.drawEllipse(QPointF(s.width() * random.bounded(1.0), y), r, r);
    }
}

void drawBlossomTree(QPainter &p, QSizeF s, QRandomGenerator &random)
{
    sky(p, s, 0.8, QColor(150, 200, 240), QColor(230, 240, 250));
    hills(p, s, 0.82, 0.02, 0.8, 0.4, QColor(120, 180, 90));
    tree(p, QPointF(s.width() * 0.5, s.height() * 0.86), s.height() * 0.75, QColor(240, 170, 200), random, 260);
}

void drawShower(QPainter &p, QSizeF s, QRandomGenerator &random)
{
    sky(p, s, 0.65, QColor(90, 95, 110), QColor(170, 175, 185));
    for (int i = 0; i < 5; ++i) {
        cloud(p, QPointF(s.width() * (0.1 + 0.2 * i), s.height() * (0.15 + 0.05 * (i % 2))), s.height() * 0.1,
            QColor(110 + 10 * i, 115 + 10 * i, 125 + 10 * i));
    }
    hills(p, s, 0.7, 0.05, 1.2, 0.5, QColor(70, 110, 70));
    p.setPen(QPen(QColor(200, 210, 230, 140), 1.5));
    for (int i = 0; i < 300; ++i) {
        const QPointF a(s.width() * random.bounded(1.0), s.height() * (0.2 + 0.75 * random.bounded(1.0)));
        p.drawLine(a, a + QPointF(-6, 22));
    }
}

void drawSeaAtNoon(QPainter &p, QSizeF s, QRandomGenerator &random)
{
    sky(p, s, 0.55, QColor(40, 120, 220), QColor(170, 215, 250));
    sun(p, QPointF(s.width() * 0.3, s.height() * 0.16), s.height() * 0.07, QColor(255, 250, 210));
    sea(p, s, 0.55, QColor(20, 70, 140), QColor(60, 140, 200), random);
    // A lighthouse far off on the point.
    p.setBrush(QColor(90, 90, 80));
    p.drawEllipse(QPointF(s.width() * 0.88, s.height() * 0.56), s.width() * 0.08, s.height() * 0.02);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(s.width() * 0.875, s.height() * 0.47, s.width() * 0.012, s.height() * 0.08));
    p.setBrush(QColor(200, 40, 40));
    p.drawRect(QRectF(s.width() * 0.875, s.height() * 0.5, s.width() * 0.012, s.height() * 0.02));
}

void drawLighthouse(QPainter &p, QSizeF s, QRandomGenerator &random)
{
    sky(p, s, 0.7, QColor(60, 120, 200), QColor(200, 225, 245));
    sea(p, s, 0.7, QColor(20, 60, 120), QColor(60, 130, 190), random);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(100, 95, 85));
    p.drawEllipse(QPointF(s.width() * 0.5, s.height() * 0.8), s.width() * 0.35, s.height() * 0.07);
    const double base = s.height() * 0.78;
    const double top = s.height() * 0.22;
    const double cx = s.width() * 0.5;
    for (int band = 0; band < 6; ++band) {
        // Each band ends where the next begins: its upper half-width, 0.085 of the width for band
        // 0, is the lower one of band 1. The tower narrows from 0.09 to 0.06 over the six bands,
        // with near white on the even ones and red on the odd ones.
        const double y0 = base - (base - top) * band / 6.0;
        const double y1 = base - (base - top) * (band + 1) / 6.0;
        const double w0 = 0.09 - 0.03 * band / 6.0;
        const double w1 = 0.09 - 0.03 * (band + 1) / 6.0;
        p.setBrush(band % 2 ? QColor(200, 40, 40) : QColor(245, 245, 240));
        p.drawPolygon(QPolygonF({ QPointF(cx - s.width() * w0, y0), QPointF(cx + s.width() * w0, y0),
            QPointF(cx + s.width() * w1, y1), QPointF(cx - s.width() * w1, y1) }));
    }
    p.setBrush(QColor(255, 230, 120));
    p.drawRect(QRectF(cx - s.width() * 0.05, top - s.height() * 0.06, s.width() * 0.1, s.height() * 0.06));
    p.setBrush(QColor(60, 60, 60));
    p.drawPolygon(QPolygonF({ QPointF(cx - s.width() * 0.07, top - s.height() * 0.06),
        QPointF(cx, top - s.height() * 0.11), QPointF(cx + s.width() * 0.07, top - s.height() * 0.06) }));
}

void drawSailingBoats(QPainter &p, QSizeF s, QRandomGenerator &random)
{
    sky(p, s, 0.5, QColor(80, 150, 230), QColor(200, 230, 250));
    cloud(p, QPointF(s.width() * 0.7, s.height() * 0.15), s.height() * 0.06, Qt::white);
    sea(p, s, 0.5, QColor(25, 80, 150), QColor(70, 150, 210), random);
    const QColor sails[] = { Qt::white, QColor(240, 200, 80), QColor(220, 80, 60) };
    for (int i = 0; i < 3; ++i) {
        // Boat 0 is at (0.2, 0.62) with size 0.05, boat 1 at (0.5, 0.72) with 0.07 and boat 2 at
        // (0.8, 0.62) with 0.09 of the height. A further boat would need a further sail colour.
        boat(p, QPointF(s.width() * (0.2 + 0.3 * i), s.height() * (0.62 + 0.1 * (i % 2))),
            s.height() * (0.05 + 0.02 * i), sails[i]);
    }
}

void drawSunset(QPainter &p, QSizeF s, QRandomGenerator &random)
{
    sky(p, s, 0.6, QColor(90, 50, 120), QColor(250, 140, 60));
    sun(p, QPointF(s.width() * 0.5, s.height() * 0.6), s.height() * 0.1, QColor(255, 190, 80));
    sea(p, s, 0.6, QColor(60, 30, 70), QColor(200, 100, 60), random);
    // Takes off the pen that sea() left, or the bars of the reflection would get a pale outline.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 12; ++i) {
        // The reflection fades and narrows downwards: alpha goes from 180 to 48 and the width from
        // 0.12 to 0.032, between 0.62 and 0.95 of the height. At step 15 both would reach 0, so
        // the loop has little room to grow.
        p.setBrush(QColor(255, 200, 110, 180 - 12 * i));
        const double w = s.width() * (0.12 - 0.008 * i);
        p.drawRect(QRectF(s.width() * 0.5 - w / 2, s.height() * (0.62 + 0.03 * i), w, s.height() * 0.01));
    }
}

void drawAutumnForest(QPainter &p, QSizeF s, QRandomGenerator &random)
{
    sky(p, s, 0.6, QColor(150, 170, 190), QColor(230, 215, 190));
    hills(p, s, 0.75, 0.02, 1.0, 0.2, QColor(140, 100, 50));
    const QColor leaves[] = { QColor(220, 120, 30), QColor(200, 60, 30), QColor(230, 180, 40), QColor(160, 90, 40) };
    for (int i = 0; i < 14; ++i) {
        const double x = s.width() * (0.03 + 0.07 * i + 0.02 * random.bounded(1.0));
        tree(p, QPointF(x, s.height() * (0.8 + 0.1 * (i % 3))), s.height() * (0.35 + 0.15 * random.bounded(1.0)),
            leaves[random.bounded(4)], random);
    }
}

void drawFallingLeaves(QPainter &p, QSizeF s, QRandomGenerator &random)
{
    sky(p, s, 1.0, QColor(250, 230, 190), QColor(200, 140, 90));
    const QColor leaves[] = { QColor(220, 120, 30), QColor(190, 50, 30), QColor(240, 190, 50) };
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 70; ++i) {
        // The leaf is drawn around the origin, so translate sets its place and rotate turns it
        // about its own middle. Without save and restore, each leaf's move and turn would add to
        // those of the leaves before.
        p.save();
        p.translate(s.width() * random.bounded(1.0), s.height() * random.bounded(1.0));
        p.rotate(random.bounded(360.0));
        p.setBrush(leaves[random.bounded(3)]);
        const double size = 10 + random.bounded(24.0);
        p.drawEllipse(QPointF(0, 0), size, size * 0.45);
        p.restore();
    }
}

void drawSnowyMountains(QPainter &p, QSizeF s, QRandomGenerator &random)
{
    sky(p, s, 0.7, QColor(60, 110, 190), QColor(200, 220, 240));
    mountain(p, QPointF(-s.width() * 0.1, s.height() * 0.8), s.width() * 0.6, s.height() * 0.55, QColor(110, 110, 130));
    mountain(p, QPointF(s.width() * 0.3, s.height() * 0.8), s.width() * 0.7, s.height() * 0.65, QColor(90, 95, 115));
    mountain(p, QPointF(s.width() * 0.65, s.height() * 0.8), s.width() * 0.5, s.height() * 0.45, QColor(120, 120, 140));
    p.fillRect(QRectF(0, s.height() * 0.8, s.width(), s.height() * 0.2), QColor(240, 245, 250));
    for (int i = 0; i < 9; ++i) {
        firTree(p, QPointF(s.width() * (0.05 + 0.11 * i), s.height() * (0.9 + 0.05 * random.bounded(1.0))),
            s.height() * 0.18, QColor(30, 80, 50));
    }
}

void drawMoonAndStars(QPainter &p, QSizeF s, QRandomGenerator &random)
{
    sky(p, s, 1.0, QColor(5, 10, 40), QColor(30, 50, 100));
    stars(p, s, 0.9, 300, random);
    const QPointF moon(s.width() * 0.72, s.height() * 0.28);
    sun(p, moon, s.height() * 0.09, QColor(245, 240, 215));
    p.setBrush(QColor(220, 215, 190));
    // The spots are given in pixels and must stay within the disc, whose radius is about 61. They
    // have no outline because sun() left the pen off.
    p.drawEllipse(moon + QPointF(-15, 10), 12, 10);
    p.drawEllipse(moon + QPointF(20, -18), 8, 7);
    hills(p, s, 0.88, 0.03, 1.4, 0.7, QColor(10, 15, 30));
}

void drawNorthernLights(QPainter &p, QSizeF s, QRandomGenerator &random)
{
    sky(p, s, 1.0, QColor(5, 15, 30), QColor(20, 40, 60));
    stars(p, s, 0.7, 180, random);
    for (int band = 0; band < 4; ++band) {
        QPainterPath path;
        for (int x = 0; x <= 64; ++x) {
            const double fx = x / 64.0;
            const QPointF at(fx * s.width(),
                s.height() * (0.3 + 0.08 * band + 0.08 * std::sin((fx * 1.5 + band * 0.3) * 2 * std::numbers::pi)));
            // A new path stands at the origin, so the first point must be a move; a line would
            // join the curve to the picture's corner.
            x == 0 ? path.moveTo(at) : path.lineTo(at);
        }
        p.setPen(QPen(QColor(band % 2 ? 120 : 60, 255, band % 2 ? 200 : 140, 70), s.height() * 0.06, Qt::SolidLine,
            Qt::RoundCap));
        // Otherwise drawPath would also fill the open curve with the brush that stars() left.
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
    p.setPen(Qt::NoPen);
    mountain(p, QPointF(-s.width() * 0.05, s.height()), s.width() * 0.5, s.height() * 0.22, QColor(15, 20, 35));
    mountain(p, QPointF(s.width() * 0.4, s.height()), s.width() * 0.7, s.height() * 0.28, QColor(10, 15, 30));
}

void drawCircles(QPainter &p, QSizeF s, QRandomGenerator &)
{
    p.fillRect(QRectF(QPointF(0, 0), s), QColor(20, 20, 40));
    const QPointF centre(s.width() / 2, s.height() / 2);
    p.setPen(Qt::NoPen);
    // Largest first, as each circle covers the middle of the one before; counting up would leave
    // only the biggest in sight. Radii go from 0.48 of the height down to 0.04, so the outermost
    // still fits.
    for (int i = 12; i > 0; --i) {
        p.setBrush(QColor::fromHsvF(i / 12.0, 0.7, 0.95));
        p.drawEllipse(centre, s.height() * 0.04 * i, s.height() * 0.04 * i);
    }
}

void drawStripes(QPainter &p, QSizeF s, QRandomGenerator &)
{
    p.fillRect(QRectF(QPointF(0, 0), s), Qt::white);
    p.setPen(Qt::NoPen);
    const double w = s.width() / 10;
    // A stripe's foot lies 0.6 of the height, about 410 pixels or four stripes, left of its top.
    // So the loop has to run past 10 to fill the bottom right corner: stripe 13 covers the bottom
    // edge from about 921 to 1024.
    for (int i = -6; i < 16; ++i) {
        // Adding 6 keeps the value from going below 0, which is no valid hue. The colours repeat
        // after seven stripes: stripe 1 gives 7 / 7, wrapped to 0, the colour of stripe -6.
        p.setBrush(QColor::fromHsvF(std::fmod((i + 6) / 7.0, 1.0), 0.75, 0.95));
        p.drawPolygon(QPolygonF({ QPointF(i * w, 0), QPointF((i + 1) * w, 0),
            QPointF((i + 1) * w - s.height() * 0.6, s.height()), QPointF(i * w - s.height() * 0.6, s.height()) }));
    }
}

void drawMosaic(QPainter &p, QSizeF s, QRandomGenerator &random)
{
    const int columns = 8;
    const int rows = 12;
    const double w = s.width() / columns;
    const double h = s.height() / rows;
    p.setPen(QPen(QColor(30, 30, 30), 3));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            p.setBrush(QColor::fromHsvF(random.bounded(1.0), 0.4 + random.bounded(0.5), 0.6 + random.bounded(0.4)));
            p.drawRect(QRectF(c * w, r * h, w, h));
        }
    }
}

struct Plan {
    const char *file;
    QSize size;
    const char *legend;
    // Season, Time of day, Weather; Subject, Colour, Mood; the same for what else is seen; Place, Setting.
    QStringList values;
    Drawing draw;
};

} // namespace

QVector<SamplePicture> drawSamplePictures()
{
    // Builds twelve values in a fixed order: six from the first list, three from the second, a
    // dash, then place and setting. An empty second list becomes three dashes, as for blossom.jpg.
    // The padding comes only after both lists, so the first needs six entries, with a dash for one
    // that does not apply, or the later ones would move up.
    const auto v = [](std::initializer_list<const char *> first, std::initializer_list<const char *> second,
                       const char *place, const char *setting) {
        QStringList values;
        for (const char *value : first) {
            values.append(QString::fromUtf8(value));
        }
        for (const char *value : second) {
            values.append(QString::fromUtf8(value));
        }
        while (values.size() < 9) {
            values.append(QStringLiteral("-"));
        }
        return values << QStringLiteral("-") << QString::fromUtf8(place) << QString::fromUtf8(setting);
    };
    // Order matters in two ways: the pictures are returned in it, and each one's seed follows from
    // its position.
    const Plan plans[] = {
        { "hills-at-dawn.jpg", landscape, "Green hills at sunrise",
            v({ "spring", "dawn", "sunny", "hills", "green", "calm" }, { "sun", "gold", "calm" }, "hills", "outdoors"),
            drawHillsAtDawn },
        { "meadow.jpg", landscape, "A meadow full of flowers",
            v({ "spring", "day", "sunny", "flowers", "green", "bright" }, { "hills", "green", "bright" }, "hills",
                "outdoors"),
            drawMeadow },
        { "blossom.jpg", upright, "An apple tree in blossom",
            v({ "spring", "day", "sunny", "tree", "pink", "bright" }, {}, "hills", "outdoors"), drawBlossomTree },
        { "shower.jpg", landscape, "An April shower over the hills",
            v({ "spring", "day", "rainy", "clouds", "grey", "wild" }, { "hills", "green", "wild" }, "hills",
                "outdoors"),
            drawShower },
        { "sea-at-noon.jpg", landscape, "The sea at noon",
            v({ "summer", "day", "sunny", "sea", "blue", "bright" }, { "lighthouse", "white", "calm" }, "coast",
                "outdoors"),
            drawSeaAtNoon },
        { "lighthouse.jpg", upright, "The lighthouse on the point",
            v({ "summer", "day", "sunny", "lighthouse", "red", "calm" }, { "sea", "blue", "calm" }, "coast",
                "outdoors"),
            drawLighthouse },
        { "sailing-boats.jpg", landscape, "Sailing boats in the bay",
            v({ "summer", "day", "windy", "boats", "white", "bright" }, { "sea", "blue", "bright" }, "coast",
                "outdoors"),
            drawSailingBoats },
        { "sunset.jpg", landscape, "The sun going down over the water",
            v({ "summer", "dusk", "clear", "sun", "orange", "calm" }, { "sea", "gold", "calm" }, "coast", "outdoors"),
            drawSunset },
        { "autumn-forest.jpg", landscape, "The forest turning to gold",
            v({ "autumn", "day", "cloudy", "forest", "orange", "calm" }, {}, "forest", "outdoors"), drawAutumnForest },
        { "falling-leaves.jpg", upright, "Leaves on the wind",
            v({ "autumn", "day", "windy", "leaves", "red", "wild" }, {}, "forest", "outdoors"), drawFallingLeaves },
        { "snowy-mountains.jpg", landscape, "Snow on the mountains",
            v({ "winter", "day", "snowy", "mountains", "white", "calm" }, { "forest", "green", "calm" }, "mountains",
                "outdoors"),
            drawSnowyMountains },
        { "moon-and-stars.jpg", landscape, "The moon among the stars",
            v({ "winter", "night", "clear", "moon", "blue", "dreamy" }, { "stars", "white", "dreamy" }, "sky",
                "outdoors"),
            drawMoonAndStars },
        { "northern-lights.jpg", landscape, "Lights dancing in the northern sky",
            v({ "winter", "night", "clear", "northern lights", "green", "dreamy" }, { "mountains", "blue", "dreamy" },
                "sky", "outdoors"),
            drawNorthernLights },
        { "circles.jpg", landscape, "Circles inside circles",
            v({ "winter", "night", "-", "circles", "rainbow", "dreamy" }, {}, "nowhere", "dream"), drawCircles },
        { "stripes.jpg", landscape, "Stripes of every colour",
            v({ "winter", "night", "-", "stripes", "rainbow", "bright" }, {}, "nowhere", "dream"), drawStripes },
        { "mosaic.jpg", upright, "A mosaic of coloured squares",
            v({ "winter", "night", "-", "squares", "rainbow", "dreamy" }, {}, "nowhere", "dream"), drawMosaic },
    };
    QVector<SamplePicture> pictures;
    // Seeds count from 1, so the last of the sixteen plans gets 16; a plan put in the middle
    // changes the random parts of those after it.
    quint32 seed = 1;
    for (const Plan &plan : plans) {
        QImage image(plan.size, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QRandomGenerator random(seed++); // the same pictures at every build
        plan.draw(painter, QSizeF(plan.size), random);
        // Painting ends before the image goes into the list, because copying a QImage that is
        // still being painted on makes a full copy of its pixels.
        painter.end();
        pictures.append({ QString::fromUtf8(plan.file), QString::fromUtf8(plan.legend), plan.values, image });
    }
    return pictures;
}
