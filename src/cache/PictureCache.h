#pragma once

#include <QSet>
#include <QString>

// The cache of pictures shown from the CD-ROM: copies named "TEMP<n><file name>" in the cache folder,
// recorded in Image.SourceFile, within a budget in megabytes.
namespace GeneralModule {

// The size of the cache folder's content as last counted, plus the copies made since; kept for the
// program run. 0: the folder has not been counted yet.
inline qint64 cacheTotalBytes = 0;

// The path to load a picture from: its cached copy when it has one that still exists, else the picture's
// own path. A copy that has disappeared loses its link.
QString GetBufferedFile(const QString &file);
// The same path, found without writing to the album: a copy that has disappeared keeps its link.
QString BufferedFileUnchanged(const QString &file);

// The pictures whose rows record a cached copy, found in one look-up of the album.
QSet<QString> PicturesWithCopies();

// Copies a picture just loaded from the CD-ROM into the cache, emptying the cache of its copies first when
// the budget would be exceeded. Any failure leaves the picture uncached, silently.
void BufferPicture(const QString &path);

// Forgets the count, so that the next BufferPicture counts the cache folder again.
void ResetCacheCount();

} // namespace GeneralModule
