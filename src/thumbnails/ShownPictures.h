#pragma once

#include "catalogue/PictureDecoder.h"
#include "thumbnails/ThumbnailCache.h"

#include <optional>

// The decodes of the pictures shown, through the thumbnail cache when one is installed: a picture whose copy
// holds the pixels of its shown size comes from the copy, and the picture file is not read at all; one
// shown larger than its copy comes from the file, the copy standing in early where the caller can show a
// picture twice. Each exact picture decoded from a file is kept in the cache, off the caller's thread.

// What the cache holds of a picture as its file is now.
struct CachedCopies {
    QList<ThumbnailCache::Entry> entries; // never empty
    DecodedPicture header() const { return DecodedPicture { PictureLoad::Loaded, {}, entries.first().natural }; }
    // True when the picture shown at `target` comes from a copy alone.
    bool show(QSize target) const;
};
// Nullopt when there is no copy (or no cache).
std::optional<CachedCopies> cachedCopies(const QString &path);

// The natural size, from the cached copy or else from the file's header.
DecodedPicture readShownPictureSize(const QString &path);

// True when the picture shown at `target` comes from its cached copy alone.
bool shownFromThumbnail(const QString &path, QSize target);

// decodePicture, taking the cached copy first.
DecodedPicture decodeShownPicture(
    const QString &path, const std::function<QSize(QSize natural)> &shownSize, const EarlyPicture &early = {});
