#pragma once

#include <QString>

// The sample story that a newcomer is offered: an album the build writes with pictures it draws, installed
// with the program, and read from a copy in the user's own data folder so that it can be changed.
namespace SampleStory {

inline const QString albumName = QStringLiteral("The Painted Year.alb");
// The installed album names its pictures in this folder, relative to the album; the copy re-points them.
inline const QString pictureFolder = QStringLiteral("pictures/");

// The program folder's "sample" folder, where the build and the package put the sample.
QString installedFolder();
bool isInstalled();
// The user's copy: the sample album and its pictures under the user's data folder, made at the first call
// with its picture paths pointed at the copied pictures, and the same copy (with the user's changes) later.
// Empty when no copy can be made; the user has then been told why.
QString userCopy();
// Whether `file` lies in the folder of the user's copy, which is hidden in the user's data folder.
bool isInUserCopy(const QString &file);

} // namespace SampleStory
