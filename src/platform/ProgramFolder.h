#pragma once

#include <QString>

namespace GeneralModule {
// The folder that holds Album.tpl and lumibook.hlp: the executable's folder in a build tree, else the
// installed data folder.
QString programFolder();
void setProgramFolder(const QString &folder);  // for tests
QString albumTemplatePath();
QString helpFilePath();
} // namespace GeneralModule
