#include "reader/ParagraphLookAhead.h"

#include "selection/ParagraphSearch.h"
#include "store/AlbumAccess.h"
#include "store/Recordset.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

using namespace GeneralModule;

ParagraphLookAhead::ParagraphLookAhead()
{
    pool_.setMaxThreadCount(1);
}

ParagraphLookAhead::~ParagraphLookAhead()
{
    drop();
}

std::optional<ParagraphLookAhead::Stamp> ParagraphLookAhead::albumNow()
{
    if (!dbAlbum || !dbAlbum->isOpen()) {
        return std::nullopt;
    }
    return Stamp { dbAlbum->Opening(), dbAlbum->rowChanges(QStringLiteral("Params")) };
}

bool ParagraphLookAhead::holds(qint32 paragraph) const
{
    return search_ && paragraph_ == paragraph && albumNow() == stamp_;
}

void ParagraphLookAhead::prepare()
{
    const qint32 paragraph = rsParagraph->Fields(QStringLiteral("Id")).toInt();
    if (holds(paragraph)) {
        if (found_) {
            emit ready(paragraph);
        }
        return;
    }
    drop();
    const auto album = albumNow();
    if (!album) {
        return;
    }
    search_ = std::make_shared<ParagraphSearch>(*dbAlbum, *rsParagraph, MaxImages);
    paragraph_ = paragraph;
    stamp_ = *album;
    stop_ = std::make_shared<std::atomic_bool>(false);
    future_ = QtConcurrent::run(&pool_, [search = search_, stop = stop_] { return search->run(*stop); });
    auto *watcher = new QFutureWatcher<std::optional<PictureSelection::Found>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, search = search_.get()] {
        watcher->deleteLater();
        // A later search may have replaced this one meanwhile, or taken it.
        if (search_.get() != search || found_ || !future_.isFinished()) {
            return;
        }
        found_ = future_.result();
        if (!found_ || !holds(paragraph_)) {
            drop();
            return;
        }
        emit ready(paragraph_);
    });
    watcher->setFuture(future_);
}

const PictureSelection::Found *ParagraphLookAhead::found(qint32 paragraph) const
{
    return found_ && holds(paragraph) ? &*found_ : nullptr;
}

std::optional<PictureSelection::Found> ParagraphLookAhead::take(qint32 paragraph)
{
    if (!holds(paragraph)) {
        drop();
        return std::nullopt;
    }
    if (!found_) {
        // What is left of the search against all of it.
        if (!future_.isFinished() && search_->progress() < 0.5) {
            drop();
            return std::nullopt;
        }
        future_.waitForFinished();
        found_ = future_.result();
    }
    std::optional<PictureSelection::Found> taken = std::move(found_);
    drop();
    return taken;
}

void ParagraphLookAhead::drop()
{
    if (stop_) {
        stop_->store(true);
    }
    // The thread ends at its next stretch; nothing waits for it.
    search_.reset();
    stop_.reset();
    future_ = {};
    found_.reset();
    paragraph_ = 0;
}
