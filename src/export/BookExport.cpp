#include "export/BookExport.h"

#include "export/BookHtml.h"
#include "platform/Random.h"
#include "store/EngineError.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QtConcurrent>

#include <numeric>

namespace {

constexpr int kPlanningSliceMs = 50; // then the event loop runs, so that Cancel is pressed at once

bool writeText(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) >= 0 && file.flush();
}

// Beside the chosen folder, hidden; inside it when its parent cannot be written (the root of a stick).
std::unique_ptr<QTemporaryDir> stagingFor(const QString &folder)
{
    const QFileInfo info(folder);
    auto beside = std::make_unique<QTemporaryDir>(
        info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral("-export-XXXXXX"));
    if (beside->isValid() && !info.fileName().isEmpty()) {
        return beside;
    }
    auto inside = std::make_unique<QTemporaryDir>(folder + QStringLiteral("/.lumibook-export-XXXXXX"));
    return inside->isValid() ? std::move(inside) : nullptr;
}

} // namespace

bool BookExport::isEmptyFolder(const QString &folder)
{
    const QDir dir(folder);
    return dir.exists() && dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

QString BookExport::notEmptyMessage(const QString &folder)
{
    return QStringLiteral("The folder %1 is not empty.").arg(QDir::toNativeSeparators(folder)) + u'\n'
        + QStringLiteral("Please choose an empty folder for the book.");
}

BookExport::BookExport(QString title, QVector<qint32> chapterIds, QString folder, int longEdge)
    : title_(std::move(title))
    , chapterIds_(std::move(chapterIds))
    , folder_(QDir::cleanPath(folder))
    , longEdge_(longEdge)
{
    connect(&watcher_, &QFutureWatcherBase::progressValueChanged, this,
        [this](int done) { emit picturesWritten(done, int(written_.size())); });
    connect(&watcher_, &QFutureWatcherBase::finished, this, &BookExport::picturesDone);
}

BookExport::~BookExport()
{
    // The workers write into the staging folder: they end before it is removed.
    watcher_.cancel();
    watcher_.waitForFinished();
}

QStringList BookExport::leftOut() const
{
    return planner_ ? planner_->plan().leftOut + unreadable_ : unreadable_;
}

const BookPlan &BookExport::plan() const
{
    static const BookPlan none;
    return planner_ ? planner_->plan() : none;
}

void BookExport::start()
{
    if (!QDir(folder_).exists()) {
        finish(Outcome::Failed, QStringLiteral("The folder %1 does not exist.").arg(QDir::toNativeSeparators(folder_)));
        return;
    }
    if (!isEmptyFolder(folder_)) {
        finish(Outcome::Failed, notEmptyMessage(folder_));
        return;
    }
    staging_ = stagingFor(folder_);
    if (!staging_ || !QDir(staging_->path()).mkdir(QLatin1String(BookHtml::PictureFolder))) {
        finish(Outcome::Failed,
            QStringLiteral("The book cannot be written in %1.").arg(QDir::toNativeSeparators(folder_)));
        return;
    }
    randomState_ = GeneralModule::randomState();
    try {
        planner_.emplace(title_, chapterIds_);
    } catch (const EngineError &e) {
        finish(Outcome::Failed, e.userMessage());
        return;
    }
    QTimer::singleShot(0, this, &BookExport::planSome);
}

void BookExport::cancel()
{
    cancelled_ = true;
    watcher_.cancel();
}

void BookExport::planSome()
{
    QElapsedTimer slice;
    slice.start();
    try {
        while (!cancelled_ && planner_->planNext()) {
            emit planning(planner_->paragraphsPlanned(), planner_->paragraphCount());
            if (slice.elapsed() >= kPlanningSliceMs) {
                QTimer::singleShot(0, this, &BookExport::planSome);
                return;
            }
        }
    } catch (const EngineError &e) {
        finish(Outcome::Failed, e.userMessage());
        return;
    }
    if (cancelled_) {
        finish(Outcome::Cancelled);
        return;
    }
    writePictures();
}

void BookExport::writePictures()
{
    const BookPlan *plan = &planner_->plan();
    const int total = int(plan->pictures.size());
    written_.fill(false, total);
    emit picturesWritten(0, total);
    if (cancelled_) {
        finish(Outcome::Cancelled);
        return;
    }
    if (total == 0) {
        picturesDone();
        return;
    }
    QVector<int> pictures(total);
    std::iota(pictures.begin(), pictures.end(), 0);
    const QString folder = staging_->path() + u'/' + QLatin1String(BookHtml::PictureFolder) + u'/';
    const int longEdge = longEdge_;
    watcher_.setFuture(QtConcurrent::mapped(std::move(pictures), [plan, folder, longEdge](int i) {
        const BookPicture &p = plan->pictures[i];
        return BookPictures::writeCopy(p.source, folder + p.name, longEdge);
    }));
}

void BookExport::picturesDone()
{
    if (cancelled_) {
        watcher_.waitForFinished();
        finish(Outcome::Cancelled);
        return;
    }
    const BookPlan &plan = planner_->plan();
    const QFuture<BookPictures::Written> future = watcher_.future();
    for (int i = 0; i < written_.size(); ++i) {
        switch (future.resultAt(i)) {
        case BookPictures::Written::Done:
            written_[i] = true;
            break;
        case BookPictures::Written::Unreadable:
            unreadable_.append(plan.pictures[i].file);
            break;
        case BookPictures::Written::Failed:
            finish(Outcome::Failed,
                QStringLiteral("The picture %1 could not be written into the book.")
                    .arg(QDir::toNativeSeparators(plan.pictures[i].file)));
            return;
        }
    }
    writePages();
}

void BookExport::writePages()
{
    const BookPlan &plan = planner_->plan();
    const QString folder = staging_->path() + u'/';
    bool ok = writeText(folder + QStringLiteral("style.css"), BookHtml::styleSheet())
        && writeText(folder + QStringLiteral("index.html"), BookHtml::indexPage(plan));
    for (int c = 0; ok && c < plan.chapters.size(); ++c) {
        ok = writeText(folder + plan.chapters[c].page, BookHtml::chapterPage(plan, c, written_, longEdge_));
    }
    if (!ok) {
        finish(Outcome::Failed,
            QStringLiteral("The pages of the book cannot be written in %1.").arg(QDir::toNativeSeparators(folder_)));
        return;
    }
    moveIn();
}

void BookExport::moveIn()
{
    // Something may have come into the folder meanwhile: a book is never written over it.
    QStringList present
        = QDir(folder_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    present.removeOne(QFileInfo(staging_->path()).fileName()); // when it lies inside
    if (!present.isEmpty()) {
        finish(Outcome::Failed, notEmptyMessage(folder_));
        return;
    }
    const QDir staging(staging_->path());
    QDir dir;
    QStringList moved;
    for (const QString &name : staging.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (!dir.rename(staging.filePath(name), folder_ + u'/' + name)) {
            for (const QString &back : moved) {
                dir.rename(folder_ + u'/' + back, staging.filePath(back));
            }
            finish(Outcome::Failed,
                QStringLiteral("The book cannot be moved into %1.").arg(QDir::toNativeSeparators(folder_)));
            return;
        }
        moved.append(name);
    }
    finish(Outcome::Done);
}

void BookExport::finish(Outcome outcome, const QString &error)
{
    if (!randomState_.isEmpty()) {
        GeneralModule::setRandomState(randomState_); // the reader draws the numbers it would have drawn
    }
    staging_.reset(); // what is left of it
    outcome_ = outcome;
    error_ = error;
    emit finished();
}
