#pragma once

#include "selection/PictureSelection.h"

#include <QFuture>
#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <optional>

class ParagraphSearch;

// The search of the paragraph the reader shows next, made on another thread while the user reads the one shown
// (ParagraphSearch), and kept for the reader's DisplayParagraph as long as the album is not written meanwhile:
// any change to a row but the album's settings (the picture-load guard writes those at every picture) drops it.
class ParagraphLookAhead : public QObject {
    Q_OBJECT
public:
    static constexpr qint32 MaxImages = 30000; // as DisplayParagraph searches

    ParagraphLookAhead();
    ~ParagraphLookAhead() override;

    // Starts the search of the paragraph rsParagraph stands on, unless it is under way or done for the album as
    // it is. On the user interface's thread, as everything here.
    void prepare();
    // What the search of `paragraph` found, when it is done for the album as it is.
    const PictureSelection::Found *found(qint32 paragraph) const;
    // The same, taken out. A search of `paragraph` still under way is waited for when it has read the greater
    // part of the album, and stopped otherwise (the caller searches sooner itself): nothing then.
    std::optional<PictureSelection::Found> take(qint32 paragraph);
    // Stops a search under way and forgets what was found.
    void drop();

signals:
    // A search has found the candidates of `paragraph`.
    void ready(qint32 paragraph);

private:
    struct Stamp {
        quint64 opening = 0;
        quint64 changes = 0;
        bool operator==(const Stamp &) const = default;
    };
    static std::optional<Stamp> albumNow();
    bool holds(qint32 paragraph) const;

    QThreadPool pool_;
    qint32 paragraph_ = 0;
    Stamp stamp_;
    std::shared_ptr<ParagraphSearch> search_;
    std::shared_ptr<std::atomic_bool> stop_;
    QFuture<std::optional<PictureSelection::Found>> future_;
    std::optional<PictureSelection::Found> found_;
};
