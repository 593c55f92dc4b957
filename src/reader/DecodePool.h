#pragma once

#include "catalogue/PictureDecoder.h"
#include "thumbnails/ShownPictures.h"

#include <QFuture>
#include <QHash>
#include <QObject>
#include <QPromise>
#include <QSet>
#include <QStringList>
#include <QThreadPool>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// Decodes the reader's pictures at the size they are shown at, on a pool of one thread per core. Every file
// whose header or picture is being read is a suspect in "BadFile" until the pool is idle again, so that a
// picture that brings the program down is found at the next activation (BadFileRecovery). A missing file is
// read from nowhere and is no suspect: a screen that passes over thousands of them writes nothing for them.
//
// What a look-ahead reads and decodes is kept for the screen that follows (one screen at most): that screen
// takes its headers and pictures from here instead of reading them again, as long as their files are still
// there.
class DecodePool : public QObject {
    Q_OBJECT
public:
    DecodePool();
    ~DecodePool() override;

    // The path to read a picture from: its cached copy or itself (GetBufferedFile).
    QString resolve(const QString &file);
    // The header's natural size, read on this thread. `file` as the album holds it, `path` where it is read.
    DecodedPicture header(const QString &file, const QString &path);
    // The picture, or an early picture first (not exact) and the exact one as the future's last result.
    QFuture<DecodedPicture> decode(const QString &file, const QString &path, QSize target);

    // The decodes asked for while a batch lives wait for its end (or for startBatch), and then start all
    // together, the largest file first, so that the longest decode of a screen never starts last.
    class Batch {
    public:
        explicit Batch(DecodePool &pool);
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        DecodePool &pool_;
    };
    void startBatch();

    // Adds to what an earlier look-ahead kept; the decodes for the `nextScreen` come after the shown one's.
    void beginLookAhead(bool nextScreen);
    void endLookAhead();
    void forgetKept();
    // What it found of folders and cached copies is valid for one screen: a disc put back, a copy made
    // meanwhile count at the next.
    void forgetLookUps();
    bool decodeKept(const QString &path, QSize target) const;
    int keptPictures() const { return int(keptPictures_.size()); }

    // Clears the suspects once nothing is being read any more.
    void settle();
    // Waits for the decodes in flight, so that another window's own guard cannot overwrite the suspects.
    void waitIdle();

    int threadCount() const { return pool_.maxThreadCount(); }

private:
    bool exists(const QString &path);
    bool mayHaveCopy(const QString &file);
    // False when "BadFile" cannot be written: no decoding without it.
    bool suspect(const QString &file);
    void start(std::function<void()> task, int priority);
    // A picture from its cached copy takes a moment and reads no photograph, so it holds no suspect. Asked for
    // the screen shown, it is decoded on this thread at once; asked ahead, it starts at once on runners of the
    // pool, ahead of the photographs, and is decoded by the thread that asks for it if no runner began it.
    QFuture<DecodedPicture> decodeFromCopy(const QString &key, const QString &path, QSize target);
    void runCopies();
    struct CopyDecode {
        std::atomic<bool> taken { false };
        QPromise<DecodedPicture> promise;
        std::function<DecodedPicture()> decode;
        void runOnce();
    };

    struct Waiting {
        int priority;
        std::function<void()> task;
    };
    std::optional<std::vector<Waiting>> batch_;

    struct CopyDecodes {
        std::mutex mutex;
        std::deque<std::shared_ptr<CopyDecode>> waiting;
        int runners = 0;
    };
    std::unique_ptr<CopyDecodes> copies_ = std::make_unique<CopyDecodes>();
    QThreadPool pool_;
    QStringList suspects_;
    QList<QFuture<DecodedPicture>> inFlight_;
    bool lookingAhead_ = false;
    bool nextScreen_ = false;
    QHash<QString, QString> keptPaths_; // by file
    QHash<QString, DecodedPicture> keptHeaders_; // by path
    QHash<QString, QFuture<DecodedPicture>> keptPictures_; // by path and size
    QHash<QString, std::shared_ptr<CopyDecode>> keptCopies_; // those of keptPictures_ decoded from copies
    QHash<QString, bool> folderThere_; // whether each folder looked at for this screen exists
    QHash<QString, bool> fileThere_; // and each file
    QHash<QString, CachedCopies> copiesSeen_; // by path, as its header was read for this screen
    int lookUps_ = 0; // of cached copies since the last forgetLookUps()
    std::optional<QSet<QString>> withCopies_; // the pictures with a cached copy, once a screen asked for many
};
