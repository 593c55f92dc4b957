#pragma once

#include <QString>

namespace GeneralModule {
// The folder that holds Album.tpl and lumibook.hlp: the executable's folder in a build tree, else the
// installed data folder.
QString programFolder();
void setProgramFolder(const QString &folder);  // for tests
QString albumTemplatePath();
QString helpFilePath();
// Where the folder lists start: the user's Pictures folder, or the home folder when there is none.
QString picturesFolder();
} // namespace GeneralModule
