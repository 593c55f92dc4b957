#include "ModalDriver.h"
#include "TestSupport.h"

#include "catalogue/frmEditImage.h"
#include "platform/ScriptedDialogs.h"
#include "search/AlbumSearch.h"
#include "search/frmFind.h"
#include "shell/frmOpenChapter.h"
#include "store/GeneralModule.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QPainter>
#include <QTest>
#include <QProcess>
#include <QStandardPaths>

#include <sqlite3.h>

using namespace GeneralModule;

namespace {

// What a search finds, as "kind: text".
QStringList found(const QString &typed)
{
    const char *kinds[] = {"", "chapter", "paragraph", "picture"};
    QStringList out;
    for (const AlbumSearch::Hit &hit : AlbumSearch::Finder(*dbAlbum).find(typed, 10)) {
        out.append(QString::fromLatin1(kinds[int(hit.kind)]) + QStringLiteral(": ") + hit.text);
    }
    return out;
}

// Runs SQL on a closed album through another connection, as another program would.
void otherProgram(const QString &file, const char *sql)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

} // namespace

class SearchTest : public AlbumFixture {
protected:
    void SetUp() override
    {
        AlbumFixture::SetUp();
        file = openNewAlbum();
        chapters = fixtures::addChapters({QStringLiteral("Été en Bretagne"), QStringLiteral("Winter")});
        paragraphs = fixtures::addParagraphs(chapters[1], {QStringLiteral("Nous étions à la plage de l'Île-Tudy.")});
        fixtures::addPicture(QStringLiteral("/photos/Zürich/IMG_1.jpg"), {QStringLiteral("Anna")}, QStringLiteral("Château de Brest"));
        fixtures::addPicture(QStringLiteral("/photos/other.jpg"));
    }

    QString file;
    QVector<qint32> chapters;
    QVector<qint32> paragraphs;
};

TEST_F(SearchTest, EveryKindIsFoundIgnoringCaseAndAccentsByTheStartsOfItsWords)
{
    const QString picture = QStringLiteral("picture: IMG_1.jpg · Château de Brest · Anna");
    const struct {
        const char *typed;
        QStringList expected;
    } cases[] = {
        {"ete", {QStringLiteral("chapter: Été en Bretagne")}},
        {"BRE", {QStringLiteral("chapter: Été en Bretagne"), picture}},
        {"ÉTIONS pla", {QStringLiteral("paragraph: Nous étions à la plage de l'Île-Tudy.")}},
        {"ile tud", {QStringLiteral("paragraph: Nous étions à la plage de l'Île-Tudy.")}},
        {"chat", {picture}},
        {"zur", {}},  // folders are not searched, only file names
        {"img_1", {picture}},
        {"anna", {picture}},
        {"plage winter", {}},
        {"xyz", {}},
        {" \"*( ", {}},
        {"\xcc\x81", {}},  // an accent alone
    };
    for (const auto &c : cases) {
        EXPECT_EQ(found(QString::fromUtf8(c.typed)), c.expected) << c.typed;
    }
    EXPECT_EQ(AlbumSearch::marks(QStringLiteral("Été en <Bretagne>"), AlbumSearch::words(QStringLiteral("ete bre"))),
              QList<int>({0, 3, 8, 8}));
}

// A long paragraph is shown on one line, around its first matched word.
TEST_F(SearchTest, ALongParagraphIsShownAroundItsFirstMatchedWord)
{
    fixtures::addParagraphs(chapters[0], {QStringLiteral("motif ").repeated(100) + QStringLiteral("Étretat\n\n  et ses falaises ")
                                          + QStringLiteral("fin ").repeated(100)});
    const QVector<AlbumSearch::Hit> hits = AlbumSearch::Finder(*dbAlbum).find(QStringLiteral("etret"), 10);
    ASSERT_EQ(hits.size(), 1);
    const QString &shown = hits[0].text;
    EXPECT_TRUE(shown.startsWith(QStringLiteral("…motif "))) << "a whole word first: " << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("…"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral(" Étretat et ses falaises fin "))) << shown.toStdString();
    EXPECT_LE(shown.size(), 162);
}

TEST_F(SearchTest, TheIndexFollowsEveryWrite)
{
    rsChapter->FindFirst(QStringLiteral("[Id]=%1").arg(chapters[1]));
    rsChapter->Edit();
    rsChapter->Fields(QStringLiteral("Name")) = QStringLiteral("Hiver");
    rsChapter->Update();
    EXPECT_EQ(found(QStringLiteral("winter")), QStringList());
    EXPECT_EQ(found(QStringLiteral("hiv")), QStringList {QStringLiteral("chapter: Hiver")});

    rsImage->FindFirst(QStringLiteral("[File]='/photos/Zürich/IMG_1.jpg'"));
    rsImage->Delete();
    EXPECT_EQ(found(QStringLiteral("chateau")), QStringList());

    dbAlbum->exec(QStringLiteral("UPDATE Image SET Legend = ? WHERE File = ?"), {QStringLiteral("Noël"), QStringLiteral("/photos/other.jpg")});
    EXPECT_EQ(found(QStringLiteral("noel")), QStringList {QStringLiteral("picture: other.jpg · Noël")});
    {
        Database::Transaction cancelled(*dbAlbum);
        fixtures::addPicture(QStringLiteral("/photos/never.jpg"));
    }
    EXPECT_EQ(found(QStringLiteral("never")), QStringList()) << "a write rolled back leaves nothing in the index";
}

// An album written by an earlier version has no index, another program may write rows (its writes are queued
// by the album's triggers, Debian's sqlite3 too), and another program may copy it anew (VACUUM): the opening
// brings the index up to date each time.
TEST_F(SearchTest, TheIndexIsMadeAgainAtOpeningWhenMissingOrBehind)
{
    CloseAlbum();
    otherProgram(file, "DROP TABLE SearchIndex");
    ScriptedDialogs none;
    ASSERT_TRUE(OpenAlbum(file));
    EXPECT_EQ(found(QStringLiteral("ete")), QStringList {QStringLiteral("chapter: Été en Bretagne")});
    CloseAlbum();
    otherProgram(file, "INSERT INTO Chapter (Name, PreviousChapter, NextChapter, FirstParagraph) VALUES ('Printemps', 0, 0, 0)");
    ASSERT_TRUE(OpenAlbum(file));
    EXPECT_EQ(found(QStringLiteral("print")), QStringList {QStringLiteral("chapter: Printemps")});

    // The first picture removed, then the album copied anew.
    rsImage->FindFirst(QStringLiteral("[File]='/photos/Zürich/IMG_1.jpg'"));
    rsImage->Delete();
    CloseAlbum();
    otherProgram(file, "VACUUM");
    ASSERT_TRUE(OpenAlbum(file));
    EXPECT_EQ(found(QStringLiteral("other")), QStringList {QStringLiteral("picture: other.jpg")});
    EXPECT_EQ(found(QStringLiteral("chateau")), QStringList());
}

// A password written on (the album copied anew, encrypted) and taken off again: the index goes with the album.
TEST_F(SearchTest, TheIndexFollowsThePasswordChanges)
{
    for (const auto &[before, after] : {std::pair {QString(), QStringLiteral("Secret")}, std::pair {QStringLiteral("Secret"), QString()}}) {
        dbAlbum->NewPassword(before, after);
        EXPECT_EQ(found(QStringLiteral("chat")), QStringList {QStringLiteral("picture: IMG_1.jpg · Château de Brest · Anna")});
        fixtures::addPicture(QStringLiteral("/photos/") + (after.isEmpty() ? QStringLiteral("plain.jpg") : QStringLiteral("secret.jpg")));
    }
    EXPECT_EQ(found(QStringLiteral("secret")), QStringList {QStringLiteral("picture: secret.jpg")});
    EXPECT_EQ(found(QStringLiteral("plain")), QStringList {QStringLiteral("picture: plain.jpg")});
}

// Debian's sqlite3 (SQLite 3.40) reads an album with the index, checks it whole, and its writes are found.
TEST_F(SearchTest, DebiansSqliteReadsTheAlbumAndItsWritesAreFound)
{
    const QString sqlite3 = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (sqlite3.isEmpty()) {
        GTEST_SKIP() << "no sqlite3";
    }
    CloseAlbum();
    QProcess run;
    run.start(sqlite3, {file, QStringLiteral("PRAGMA integrity_check; SELECT count(*) FROM Image; SELECT count(*) FROM Paragraph; "
                                             "UPDATE Chapter SET Name = 'Automne' WHERE Name = 'Winter'; DELETE FROM Image WHERE File = '/photos/other.jpg'; "
                                             "SELECT Name FROM Chapter ORDER BY Id;")});
    ASSERT_TRUE(run.waitForFinished(20000));
    EXPECT_EQ(run.readAllStandardOutput(), QByteArray("ok\n2\n1\nÉté en Bretagne\nAutomne\n")) << run.readAllStandardError().toStdString();
    ScriptedDialogs none;
    ASSERT_TRUE(OpenAlbum(file));
    EXPECT_EQ(found(QStringLiteral("autom")), QStringList {QStringLiteral("chapter: Automne")});
    EXPECT_EQ(found(QStringLiteral("winter")), QStringList());
    EXPECT_EQ(found(QStringLiteral("other")), QStringList());
}

// Only the index's own triggers, word for word, are let in.
TEST_F(SearchTest, ATriggerOfTheIndexsNameButAnotherBodyIsRefused)
{
    CloseAlbum();
    otherProgram(file, "DROP TRIGGER SearchChapterRemoved; CREATE TRIGGER SearchChapterRemoved AFTER DELETE ON Chapter BEGIN "
                       "DELETE FROM Image; END");
    ScriptedDialogs script;
    script.expectMessage(QStringLiteral("%1 holds triggers or views that no album has: it is not opened, so that nothing hidden "
                                        "in it runs.").arg(file));
    EXPECT_FALSE(OpenAlbum(file));
}

class FindWindowTest : public SearchTest {
protected:
    void SetUp() override
    {
        SearchTest::SetUp();
        reader = ReaderRequest();
        showReader = [this] { ++readerShown; };
        CloseAlbum();
        SetLastAlbum(file);
        window = std::make_unique<frmOpenChapter>();
        ASSERT_TRUE(window->Form_Load());
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        showReader = nullptr;
        SearchTest::TearDown();
    }

    // Opens "Find...", types `typed` and presses Enter twice: on the box, then on the first result.
    void findAndEnter(const QString &typed, const std::function<void(frmFind &)> &check = {})
    {
        ModalDriver driver(QStringLiteral("frmFind"), [&](QDialog &dialog) {
            auto &find = static_cast<frmFind &>(dialog);
            QTest::keyClicks(find.txtFind, typed);
            if (check) {
                check(find);
            }
            QTest::keyClick(find.txtFind, Qt::Key_Return);
            QTest::keyClick(find.lstResults, Qt::Key_Return);
        });
        window->mnuFind->trigger();
        EXPECT_EQ(driver.runs(), 1);
    }

    std::unique_ptr<frmOpenChapter> window;
    int readerShown = 0;
};

TEST_F(FindWindowTest, ResultsAreGroupedByKindAndEnterOnAChapterSelectsIt)
{
    ASSERT_TRUE(window->mnuFind->isEnabled());
    EXPECT_EQ(window->mnuFind->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    EXPECT_TRUE(window->cmdFind->isEnabled());
    findAndEnter(QStringLiteral("bre"), [](frmFind &find) {
        QStringList rows;
        for (int row = 0; row < find.lstResults->count(); ++row) {
            rows.append(find.lstResults->item(row)->text());
        }
        EXPECT_EQ(rows, QStringList({QStringLiteral("Chapters"), QStringLiteral("Été en Bretagne"), QStringLiteral("Pictures"),
                                     QStringLiteral("IMG_1.jpg · Château de Brest · Anna")}));
        EXPECT_FALSE(find.lstResults->item(0)->flags() & Qt::ItemIsEnabled) << "the arrow keys pass over the headings";
        EXPECT_EQ(find.lblStatus->text(), QStringLiteral("2 found."));
        // The matched word is drawn in bold: the row as shown has more ink than its text drawn plain.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&find));
        const auto ink = [](const QImage &image) {
            int dark = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
                }
            }
            return dark;
        };
        const QRect row = find.lstResults->visualItemRect(find.lstResults->item(1));
        const QImage shown = find.lstResults->viewport()->grab(row).toImage();
        QImage plain(shown.size(), QImage::Format_RGB32);
        plain.fill(Qt::white);
        QPainter painter(&plain);
        painter.setFont(find.lstResults->font());
        painter.setPen(Qt::black);
        painter.drawText(plain.rect(), Qt::AlignVCenter, find.lstResults->item(1)->text());
        painter.end();
        EXPECT_GT(ink(shown), ink(plain));
        EXPECT_EQ(find.lblFind->buddy(), find.txtFind);
        EXPECT_FALSE(find.lstResults->accessibleName().isEmpty());
    });
    EXPECT_EQ(window->lstChapter->currentRow(), 0) << "Enter on a chapter selects it";
}

TEST_F(FindWindowTest, TheArrowKeysGoFromTheBoxThroughTheResultsOverTheHeadings)
{
    ModalDriver driver(QStringLiteral("frmFind"), [&](QDialog &dialog) {
        auto &find = static_cast<frmFind &>(dialog);
        QTest::keyClicks(find.txtFind, QStringLiteral("bre"));
        QTest::keyClick(find.txtFind, Qt::Key_Down);
        EXPECT_EQ(find.focusWidget(), find.lstResults);
        EXPECT_EQ(find.lstResults->currentRow(), 1);
        QTest::keyClick(find.lstResults, Qt::Key_Down);
        EXPECT_EQ(find.lstResults->currentRow(), 3);
        QTest::keyClick(find.lstResults, Qt::Key_Escape);
    });
    window->cmdFind->click();
    EXPECT_EQ(driver.runs(), 1);
    EXPECT_TRUE(window->isVisible()) << "Escape leaves the main window as it was";
}

TEST_F(FindWindowTest, EnterOnAParagraphOpensTheReaderOnIt)
{
    findAndEnter(QStringLiteral("plage"));
    EXPECT_EQ(readerShown, 1);
    EXPECT_EQ(reader.CurrentChapter, chapters[1]);
    EXPECT_EQ(reader.CurrentParagraph, paragraphs[0]);
}

TEST_F(FindWindowTest, EnterOnAPictureOpensTheIndexingWindowOnIt)
{
    findAndEnter(QStringLiteral("chateau"));
    frmEditImage &indexing = editImageForm();
    EXPECT_TRUE(indexing.isVisible());
    EXPECT_EQ(indexing.PictureFile, QStringLiteral("/photos/Zürich/IMG_1.jpg"));
    EXPECT_FALSE(window->isVisible());
    indexing.hide();
}
