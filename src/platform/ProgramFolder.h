#pragma once

#include <QString>

namespace GeneralModule {
// The folder that holds Album.tpl and lumibook.hlp: the executable's folder in a build tree, else the
// installed data folder.
QString programFolder();
// The same choice for a program in `executableFolder`: the data folder is found beside it as installed
// (bin/../share/lumibook), whatever the prefix, before the folder the build was configured for.
QString programFolderFor(const QString &executableFolder);
void setProgramFolder(const QString &folder);  // for tests
QString albumTemplatePath();
QString helpFilePath();
// Where the folder lists start: the user's Pictures folder, or the home folder when there is none.
QString picturesFolder();
} // namespace GeneralModule
