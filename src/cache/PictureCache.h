#pragma once

#include <QString>

#include <array>

// The cache of pictures shown from the CD-ROM: copies named "TEMP<n><file name>" in the cache folder,
// recorded in Image.SourceFile, within a budget in megabytes.
namespace GeneralModule {

constexpr int kCacheListSize = 101;

// What the last count of the cache folder found; kept for the program run.
inline qint64 cacheTotalBytes = 0; // 0: the folder has not been counted yet
inline std::array<QString, kCacheListSize> cacheFiles;
inline qint16 cacheFileCount = 0;

// The path to load a picture from: its cached copy when it has one that still exists, else the picture's
// own path. A copy that has disappeared loses its link.
QString GetBufferedFile(const QString &file);

// Copies a picture just loaded from the CD-ROM into the cache, emptying the cache first when the budget
// would be exceeded. Any failure leaves the picture uncached, silently.
void BufferPicture(const QString &path);

// Forgets the count, so that the next BufferPicture counts the cache folder again.
void ResetCacheCount();

} // namespace GeneralModule
