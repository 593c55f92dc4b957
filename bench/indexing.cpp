// The indexing window on an album of 100,000 pictures (or --pictures=N): showing a 12-megapixel photograph
// against plain QImageReader decoding the same file straight to the size the window shows it at; and walking
// on with "Next Picture" through the pictures not indexed yet, against the same reads and writes with raw
// SQLite and the same decodes.
#include "AlbumSize.h"
#include "Photograph.h"
#include "RatioMain.h"
#include "RawAlbum.h"

#include "catalogue/PictureBox.h"
#include "catalogue/frmEditImage.h"
#include "platform/ProgramFolder.h"
#include "selection/PictureSelection.h"
#include "store/AlbumAccess.h"
#include "store/GeneralModule.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QTemporaryDir>

#include <array>

namespace {

// The walk takes its pictures in index order among the candidates of a selection: only they need files.
constexpr qint32 kBound = 30000;
// Tied to kBound so that a selection limited to that many candidates, taken in index order, does
// not run past the pictures that exist on disk.
constexpr int kWalkFiles = kBound;
// Steps in one iteration, on both sides alike: the times printed are for 50 pictures, while the
// ratio also holds for one.
constexpr int kSteps = 50;

// Temporary folder, album and the program's indexing window, shared by the four benchmarks. The
// window is borrowed from the program and not deleted here.
struct Setup {
    QTemporaryDir dir;
    QString photograph;
    QString album;
    frmEditImage *form = nullptr;

    Setup()
    {
        GeneralModule::setProgramFolder(QStringLiteral(LUMIBOOK_BUILD_DIR));
        // Set before the album and the window are opened, so that configuration found through this
        // variable lies in the temporary folder and not in the user's own.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
        album = dir.filePath(QStringLiteral("bench.alb"));
        photograph = writePhotograph(dir.filePath(QStringLiteral("IMG_0001.JPG")));
        const QString small = dir.filePath(QStringLiteral("small.jpg"));
        // 640 x 480 has the same 4:3 shape as the photograph. Small files keep the decode short,
        // so the reads and writes of a step weigh more in the walk.
        QImage(QImage(photograph).scaled(640, 480)).save(small, "JPG", 90);
        // Reads the members album and photograph, so both must be set by now. Its own connection
        // is closed when it returns, before OpenAlbum() opens the file.
        buildAlbum(small);
        GeneralModule::OpenAlbum(album);
        GeneralModule::pickAtRandom = false;
        form = &GeneralModule::editImageForm();
        form->resize(1280, 800);
        form->PictureFile = photograph;
        form->show();
        // Waits without a time limit until the photograph is shown; the baselines take their
        // target size from the window.
        while (!form->imgImage->isVisible()) {
            QCoreApplication::processEvents();
        }
    }

    // The photograph first, then pictures not indexed yet, the first of them links to a small picture.
    void buildAlbum(const QString &small) const
    {
        QFile::copy(GeneralModule::albumTemplatePath(), album);
        // The copy inherits the template's permissions and has to be writable.
        QFile::setPermissions(album, QFile::ReadOwner | QFile::WriteOwner);
        const QString folder = dir.filePath(QStringLiteral("pictures"));
        QDir().mkpath(folder);
        RawAlbum raw(album);
        raw.exec(QStringLiteral("BEGIN"));
        sqlite3_stmt *insert = nullptr;
        // Only File is given, so the legend and the Car columns keep the defaults of the template.
        sqlite3_prepare_v2(raw.db, "INSERT INTO Image (File) VALUES (?)", -1, &insert, nullptr);
        for (int n = 0; n < albumPictures(); ++n) {
            const QString file
                = n == 0 ? photograph : folder + QStringLiteral("/IMG_%1.JPG").arg(n, 7, 10, QLatin1Char('0'));
            // Row 0 is the photograph, which already exists. Rows above kWalkFiles get a name in
            // the album but no file.
            if (n > 0 && n <= kWalkFiles) {
                QFile::link(small, file);
            }
            const QByteArray utf8 = file.toUtf8();
            // Copied by SQLite, though utf8 would live long enough for the step.
            sqlite3_bind_text(insert, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        // An open statement would keep the connection from closing at the end of this function.
        sqlite3_finalize(insert);
        raw.exec(QStringLiteral("COMMIT"));
    }
};

// Made on first use, when main() has already read the album size and the application exists.
Setup &setup()
{
    static Setup s;
    return s;
}

void showInIndexingWindow(benchmark::State &state)
{
    Setup &s = setup();
    // Set again because nextPictureWalk() leaves the window on another picture.
    s.form->PictureFile = s.photograph;
    for (auto _ : state) {
        s.form->Form_Activate(); // what the window does each time it is opened on a picture
        benchmark::DoNotOptimize(s.form->imgImage->picture().constBits());
    }
    // Judges the state after the last activation, outside the timing: a visible picture and a
    // label whose text ends in "k)".
    if (!s.form->imgImage->isVisible() || !s.form->lblFileName->text().endsWith(QStringLiteral("k)"))) {
        state.SkipWithError("the picture was not shown");
    }
}

void decodeStraight(benchmark::State &state)
{
    Setup &s = setup();
    // The size of the widget, while the check below compares with the picture inside it. The two
    // agree as long as the box is exactly as large as its picture.
    const QSize shown = s.form->imgImage->size();
    for (auto _ : state) {
        QImageReader reader(s.photograph);
        reader.setAutoTransform(true);
        reader.setScaledSize(shown);
        const QImage image = reader.read();
        benchmark::DoNotOptimize(image.constBits());
        if (image.size() != s.form->imgImage->picture().size()) {
            state.SkipWithError("the baseline decoded to another size");
            break;
        }
    }
}

// A new selection of the pictures not indexed yet, as the reader's "Index Pictures" makes it.
void selectUndefined()
{
    using namespace GeneralModule;
    // A new paragraph record serves as the filter, with "-" in the twelve Car fields, the value
    // that rawLoad() in bench/loading.cpp also gives to freshly loaded pictures. It is not saved:
    // CancelUpdate() drops it, but only after the selection has read it.
    rsParagraph->AddNew();
    for (int i = 0; i < 12; ++i) {
        rsParagraph->Fields(QStringLiteral("Car%1").arg(i)) = QStringLiteral("-");
    }
    SilentProgress label;
    pictureSelection().SelectParagraphPictures(*rsParagraph, label, kBound);
    rsParagraph->CancelUpdate();
}

// Each iteration clicks through 50 pictures and writes to the album as it goes, so pictures
// already walked past are used up for the selection in hand.
void nextPictureWalk(benchmark::State &state)
{
    Setup &s = setup();
    PictureSelection &selection = GeneralModule::pictureSelection();
    bool selected = false;
    for (auto _ : state) {
        // The flag forces a selection at the start, whatever an earlier run left behind. After
        // that a new one is made once 50 or fewer candidates remain, so an iteration does not run
        // dry halfway.
        if (!selected || selection.candidateCount() <= kSteps) {
            selected = true;
            state.PauseTiming();
            selectUndefined();
            // The first picture is taken, accepted and shown while the clock stands, so the first
            // timed click already leaves a shown picture.
            s.form->PictureFile = selection.NextPictureFile(false, true);
            selection.AcceptPicture();
            s.form->Form_Activate();
            state.ResumeTiming();
        }
        for (int i = 0; i < kSteps; ++i) {
            s.form->cmdNextImage_Click();
        }
    }
    if (!s.form->isVisible() || !s.form->imgImage->isVisible()) {
        state.SkipWithError("the walk did not show its pictures");
    }
}

// Per step: the shown picture's values read and written back, its values added to their tables unless there,
// the next picture's values read, and the next picture decoded at the size shown.
void nextPictureWalkRaw(benchmark::State &state)
{
    Setup &s = setup();
    // The statements run on the program's own connection, with the settings it has there, since
    // the album is still open in the window.
    sqlite3 *db = GeneralModule::dbAlbum->handle();
    // Both lists name Legend and then Car0 to Car11 in this order; the parameter numbers used
    // further down depend on it.
    QString columns = QStringLiteral("Legend");
    QString assignments = QStringLiteral("File = ?, Legend = ?");
    for (int i = 0; i < 12; ++i) {
        columns += QStringLiteral(", Car%1").arg(i);
        assignments += QStringLiteral(", Car%1 = ?").arg(i);
    }
    sqlite3_stmt *read = nullptr;
    sqlite3_stmt *write = nullptr;
    sqlite3_prepare_v2(
        db, ("SELECT rowid, " + columns + " FROM Image WHERE File = ?").toUtf8().constData(), -1, &read, nullptr);
    sqlite3_prepare_v2(
        db, ("UPDATE Image SET " + assignments + " WHERE rowid = ?").toUtf8().constData(), -1, &write, nullptr);
    // One statement per Car field. Fields may share a table, as valueTableOf() decides. INSERT OR
    // IGNORE passes over a name that would break a uniqueness rule of the table.
    std::array<sqlite3_stmt *, 12> addValue {};
    for (int i = 0; i < 12; ++i) {
        const int table = GeneralModule::valueTableOf(i);
        sqlite3_prepare_v2(db,
            QStringLiteral("INSERT OR IGNORE INTO Car%1 (Name) VALUES (?)").arg(table).toUtf8().constData(), -1,
            &addValue[i], nullptr);
    }
    // The size of whatever the window shows now, which after nextPictureWalk() is a picture of the
    // walk.
    const QSize shown = s.form->imgImage->picture().size();
    // Returns the rowid, or -1 and unchanged values if the album has no such file. Column 0 is the
    // rowid, so values[0] is the legend and values[c + 1] is Car c.
    const auto readValues = [&](const QByteArray &file, QStringList &values) {
        sqlite3_bind_text(read, 1, file.constData(), int(file.size()), SQLITE_STATIC);
        qint64 row = -1;
        if (sqlite3_step(read) == SQLITE_ROW) {
            row = sqlite3_column_int64(read, 0);
            values.clear();
            for (int c = 1; c <= 13; ++c) {
                values.append(QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(read, c)), sqlite3_column_bytes(read, c)));
            }
        }
        // Ends the read, so that the statement can be bound again and does not stay open across
        // the update.
        sqlite3_reset(read);
        return row;
    };
    // Starts at 1 because row 0 is the photograph. The step n % 30000 + 1 leads from 29999 to
    // 30000 and from there back to 1.
    int n = 1;
    for (auto _ : state) {
        for (int i = 0; i < kSteps; ++i, n = n % kWalkFiles + 1) {
            const QByteArray file = (s.dir.filePath(QStringLiteral("pictures"))
                + QStringLiteral("/IMG_%1.JPG").arg(n, 7, 10, QLatin1Char('0')))
                                        .toUtf8();
            QStringList values;
            const qint64 row = readValues(file, values);
            // Comes before the update, so a value is in its table by the time the picture is
            // written.
            for (int c = 0; c < 12; ++c) {
                const QByteArray value = values[c + 1].toUtf8();
                sqlite3_bind_text(addValue[c], 1, value.constData(), int(value.size()), SQLITE_TRANSIENT);
                sqlite3_step(addValue[c]);
                sqlite3_reset(addValue[c]);
            }
            sqlite3_bind_text(write, 1, file.constData(), int(file.size()), SQLITE_STATIC);
            // Parameter 1 is the file, so values[0], the legend, goes to 2 and values[12], Car11,
            // to 14; that leaves 15 for the rowid.
            for (int c = 0; c < 13; ++c) {
                const QByteArray value = values[c].toUtf8();
                sqlite3_bind_text(write, c + 2, value.constData(), int(value.size()), SQLITE_TRANSIENT);
            }
            sqlite3_bind_int64(write, 15, row);
            sqlite3_step(write);
            sqlite3_reset(write);
            // The second read of the step uses the same file, whose row has just been written.
            readValues(file, values);
            QImageReader reader(QString::fromUtf8(file));
            reader.setAutoTransform(true);
            reader.setScaledSize(shown);
            const QImage image = reader.read();
            benchmark::DoNotOptimize(image.constBits());
            if (image.isNull() || row < 0) {
                state.SkipWithError("the baseline missed a picture");
                break;
            }
        }
    }
    // The connection belongs to the program and stays open, so the statements must be given back
    // here.
    for (sqlite3_stmt *stmt : addValue) {
        sqlite3_finalize(stmt);
    }
    sqlite3_finalize(read);
    sqlite3_finalize(write);
}

} // namespace

// No repetitions here, so the ratio comes from the single run; the walk below uses the median of
// three.
BENCHMARK(showInIndexingWindow)->Name("show_12mp_jpeg/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(decodeStraight)->Name("show_12mp_jpeg/baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(nextPictureWalk)->Name("next_picture_walk/ours")->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(nextPictureWalkRaw)->Name("next_picture_walk/baseline")->Unit(benchmark::kMillisecond)->Repetitions(3);

int main(int argc, char **argv)
{
    // Has to precede the first setup(), which builds the album with the size read here.
    takeAlbumSize(argc, argv);
    return runWithRatios<QApplication>(argc, argv);
}
