#pragma once

#include "export/BookPictures.h"
#include "export/BookPlan.h"

#include <QFutureWatcher>
#include <QObject>

#include <memory>
#include <optional>

// Writes a story as a book into an empty folder: plans it paragraph by paragraph on this thread (the album is
// read here only), writes the pictures on every core, then the pages. Everything is written into a hidden folder
// beside the chosen one, which takes the chosen one's place in one step at the end, so a cancelled, failed or
// killed export leaves the folder as it was; what a killed export left is removed by the next one into the
// same folder. Runs from the event loop; `finished` tells the outcome.
class BookExport : public QObject {
    Q_OBJECT
public:
    enum class Outcome { Running, Done, Cancelled, Failed };

    BookExport(QString title, QVector<qint32> chapterIds, QString folder, int longEdge = BookPictures::DefaultLongEdge);
    ~BookExport() override;

    // Empty but for what a killed export may have left in it.
    static bool isEmptyFolder(const QString &folder);
    static QString notEmptyMessage(const QString &folder);

    void start();
    void cancel();

    Outcome outcome() const { return outcome_; }
    const QString &error() const { return error_; }
    // Pictures that could not be read, left out of the book.
    QStringList leftOut() const;
    const BookPlan &plan() const;

signals:
    void planning(int paragraphs, int total);
    void picturesWritten(int pictures, int total);
    void finished();

private:
    void planSome();
    void writePictures();
    void picturesDone();
    void writePages();
    void moveIn();
    bool moveItemByItem();
    void finish(Outcome outcome, const QString &error = {});

    QString title_;
    QVector<qint32> chapterIds_;
    QString folder_;
    int longEdge_;
    std::optional<BookPlanner> planner_;
    struct Staging;
    std::unique_ptr<Staging> staging_;
    QFutureWatcher<BookPictures::Written> watcher_;
    QByteArray randomState_; // taken at the start, given back at the end
    QVector<bool> written_;
    QStringList unreadable_;
    bool cancelled_ = false;
    Outcome outcome_ = Outcome::Running;
    QString error_;
};
