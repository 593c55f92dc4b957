/*
 * Locates the data folder by testing for Album.tpl and builds the template and help paths from it.
 * The first lookup is cached in chosenFolder for later calls.
 */
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString chosenFolder;

bool holdsProgramFiles(const QString &folder) { return QFileInfo::exists(folder + QStringLiteral("/Album.tpl")); }
} // namespace

namespace GeneralModule {

QString programFolderFor(const QString &executableFolder)
{
    if (holdsProgramFiles(executableFolder)) {
        return executableFolder;
    }
    // cleanPath folds the "..": /opt/bin with ../share/lumibook gives /opt/share/lumibook.
    const QString installed = QDir::cleanPath(executableFolder + u'/' + QStringLiteral(LUMIBOOK_DATA_FROM_BIN));
    // The configured folder is the last resort and is returned without a test.
    return holdsProgramFiles(installed) ? installed : QStringLiteral(LUMIBOOK_DATA_DIR);
}

QString programFolder()
{
    if (chosenFolder.isEmpty()) {
        chosenFolder = programFolderFor(QCoreApplication::applicationDirPath());
    }
    return chosenFolder;
}

// An empty folder clears the cache, so the next programFolder() searches again.
void setProgramFolder(const QString &folder) { chosenFolder = folder; }

QString albumTemplatePath() { return programFolder() + QStringLiteral("/Album.tpl"); }

QString helpFilePath() { return programFolder() + QStringLiteral("/lumibook.hlp"); }

QString picturesFolder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return !pictures.isEmpty() && QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

} // namespace GeneralModule
