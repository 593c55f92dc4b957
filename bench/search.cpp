// Searching an album of 1,000,000 pictures with legends (or --pictures=N) and 10,000 paragraphs as the user
// types "chateau ete", key by key: each key typed into the Find window until its results are painted, and the
// search alone that the window makes for each key, both against the bare FTS5 queries of the same text on the
// same index (the first rows of each kind, read with their texts), in the same run. The slowest key of each
// side is given as "slowest_key_ms".
#include "AlbumSize.h"
#include "RatioMain.h"

#include "platform/ProgramFolder.h"
#include "search/AlbumSearch.h"
#include "search/frmFind.h"
#include "store/AlbumAccess.h"
#include "store/Database.h"
#include "store/GeneralModule.h"
#include "store/SearchIndex.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace {

// Paragraph i goes to chapter 1 + i % kChapters, so 10,000 paragraphs give 100 to a chapter.
constexpr int kChapters = 100;
constexpr int kParagraphs = 10000;
// Eleven keys, counting the space. They are plain ASCII, so Search_ours can send each one as a
// Latin-1 key without loss, while the vocabulary holds the accented forms.
const QString kTyped = QStringLiteral("chateau ete");

// Words of legends and paragraphs: some real ones, with accents, among many made of syllables.
QStringList vocabulary()
{
    QStringList words = {QStringLiteral("Château"), QStringLiteral("été"), QStringLiteral("plage"), QStringLiteral("forêt"),
                         QStringLiteral("rivière"), QStringLiteral("Noël"), QStringLiteral("marché"), QStringLiteral("église"),
                         QStringLiteral("montagne"), QStringLiteral("lac"), QStringLiteral("anniversaire"), QStringLiteral("famille"),
                         QStringLiteral("enfants"), QStringLiteral("soleil"), QStringLiteral("neige"), QStringLiteral("vacances"),
                         QStringLiteral("jardin"), QStringLiteral("fête"), QStringLiteral("île"), QStringLiteral("bateau"),
                         QStringLiteral("vélo"), QStringLiteral("cathédrale"), QStringLiteral("chemin"), QStringLiteral("côte")};
    const char *syllables[] = {"ba", "ce", "cha", "di", "fo", "gu", "la", "me", "no", "pi", "ro", "sa", "te", "vi", "zo", "é"};
    // The fixed seed gives the same words at each run, so that two runs time the same text.
    QRandomGenerator random(7);
    while (words.size() < 5000) {
        QString word;
        // Two to four syllables, since bounded(3) gives 0 to 2. A word that comes up twice is
        // kept, so 5000 counts entries and not distinct words.
        for (int n = 2 + random.bounded(3); n > 0; --n) {
            word += QString::fromUtf8(syllables[random.bounded(int(std::size(syllables)))]);
        }
        words.append(word);
    }
    return words;
}

QString sentence(const QStringList &words, QRandomGenerator &random, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i) {
        out.append(words[random.bounded(int(words.size()))]);
    }
    return out.join(u' ');
}

struct Setup {
    // Deletes the directory, with the album and settings in it, when it is destroyed; the static
    // in setup() keeps it until the program ends.
    QTemporaryDir dir;
    QString album;
};

const Setup &setup()
{
    // Filled at the first call and reused afterwards. main makes that first call before the
    // benchmarks run, so the inserts fall in no measured time.
    static Setup s = [] {
        Setup s;
        s.album = s.dir.filePath(QStringLiteral("big.alb"));
        QFile::copy(QStringLiteral(LUMIBOOK_BUILD_DIR "/Album.tpl"), s.album);
        // QFile::copy carries over the permissions of the template; if that is read-only, the
        // inserts below would fail without this.
        QFile::setPermissions(s.album, QFile::ReadOwner | QFile::WriteOwner);
        const QStringList words = vocabulary();
        QRandomGenerator random(11);
        sqlite3 *db = nullptr;
        sqlite3_open(QFile::encodeName(s.album).constData(), &db);
        // One transaction for all the rows: left to itself, SQLite would commit, and wait for the
        // disk, at each insert.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        // Prepares the statement once and runs it `rows` times; bind receives the row number from
        // 0. A reset keeps the old bindings, so bind must set each parameter again.
        const auto insert = [&](const char *sql, const std::function<void(sqlite3_stmt *, int)> &bind, int rows) {
            sqlite3_stmt *stmt = nullptr;
            sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
            for (int i = 0; i < rows; ++i) {
                bind(stmt, i);
                sqlite3_step(stmt);
                sqlite3_reset(stmt);
            }
            sqlite3_finalize(stmt);
        };
        const auto text = [](sqlite3_stmt *stmt, int column, const QString &value) {
            const QByteArray utf8 = value.toUtf8();
            // SQLITE_TRANSIENT makes SQLite take its own copy: utf8 is gone when this lambda
            // returns, before the statement is stepped.
            sqlite3_bind_text(stmt, column, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        };
        insert("INSERT INTO Image (File, Legend, Car0) VALUES (?, ?, ?)", [&](sqlite3_stmt *stmt, int i) {
            // Picture 1234 becomes /photos/roll2/IMG_0001234.JPG. These are names for the index to
            // hold; no such file is made.
            text(stmt, 1, QStringLiteral("/photos/roll%1/IMG_%2.JPG").arg(i / 500).arg(i, 7, 10, QLatin1Char('0')));
            text(stmt, 2, sentence(words, random, 3 + random.bounded(4)));
            text(stmt, 3, QString::number(1990 + random.bounded(35)));
        }, albumPictures());
        insert("INSERT INTO Chapter (Name, PreviousChapter, NextChapter) VALUES (?, ?, ?)", [&](sqlite3_stmt *stmt, int i) {
            text(stmt, 1, sentence(words, random, 2));
            // Chapters are linked by number, counting from 1, with 0 for no neighbour: the first
            // row gets 0 and 2, the last gets 99 and 0.
            sqlite3_bind_int(stmt, 2, i);
            sqlite3_bind_int(stmt, 3, i + 1 < kChapters ? i + 2 : 0);
        }, kChapters);
        insert("INSERT INTO Paragraph (Chapter, Text) VALUES (?, ?)", [&](sqlite3_stmt *stmt, int i) {
            sqlite3_bind_int(stmt, 1, 1 + i % kChapters);
            text(stmt, 2, sentence(words, random, 20 + random.bounded(40)));
        }, kParagraphs);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return s;
    }();
    return s;
}

// The album opened by the program, which makes its index at this first opening.
struct EngineAlbum {
    EngineAlbum()
    {
        GeneralModule::setProgramFolder(QStringLiteral(LUMIBOOK_BUILD_DIR));
        // Keeps the user's own settings out of the run, so it must come before the album is
        // opened. It also calls setup() before the timer starts, so that making the album could
        // not count as opening it.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(setup().dir.filePath(QStringLiteral("config"))));
        QElapsedTimer opening;
        opening.start();
        if (!GeneralModule::OpenAlbum(setup().album)) {
            std::abort();
        }
        std::printf("first opening, index made: %lld ms\n", qlonglong(opening.elapsed()));
        std::fflush(stdout);
    }
    // The album is closed before its directory is deleted: the static in setup() is complete
    // before the one in album(), and statics are destroyed in reverse order.
    ~EngineAlbum() { GeneralModule::CloseAlbum(); }
};

const EngineAlbum &album()
{
    static EngineAlbum opened;
    return opened;
}

// Times each key of kTyped with `key` (given the text typed so far) and reports the slowest.
void typeEachKey(benchmark::State &state, const std::function<void()> &clear, const std::function<void(const QString &)> &key)
{
    album();
    double slowest = 0;
    for (auto _ : state) {
        // Emptying the field is kept out of the benchmark's time. The slowest key has its own
        // timer, started afresh for each key below.
        state.PauseTiming();
        clear();
        state.ResumeTiming();
        for (qsizetype n = 1; n <= kTyped.size(); ++n) {
            QElapsedTimer timer;
            timer.start();
            key(kTyped.left(n));
            // Nanoseconds to milliseconds. The maximum runs over the keys of all the iterations,
            // so one slow key in one pass sets the counter.
            slowest = std::max(slowest, timer.nsecsElapsed() / 1e6);
        }
    }
    state.counters["slowest_key_ms"] = slowest;
}

// The bare FTS5 queries of the typed words: the first rows of each kind, read with their texts.
class BareQueries {
public:
    BareQueries()
    {
        album();
        // A row of the index has the rowid of its source row plus an offset for its kind. Taking
        // away ?2, the offset, gives the row to join; ?2 and ?3 bound the kind, ?1 is the match
        // text and ?4 the row limit. The order of the three must follow SearchIndex::Kind, because
        // run() takes statement k for Kind(k + 1).
        const char *sql[] = {
            "SELECT Name FROM SearchIndex JOIN Chapter ON Chapter.rowid = SearchIndex.rowid - ?2 "
            "WHERE SearchIndex MATCH ?1 AND SearchIndex.rowid >= ?2 AND SearchIndex.rowid < ?3 LIMIT ?4",
            "SELECT Paragraph.Text FROM SearchIndex JOIN Paragraph ON Paragraph.rowid = SearchIndex.rowid - ?2 "
            "WHERE SearchIndex MATCH ?1 AND SearchIndex.rowid >= ?2 AND SearchIndex.rowid < ?3 LIMIT ?4",
            "SELECT File || ' ' || Legend || ' ' || Car0 || ' ' || Car1 || ' ' || Car2 || ' ' || Car3 || ' ' || Car4 || ' ' || "
            "Car5 || ' ' || Car6 || ' ' || Car7 || ' ' || Car8 || ' ' || Car9 || ' ' || Car10 || ' ' || Car11 "
            "FROM SearchIndex JOIN Image ON Image.rowid = SearchIndex.rowid - ?2 "
            "WHERE SearchIndex MATCH ?1 AND SearchIndex.rowid >= ?2 AND SearchIndex.rowid < ?3 LIMIT ?4",
        };
        for (int k = 0; k < 3; ++k) {
            sqlite3_prepare_v2(GeneralModule::dbAlbum->handle(), sql[k], -1, &stmts_[k], nullptr);
        }
    }
    ~BareQueries()
    {
        for (sqlite3_stmt *stmt : stmts_) {
            sqlite3_finalize(stmt);
        }
    }
    BareQueries(const BareQueries &) = delete;
    BareQueries &operator=(const BareQueries &) = delete;

    QStringList run(const QString &typed)
    {
        // The program's own splitting and quoting of the words, so that the baseline is not given
        // an easier query through a rewrite here.
        const QByteArray query = AlbumSearch::matchQuery(AlbumSearch::words(typed)).toUtf8();
        QStringList texts;
        for (int k = 0; k < 3; ++k) {
            const qint64 first = SearchIndex::firstKey(SearchIndex::Kind(k + 1));
            sqlite3_stmt *stmt = stmts_[k];
            // SQLITE_STATIC avoids a copy: query lives until run() returns, and the next run binds
            // a new text before it steps.
            sqlite3_bind_text(stmt, 1, query.constData(), int(query.size()), SQLITE_STATIC);
            sqlite3_bind_int64(stmt, 2, first);
            // The end is exclusive: each kind owns 2^kindShift keys from its first one.
            sqlite3_bind_int64(stmt, 3, first + (qint64(1) << SearchIndex::kindShift));
            sqlite3_bind_int(stmt, 4, frmFind::resultsPerKind);
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                texts.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0))));
            }
            // Without the reset, the bindings of the next key would be refused.
            sqlite3_reset(stmt);
        }
        return texts;
    }

private:
    sqlite3_stmt *stmts_[3] = {};
};

// Guards against timing a search that finds nothing. `found` adds up all keys and iterations, so a
// single hit is enough to pass.
void skipWhenNothing(benchmark::State &state, qint64 found)
{
    if (found == 0) {
        state.SkipWithError("nothing found");
    }
}

// From a key in the Find window to its results painted, against the bare queries of the same text.
void Search_ours(benchmark::State &state)
{
    album();
    frmFind window;
    window.show();
    // Lets the first showing of the window finish here, so that it does not weigh on the first
    // key.
    QCoreApplication::processEvents();
    qint64 found = 0;
    typeEachKey(state, [&] { window.txtFind->clear(); }, [&](const QString &typed) {
        // The field already holds the earlier letters, so just the last one is sent: for "chat",
        // the key is "t".
        QTest::keyClick(window.txtFind, typed.back().toLatin1());
        // repaint() paints at once, where update() would leave it to a later event, outside the
        // time of this key.
        window.lstResults->viewport()->repaint();
        found += window.lstResults->count();
    });
    skipWhenNothing(state, found);
}

void bareQueries(benchmark::State &state)
{
    BareQueries bare;
    qint64 found = 0;
    typeEachKey(state, [] {}, [&](const QString &typed) { found += bare.run(typed).size(); });
    skipWhenNothing(state, found);
}

// The search alone, as the window asks it for each key, against the same bare queries.
void SearchQuery_ours(benchmark::State &state)
{
    album();
    // One Finder serves all the keys and is made before the timed loop.
    AlbumSearch::Finder finder(*GeneralModule::dbAlbum);
    qint64 found = 0;
    typeEachKey(state, [] {}, [&](const QString &typed) { found += finder.find(typed, frmFind::resultsPerKind).size(); });
    skipWhenNothing(state, found);
}

} // namespace

// bareQueries is registered twice, so that each "ours" has a baseline under the same prefix,
// measured next to it.
BENCHMARK(Search_ours)->Name("Search/ours")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(bareQueries)->Name("Search/baseline")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(SearchQuery_ours)->Name("SearchQuery/ours")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(bareQueries)->Name("SearchQuery/baseline")->Unit(benchmark::kMillisecond)->Repetitions(5);

int main(int argc, char **argv)
{
    // The default must be set before the arguments are read, for --pictures to replace it, and
    // both must come before setup(), which inserts that many pictures.
    albumPictures() = 1000000;
    takeAlbumSize(argc, argv);
    setup();
    ::sync();
    // The sync just above has the new album written to disk first, so that late writes do not
    // disturb the timings.
    return runWithRatios<QApplication>(argc, argv);
}
