// The paragraph editor on an album of 100,000 pictures: the preview's first picture against a query written for
// the same selection and one decode of that picture at the size shown; a key typed into a paragraph of 2,000 characters with
// markers against the same key typed into a plain QTextEdit.
#include "Photograph.h"
#include "RatioMain.h"
#include "RawAlbum.h"

#include "catalogue/PictureBox.h"
#include "editor/ParagraphTextBox.h"
#include "editor/frmEditParagraph.h"
#include "platform/ProgramFolder.h"
#include "selection/PictureSelection.h"
#include "store/AlbumAccess.h"
#include "store/GeneralModule.h"

#include <QApplication>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

using namespace GeneralModule;

namespace {

// The size matters to the check in previewFirstPicture(): a quarter of the rows match the
// paragraph, 25,000 of 100,000, well above the 5,000 candidates expected there.
const int kPictures = 100000;

// Pictures indexed with a few seasons and persons; the first one is a real photograph, the others are only rows.
// Returns the Id of a paragraph whose filter selects about a quarter of them.
qint32 buildAlbum(const QString &path, const QString &photograph)
{
    // The copy takes over the template's permissions, so it is made writable by its owner before
    // SQLite opens it.
    QFile::copy(albumTemplatePath(), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    // Takes the album exclusively until this function returns and the destructor closes it; the
    // constructor of Setup calls OpenAlbum() only after that.
    RawAlbum raw(path);
    // One transaction holds the 100,000 inserts; without it SQLite would commit after every row.
    raw.exec(QStringLiteral("BEGIN"));
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(
        raw.db, "INSERT INTO Image (File, Legend, Car1, Car3, Car6) VALUES (?,?,?,?,?)", -1, &insert, nullptr);
    const QStringList seasons { "Spring", "Summer", "Autumn", "Winter" };
    const QStringList persons { "Ann", "Bob", "Carl", "Dora", "Eve", "Frank", "Gina", "Hugo" };
    // SQLITE_TRANSIENT makes SQLite copy the text, which it needs because utf8 is gone when the
    // lambda returns.
    const auto bind = [&](int index, const QString &text) {
        const QByteArray utf8 = text.toUtf8();
        sqlite3_bind_text(insert, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    };
    for (int n = 0; n < kPictures; ++n) {
        // Row 1234 becomes ".../Pictures/2/IMG_0234.JPG", 500 names to a folder. These paths are
        // not created on disk, so the picture shown first has to be row 0.
        bind(1,
            n == 0
                ? photograph
                : QStringLiteral("/home/me/Pictures/%1/IMG_%2.JPG").arg(n / 500).arg(n % 500, 4, 10, QLatin1Char('0')));
        bind(2, QStringLiteral("Picture %1").arg(n));
        // Remainders 0 and 1 both give "Summer", so row 0, the photograph, matches the paragraph
        // and "Spring" is not used. Together with Car3 below, the rows with n % 8 of 0 (Ann) or 1
        // (Bob) match; Carl, at 2, falls on "Autumn".
        bind(3, seasons[n % 4 == 0 ? 1 : n % 4]);
        bind(4, persons[n % 8]);
        // Changes once in eight rows, so it varies independently of Car3: row 10 has Carl in Car3
        // and Bob in Car6.
        bind(5, persons[(n / 8) % 8]);
        sqlite3_step(insert);
        // SQLite refuses new bindings on a statement that was stepped and not reset.
        sqlite3_reset(insert);
    }
    // Has to come before raw is closed, since sqlite3_close() fails while a statement is still
    // open.
    sqlite3_finalize(insert);
    raw.exec(QStringLiteral("INSERT INTO Chapter (Name) VALUES ('Summer')"));
    // Chapter 1 here, FirstParagraph below and the returned Id all count on the two inserts
    // getting the Id 1, as in a template without chapters and paragraphs.
    raw.exec(QStringLiteral("INSERT INTO Paragraph (Chapter, Text, Car1, Car3) VALUES (1, "
                            "'<[3]> in <[1]>: <[Picture Legend]>', 'Summer', 'Ann;Bob;Carl')"));
    raw.exec(QStringLiteral("UPDATE Chapter SET FirstParagraph = 1"));
    raw.exec(QStringLiteral("COMMIT"));
    return 1;
}

// The state shared by the four benchmarks: the temporary folder with album and photograph, the
// program's form, which is borrowed and not deleted here, and the plain text box of the baseline.
// It holds a widget, so it can be made only once a QApplication exists.
struct Setup {
    QTemporaryDir dir;
    QString photograph;
    qint32 paragraph = 0;
    frmEditParagraph *form = nullptr;
    QTextEdit plain;

    Setup()
    {
        setProgramFolder(QStringLiteral(LUMIBOOK_BUILD_DIR));
        photograph = dir.filePath(QStringLiteral("IMG_0001.JPG"));
        writePhotograph(photograph);
        const QString album = dir.filePath(QStringLiteral("bench.alb"));
        paragraph = buildAlbum(album, photograph);
        OpenAlbum(album);
        pickAtRandom = false; // the photograph, first in the index, comes first
        form = &paragraphEditorForm();
        form->resize(1280, 800);
        editor.ChapterId = 1;
        editor.ParagraphId = paragraph;
        form->show();
        // Handles events until the photograph is up, so that the cost of first opening stays out
        // of the timings and selectAndDecode() finds a picture whose size it can take. There is no
        // time limit.
        while (!form->imgImage->isVisible()) {
            QCoreApplication::processEvents();
        }
    }
};

// Built at the first call, which comes from a running benchmark and so after runWithRatios() has
// made the application.
Setup &setup()
{
    static Setup s;
    return s;
}

void previewFirstPicture(benchmark::State &state)
{
    Setup &s = setup();
    for (auto _ : state) {
        s.form->cmdPreview_Click();
        benchmark::DoNotOptimize(s.form->imgImage->picture().constBits());
    }
    // Looked at once after the loop, outside the timing, so it judges the last preview. 5000 is
    // the bound the baseline passes to SelectParagraphPictures(); one less is left when the first
    // picture has been taken.
    if (s.form->previewFile != s.photograph || !s.form->imgImage->isVisible()
        || pictureSelection().candidateCount() != 5000 - 1) {
        state.SkipWithError("the preview did not show the photograph");
    }
}

// The same pictures from one query written for the paragraph's filter (Summer, and Ann, Bob or Carl as the first
// person or the second), and one decode of the first of them at the size shown.
void selectAndDecode(benchmark::State &state)
{
    Setup &s = setup();
    const QSize shown = s.form->imgImage->picture().size();
    sqlite3_stmt *query = nullptr;
    sqlite3_prepare_v2(dbAlbum->handle(),
        "SELECT File FROM Image WHERE Car1 = 'Summer' AND (Car3 IN ('Ann', 'Bob', 'Carl') OR Car6 IN ('Ann', 'Bob', "
        "'Carl')) ORDER BY rowid LIMIT 5000",
        -1, &query, nullptr);
    for (auto _ : state) {
        QStringList files;
        while (sqlite3_step(query) == SQLITE_ROW) {
            files.append(QString::fromUtf8(
                reinterpret_cast<const char *>(sqlite3_column_text(query, 0)), sqlite3_column_bytes(query, 0)));
        }
        sqlite3_reset(query);
        if (files.size() != 5000 || files.first() != s.photograph) {
            state.SkipWithError("the query found other pictures");
            break;
        }
        QImageReader reader(files.first());
        reader.setAutoTransform(true);
        reader.setScaledSize(shown);
        const QImage image = reader.read();
        benchmark::DoNotOptimize(image.constBits());
        if (image.size() != shown) {
            state.SkipWithError("the baseline decoded to another size");
            break;
        }
    }
    sqlite3_finalize(query);
}

// 2,000 characters of display text, a marker every few words.
QString longText()
{
    // Three pieces make 69 characters (25 + 22 + 22). After 28 such rounds and three more pieces
    // the text has 2001, and left() cuts the last blank.
    QString text;
    for (int i = 0; text.size() < 2000; ++i) {
        text += i % 3 == 0 ? QStringLiteral("<<Person (Who)>> went to ") : QStringLiteral("the seaside and swam, ");
    }
    return text.left(2000);
}

// Both boxes go through this one function, so text, cursor place and keys are the same. The
// Backspace takes back the "a", which keeps the length at 2000 however many iterations run; one
// iteration is thus two key presses.
template <typename Box> void typeInto(benchmark::State &state, Box &box)
{
    box.setPlainText(longText());
    box.moveCursor(QTextCursor::End);
    box.setFocus();
    for (auto _ : state) {
        QTest::keyClick(&box, Qt::Key_A);
        QTest::keyClick(&box, Qt::Key_Backspace);
    }
    // A lost or doubled key press would change the length.
    if (box.toPlainText().size() != 2000) {
        state.SkipWithError("the text changed");
    }
}

void typeInParagraph(benchmark::State &state)
{
    Setup &s = setup();
    s.form->txtParagraphPreview_Click(); // the text box, as the user types into it
    typeInto(state, *s.form->txtParagraph);
}

void typeInPlainTextEdit(benchmark::State &state)
{
    Setup &s = setup();
    s.plain.setAcceptRichText(false);
    // Font and size are copied from the paragraph box so that both boxes break the text into lines
    // under the same conditions.
    s.plain.setFont(s.form->txtParagraph->font());
    s.plain.resize(s.form->txtParagraph->size());
    s.plain.show();
    typeInto(state, s.plain);
}

} // namespace

// RatioReporter pairs two benchmarks by the part of the name before the last slash, so both halves
// must be spelled alike. With repetitions the median arrives last and replaces the single runs.
BENCHMARK(previewFirstPicture)->Name("preview_first_picture/ours")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(selectAndDecode)->Name("preview_first_picture/baseline")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(typeInParagraph)->Name("key_in_2000_characters/ours")->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(typeInPlainTextEdit)->Name("key_in_2000_characters/baseline")->Unit(benchmark::kMicrosecond)->Repetitions(5);

int main(int argc, char **argv)
{
    return runWithRatios<QApplication>(argc, argv);
}
