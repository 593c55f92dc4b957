/*
 * Sizes and paints a push button whose icon stands between the first word of the caption and the
 * rest. The caption is split afresh on each use, and the same total width serves both the size
 * hint and the placing, so the room asked for matches what is drawn. Painting lets the style draw
 * an empty button and then sets the three pieces on it.
 */
#include "reader/ZoomButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

// The list has two entries in either case, so callers may index both. "Zoom Out" gives "Zoom" and
// "Out"; a caption without a space leaves the second one empty.
QStringList ZoomButton::words() const
{
    const QString caption = text();
    const qsizetype space = caption.indexOf(QLatin1Char(' '));
    if (space < 0) {
        return { caption, QString() };
    }
    return { caption.left(space), caption.mid(space + 1).trimmed() };
}

// As wide as the space and the icon's spacing a plain button would give, split on both sides of the icon.
int ZoomButton::gap() const
{
    // The 1 rounds the half up: a space 5 pixels wide gives (5 + 4 + 1) / 2 = 5.
    return (fontMetrics().horizontalAdvance(QLatin1Char(' ')) + 4 + 1) / 2;
}

int ZoomButton::contentWidth() const
{
    const QStringList w = words();
    return fontMetrics().horizontalAdvance(w[0]) + gap() + iconSize().width() + gap()
        + fontMetrics().horizontalAdvance(w[1]);
}

QSize ZoomButton::sizeHint() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const QSize content(contentWidth(), qMax(fontMetrics().height(), iconSize().height()));
    return style()->sizeFromContents(QStyle::CT_PushButton, &option, content, this);
}

QSize ZoomButton::minimumSizeHint() const
{
    // Keeps a layout from squeezing the button below its whole caption.
    return sizeHint();
}

ZoomButton::Parts ZoomButton::parts() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect inside = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    const QStringList w = words();
    const QFontMetrics metrics = fontMetrics();
    const int textHeight = metrics.height();
    const int textTop = inside.top() + (inside.height() - textHeight) / 2;
    const QSize icon = iconSize();
    // Centred as a whole; where the button is too narrow, it starts at the left rather than lose the first word.
    int x = inside.left() + qMax(0, (inside.width() - contentWidth()) / 2);
    Parts parts;
    parts.firstWord = QRect(x, textTop, metrics.horizontalAdvance(w[0]), textHeight);
    // QRect::right() is the last pixel inside the rectangle, hence the 1 before the gap.
    x = parts.firstWord.right() + 1 + gap();
    parts.icon = QRect(QPoint(x, inside.top() + (inside.height() - icon.height()) / 2), icon);
    x = parts.icon.right() + 1 + gap();
    parts.secondWord = QRect(x, textTop, metrics.horizontalAdvance(w[1]), textHeight);
    return parts;
}

void ZoomButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QPalette::ColorRole role = QPalette::ButtonText;
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    // Without text and icon the style draws just the button itself; otherwise the caption would
    // appear twice.
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButton, option);
    const Parts p = parts();
    const QStringList w = words();
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    painter.drawItemText(p.firstWord, flags, option.palette, isEnabled(), w[0], role);
    painter.drawItemPixmap(p.icon, Qt::AlignCenter, icon().pixmap(iconSize(), devicePixelRatio(), mode));
    painter.drawItemText(p.secondWord, flags, option.palette, isEnabled(), w[1], role);
}
