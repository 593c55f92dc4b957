#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString chosenFolder;
}

namespace GeneralModule {

QString programFolder()
{
    if (chosenFolder.isEmpty()) {
        const QString exeFolder = QCoreApplication::applicationDirPath();
        chosenFolder = QFileInfo::exists(exeFolder + QStringLiteral("/Album.tpl")) ? exeFolder : QStringLiteral(LUMIBOOK_DATA_DIR);
    }
    return chosenFolder;
}

void setProgramFolder(const QString &folder) { chosenFolder = folder; }

QString albumTemplatePath() { return programFolder() + QStringLiteral("/Album.tpl"); }

QString helpFilePath() { return programFolder() + QStringLiteral("/lumibook.hlp"); }

QString picturesFolder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return !pictures.isEmpty() && QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

} // namespace GeneralModule
