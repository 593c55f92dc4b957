#pragma once

#include "selection/PictureSelection.h"
#include "store/Criteria.h"
#include "store/Database.h"

#include <atomic>
#include <optional>

// The search of SelectParagraphPictures made on another thread: made ready on the user interface's thread from
// the paragraph's record, it reads the album through statements of its own (Database::BackgroundRead), a
// stretch of the picture table at a time, and finds the same candidates in the same order.
class ParagraphSearch {
public:
    // The paragraph's linked pictures and criteria, at most MaxImages candidates. `paragraph` stands on a
    // paragraph row. Throws EngineError as the search itself would.
    ParagraphSearch(Database &db, const Recordset &paragraph, qint32 MaxImages);

    // On any thread, once. Nothing when `stop` is set, the album was closed or the engine failed meanwhile
    // (SelectParagraphPictures, made again, reports the failure).
    std::optional<PictureSelection::Found> run(const std::atomic_bool &stop);
    // How much of the picture table has been read, from 0 to 1.
    double progress() const { return progress_.load(); }

    // Picture rows read in one run of the connection: the user interface waits at most for one stretch.
    static constexpr qint64 Stretch = 4096;

private:
    Database::BackgroundRead read_;
    SqlCondition linked_;
    SqlCondition images_; // empty: every picture
    qint32 max_;
    std::atomic<double> progress_ { 0 };
};
