#pragma once

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QSize>
#include <QString>
#include <QThreadPool>

#include <memory>
#include <optional>

// Small copies of the pictures shown, in the user's cache folder, so that a screen seen before comes from them
// instead of from the photographs. A copy is the picture as it was shown (upright, in sRGB) at no more than
// 512 pixels on its long side, in entries of up to 256 pixels and up to 512, and one at the size last shown.
//
// An entry belongs to the picture's path and holds the file's size and modification time: a file changed
// since is never served from it. Each entry is a JPEG file whose first segment (a comment, which any decoder
// steps over) records that key, the natural size of the picture, the copy's size, and the length and checksum
// of the file, so that a file torn by a kill or a crash is known and removed rather than shown. Entries are
// written to a temporary file renamed over the entry, so that a kill leaves the old entry or the new one;
// temporary files left by a kill are removed when the cache opens.
//
// The folder is the user's own: it is refused when it is a symbolic link, belongs to another user or may be
// written by others, and every file in it is opened without following a link and only when it is a plain file
// of the user's. The cache stays within a bound, removing the entries used least recently.
class ThumbnailCache {
public:
    static constexpr int smallSide = 256;
    static constexpr int largeSide = 512;
    // The third entry of a picture: its copy at the size it was last shown at where the entry of that size's
    // class is larger, so that a screen seen again is read without scaling.
    static constexpr int lastShown = 1;
    static constexpr qint64 defaultLimitBytes = 512LL * 1024 * 1024;
    static constexpr int quality = 92;

    // $XDG_CACHE_HOME/Lumibook, ~/.cache/Lumibook without it.
    static QString userFolder();
    // Creates the folder when it is missing; null when it cannot be used safely.
    static std::unique_ptr<ThumbnailCache> open(const QString &folder, qint64 limitBytes = defaultLimitBytes);
    ~ThumbnailCache();
    ThumbnailCache(const ThumbnailCache &) = delete;
    ThumbnailCache &operator=(const ThumbnailCache &) = delete;

    // The original as it is now; nullopt when it cannot be read.
    struct Key {
        QString path;
        qint64 size = 0;
        qint64 modifiedNs = 0;
    };
    static std::optional<Key> keyOf(const QString &path);

    // What an entry holds, read from its first segment alone.
    struct Entry {
        int side = 0; // smallSide, largeSide or lastShown
        QSize natural; // the picture's, upright
        QSize copy; // the copy's
        // Holds every pixel of a picture shown at `target` (a copy of the whole picture holds all sizes).
        bool covers(QSize target) const { return copy == natural || (copy.width() >= target.width() && copy.height() >= target.height()); }
    };
    // The entries of the picture that are current, the smallest first; an entry of an older file is removed.
    // What was read of them is remembered: a picture seen again is not looked for on the disk before it is read.
    QList<Entry> entries(const Key &key);
    // The copy decoded at `target` (which it must cover, or be its own size), in sRGB and upright; null when the
    // entry is gone, stale or damaged (a damaged one is removed). Marks the entry as used.
    QImage picture(const Key &key, const Entry &entry, QSize target);

    // Keeps the picture shown at its size (upright, in sRGB), on a thread of its own; a picture with
    // transparency is not kept, since a JPEG copy would not show it alike. An entry of its class already as
    // large stays, and the picture goes to the entry of the size last shown.
    void keep(const Key &key, QImage shown, QSize natural);
    void waitForWrites();

    // The file of an entry, to look at it; a name is derived from the path alone.
    QString entryFile(const QString &path, int side) const;
    QString folder() const { return folder_; }
    qint64 limitBytes() const { return limit_; }
    // The bytes of the entries, once the folder was counted (at the first write).
    qint64 totalBytes();
    // Pictures served from entries since the cache opened.
    int served() const;

private:
    ThumbnailCache(QString folder, int folderFd, qint64 limitBytes);
    static QString entryName(const QString &path, int side);
    void write(const Key &key, const QImage &shown, QSize natural);
    void countFolder();
    // `path` is the picture's, when known.
    void removeEntry(const QString &name, const QString &path);
    void evictIfOver();

    QString folder_;
    int folderFd_;
    qint64 limit_;
    QThreadPool writer_;
    mutable QMutex mutex_;
    std::optional<qint64> total_; // guarded by mutex_
    QHash<QString, qint64> sizes_; // of the entries by name, once counted; guarded by mutex_
    // The entries of each picture looked at, by path, so that a screen asks the disk once per picture. Entries
    // are written and removed by this cache alone. Guarded by mutex_.
    struct Known {
        qint64 size = 0;
        qint64 modifiedNs = 0;
        QList<Entry> entries;
    };
    QHash<QString, Known> known_;
    void remember(const Key &key, const QList<Entry> &entries);
    int served_ = 0; // guarded by mutex_
    int pendingWrites_ = 0; // guarded by mutex_
};

// The cache that the program's decodes use; none unless installed (the program installs the user's).
ThumbnailCache *thumbnailCache();
void installThumbnailCache(std::unique_ptr<ThumbnailCache> cache);
