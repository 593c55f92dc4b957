/*
 * Each question goes to the implementation given to setDialogs, or to the default when that is
 * null. Both pointers are borrowed, so an object must outlive its installation.
 */
#include "platform/Dialogs.h"

#include <stdexcept>

namespace {
Dialogs *defaultDialogs = nullptr;
Dialogs *current = nullptr;
} // namespace

namespace GeneralModule {

Dialogs &dialogs()
{
    Dialogs *d = current ? current : defaultDialogs;
    if (!d) {
        throw std::logic_error("no dialogs installed");
    }
    return *d;
}

Dialogs *setDialogs(Dialogs *d)
{
    Dialogs *previous = current;
    current = d;
    return previous;
}

void setDefaultDialogs(Dialogs *d) { defaultDialogs = d; }

QString programTitle() { return QStringLiteral("Lumibook"); }

} // namespace GeneralModule
