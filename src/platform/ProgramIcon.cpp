#include "platform/ProgramIcon.h"

#include <QtGlobal>

// Outside any namespace, as the resource system requires.
static void initProgramResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace GeneralModule {

QIcon programIcon()
{
    // The resources live in a static library: nothing would pull them into the program otherwise.
    initProgramResources();
    QIcon icon;
    for (const int size : { 16, 24, 32, 48, 64, 128, 256 }) {
        icon.addFile(QStringLiteral(":/icons/lumibook-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

} // namespace GeneralModule
