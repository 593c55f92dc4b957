#pragma once

#include <QPushButton>

// A window's command button, named as the window names it. Not a default button: Enter in a list or a
// text box must not run a command by surprise.
template <typename Button = QPushButton>
Button *makeButton(QWidget *parent, const char *name, const QString &caption, const QString &tip)
{
    auto *button = new Button(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(tip);
    button->setAutoDefault(false);
    if (caption.isEmpty()) {
        button->setAccessibleName(tip); // a button that shows a picture is named by its tool tip
    }
    return button;
}
