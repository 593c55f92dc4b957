#pragma once

#include <QIcon>

namespace GeneralModule {
// The program's icon, in the sizes the desktop asks for. Drawn from PNG files, so that it shows without
// the toolkit's SVG support.
QIcon programIcon();
} // namespace GeneralModule
