/*
 * Decides whether a picture's pixels or size come from a cached copy or from the picture file. A
 * look-up needs an installed cache, a key made from the file as it is now, and at least one entry
 * under that key; failing any of these, the plain decoder functions take over. decodeShownPicture
 * also feeds the cache, with pictures decoded from the file and with smaller ones scaled down from
 * a copy.
 */
#include "thumbnails/ShownPictures.h"

#include "thumbnails/ThumbnailCache.h"

#include <algorithm>

bool CachedCopies::show(QSize target) const
{
    return std::any_of(entries.begin(), entries.end(), [&](const ThumbnailCache::Entry &e) { return e.covers(target); });
}

std::optional<CachedCopies> cachedCopies(const QString &path)
{
    ThumbnailCache *cache = thumbnailCache();
    // There is no key for a path that is missing or is not a regular file.
    const auto key = cache ? ThumbnailCache::keyOf(path) : std::nullopt;
    if (!key) {
        return std::nullopt;
    }
    QList<ThumbnailCache::Entry> entries = cache->entries(*key);
    if (entries.isEmpty()) {
        return std::nullopt;
    }
    return CachedCopies { std::move(entries) };
}

DecodedPicture readShownPictureSize(const QString &path)
{
    const auto cached = cachedCopies(path);
    return cached ? cached->header() : readPictureSize(path);
}

bool shownFromThumbnail(const QString &path, QSize target)
{
    const auto cached = cachedCopies(path);
    return cached && cached->show(target);
}

DecodedPicture decodeShownPicture(
    const QString &path, const std::function<QSize(QSize natural)> &shownSize, const EarlyPicture &early)
{
    ThumbnailCache *cache = thumbnailCache();
    const auto key = cache ? ThumbnailCache::keyOf(path) : std::nullopt;
    if (!key) {
        return decodePicture(path, shownSize, early);
    }
    const QList<ThumbnailCache::Entry> entries = cache->entries(*key);
    DecodedPicture result;
    if (entries.isEmpty()) {
        result = decodePicture(path, shownSize, early);
    } else {
        // The entries carry the picture's natural size, so the size to decode is known without
        // opening the picture file.
        const QSize natural = entries.first().natural;
        const QSize target = sizeToDecode(natural, shownSize);
        if (target.isEmpty()) {
            return DecodedPicture { PictureLoad::Loaded, {}, natural }; // no room to show it
        }
        // A copy of the very size first (read without scaling), else the smallest that holds the size.
        QList<ThumbnailCache::Entry> candidates = entries;
        // entries() sorts by area, and the stable partition keeps that order behind an exact
        // match. With copies of 200 x 150, 256 x 192 and 512 x 384 and a target of 256 x 192, the
        // second is tried first and the largest remains as a reserve.
        std::stable_partition(candidates.begin(), candidates.end(), [&](const ThumbnailCache::Entry &e) { return e.copy == target; });
        for (const ThumbnailCache::Entry &entry : candidates) {
            if (entry.covers(target)) {
                QImage image = cache->picture(*key, entry, target);
                // A null image means the copy could not be used: the next candidate is tried, and
                // in the end the file.
                if (!image.isNull()) {
                    if (image.size() != entry.copy) {
                        cache->keep(*key, image, natural); // a smaller copy of its own, read without scaling next time
                    }
                    return DecodedPicture { PictureLoad::Loaded, std::move(image), natural };
                }
            }
        }
        const ThumbnailCache::Entry &largest = entries.last();
        if (early && !largest.covers(target)) {
            // Shown at once from the copy, and sharpened from the file.
            const QImage copy = cache->picture(*key, largest, largest.copy);
            if (!copy.isNull()) {
                DecodedPicture first { PictureLoad::Loaded,
                    copy.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), natural, false };
                // False from the caller means that it wants no more, and the stretched copy,
                // marked as not exact, is the result.
                if (!early(first)) {
                    return first;
                }
            }
        }
        // The target is settled already, so it is asked for whatever natural size the decoder
        // reports.
        result = decodePicture(path, [target](QSize) { return target; });
    }
    // A picture that is not exact stays out of the cache, where it would later be served as a
    // finished copy.
    if (result.status == PictureLoad::Loaded && result.exact) {
        cache->keep(*key, result.image, result.naturalSize);
    }
    return result;
}
