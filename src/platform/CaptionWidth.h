#pragma once

#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

// The width at which the style draws a push button's whole caption (and its icon): its text's width and
// the button's own margins, without the style's usual minimum width.
inline int captionWidth(const QPushButton &button)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.rect = QRect(0, 0, 1000, 100);
    const QRect contents = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    QString shown = button.text();
    shown.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&'); // mnemonics
    int needed = button.fontMetrics().horizontalAdvance(shown);
    if (!button.icon().isNull()) {
        needed += button.iconSize().width() + 4;
    }
    return needed + option.rect.width() - contents.width() + 2; // whole pixels either side
}
