#pragma once

#include "selection/PictureSelection.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <list>
#include <memory>
#include <optional>

class ParagraphSearch;

// The searches of the paragraphs the reader may show next (Right, Page Down), made on another thread while the
// user reads the one shown (ParagraphSearch), one after the other, and kept for the reader's DisplayParagraph
// as long as the album is not written meanwhile: any change to a row but the album's settings (the
// picture-load guard writes those at every picture) drops them.
class ParagraphLookAhead : public QObject {
    Q_OBJECT
public:
    static constexpr qint32 MaxImages = 30000; // as DisplayParagraph searches

    ParagraphLookAhead();
    ~ParagraphLookAhead() override;

    // Starts the searches of these paragraphs, in this order, but those under way or done for the album as it
    // is, and stops the others. On the user interface's thread, as everything here.
    void prepare(const QList<qint32> &paragraphs);
    // What the search of `paragraph` found, when it is done for the album as it is.
    const PictureSelection::Found *found(qint32 paragraph) const;
    // The same, taken out. A search of `paragraph` still under way is waited for when it has read the greater
    // part of the album, and stopped otherwise (the caller searches sooner itself): nothing then.
    std::optional<PictureSelection::Found> take(qint32 paragraph);

signals:
    // A search has found the candidates of `paragraph`.
    void ready(qint32 paragraph);

private:
    struct Stamp {
        quint64 opening = 0;
        quint64 changes = 0;
        bool operator==(const Stamp &) const = default;
    };
    struct Search {
        qint32 paragraph = 0;
        Stamp stamp;
        std::shared_ptr<ParagraphSearch> search;
        std::shared_ptr<std::atomic_bool> stop;
        QFuture<std::optional<PictureSelection::Found>> future;
        std::optional<PictureSelection::Found> found;
    };
    static std::optional<Stamp> albumNow();
    // The search of `paragraph` that still holds for the album as it is; the others are stopped.
    std::list<Search>::iterator current(qint32 paragraph);
    void start(qint32 paragraph, Stamp album);
    std::list<Search>::iterator stop(std::list<Search>::iterator search);

    QThreadPool pool_;
    std::list<Search> searches_;
};
