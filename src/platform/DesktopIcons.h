#pragma once

#include <QIcon>
#include <QStyle>

// Icons from the desktop's theme, under their usual names or their symbolic ones, and where the theme has
// none, the style's own or the program's.
QIcon desktopIcon(const QString &name, QStyle::StandardPixmap fallback);
// A magnifying glass with a plus (in) or a minus (out), in the given colour where the theme has none.
QIcon zoomIcon(bool in, const QColor &colour);
