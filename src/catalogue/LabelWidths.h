#pragma once

class QWidget;

namespace GeneralModule {
// The widest row label ("Caract" 0 to 3) followed by "M", in the window's font and 0-100 scale.
double MaxCaractLabelWidth(const QWidget &window);
// The same over the characteristic labels "Car" 0 to 11.
double MaxCarLabelWidth(const QWidget &window);
} // namespace GeneralModule
