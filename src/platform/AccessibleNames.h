#pragma once

#include <QString>

class QComboBox;
class QLabel;
class QWidget;

namespace AccessibleNames {

// The label names the control for a screen reader, as it does on screen (and Alt with its underlined
// letter, if it has one, goes to the control).
void nameByLabel(QLabel &label, QWidget &control);

// A combo box that a screen reader names by `name`, its value being what it shows. Qt names a combo box on
// Linux by its current text, which tells nothing of what is chosen.
void nameCombo(QComboBox &combo, const QString &name);

} // namespace AccessibleNames
