// The picture selection on an album of 100,000 pictures (or --pictures=N), against the raw SQLite query that returns the same
// files in the same order; and the reader showing the paragraphs of three characteristics (one whose matches grow with
// the album, one whose matches do not), against their query and the decodes of the same screen at its shown sizes.
#include "AlbumSize.h"
#include "BareJpeg.h"
#include "Photograph.h"
#include "ReaderAlbum.h"

#include "catalogue/PictureBox.h"
#include "platform/ProgramFolder.h"
#include "selection/PictureSelection.h"
#include "store/AlbumAccess.h"
#include "store/CommonProcedures.h"
#include "store/GeneralModule.h"

#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentMap>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <random>

using namespace GeneralModule;

namespace {

// 100,000 pictures make 200 folders.
const int kPicturesPerFolder = 500;
// The LIMIT 30000 written in the baseline queries must stay equal to this, or the two lists
// compared in main would differ in length.
const qint32 kBound = 30000;
// How many pictures the reader must show at the window size and Nblines set in main; the display
// benchmarks fail on another number.
const int kScreen = 21;
const quint32 kDistinctPhotographs = 64;

// Row ids of the paragraphs buildAlbum inserts, by which main finds them again through
// rsParagraph.
struct Paragraphs {
    qint32 all = 0;
    qint32 triples = 0;
    qint32 folder = 0;
    qint32 rare = 0;
};
// One person who is in the same pictures whatever the album's size: a paragraph of three characteristics with her
// matches as many pictures at 100,000 pictures as at 1,000,000.
const int kRarePictures = 20000;
// Must stay out of kPersons: there, random draws would add matches that grow with the album. The
// name is written again in the SQL of the paragraph and of its baseline.
const QString kRarePerson = QStringLiteral("Zoe");

// The season follows the folder number modulo 4, so "Summer;Autumn" takes folders with remainder 1
// or 2, half of them. The values named in the paragraphs and baseline queries must be in these
// lists.
const QStringList kSeasons = {"Spring", "Summer", "Autumn", "Winter"};
const QStringList kOccasions = {"Holidays", "Birthday", "Wedding", "Christmas", "Weekend", "School", "Party", "Trip"};
const QStringList kPersons = {"Ann", "Bob", "Carl", "Dora", "Eve", "Frank", "Gina", "Hugo", "Iris", "Jack",
                              "Kate", "Leo", "Mia", "Nick", "Olga", "Paul", "Rita", "Sam", "Tina", "Uma"};
const QStringList kDoings = {"Swimming", "Eating", "Walking", "Playing", "Sleeping", "Reading",
                             "Dancing", "Skiing", "Cooking", "Posing", "Driving", "Talking"};
const QStringList kMoods = {"Happy", "Calm", "Tired", "Funny", "Serious", "Proud"};
const QStringList kCountries = {"France", "Italy", "Spain", "Belgium", "Greece", "Canada", "Norway", "Japan"};
const QStringList kSettings = {"Beach", "Mountain", "City", "Home", "Garden"};

// Thirty years in a cycle: folder 0 is 1995, folder 29 is 2024 and folder 30 is 1995 again.
QString yearOf(int folder) { return QString::number(1995 + folder % 30); }
QString occasionOf(int folder) { return kOccasions[folder % kOccasions.size()]; }
// Where the pictures are: in the benchmark's folder, so that those the reader shows can be there.
QString &picturesRoot()
{
    // Empty until main sets it, which must happen before the first folderPath(): the paths go into
    // the album and the same ones are used for the links on disk.
    static QString root;
    return root;
}
QString folderPath(int folder)
{
    // Folder 117 gives /2022/School 117/ under the root. Years and occasions come round again, so
    // the number is what keeps two folders apart.
    return picturesRoot() + QStringLiteral("/%1/%2 %3/").arg(yearOf(folder), occasionOf(folder)).arg(folder, 3, 10, QLatin1Char('0'));
}
// This folder holds pictures 58,500 to 58,999. An album of 58,500 pictures or fewer has none of
// them, and main then stops because the selection is empty.
const int kSelectedFolder = 117;

void check(int rc, sqlite3 *db)
{
    // Takes the good results of sqlite3_step as well as SQLITE_OK, so one function serves open,
    // prepare, exec and step.
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

void bindText(sqlite3_stmt *stmt, int index, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLite must copy the text, since utf8 ends with this function and the statement is stepped
    // later.
    sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// Writes the pictures folder by folder, as loading does, with the values indexing gives them; one in six is
// not indexed yet.
Paragraphs buildAlbum(const QString &path)
{
    QFile::copy(albumTemplatePath(), path);
    // The copy has the permissions of the template, which may not allow writing.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    sqlite3 *db = nullptr;
    check(sqlite3_open(QFile::encodeName(path).constData(), &db), db);
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
    sqlite3_stmt *insert = nullptr;
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO Image (File, Legend, Car0, Car1, Car2, Car3, Car4, Car5, Car6, Car7, Car8, "
                             "Car9, Car10, Car11) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                             -1, &insert, nullptr),
          db);
    // The seed is fixed and std::mt19937 gives the same numbers everywhere, so an album of a given
    // size is the same at each run. Adding or moving a draw changes the pictures that follow.
    std::mt19937 random(2024);
    const auto any = [&](const QStringList &values) { return values[int(random() % values.size())]; };
    for (int n = 0; n < albumPictures(); ++n) {
        const int folder = n / kPicturesPerFolder;
        const QString year = yearOf(folder);
        const QString occasion = occasionOf(folder);
        // Numbers start again in each folder: picture 58,501 is IMG_0001.JPG of folder 117. The
        // extension is in capitals while the selection and the baseline ask for .jpg, so both have
        // to ignore case.
        const QString file = folderPath(folder) + QStringLiteral("IMG_%1.JPG").arg(n % kPicturesPerFolder, 4, 10, QLatin1Char('0'));
        // What a picture not yet indexed keeps: twelve dashes and an empty legend.
        QStringList values(12, QStringLiteral("-"));
        QString legend;
        if (random() % 6 != 0) {
            // In the order Car0 to Car11. Persons are in Car3 and Car6, doings in Car4 and Car7,
            // moods in Car5 and Car8; half of the indexed pictures have "-" for the second person.
            values = {year, kSeasons[folder % 4], occasion, any(kPersons), any(kDoings), any(kMoods),
                      random() % 2 ? any(kPersons) : QStringLiteral("-"), any(kDoings), any(kMoods), kCountries[folder % 8],
                      QStringLiteral("Place %1").arg(folder % 40), any(kSettings)};
            // Up to 5,000 candidates, about five in six of them indexed. Half of their folders are
            // in summer or autumn and one doing in twelve is "Swimming", which leaves some 170
            // matches, whatever the size of the album beyond 20,000.
            if (n < kRarePictures && n % 4 == 3) {
                values[3] = kRarePerson;
            }
            // Made after the person may have been replaced, so that the legend names the one
            // stored in Car3.
            legend = QStringLiteral("%1 and %2 in %3").arg(values[3], values[6], values[10]);
        }
        bindText(insert, 1, file);
        bindText(insert, 2, legend);
        for (int i = 0; i < 12; ++i) {
            // Parameters 1 and 2 are the file and the legend, so Car0 is parameter 3 and Car11 is
            // 14.
            bindText(insert, 3 + i, values[i]);
        }
        check(sqlite3_step(insert), db);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    // Returns the id of the row just inserted, so it is meant for an INSERT alone; the UPDATE
    // below goes straight to sqlite3_exec.
    const auto paragraph = [&](const char *sql) {
        check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), db);
        return qint32(sqlite3_last_insert_rowid(db));
    };
    Paragraphs p;
    p.all = paragraph("INSERT INTO Paragraph (Text) VALUES ('Everything')");
    // Matches about one picture in 192, some 520 in 100,000: half the folders, five in six
    // indexed, then one in 120 with Ann or Bob in Car3 and "Swimming" in Car7, or one in 240 with
    // them in Car6 and Car4.
    p.triples = paragraph("INSERT INTO Paragraph (Text, Car1, Car3, Car7) VALUES ('Three', 'Summer;Autumn', 'Ann;Bob', 'Swimming')");
    p.rare = paragraph("INSERT INTO Paragraph (Text, Car1, Car3, Car7) VALUES ('Rare', 'Summer;Autumn', 'Zoe', 'Swimming')");
    const QByteArray folderSql = "INSERT INTO Paragraph (Text, FileSelection) VALUES ('Folder', '" + folderPath(kSelectedFolder).toUtf8() + "*.jpg')";
    p.folder = paragraph(folderSql.constData());
    // The reader reads the paragraph of three characteristics as the first of its chapter.
    const QByteArray chapterSql = "INSERT INTO Chapter (Id, Name, FirstParagraph) VALUES (1, 'Three', " + QByteArray::number(p.triples) + ")";
    paragraph(chapterSql.constData());
    // The chapter names its first paragraph and the paragraph names its chapter, so one of the two
    // links has to wait until both rows exist.
    check(sqlite3_exec(db, ("UPDATE Paragraph SET Chapter = 1 WHERE Id = " + QByteArray::number(p.triples)).constData(), nullptr,
                       nullptr, nullptr),
          db);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
    return p;
}

QStringList ourSelection(qint32 paragraphId)
{
    // Moves the shared rsParagraph to the record that the selection reads next. The candidates are
    // copied in their own order, because main compares them with the query's rows one by one.
    rsParagraph->FindFirst(QStringLiteral("[Id]=%1").arg(paragraphId));
    SilentProgress label;
    PictureSelection &selection = pictureSelection();
    selection.SelectParagraphPictures(*rsParagraph, label, kBound);
    QStringList files;
    for (int i = 0; i < selection.candidateCount(); ++i) {
        files.append(selection.candidate(i));
    }
    return files;
}

// The shortest query for the same files: prepared once, then stepped and reset.
class RawQuery {
public:
    // Binds the values once: values[0] is ?1 and so on, and a number used twice in the SQL takes
    // the same value. The album must be open, since the statement is prepared on its connection.
    RawQuery(const char *sql, const QStringList &values)
    {
        sqlite3 *db = dbAlbum->handle();
        check(sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr), db);
        for (int i = 0; i < values.size(); ++i) {
            bindText(stmt_, i + 1, values[i]);
        }
    }
    ~RawQuery() { sqlite3_finalize(stmt_); }
    RawQuery(const RawQuery &) = delete;
    RawQuery &operator=(const RawQuery &) = delete;

    QStringList files()
    {
        QStringList out;
        while (sqlite3_step(stmt_) == SQLITE_ROW) {
            out.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt_, 0)),
                                         sqlite3_column_bytes(stmt_, 0)));
        }
        // Rewinds the statement for the next call; a reset leaves the bindings in place, so
        // nothing is bound again.
        sqlite3_reset(stmt_);
        return out;
    }

private:
    sqlite3_stmt *stmt_ = nullptr;
};

// A paragraph and the query that must return the same files in the same order, with the values for
// its parameters.
struct Case {
    const char *name;
    qint32 paragraph;
    const char *sql;
    QStringList values;
};

// The best time of each side, in seconds: ours and the baseline run in turn within one benchmark, so that a
// busy machine or the state of the page cache weighs on both alike.
std::map<std::string, double> best;

void keepBest(const std::string &name, double seconds)
{
    // emplace adds the time when the name is new and otherwise leaves the old one, which is then
    // replaced by a shorter time: 5.2, 4.9 and 6.0 leave 4.9.
    auto [it, added] = best.emplace(name, seconds);
    if (!added && seconds < it->second) {
        it->second = seconds;
    }
}

template <typename Work>
double timed(Work work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The same best-time turns for our side and a baseline.
template <typename Ours, typename Baseline>
void inTurns(const std::string &name, benchmark::State &state, Ours ours, Baseline baseline)
{
    // The side that goes first changes at each iteration, so that neither one always finds the
    // caches warmed by the other. A call starts with ours, and the display benchmarks depend on
    // it. The time the benchmark library prints covers both sides together; the ratios come from
    // `best`.
    bool oursFirst = true;
    for (auto _ : state) {
        if (oursFirst) {
            keepBest(name + "/ours", timed(ours));
            keepBest(name + "/sqlite", timed(baseline));
        } else {
            keepBest(name + "/sqlite", timed(baseline));
            keepBest(name + "/ours", timed(ours));
        }
        oursFirst = !oursFirst;
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before buildAlbum, which writes as many pictures as it sets.
    takeAlbumSize(argc, argv);
    // No '_' in the pictures' paths: the baseline's LIKE would take it for a wildcard.
    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/lumibookselection-XXXXXX"));
    // Settings and cache go to the temporary directory, so the user's own neither count nor
    // change. Like the platform name, they are set before QApplication is made, which chooses its
    // platform plugin then; "offscreen" needs no display.
    qputenv("XDG_CONFIG_HOME", work.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_CACHE_HOME", work.filePath(QStringLiteral("cache")).toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setProgramFolder(QStringLiteral(LUMIBOOK_BUILD_DIR));
    // Must be set before buildAlbum, which writes these paths into the album.
    picturesRoot() = work.filePath(QStringLiteral("Pictures"));
    const QString album = work.filePath(QStringLiteral("large.alb"));
    const Paragraphs p = buildAlbum(album);
    if (!OpenAlbum(album)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(album));
        return 1;
    }
    pickAtRandom = true;

    // The order counts: the links and the display benchmarks below take queries[1] and queries[2]
    // for the two paragraphs of three characteristics. Their SQL also accepts the person in Car6
    // with the doing in Car4, the same values in the other group of columns.
    const QList<Case> cases = {
        {"select_all", p.all, "SELECT File FROM Image ORDER BY rowid LIMIT 30000", {}},
        {"select_three_characteristics", p.triples,
         "SELECT File FROM Image WHERE (Car1 IN (?1, ?2) AND Car3 IN (?3, ?4) AND Car7 = ?5) OR "
         "(Car1 IN (?1, ?2) AND Car6 IN (?3, ?4) AND Car4 = ?5) ORDER BY rowid LIMIT 30000",
         {"Summer", "Autumn", "Ann", "Bob", "Swimming"}},
        {"select_rare_three_characteristics", p.rare,
         "SELECT File FROM Image WHERE (Car1 IN (?1, ?2) AND Car3 = ?3 AND Car7 = ?4) OR "
         "(Car1 IN (?1, ?2) AND Car6 = ?3 AND Car4 = ?4) ORDER BY rowid LIMIT 30000",
         {"Summer", "Autumn", "Zoe", "Swimming"}},
        {"select_folder", p.folder, "SELECT File FROM Image WHERE File LIKE ? ORDER BY rowid LIMIT 30000",
         {folderPath(kSelectedFolder) + "%.jpg"}},
    };
    // Held by pointer, so that the references kept by the registered benchmarks stay good while
    // the vector grows.
    std::vector<std::unique_ptr<RawQuery>> queries;
    for (const Case &c : cases) {
        queries.push_back(std::make_unique<RawQuery>(c.sql, c.values));
        RawQuery &raw = *queries.back();
        const QStringList ours = ourSelection(c.paragraph);
        const QStringList theirs = raw.files();
        // Checked before anything is timed: a ratio means something when both sides give the same
        // files in the same order, and two empty lists would agree for nothing.
        if (ours != theirs || ours.isEmpty()) {
            std::fprintf(stderr, "%s: %lld files selected, the query gives %lld\n", c.name, qlonglong(ours.size()),
                         qlonglong(theirs.size()));
            return 1;
        }
        std::printf("%s: %lld files\n", c.name, qlonglong(ours.size()));
        const std::string name = c.name;
        const qint32 paragraph = c.paragraph;
        benchmark::RegisterBenchmark(c.name, [name, paragraph, &raw](benchmark::State &state) {
            // Done once outside the timed turns, which then measure the selection without the
            // search for its paragraph.
            rsParagraph->FindFirst(QStringLiteral("[Id]=%1").arg(paragraph));
            SilentProgress label;
            inTurns(name, state, [&] { pictureSelection().SelectParagraphPictures(*rsParagraph, label, kBound); },
                    [&] { benchmark::DoNotOptimize(raw.files()); });
        })->Unit(benchmark::kMillisecond)->MinTime(2.0);
    }
    // The pictures of the paragraphs of three characteristics are on disk, camera-like photographs, as many distinct
    // ones as a screen draws from (each file named stays the same photograph at every showing).
    QStringList photographs;
    for (quint32 seed = 0; seed < kDistinctPhotographs; ++seed) {
        // One photograph in three is upright: seeds 0, 3, 6 and so on, 22 of the 64.
        photographs.append(writeCameraPicture(work.filePath(QStringLiteral("photograph%1.jpg").arg(seed)),
                                              seed % 3 ? QSize(4000, 3000) : QSize(3000, 4000), seed, seed % 2));
    }
    int linked = 0;
    for (const int query : {1, 2}) {
        for (const QString &file : queries[query]->files()) {
            QDir().mkpath(FolderOf(file));
            // Links rather than copies, so 64 photographs stand for all the files. The counter
            // runs on over both queries; a file returned by both keeps its first link, since
            // link() does not replace an existing name.
            QFile::link(photographs[linked++ % photographs.size()], file);
        }
    }
    frmVistamo &form = readChapter(QSize(2400, 1000));
    form.Nblines = 4;
    // The reader shows the paragraph anew, against the query written for it and the same screen decoded.
    const auto displaying = [&form, &queries](const std::string &name, qint32 paragraph, int query) {
        benchmark::RegisterBenchmark(name.c_str(), [&form, &queries, name, paragraph, query](benchmark::State &state) {
            // DisplayParagraph takes no argument, so the paragraph is set here, before the first
            // turn.
            reader.CurrentParagraph = paragraph;
            inTurns(name, state, [&] { form.DisplayParagraph(); }, [&] {
                benchmark::DoNotOptimize(queries[query]->files());
                // Takes what the form shows at that moment, so DisplayParagraph must have run
                // before; inTurns starts with our side, which sees to that.
                decodeOverTheCores(shownDecodes(form));
            });
            // Looks at the last screen shown: with fewer pictures than expected, the times would
            // be for less work than the name says.
            if (std::count_if(form.tag.begin(), form.tag.end(), [](const QString &t) { return !t.isEmpty(); }) != kScreen) {
                state.SkipWithError("the screen does not show 21 pictures");
            }
        })->Unit(benchmark::kMillisecond)->MinTime(2.0);
    };
    displaying("display_three_characteristics", p.triples, 1);
    displaying("display_rare_three_characteristics", p.rare, 2);
    // The first screen after a new selection of 30,000, with a full history.
    benchmark::RegisterBenchmark("screen_of_21", [&p](benchmark::State &state) {
        PictureSelection &selection = pictureSelection();
        rsParagraph->FindFirst(QStringLiteral("[Id]=%1").arg(p.all));
        SilentProgress label;
        for (auto _ : state) {
            // Each iteration needs a new selection to have a first screen, and its time is kept
            // out of the measure.
            state.PauseTiming();
            selection.SelectParagraphPictures(*rsParagraph, label, kBound);
            state.ResumeTiming();
            keepBest("screen_of_21", timed([&] {
                for (int i = 0; i < kScreen; ++i) {
                    // The second argument is true for the first picture of the screen alone, and
                    // each picture is accepted before the next one is asked for.
                    benchmark::DoNotOptimize(selection.NextPictureFile(false, i == 0));
                    selection.AcceptPicture();
                }
            }));
        }
    })->Unit(benchmark::kMicrosecond)->Iterations(200);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    QStringList names;
    for (const Case &c : cases) {
        names.append(QString::fromUtf8(c.name));
    }
    names << QStringLiteral("display_three_characteristics") << QStringLiteral("display_rare_three_characteristics");
    for (const QString &shown : std::as_const(names)) {
        const std::string name = shown.toStdString();
        // A filter on the command line can leave a benchmark out. Its name is then absent from
        // `best`, where reading it with [] would add a zero and divide by it.
        if (best.count(name + "/ours")) {
            std::printf("%s: ours_ms=%.6g baseline_ms=%.6g\n", name.c_str(), best[name + "/ours"] * 1e3, best[name + "/sqlite"] * 1e3);
            // Below 1 our side is the faster: 4 ms against 5 ms prints 0.80.
            std::printf("%s: ratio=%.2f\n", name.c_str(), best[name + "/ours"] / best[name + "/sqlite"]);
        }
    }
    // Sets the first screen against our own selection of all the pictures, not against SQLite, so
    // it needs both benchmarks to have run.
    if (best.count("screen_of_21") && best.count("select_all/ours")) {
        std::printf("screen_of_21_vs_select_all: ours_ms=%.6g baseline_ms=%.6g\n", best["screen_of_21"] * 1e3,
                    best["select_all/ours"] * 1e3);
        std::printf("screen_of_21_vs_select_all: ratio=%.4f\n", best["screen_of_21"] / best["select_all/ours"]);
    }
    form.hide();
    CloseAlbum();
    return 0;
}
