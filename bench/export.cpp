// Exporting a chapter of 50 paragraphs, each illustrated by a 12-megapixel photograph, as a book for web
// browsers, against plain Qt decoding the same pictures at the book's size and encoding them, divided over
// the cores.
#include "Photograph.h"
#include "RatioMain.h"

#include "export/BookExport.h"
#include "platform/ProgramFolder.h"
#include "store/AlbumAccess.h"

#include "TestSupport.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentMap>

using namespace GeneralModule;

namespace {

// Also the number of pictures the finished export must have in its plan, as each paragraph shows
// one.
const int kParagraphs = 50;

// The album both benchmarks work from. The list of picture paths is kept beside it, so the
// baseline can decode the very files the chapter shows without asking the album.
struct Story {
    QTemporaryDir dir;
    QStringList pictures;
    qint32 chapter = 0;
    int books = 0;

    Story()
    {
        setProgramFolder(QStringLiteral(LUMIBOOK_BUILD_DIR));
        const QString photograph = writePhotograph(dir.filePath(QStringLiteral("photograph.jpg")));
        const QString album = dir.filePath(QStringLiteral("Story.alb"));
        QFile::copy(albumTemplatePath(), album);
        QFile::setPermissions(album, QFile::ReadOwner | QFile::WriteOwner);
        OpenAlbum(album);
        chapter = fixtures::addChapters({ QStringLiteral("Journey") }).first();
        QStringList texts;
        for (int n = 0; n < kParagraphs; ++n) {
            texts.append(QStringLiteral("Day %1: <[Picture Legend]>").arg(n + 1));
        }
        const QVector<qint32> paragraphs = fixtures::addParagraphs(chapter, texts);
        for (int n = 0; n < kParagraphs; ++n) {
            // One photograph under fifty names; each paragraph shows its own, linked, and nothing else.
            const QString file = dir.filePath(QStringLiteral("IMG_%1.JPG").arg(n, 4, 10, QLatin1Char('0')));
            // Links instead of copies: fifty distinct paths for the album and the export, yet one
            // file on disk. Each path is still opened and decoded separately by the baseline.
            QFile::link(photograph, file);
            fixtures::addPicture(file, {}, QStringLiteral("Picture %1").arg(n + 1));
            pictures.append(file);
            // Moves to the paragraph just added; Edit() and Update() then change that record. The
            // link row below carries the same path string as the picture in the index.
            rsParagraph->FindFirst(QStringLiteral("[Id]=%1").arg(paragraphs[n]));
            rsParagraph->Edit();
            rsParagraph->Fields(QStringLiteral("Car0")) = QStringLiteral("none");
            rsParagraph->Update();
            rsLinkedImages->AddNew();
            rsLinkedImages->Fields(QStringLiteral("ParagraphId")) = paragraphs[n];
            rsLinkedImages->Fields(QStringLiteral("File")) = file;
            rsLinkedImages->Update();
        }
    }

    // Numbers its folders book1, book2 and so on across both benchmarks, so an export never meets
    // the files of an earlier one.
    QString freshFolder()
    {
        const QString folder = dir.filePath(QStringLiteral("book%1").arg(++books));
        QDir().mkpath(folder);
        return folder;
    }
};

Story &story()
{
    static Story s;
    return s;
}

void exportChapter(benchmark::State &state)
{
    Story &s = story();
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = s.freshFolder();
        state.ResumeTiming();
        BookExport book(QStringLiteral("Story"), { s.chapter }, folder);
        QEventLoop loop;
        QObject::connect(&book, &BookExport::finished, &loop, &QEventLoop::quit);
        book.start();
        // An export that has already ended in start() has sent finished() before the loop runs. A
        // quit() that comes before exec() has no effect, so exec() would then wait for ever.
        if (book.outcome() == BookExport::Outcome::Running) {
            loop.exec();
        }
        if (book.outcome() != BookExport::Outcome::Done || book.plan().pictures.size() != kParagraphs) {
            state.SkipWithError("the export did not write the chapter");
        }
        // Deleting the book is kept out of the time, as is making its folder above.
        state.PauseTiming();
        QDir(folder).removeRecursively();
        state.ResumeTiming();
    }
}

void decodeAndEncode(benchmark::State &state)
{
    Story &s = story();
    for (auto _ : state) {
        state.PauseTiming();
        // The slash is needed because the file name is appended directly.
        const QString folder = s.freshFolder() + u'/';
        state.ResumeTiming();
        // Spreads the files over the threads of the global pool and returns when the last is
        // written, so the captured folder stays valid and can be removed afterwards.
        QtConcurrent::blockingMap(s.pictures, [&folder](const QString &file) {
            QImageReader reader(file);
            reader.setAutoTransform(true);
            // size() comes from the file's header without decoding: 4000 x 3000 becomes 1600 x
            // 1200, the largest size of that shape within the square.
            reader.setScaledSize(reader.size().scaled(1600, 1600, Qt::KeepAspectRatio));
            reader.read().save(folder + QFileInfo(file).fileName(), "JPG", 85);
        });
        state.PauseTiming();
        QDir(folder).removeRecursively();
        state.ResumeTiming();
    }
}

} // namespace

// Real time, because work done on other threads would be missing from the main thread's processor
// time. The suffix this adds to the printed name does not disturb the pairing, since RatioReporter
// reads function_name.
BENCHMARK(exportChapter)
    ->Name("export_chapter_50_paragraphs_12mp/ours")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5);
BENCHMARK(decodeAndEncode)
    ->Name("export_chapter_50_paragraphs_12mp/baseline")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5);

int main(int argc, char **argv)
{
    return runWithRatios(argc, argv);
}
