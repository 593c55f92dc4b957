#include "reader/DecodePool.h"

#include "cache/PictureCache.h"
#include "reader/BadFileRecovery.h"
#include "store/CommonProcedures.h"
#include "store/EngineError.h"
#include "thumbnails/ShownPictures.h"

#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QPromise>
#include <QThread>

#include <algorithm>
#include <limits>
#include <mutex>
#include <memory>

#include <unistd.h>

namespace {

QString pictureKey(const QString &path, QSize target)
{
    return path + u'|' + QString::number(target.width()) + u'x' + QString::number(target.height());
}

} // namespace

DecodePool::DecodePool()
{
    pool_.setMaxThreadCount(qMax(1, QThread::idealThreadCount()));
}

DecodePool::~DecodePool()
{
    pool_.waitForDone();
}

bool DecodePool::suspect(const QString &file)
{
    if (suspects_.contains(file)) {
        return true;
    }
    // Added first because the whole list is written, and taken off again if writing fails, so that
    // the list matches what was recorded.
    suspects_.append(file);
    try {
        BadFileRecovery::recordSuspects(suspects_);
    } catch (const EngineError &) {
        suspects_.removeLast();
        return false;
    }
    return true;
}

QString DecodePool::resolve(const QString &file)
{
    const auto kept = keptPaths_.find(file);
    if (kept != keptPaths_.end()) {
        // A cached copy that a flush removed since is looked up again.
        if (*kept == file || QFileInfo::exists(*kept)) {
            return *kept;
        }
        keptPaths_.erase(kept);
    }
    QString path = mayHaveCopy(file) ? GeneralModule::GetBufferedFile(file) : file;
    if (lookingAhead_) {
        keptPaths_.insert(file, path);
    }
    return path;
}

bool DecodePool::exists(const QString &path)
{
    // The files of a folder that is gone (a disc out, a folder moved) are missing without a look each.
    const QString folder = GeneralModule::FolderOf(path);
    auto known = folderThere_.constFind(folder);
    if (known == folderThere_.cend()) {
        known = folderThere_.insert(folder, folder.isEmpty() || QFileInfo::exists(folder));
    }
    if (!*known) {
        return false;
    }
    // One look per file and screen: its header and its picture are asked for microseconds apart.
    auto there = fileThere_.constFind(path);
    if (there == fileThere_.cend()) {
        there = fileThere_.insert(path, ::access(QFile::encodeName(path).constData(), F_OK) == 0);
    }
    return *there;
}

bool DecodePool::mayHaveCopy(const QString &file)
{
    // A screen that goes through many candidates (a disc out, a folder moved) asks the album once for the
    // pictures with a copy instead of once per candidate.
    constexpr int lookUpsBeforeList = 64;
    if (!withCopies_ && ++lookUps_ > lookUpsBeforeList) {
        try {
            withCopies_ = GeneralModule::PicturesWithCopies();
        } catch (const EngineError &) {
            return true;
        }
    }
    return !withCopies_ || withCopies_->contains(file);
}

DecodedPicture DecodePool::header(const QString &file, const QString &path)
{
    // A missing file is no suspect, and what was read of a file that disappeared since is not served.
    if (!exists(path)) {
        return DecodedPicture { PictureLoad::Missing, {}, {} };
    }
    const auto kept = keptHeaders_.constFind(path);
    if (kept != keptHeaders_.cend()) {
        return *kept;
    }
    // A picture with a cached copy is no suspect: its file is not read.
    const auto cached = cachedCopies(path);
    if (cached) {
        copiesSeen_.insert(path, *cached);
    } else if (!suspect(file)) {
        return DecodedPicture { PictureLoad::Missing, {}, {} };
    }
    DecodedPicture result = cached ? cached->header() : readPictureSize(path);
    if (lookingAhead_ && result.status == PictureLoad::Loaded) {
        keptHeaders_.insert(path, result);
    }
    return result;
}

QFuture<DecodedPicture> DecodePool::decode(const QString &file, const QString &path, QSize target)
{
    const QString key = pictureKey(path, target);
    const bool gone = !exists(path);
    const auto kept = keptPictures_.find(key);
    if (kept != keptPictures_.end()) {
        QFuture<DecodedPicture> future = *kept;
        if (gone) {
            keptPictures_.erase(kept); // what was read of it before it disappeared is not served
        } else if (lookingAhead_) {
            return future; // already under way
        } else {
            keptPictures_.erase(kept);
            const auto copy = keptCopies_.find(key);
            if (copy != keptCopies_.end()) {
                (*copy)->runOnce(); // not begun yet: decoded here rather than waited for
                keptCopies_.erase(copy);
            }
            return future;
        }
    }
    const auto seen = copiesSeen_.constFind(path);
    const bool fromCopy = !gone && (seen != copiesSeen_.cend() ? seen->show(target) : shownFromThumbnail(path, target));
    if (fromCopy && !nextScreen_) {
        return decodeFromCopy(key, path, target);
    }
    if (gone || (!fromCopy && !suspect(file))) {
        return QtFuture::makeReadyFuture(DecodedPicture { PictureLoad::Missing, {}, {} });
    }
    // A progressive photograph shown small comes in two stages: its early picture (from its first scans) as
    // the future's first result, its exact picture as the last. The early stages of a screen run before any
    // exact one, the largest file first, so that the whole screen shows as soon as the first scans are read;
    // those of a look-ahead run after the screen's.
    const int early = nextScreen_ ? -2 : int(qMin(QFileInfo(path).size() / 65536, qint64(1 << 28)));
    const int exact = nextScreen_ ? -3 : -1;
    const auto promise = std::make_shared<QPromise<DecodedPicture>>();
    QFuture<DecodedPicture> future = promise->future();
    promise->start();
    const auto decodeAt = [path, target](const EarlyPicture &first) {
        return decodeShownPicture(path, [target](QSize) { return target; }, first);
    };
    std::function<void()> firstStage = [this, promise, decodeAt, exact] {
        DecodedPicture picture = decodeAt([](const DecodedPicture &) { return false; });
        const bool exactLater = !picture.exact;
        promise->addResult(std::move(picture));
        if (!exactLater) {
            promise->finish();
            return;
        }
        pool_.start(
            [promise, decodeAt] {
                promise->addResult(decodeAt({}));
                promise->finish();
            },
            exact);
    };
    start(std::move(firstStage), early);
    if (!fromCopy) { // a copy's decode reads no photograph: it holds no suspect
        inFlight_.append(future);
        auto *watcher = new QFutureWatcher<DecodedPicture>(this);
        connect(watcher, &QFutureWatcher<DecodedPicture>::finished, this, [this, watcher] {
            watcher->deleteLater();
            settle();
        });
        watcher->setFuture(future);
    }
    if (lookingAhead_) {
        keptPictures_.insert(key, future);
    }
    return future;
}

void DecodePool::CopyDecode::runOnce()
{
    if (!taken.exchange(true)) {
        promise.addResult(decode());
        promise.finish();
    }
}

QFuture<DecodedPicture> DecodePool::decodeFromCopy(const QString &key, const QString &path, QSize target)
{
    auto copy = std::make_shared<CopyDecode>();
    copy->decode = [path, target] { return decodeShownPicture(path, [target](QSize) { return target; }); };
    copy->promise.start();
    QFuture<DecodedPicture> future = copy->promise.future();
    if (!lookingAhead_) {
        copy->runOnce(); // asked for the screen shown: its result is waited for at once
        return future;
    }
    keptPictures_.insert(key, future);
    keptCopies_.insert(key, copy);
    bool wake = false;
    {
        const std::lock_guard lock(copies_->mutex);
        copies_->waiting.push_back(std::move(copy));
        // This thread wakes two runners at most; each runner wakes two more while pictures wait, so that the
        // wake-ups spread as a tree instead of falling on this thread.
        wake = copies_->runners < qMin(int(copies_->waiting.size()), 2);
        copies_->runners += wake ? 1 : 0;
    }
    if (wake) {
        pool_.start([this] { runCopies(); }, std::numeric_limits<int>::max());
    }
    return future;
}

void DecodePool::runCopies()
{
    for (;;) {
        std::shared_ptr<CopyDecode> copy;
        int wake = 0;
        {
            const std::lock_guard lock(copies_->mutex);
            if (copies_->waiting.empty()) {
                --copies_->runners;
                return;
            }
            copy = std::move(copies_->waiting.front());
            copies_->waiting.pop_front();
            wake = qMax(0, qMin(2, qMin(int(copies_->waiting.size()), pool_.maxThreadCount() - copies_->runners)));
            copies_->runners += wake;
        }
        for (int n = 0; n < wake; ++n) {
            pool_.start([this] { runCopies(); }, std::numeric_limits<int>::max());
        }
        copy->runOnce();
    }
}

void DecodePool::start(std::function<void()> task, int priority)
{
    if (batch_) {
        batch_->push_back({ priority, std::move(task) });
    } else {
        pool_.start(std::move(task), priority);
    }
}

DecodePool::Batch::Batch(DecodePool &pool)
    : pool_(pool)
{
    pool_.batch_.emplace();
}

DecodePool::Batch::~Batch()
{
    pool_.startBatch();
}

void DecodePool::startBatch()
{
    if (!batch_) {
        return;
    }
    std::vector<Waiting> waiting = std::move(*batch_);
    batch_.reset();
    std::stable_sort(waiting.begin(), waiting.end(), [](const Waiting &a, const Waiting &b) { return a.priority > b.priority; });
    for (Waiting &w : waiting) {
        pool_.start(std::move(w.task), w.priority);
    }
}

bool DecodePool::decodeKept(const QString &path, QSize target) const
{
    return keptPictures_.contains(pictureKey(path, target));
}

void DecodePool::beginLookAhead(bool nextScreen)
{
    lookingAhead_ = true;
    nextScreen_ = nextScreen;
}

void DecodePool::endLookAhead()
{
    lookingAhead_ = false;
    nextScreen_ = false;
}

void DecodePool::forgetLookUps()
{
    folderThere_.clear();
    fileThere_.clear();
    copiesSeen_.clear();
    lookUps_ = 0;
    withCopies_.reset();
}

void DecodePool::forgetKept()
{
    forgetLookUps();
    keptPaths_.clear();
    keptHeaders_.clear();
    keptPictures_.clear();
    keptCopies_.clear();
}

void DecodePool::waitIdle()
{
    pool_.waitForDone();
    // The watchers' signals arrive only through the event loop, so the suspects are cleared here
    // directly.
    settle();
}

void DecodePool::settle()
{
    // With two decodes running, the end of the first leaves both files recorded; the end of the
    // second clears them together.
    inFlight_.removeIf([](const QFuture<DecodedPicture> &f) { return f.isFinished(); });
    if (!inFlight_.isEmpty() || suspects_.isEmpty()) {
        return;
    }
    suspects_.clear();
    try {
        BadFileRecovery::recordSuspects({});
    } catch (const EngineError &) {
        // The album went away meanwhile; nothing is left to clear.
    }
}
