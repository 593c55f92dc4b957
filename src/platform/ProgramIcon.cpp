#include "platform/ProgramIcon.h"

#include <QDir>

namespace GeneralModule {

QIcon programIcon()
{
    // The build renders the icon at each size into the core library's resources.
    QIcon icon;
    const QDir pictures(QStringLiteral(":/icons"));
    for (const QString &name : pictures.entryList(QDir::Files)) {
        icon.addFile(pictures.filePath(name));
    }
    return icon;
}

} // namespace GeneralModule
