// The story's chains against raw SQLite: the organizer listing a chapter of 10,000 paragraphs, and the
// repair of an album of 10,000 chapters and 100,000 paragraphs with broken links.
#include "RatioMain.h"
#include "RawAlbum.h"

#include "platform/ProgramFolder.h"
#include "store/AlbumAccess.h"
#include "story/AlbumRepair.h"
#include "story/frmOrganizeParagraphs.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QListWidget>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <vector>

#include <unistd.h>

namespace {

// The chain Ids of the long album come from shuffled() with this as n, so it must not be a
// multiple of 7919, or the Ids would repeat.
constexpr int kLongChapter = 10000;
constexpr int kChapters = 10000;
// Divided by kChapters this gives the 10 paragraphs per chapter of the damaged album, so keep it a
// whole multiple.
constexpr int kParagraphs = 100000;

// The directory is made at the first call and removed with its contents when the static is
// destroyed at exit. Albums, repair copies and the engine's configuration share it, so their file
// names must differ.
QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// A new album file written with raw SQLite in one transaction by `fill`.
template <typename Fill> QString writeAlbum(const QString &name, Fill fill)
{
    // The name must be new in the folder, because QFile::copy does not overwrite an existing file.
    // `fill` has to finalize the statements it prepares, as sqlite3_close refuses to close a
    // connection that still has some.
    const QString path = folder().filePath(name);
    QFile::copy(QStringLiteral(LUMIBOOK_BUILD_DIR "/Album.tpl"), path);
    // QFile::copy carries over the permissions of the template, so write access is granted here
    // for the inserts.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    // Without the surrounding transaction SQLite would commit after each insert, which would make
    // 100,000 rows very slow to write.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    fill(db);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

// Expects a statement prepared from kInsertChapter, and binds its placeholders in that order. A
// link of 0 stands for no neighbour, since the Ids start at 1.
void insertChapter(sqlite3_stmt *stmt, int id, int previous, int next, int first)
{
    const QByteArray name = QStringLiteral("Chapter %1").arg(id).toUtf8();
    sqlite3_bind_int(stmt, 1, id);
    // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes, which belong to a local array.
    sqlite3_bind_text(stmt, 2, name.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(stmt, 3, previous);
    sqlite3_bind_int(stmt, 4, next);
    sqlite3_bind_int(stmt, 5, first);
    sqlite3_step(stmt);
    // The reset lets the caller use the same statement for the next row.
    sqlite3_reset(stmt);
}

// Works like insertChapter, for a statement prepared from kInsertParagraph. The chapter comes
// before the two links here.
void insertParagraph(sqlite3_stmt *stmt, int id, int chapter, int previous, int next, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_int(stmt, 1, id);
    sqlite3_bind_int(stmt, 2, chapter);
    sqlite3_bind_int(stmt, 3, previous);
    sqlite3_bind_int(stmt, 4, next);
    sqlite3_bind_text(stmt, 5, utf8.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_step(stmt);
    sqlite3_reset(stmt);
}

// The column order is the binding order in insertChapter; change both together.
const char *kInsertChapter
    = "INSERT INTO Chapter (Id, Name, PreviousChapter, NextChapter, FirstParagraph) VALUES (?, ?, ?, ?, ?)";
// The column order is the binding order in insertParagraph; change both together.
const char *kInsertParagraph
    = "INSERT INTO Paragraph (Id, Chapter, PreviousParagraph, NextParagraph, Text) VALUES (?, ?, ?, ?, ?)";

// Position i of a reading order of n rows, as Ids that jump around the table.
int shuffled(int i, int n)
{
    // 7919 is a prime that does not divide 10,000, so positions 0 to 9999 give each Id from 1 to
    // 10,000 once. For n = 10,000, positions 0, 1 and 2 give 1, 7920 and 5839. The product is
    // taken in 64 bits so that a large i cannot overflow an int.
    return int((qint64(i) * 7919) % n) + 1;
}

// One chapter of 10,000 paragraphs of a few sentences, one in ten with a marker.
const QString &longChapterAlbum()
{
    // The static is initialised once, so later calls return the path without writing the album
    // again.
    static const QString path = writeAlbum(QStringLiteral("long.alb"), [](sqlite3 *db) {
        sqlite3_stmt *chapter = nullptr;
        sqlite3_prepare_v2(db, kInsertChapter, -1, &chapter, nullptr);
        // The single chapter has Id 1, which the baseline's queries name literally. Its first
        // paragraph is position 0 of the shuffled order, also Id 1.
        insertChapter(chapter, 1, 0, 0, shuffled(0, kLongChapter));
        sqlite3_finalize(chapter);
        sqlite3_stmt *paragraph = nullptr;
        sqlite3_prepare_v2(db, kInsertParagraph, -1, &paragraph, nullptr);
        for (int i = 0; i < kLongChapter; ++i) {
            const QString text = QStringLiteral("Day %1: we walked along the shore and up the hill to the old tower, "
                                                "where the wind had the last word.%2")
                                     .arg(i)
                                     .arg(i % 10 == 0 ? QStringLiteral(" With <[3]>.") : QString());
            // The links are the Ids of the neighbouring positions, and 0 at either end. Position
            // 1, for example, gets Id 7920, previous 1 and next 5839.
            insertParagraph(paragraph, shuffled(i, kLongChapter), 1, i > 0 ? shuffled(i - 1, kLongChapter) : 0,
                i + 1 < kLongChapter ? shuffled(i + 1, kLongChapter) : 0, text);
        }
        sqlite3_finalize(paragraph);
    });
    return path;
}

// 10,000 chapters of 10 paragraphs each, rows of all chapters interleaved, then damaged in every way the
// repair mends: links to no row, to other chapters, back into the list, back links that disagree, paragraphs
// of chapters that are gone, chapters that lost their first paragraph.
const QString &damagedAlbum()
{
    static const QString path = writeAlbum(QStringLiteral("damaged.alb"), [](sqlite3 *db) {
        const int perChapter = kParagraphs / kChapters;
        // Takes the chapter's position, not its Id. Position 1 and k = 2 give paragraph 20002,
        // which belongs to chapter shuffled(1) = 7920. Neighbours in a chapter are therefore
        // 10,000 Ids apart.
        const auto paragraphId = [&](int chapterPosition, int k) { return k * kChapters + chapterPosition + 1; };
        sqlite3_stmt *chapter = nullptr;
        sqlite3_prepare_v2(db, kInsertChapter, -1, &chapter, nullptr);
        for (int i = 0; i < kChapters; ++i) {
            insertChapter(chapter, shuffled(i, kChapters), i > 0 ? shuffled(i - 1, kChapters) : 0,
                i + 1 < kChapters ? shuffled(i + 1, kChapters) : 0, paragraphId(i, 0));
        }
        sqlite3_finalize(chapter);
        sqlite3_stmt *paragraph = nullptr;
        sqlite3_prepare_v2(db, kInsertParagraph, -1, &paragraph, nullptr);
        // With k in the outer loop the Ids are written in rising order, and the paragraphs of one
        // chapter lie far apart.
        for (int k = 0; k < perChapter; ++k) {
            for (int i = 0; i < kChapters; ++i) {
                insertParagraph(paragraph, paragraphId(i, k), shuffled(i, kChapters), k > 0 ? paragraphId(i, k - 1) : 0,
                    k + 1 < perChapter ? paragraphId(i, k + 1) : 0, QStringLiteral("Paragraph %1").arg(k));
            }
        }
        sqlite3_finalize(paragraph);
        // The updates run in order, so a later one wins where the divisors meet: paragraph 21311
        // is a multiple of 101 and 211 and ends with next 21312, in the neighbouring chapter.
        // Taking 30000 off an Id goes three paragraphs back in the same chapter, so 30086 points
        // to 86, its chapter's first, and closes a loop. 999999 and 888888 lie above the Ids
        // written, so they match no row.
        sqlite3_exec(db,
            "UPDATE Chapter SET NextChapter = 999999 WHERE Id % 97 = 0;"
            "UPDATE Chapter SET PreviousChapter = Id + 1 WHERE Id % 89 = 0;"
            "UPDATE Chapter SET NextChapter = Id WHERE Id % 1009 = 0;"
            "UPDATE Chapter SET FirstParagraph = 0 WHERE Id % 53 = 0;"
            "UPDATE Paragraph SET NextParagraph = 999999 WHERE Id % 101 = 0;"
            "UPDATE Paragraph SET NextParagraph = Id + 1 WHERE Id % 211 = 0;"
            "UPDATE Paragraph SET NextParagraph = Id - 30000 WHERE Id % 307 = 0 AND Id > 30000;"
            "UPDATE Paragraph SET PreviousParagraph = 0 WHERE Id % 59 = 0;"
            "UPDATE Paragraph SET PreviousParagraph = 123 WHERE Id % 61 = 0;"
            "UPDATE Paragraph SET Chapter = 888888 WHERE Id % 503 = 0;",
            nullptr, nullptr, nullptr);
    });
    return path;
}

// Each repair run starts from the same damaged album.
QString freshDamagedCopy()
{
    const QString path = folder().filePath(QStringLiteral("repair.alb"));
    // The old copy has to go because QFile::copy would not replace it. A journal left behind by it
    // could be applied to the new file, so those side files go too. The previous run must have
    // closed its album by now.
    for (const char *suffix : { "", "-wal", "-shm" }) {
        QFile::remove(path + QLatin1String(suffix));
    }
    QFile::copy(damagedAlbum(), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

// The environment variable is set before the album is opened, so configuration looked up through
// it falls in the temporary folder and not in the user's own. Returns false if the album does not
// open.
bool openWithEngine(const QString &path)
{
    GeneralModule::setProgramFolder(QStringLiteral(LUMIBOOK_BUILD_DIR));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder().filePath(QStringLiteral("config"))));
    return GeneralModule::OpenAlbum(path);
}

void ListLongChapter_ours(benchmark::State &state)
{
    if (!openWithEngine(longChapterAlbum())) {
        state.SkipWithError("cannot open");
        return;
    }
    for (auto _ : state) {
        frmOrganizeParagraphs window;
        // The window is given a paragraph in the middle of the chain, position 5000 with Id 5001,
        // before Form_Load runs. The list must still hold the whole chapter. Creating and
        // destroying the window is part of the timed work.
        window.ParagraphId = shuffled(kLongChapter / 2, kLongChapter);
        window.Form_Load();
        if (window.lstParagraph->count() != kLongChapter) {
            state.SkipWithError("wrong paragraph count");
        }
    }
    GeneralModule::CloseAlbum();
}

// The shortest route to the same list lines: the chapter's rows read at once, then the links followed in memory.
void ListLongChapter_baseline(benchmark::State &state)
{
    RawAlbum raw(longChapterAlbum());
    // The lines' marker labels are read through the engine on both sides: here from a copy of the album.
    const QString labels = folder().filePath(QStringLiteral("labels.alb"));
    // If the benchmark function is called again, this copy fails because the file exists, and the
    // earlier one, with the same contents, is used.
    QFile::copy(longChapterAlbum(), labels);
    if (!openWithEngine(labels)) {
        state.SkipWithError("cannot open");
        return;
    }
    for (auto _ : state) {
        sqlite3_stmt *chapter = nullptr;
        sqlite3_stmt *rows = nullptr;
        // Both statements are prepared inside the loop, so their preparation is timed as well.
        sqlite3_prepare_v2(raw.db, "SELECT FirstParagraph FROM Chapter WHERE Id = 1", -1, &chapter, nullptr);
        sqlite3_prepare_v2(raw.db, "SELECT Id, Text, NextParagraph FROM Paragraph WHERE Chapter = 1", -1, &rows, nullptr);
        sqlite3_step(chapter);
        const int first = sqlite3_column_int(chapter, 0);
        sqlite3_finalize(chapter);
        struct Row {
            QString text;
            int next;
        };
        QHash<int, Row> byId;
        while (sqlite3_step(rows) == SQLITE_ROW) {
            byId.insert(sqlite3_column_int(rows, 0),
                {QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(rows, 1)), sqlite3_column_bytes(rows, 1)),
                    sqlite3_column_int(rows, 2)});
        }
        sqlite3_finalize(rows);
        QVector<qint32> ids;
        QStringList lines;
        QSet<int> met;
        // The walk ends at a link with no row, such as the 0 of the last paragraph, or at an Id
        // already met, so a loop in the links cannot keep it running.
        for (auto row = byId.constFind(first); row != byId.constEnd() && !met.contains(row.key()); row = byId.constFind(row->next)) {
            met.insert(row.key());
            ids.append(row.key());
            lines.append(ParagraphChain::ListLine(row->text));
        }
        if (lines.size() != kLongChapter) {
            state.SkipWithError("wrong paragraph count");
        }
        // Nothing else reads the Ids; this keeps the compiler from dropping the work of collecting
        // them.
        benchmark::DoNotOptimize(ids);
    }
    GeneralModule::CloseAlbum();
}

void Repair_ours(benchmark::State &state)
{
    for (auto _ : state) {
        // Copying and opening the album are kept out of the measured time, as is closing it below.
        state.PauseTiming();
        const bool open = openWithEngine(freshDamagedCopy());
        state.ResumeTiming();
        if (!open) {
            state.SkipWithError("cannot open");
            break;
        }
        AlbumRepair::RepairAlbum();
        state.PauseTiming();
        GeneralModule::CloseAlbum();
        state.ResumeTiming();
    }
}

// The same reads, plan and writes with raw statements in one transaction.
void Repair_baseline(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // Held by pointer so that it can be destroyed while the timer is paused, at the end of the
        // iteration.
        auto raw = std::make_unique<RawAlbum>(freshDamagedCopy());
        state.ResumeTiming();
        AlbumRepair::AlbumLinks links;
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(raw->db,
            "SELECT Id, PreviousChapter, NextChapter, FirstParagraph FROM Chapter ORDER BY rowid", -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            // The two lists are filled in step: entry n of firstParagraphs belongs to entry n of
            // chapters. The same holds for owners and paragraphs below.
            links.chapters.append(
                { sqlite3_column_int(stmt, 0), sqlite3_column_int(stmt, 1), sqlite3_column_int(stmt, 2) });
            links.firstParagraphs.append(sqlite3_column_int(stmt, 3));
        }
        sqlite3_finalize(stmt);
        sqlite3_prepare_v2(raw->db,
            "SELECT Id, PreviousParagraph, NextParagraph, Chapter FROM Paragraph ORDER BY rowid", -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            links.paragraphs.append(
                { sqlite3_column_int(stmt, 0), sqlite3_column_int(stmt, 1), sqlite3_column_int(stmt, 2) });
            links.owners.append(sqlite3_column_int(stmt, 3));
        }
        sqlite3_finalize(stmt);
        // The lists are handed over by move, so `links` must not be read after this.
        const AlbumRepair::RepairPlan plan = AlbumRepair::PlanRepair(std::move(links));

        raw->exec(QStringLiteral("BEGIN"));
        std::vector<sqlite3_stmt *> statements;
        // SQLite writes the handle into the new last element. Callers get the pointer by value, so
        // it stays valid when the vector grows.
        const auto prepare = [&](const char *sql) {
            statements.push_back(nullptr);
            sqlite3_prepare_v2(raw->db, sql, -1, &statements.back(), nullptr);
            return statements.back();
        };
        // Values are bound from placeholder 1 in the order given, so they must follow the SQL,
        // with the Id of the WHERE clause last.
        const auto run = [](sqlite3_stmt *update, std::initializer_list<qint32> values) {
            int i = 0;
            for (qint32 v : values) {
                sqlite3_bind_int(update, ++i, v);
            }
            sqlite3_step(update);
            sqlite3_reset(update);
        };
        // Filled by position in the calls below, so the order of the fields matters.
        struct LinkStatements {
            sqlite3_stmt *both;
            sqlite3_stmt *previous;
            sqlite3_stmt *next;
        };
        // A change names the new previous link, the new next link or both, and the side left out
        // keeps its value in the table. The last branch reads `next` unchecked, so a change must
        // carry at least one. With previous 5, no next and Id 7, just PreviousChapter or
        // PreviousParagraph of row 7 becomes 5.
        const auto updateLinks = [&](const QVector<AlbumRepair::LinkChange> &changes, const LinkStatements &u) {
            for (const AlbumRepair::LinkChange &c : changes) {
                if (c.previous && c.next) {
                    run(u.both, { *c.previous, *c.next, c.id });
                } else if (c.previous) {
                    run(u.previous, { *c.previous, c.id });
                } else {
                    run(u.next, { *c.next, c.id });
                }
            }
        };
        updateLinks(plan.chapterLinks,
            { prepare("UPDATE Chapter SET PreviousChapter = ?, NextChapter = ? WHERE Id = ?"),
                prepare("UPDATE Chapter SET PreviousChapter = ? WHERE Id = ?"),
                prepare("UPDATE Chapter SET NextChapter = ? WHERE Id = ?") });
        sqlite3_stmt *owner = prepare("UPDATE Paragraph SET Chapter = ? WHERE Id = ?");
        for (qint32 id : plan.movedParagraphs) {
            run(owner, { plan.newOwner, id });
        }
        updateLinks(plan.paragraphLinks,
            { prepare("UPDATE Paragraph SET PreviousParagraph = ?, NextParagraph = ? WHERE Id = ?"),
                prepare("UPDATE Paragraph SET PreviousParagraph = ? WHERE Id = ?"),
                prepare("UPDATE Paragraph SET NextParagraph = ? WHERE Id = ?") });
        sqlite3_stmt *first = prepare("UPDATE Chapter SET FirstParagraph = ? WHERE Id = ?");
        for (const auto &[chapter, paragraph] : plan.firstParagraphs) {
            // The pair holds the chapter first, but the statement wants the paragraph first.
            run(first, { paragraph, chapter });
        }
        // The statements must be finalized before the connection is closed, as SQLite cannot
        // release it while they live.
        for (sqlite3_stmt *statement : statements) {
            sqlite3_finalize(statement);
        }
        raw->exec(QStringLiteral("COMMIT"));
        state.PauseTiming();
        raw.reset();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(ListLongChapter_ours)->Name("OrganizerListsLongChapter/ours")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(ListLongChapter_baseline)
    ->Name("OrganizerListsLongChapter/baseline")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5);
// A repair changes its album, so each iteration needs a fresh copy. One iteration in each of five
// repetitions keeps that untimed copying small.
BENCHMARK(Repair_ours)->Name("RepairDamagedAlbum/ours")->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(Repair_baseline)
    ->Name("RepairDamagedAlbum/baseline")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5);

int main(int argc, char **argv)
{
    // The albums are written, opened once (which turns on their journal) and flushed before anything is timed.
    {
        // Qt allows one application object at a time. The block ends this one before the
        // benchmarks run with QApplication, which the organizer window needs as a widget.
        QCoreApplication app(argc, argv);
        for (const QString &path : { longChapterAlbum(), damagedAlbum() }) {
            openWithEngine(path);
            GeneralModule::CloseAlbum();
        }
    }
    ::sync();
    return runWithRatios<QApplication>(argc, argv);
}
