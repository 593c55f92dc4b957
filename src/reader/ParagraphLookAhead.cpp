/*
 * Searches the pictures of paragraphs ahead of need, one search at a time on a background thread.
 * prepare starts a search for the paragraphs that have none, a watcher stores its result and emits
 * ready, and found lends that result while take hands it over and ends the search. A result counts
 * only while the album still has the stamp the search was started with.
 */
#include "reader/ParagraphLookAhead.h"

#include "reader/StoryWalk.h"
#include "selection/ParagraphSearch.h"
#include "store/AlbumAccess.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

using namespace GeneralModule;

ParagraphLookAhead::ParagraphLookAhead()
{
    pool_.setMaxThreadCount(1);
}

ParagraphLookAhead::~ParagraphLookAhead()
{
    for (auto it = searches_.begin(); it != searches_.end();) {
        it = stop(it);
    }
}

std::optional<ParagraphLookAhead::Stamp> ParagraphLookAhead::albumNow()
{
    if (!dbAlbum || !dbAlbum->isOpen()) {
        return std::nullopt;
    }
    return Stamp { dbAlbum->Opening(), dbAlbum->rowChanges(QStringLiteral("Params")) };
}

// The thread and the watcher share the flag with the entry, so an entry can be erased while its
// search still runs.
std::list<ParagraphLookAhead::Search>::iterator ParagraphLookAhead::stop(std::list<Search>::iterator search)
{
    // Its thread ends at its next stretch; nothing waits for it.
    search->stop->store(true);
    return searches_.erase(search);
}

// Also drops the outdated searches it passes on the way, so an iterator held from before may not
// survive a call.
std::list<ParagraphLookAhead::Search>::iterator ParagraphLookAhead::current(qint32 paragraph)
{
    const auto album = albumNow();
    for (auto it = searches_.begin(); it != searches_.end();) {
        if (!album || it->stamp != *album) {
            it = stop(it);
        } else if (it->paragraph == paragraph) {
            return it;
        } else {
            ++it;
        }
    }
    return searches_.end();
}

void ParagraphLookAhead::prepare(const QList<qint32> &paragraphs)
{
    for (auto it = searches_.begin(); it != searches_.end();) {
        it = paragraphs.contains(it->paragraph) ? std::next(it) : stop(it);
    }
    for (const qint32 paragraph : paragraphs) {
        const auto held = current(paragraph);
        if (held != searches_.end()) {
            // A search still under way needs nothing here: its watcher emits ready once it has
            // found something.
            if (held->found) {
                emit ready(paragraph);
            }
            continue;
        }
        const auto album = albumNow();
        if (album && StoryWalk::findParagraph(paragraph)) {
            start(paragraph, *album);
        }
    }
}

void ParagraphLookAhead::start(qint32 paragraph, Stamp album)
{
    Search &s = searches_.emplace_back();
    s.paragraph = paragraph;
    s.stamp = album;
    s.search = std::make_shared<ParagraphSearch>(*dbAlbum, *rsParagraph, MaxImages);
    s.stop = std::make_shared<std::atomic_bool>(false);
    s.future = QtConcurrent::run(&pool_, [search = s.search, stop = s.stop] { return search->run(*stop); });
    auto *watcher = new QFutureWatcher<std::optional<PictureSelection::Found>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, stopped = s.stop, paragraph] {
        watcher->deleteLater();
        if (stopped->load()) {
            return; // stopped meanwhile, or taken
        }
        const auto it = current(paragraph);
        // The same paragraph may have been searched anew meanwhile; comparing the flag pointers
        // tells this search from its successor.
        if (it == searches_.end() || it->stop != stopped) {
            return;
        }
        it->found = it->future.result();
        if (!it->found) {
            stop(it);
            return;
        }
        emit ready(paragraph);
    });
    watcher->setFuture(s.future);
}

// The pointer is valid only until its entry is dropped, which prepare and take do, and current too
// once the album has changed.
const PictureSelection::Found *ParagraphLookAhead::found(qint32 paragraph) const
{
    const auto album = albumNow();
    for (const Search &s : searches_) {
        if (s.paragraph == paragraph && s.found && album && s.stamp == *album) {
            return &*s.found;
        }
    }
    return nullptr;
}

std::optional<PictureSelection::Found> ParagraphLookAhead::take(qint32 paragraph)
{
    const auto it = current(paragraph);
    if (it == searches_.end()) {
        return std::nullopt;
    }
    std::optional<PictureSelection::Found> taken = std::move(it->found);
    // What is left of a search under way against all of it.
    if (!taken && (it->future.isFinished() || it->search->progress() >= 0.5)) {
        // result() blocks until the search ends: one at 0.6 is waited for, one at 0.3 is given up
        // and nullopt returned. The stop comes afterwards because raising the flag earlier would
        // cut the search short.
        taken = it->future.result();
    }
    stop(it);
    return taken;
}
