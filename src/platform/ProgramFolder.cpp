#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>

namespace {
QString chosenFolder;

bool holdsProgramFiles(const QString &folder)
{
    return QFileInfo::exists(folder + QStringLiteral("/Album.tpl"));
}
} // namespace

namespace GeneralModule {

QString programFolderFor(const QString &executableFolder)
{
    if (holdsProgramFiles(executableFolder)) {
        return executableFolder;
    }
    const QString installed = QDir::cleanPath(executableFolder + u'/' + QStringLiteral(LUMIBOOK_DATA_FROM_BIN));
    return holdsProgramFiles(installed) ? installed : QStringLiteral(LUMIBOOK_DATA_DIR);
}

QString programFolder()
{
    if (chosenFolder.isEmpty()) {
        chosenFolder = programFolderFor(QCoreApplication::applicationDirPath());
    }
    return chosenFolder;
}

void setProgramFolder(const QString &folder)
{
    chosenFolder = folder;
}

QString albumTemplatePath()
{
    return programFolder() + QStringLiteral("/Album.tpl");
}

QString helpFilePath()
{
    return programFolder() + QStringLiteral("/lumibook.hlp");
}

QIcon programIcon()
{
    QIcon icon;
    const QDir pictures(QStringLiteral(":/icons"));
    for (const QString &name : pictures.entryList(QDir::Files)) {
        icon.addFile(pictures.filePath(name));
    }
    return icon;
}

} // namespace GeneralModule
