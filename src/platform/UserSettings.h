#pragma once

#include <QString>

// The per-user settings store: $XDG_CONFIG_HOME/OrvLumibook/OrvLumibook.conf, INI format.
namespace GeneralModule {
QString GetUserSetting(const QString &section, const QString &key);
void SaveUserSetting(const QString &section, const QString &key, const QString &value);
QString userSettingsFile();
} // namespace GeneralModule
