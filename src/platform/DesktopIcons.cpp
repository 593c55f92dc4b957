/*
 * Finds icons by theme name, falling back to the style's, and paints the zoom icons itself. Each
 * zoom size is drawn afresh instead of being scaled from one picture, which keeps its lines sharp.
 */
#include "platform/DesktopIcons.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>

namespace {

QPixmap magnifier(int side, bool in, const QColor &colour)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The drawing is laid out on a grid of 16 units: at side 32 a unit is 2 pixels, so the lens
    // spans 3 to 21 and its centre, 6 units, falls on 12.
    const double unit = side / 16.0;
    QPen pen(colour, 1.6 * unit, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    const QRectF lens(1.5 * unit, 1.5 * unit, 9 * unit, 9 * unit);
    p.drawEllipse(lens);
    p.drawLine(QPointF(6 * unit - 2.5 * unit, 6 * unit), QPointF(6 * unit + 2.5 * unit, 6 * unit));
    if (in) {
        p.drawLine(QPointF(6 * unit, 6 * unit - 2.5 * unit), QPointF(6 * unit, 6 * unit + 2.5 * unit));
    }
    pen.setWidthF(2.4 * unit);
    p.setPen(pen);
    p.drawLine(QPointF(10 * unit, 10 * unit), QPointF(14.5 * unit, 14.5 * unit));
    return pixmap;
}

} // namespace

QIcon desktopIcon(const QString &name, QStyle::StandardPixmap fallback)
{
    const QIcon icon = QIcon::fromTheme(name);
    return icon.isNull() ? QApplication::style()->standardIcon(fallback) : icon;
}

QIcon zoomIcon(bool in, const QColor &colour)
{
    QIcon icon;
    for (const int side : { 16, 24, 32, 48, 64 }) {
        icon.addPixmap(magnifier(side, in, colour));
    }
    return icon;
}
