#pragma once

#include "selection/PictureSelection.h"

#include <QHash>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

#include <utility>

// The story as a book: its chapters in reading order, each paragraph with the pictures the reader would
// show for it and its text as the reader's legend reads beside them.
struct BookPicture {
    QString file; // as the album holds it
    QString source; // where it is read: its cached copy, or itself
    QSize naturalSize; // after the EXIF orientation
    QString name; // its file name in the book's picture folder
};

struct BookIllustration {
    int picture = 0; // in BookPlan::pictures
    QString text; // the paragraph's text with its markers expanded for this picture
    QString legend; // the picture's legend
};

struct BookParagraph {
    QVector<BookIllustration> illustrations; // linked pictures first
    QString text; // the text as it reads beside no picture
};

struct BookChapter {
    QString name;
    QString page; // its file name in the book
    QVector<BookParagraph> paragraphs;
};

struct BookPlan {
    QString title;
    QVector<BookChapter> chapters;
    QVector<BookPicture> pictures; // each picture once, however often it is shown
    QStringList leftOut; // pictures that could not be read, in the order met
};

// A file name safe on every file system: lower-case ASCII letters, digits and dashes, at most 40 of them,
// `fallback` when nothing is left.
QString safeFileName(const QString &text, const QString &fallback);

// The album's name: its file name without folder and extension.
QString albumBookTitle();

// Plans a book one paragraph at a time, so that a long story never freezes the window. The pictures come
// from a selection of its own, so the reader's lists, its history of pictures shown and pickAtRandom stay as
// they were; the album is only read.
class BookPlanner {
public:
    // One screen of the reader at its opening zoom level: one row, in a 16:10 window, 0-100 units.
    static constexpr int ScreenRows = 1;
    static constexpr double ScreenGridHeight = 85;
    static constexpr QSize ScreenPixels { 1600, 1000 };

    // Chapters that name no row are left out.
    BookPlanner(QString title, const QVector<qint32> &chapterIds);

    int paragraphCount() const { return int(queue_.size()); }
    int paragraphsPlanned() const { return next_; }
    // Plans the next paragraph; false when every paragraph is planned. Engine errors propagate.
    bool planNext();
    const BookPlan &plan() const { return plan_; }

private:
    int pictureFor(const QString &file, const QString &source, QSize naturalSize);
    void leaveOut(const QString &file);

    BookPlan plan_;
    QVector<std::pair<int, qint32>> queue_; // chapter, paragraph
    int next_ = 0;
    PictureSelection selection_;
    QHash<QString, int> pictures_; // by the album's key of the file
};
