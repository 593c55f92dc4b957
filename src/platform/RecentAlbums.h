#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The albums opened last, as the user's settings keep them, and the desktop's list of files used lately.
namespace RecentAlbums {

constexpr int kept = 8;

// The albums opened last, the latest first; those since removed are still listed.
QStringList list();
// The folders of those albums, without repeats, for the file dialogs' history.
QStringList folders();
// Puts `album` first in the list, and tells the desktop it was used now.
void remember(const QString &album);

// $XDG_DATA_HOME/recently-used.xbel, the freedesktop list of files used lately.
QString desktopListFile();
// Adds `file` to that list, or marks it used again, keeping every other entry as it is. The list is written
// beside itself and renamed over, so that a reader never sees it half written; a list that cannot be read
// is left alone. False when nothing was written.
bool addToDesktopList(const QString &file, const QString &list = desktopListFile(),
    const QDateTime &now = QDateTime::currentDateTimeUtc());

} // namespace RecentAlbums
