/*
 * Reads and writes text settings in one INI file, opening a new QSettings on its path for each
 * call, so nothing is held between calls.
 */
#include "platform/UserSettings.h"

#include <QDir>
#include <QSettings>

namespace GeneralModule {

QString userSettingsFile()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An unset and an empty variable both read as empty, so both fall back to the home folder.
    if (config.isEmpty()) {
        config = QDir::homePath() + QStringLiteral("/.config");
    }
    return config + QStringLiteral("/OrvLumibook/OrvLumibook.conf");
}

QString GetUserSetting(const QString &section, const QString &key)
{
    QSettings settings(userSettingsFile(), QSettings::IniFormat);
    return settings.value(section + u'/' + key).toString();
}

void SaveUserSetting(const QString &section, const QString &key, const QString &value)
{
    QSettings settings(userSettingsFile(), QSettings::IniFormat);
    settings.setValue(section + u'/' + key, value);
    settings.sync();
}

} // namespace GeneralModule
