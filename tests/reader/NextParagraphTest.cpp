// The look-ahead prepares the next paragraph: its search on another thread, its first screen read ahead. What
// Right shows stays what it shows without the look-ahead.
#include "ReaderFixture.h"

#include "platform/Random.h"

#include <sqlite3.h>

#include <QMutex>
#include <QThread>

using namespace GeneralModule;

namespace {

// What a screen shows of a paragraph.
struct Screen {
    qint32 paragraph;
    QString caption;
    QString legend;
    QStringList files;
    bool operator==(const Screen &) const = default;
};

void PrintTo(const Screen &s, std::ostream *out)
{
    *out << s.paragraph << " " << s.caption.toStdString() << " [" << s.files.join(u' ').toStdString() << "]";
}

class NextParagraphTest : public ReaderFixture {
protected:
    void SetUp() override
    {
        ReaderFixture::SetUp();
        // Characteristic 0 tells the sea from the hills; the second paragraph shows the sea, the fourth
        // either, and the third also a picture linked to it that its filter would not select.
        for (int k = 0; k < 30; ++k) {
            const QString file = fixtures::writePicture(
                path(QStringLiteral("pictures/view%1.jpg").arg(k)), 90 + 7 * (k % 9), 80 + 11 * (k % 5));
            fixtures::addPicture(file, { k % 3 == 0 ? QStringLiteral("Sea") : QStringLiteral("Hills") });
        }
        setFilter(p[1], QStringLiteral("Sea"));
        setFilter(p[3], QStringLiteral("Sea;Hills"));
        setFilter(p[2], QStringLiteral("Hills"));
        link(p[2], pictures[3]);
    }

    static void setFilter(qint32 paragraph, const QString &car0)
    {
        rsParagraph->FindFirst(QStringLiteral("[Id]=%1").arg(paragraph));
        rsParagraph->Edit();
        rsParagraph->Fields(QStringLiteral("Car0")) = car0;
        rsParagraph->Update();
    }

    static void link(qint32 paragraph, const QString &file)
    {
        rsLinkedImages->AddNew();
        rsLinkedImages->Fields(QStringLiteral("ParagraphId")) = paragraph;
        rsLinkedImages->Fields(QStringLiteral("File")) = file;
        rsLinkedImages->Update();
    }

    // Whether the look-ahead has prepared `paragraph` for the paragraph shown: found its pictures and read its
    // screen ahead.
    bool prepared(qint32 paragraph) const
    {
        return paragraph != 0 && form->paragraphLookAhead().found(paragraph) && form->decodePool().keptPictures() > 0;
    }
    bool prepared() const { return prepared(nextParagraph()); }
    qint32 nextParagraph() const
    {
        const int at = int(p.indexOf(reader.CurrentParagraph));
        return at >= 0 ? p[(at + 1) % p.size()] : 0;
    }

    Screen screen() const
    {
        return { reader.CurrentParagraph, form->windowTitle(), form->lblLegend->text(), shownFiles() };
    }

    // The screens a key shows from the chapter on, reaching the `targets` in turn, with time to prepare each or
    // without.
    QList<Screen> readThrough(bool lookAhead, qint32 chapter, int command, const QVector<qint32> &targets)
    {
        form = std::make_unique<frmVistamo>();
        form->resize(1000, 700);
        seedRandom(11);
        pictureSelection() = PictureSelection();
        open(chapter);
        QList<Screen> seen { screen() };
        int searches = 0; // of pictures by the paragraphs' filters, made by the key itself
        for (const qint32 target : targets) {
            if (lookAhead) {
                EXPECT_TRUE(QTest::qWaitFor([&] { return prepared(target); })) << target;
            }
            sqlite3_trace_v2(
                dbAlbum->handle(), SQLITE_TRACE_STMT,
                [](unsigned, void *count, void *, void *sql) {
                    const QByteArray text(static_cast<const char *>(sql));
                    if (text.contains("FROM \"Image\" WHERE (") && text.contains("\"Car0\" ")) {
                        ++*static_cast<int *>(count);
                    }
                    return 0;
                },
                &searches);
            key(command);
            sqlite3_trace_v2(dbAlbum->handle(), 0, nullptr, nullptr);
            seen.append(screen());
        }
        EXPECT_EQ(searches == 0, lookAhead) << searches;
        return seen;
    }
};

TEST_F(NextParagraphTest, RightShowsTheSameWithTheLookAheadAsWithout)
{
    const QVector<qint32> targets { p[1], p[2], p[3], p[4], p[0] };
    const QList<Screen> prepared = readThrough(true, chapters[0], Qt::Key_Right, targets);
    const QList<Screen> plain = readThrough(false, chapters[0], Qt::Key_Right, targets);
    EXPECT_EQ(prepared, plain);
    ASSERT_EQ(prepared.size(), p.size() + 1);
    EXPECT_EQ(prepared.last().paragraph, p[0]); // round to the start
    EXPECT_EQ(prepared[2].paragraph, p[2]);
    EXPECT_EQ(prepared[2].files.value(0), pictures[3]); // the linked picture first
    for (const Screen &s : prepared) {
        EXPECT_FALSE(s.files.isEmpty()) << s.paragraph;
    }
}

// Page Down is prepared as well: from Summer, the first paragraph of Autumn.
TEST_F(NextParagraphTest, PageDownShowsTheSameWithTheLookAheadAsWithout)
{
    const QList<Screen> prepared = readThrough(true, chapters[2], Qt::Key_PageDown, { p[3] });
    EXPECT_EQ(prepared, readThrough(false, chapters[2], Qt::Key_PageDown, { p[3] }));
    EXPECT_EQ(prepared.last().paragraph, p[3]);
    EXPECT_EQ(prepared.last().caption, QStringLiteral("Autumn"));
}

// The search of the next paragraph reads the album on another thread, and the reader answers meanwhile.
TEST_F(NextParagraphTest, TheSearchRunsOnAnotherThread)
{
    static QMutex lock;
    static QSet<QThread *> searchers;
    searchers.clear();
    // The statements that read the picture table a stretch at a time are the look-ahead's.
    sqlite3_trace_v2(
        dbAlbum->handle(), SQLITE_TRACE_STMT,
        [](unsigned, void *, void *, void *sql) {
            if (QByteArray(static_cast<const char *>(sql)).contains("rowid >= ")) {
                const QMutexLocker locked(&lock);
                searchers.insert(QThread::currentThread());
            }
            return 0;
        },
        nullptr);
    open(chapters[0]);
    ASSERT_TRUE(QTest::qWaitFor([&] { return prepared(); }));
    sqlite3_trace_v2(dbAlbum->handle(), 0, nullptr, nullptr);
    const QMutexLocker locked(&lock);
    EXPECT_FALSE(searchers.isEmpty());
    EXPECT_FALSE(searchers.contains(QThread::currentThread()));
}

// While the search cannot go on (the connection held here), the reader goes on answering: Down shows the next
// pictures, and Right, asked before the search is done, searches itself and shows what it would have shown
// without the look-ahead.
TEST_F(NextParagraphTest, RightBeforeTheSearchIsDoneShowsTheSameAndNothingWaits)
{
    const auto run = [&](bool held) {
        form = std::make_unique<frmVistamo>();
        form->resize(1000, 700);
        seedRandom(5);
        pictureSelection() = PictureSelection();
        sqlite3_mutex *connection = sqlite3_db_mutex(dbAlbum->handle());
        if (held) {
            sqlite3_mutex_enter(connection);
        }
        open(chapters[0]);
        QList<QStringList> seen { shownFiles() };
        if (held) {
            // The screen's look-ahead has run (its Next Pictures read ahead); the search is blocked.
            EXPECT_TRUE(QTest::qWaitFor([&] { return form->decodePool().keptPictures() > 0; }));
            EXPECT_EQ(form->paragraphLookAhead().found(nextParagraph()), nullptr);
        }
        key(Qt::Key_Down);
        seen.append(shownFiles());
        key(Qt::Key_Right);
        seen.append(shownFiles());
        if (held) {
            sqlite3_mutex_leave(connection);
            // The stopped search leaves nothing behind; the next one is prepared as usual.
            EXPECT_TRUE(QTest::qWaitFor([&] { return prepared(); }));
        }
        key(Qt::Key_Right);
        seen.append(shownFiles());
        return seen;
    };
    const QList<QStringList> held = run(true);
    EXPECT_EQ(held, run(false));
    EXPECT_FALSE(held[2].isEmpty());
}

// A write to the album between the look-ahead and Right drops what was prepared; the picture-load guard's
// setting, written at every picture, does not.
TEST_F(NextParagraphTest, AWriteToTheAlbumDropsWhatWasPrepared)
{
    struct Case {
        const char *name;
        std::function<void(NextParagraphTest &)> write;
        bool dropped;
    };
    const QString added = path(QStringLiteral("pictures/added.jpg"));
    fixtures::writePicture(added, 150, 100);
    const std::vector<Case> cases {
        { "a picture linked to the next paragraph", [&](NextParagraphTest &) { link(p[1], added); }, true },
        { "a picture added", [&](NextParagraphTest &) { fixtures::addPicture(added, { QStringLiteral("Sea") }); },
            true },
        { "the next paragraph's filter", [&](NextParagraphTest &) { setFilter(p[1], QStringLiteral("Hills")); },
            true },
        { "a picture removed",
            [&](NextParagraphTest &) {
                rsImage->MoveFirst();
                rsImage->Delete();
            },
            true },
        { "an album setting", [&](NextParagraphTest &) { SetParam(QStringLiteral("BadFile"), QString()); }, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        fixtures::writePicture(added, 150, 100);
        open(chapters[0]);
        ASSERT_TRUE(QTest::qWaitFor([&] { return prepared(); }));
        c.write(*this);
        EXPECT_EQ(form->paragraphLookAhead().found(p[1]) == nullptr, c.dropped);
        // What Right shows is what a search made now finds.
        const QByteArray random = randomState();
        const PictureSelection before = pictureSelection();
        key(Qt::Key_Right);
        const QStringList shown = shownFiles();
        const int left = pictureSelection().candidateCount();
        setRandomState(random);
        pictureSelection() = before;
        rsParagraph->FindFirst(QStringLiteral("[Id]=%1").arg(p[1]));
        SilentProgress progress;
        PictureSelection fresh = before;
        fresh.SelectParagraphPictures(*rsParagraph, progress, 30000);
        EXPECT_EQ(left + shown.size(), fresh.candidateCount());
        if (c.dropped && std::string(c.name).find("linked") != std::string::npos) {
            EXPECT_EQ(shown.value(0), added);
        }
    }
}

} // namespace
