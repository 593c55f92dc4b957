#pragma once

#include <QIcon>
#include <QStyle>

// Icons from the desktop's theme, and where the theme has none, the style's own or the program's. Symbolic
// icons are not asked for: they are drawn to be tinted for the palette, which is not done here, and would
// stand dark on a dark button.
QIcon desktopIcon(const QString &name, QStyle::StandardPixmap fallback);
// A magnifying glass with a plus (in) or a minus (out), in the given colour. Always the program's own: themes
// give zoom icons only as symbolic ones, which stand as small dark squares on a dark palette.
QIcon zoomIcon(bool in, const QColor &colour);
