/*
 * Breaks chapter and paragraph links in real albums, runs the repair dialog on them and checks
 * what is left. setField does the damage, repair presses the button and returns the message, and
 * repairAndCheck puts snapshots around it, so that a row lost, added or altered shows up as a
 * difference between two maps. Cases with a name state the exact order expected; the random run
 * asserts only the rules that hold for any damage, among them that a second repair changes
 * nothing. The last test comes in through the main window and watches its chapter list. Damage
 * cases each start with a new album, so none inherits the links of another.
 */
#include "TestSupport.h"

#include "platform/ScriptedDialogs.h"
#include "shell/frmOpenChapter.h"
#include "store/GeneralModule.h"
#include "story/frmRepairAlbum.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>

using namespace GeneralModule;

namespace {

// The random run picks from these two tables with bounded(3), so a name added here needs a larger
// bound there.
const char *const kChapterLinks[] = { "PreviousChapter", "NextChapter", "FirstParagraph" };
const char *const kParagraphLinks[] = { "Chapter", "PreviousParagraph", "NextParagraph" };

void setField(Recordset &rs, qint32 id, const char *field, const QVariant &value)
{
    rs.FindFirst(QStringLiteral("[Id]=%1").arg(id));
    // A failed ASSERT leaves only this function: the row is not written, and the calling test goes
    // on with the failure recorded.
    ASSERT_FALSE(rs.NoMatch()) << id;
    rs.Edit();
    rs.Fields(QString::fromLatin1(field)) = value;
    rs.Update();
}

// Every row's content as a text, by Id: what a repair must keep.
QMap<qint32, QString> contents(Recordset &rs, const QStringList &fields)
{
    // The map is sorted by Id, so two snapshots compare equal whatever order the table is read in.
    QMap<qint32, QString> out;
    // Runs through the shared recordset and leaves it past the last row; callers have to search
    // again before they read a field.
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        QStringList values;
        for (const QString &f : fields) {
            values.append(rs.Fields(f).toString());
        }
        out.insert(rs.Fields(QStringLiteral("Id")).toInt(), values.join(u'|'));
    }
    return out;
}

QStringList paragraphContentFields()
{
    // Text, FileSelection and Car0 to Car11, fourteen fields in all. The three link fields are
    // left out on purpose, as the repair may rewrite them.
    QStringList fields { QStringLiteral("Text"), QStringLiteral("FileSelection") };
    for (int i = 0; i < 12; ++i) {
        fields.append(QStringLiteral("Car%1").arg(i));
    }
    return fields;
}

} // namespace

// The repair window on damaged real albums: every chain valid afterwards, every row and its content kept.
class RepairAlbumTest : public AlbumFixture {
protected:
    void SetUp() override
    {
        AlbumFixture::SetUp();
        openNewAlbum();
    }

    // Runs the repair through its window, as the user does; returns what it said when done.
    QString repair()
    {
        // Created before the click, since the closing message appears while the click is being
        // handled.
        ScriptedDialogs script;
        script.expectMessage(QString());
        frmRepairAlbum window;
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Check and Repair Album"));
        EXPECT_EQ(window.lblWarning->text(),
            QStringLiteral("Do you want to check and repair the links between Chapters and Paragraphs ?"));
        window.show();
        QTest::mouseClick(window.cmdProceed, Qt::LeftButton);
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.result(), QDialog::Accepted);
        EXPECT_EQ(script.pending(), 0u);
        EXPECT_EQ(script.lastIcon(), Dialogs::Icon::Information);
        // Keeps everything after the first ": ", so a message "x: The album was sound" gives "The
        // album was sound". If nothing was said, value(0) yields an empty string and the caller's
        // comparison fails instead of the access.
        return script.asked().value(0).section(QStringLiteral(": "), 1);
    }

    // Repairs and checks the chains; returns them with each chapter's paragraph texts.
    QMap<QString, QStringList> repairAndCheck()
    {
        // Both snapshots must be taken before the repair; they are what the contents afterwards
        // are measured against.
        const auto chapters = contents(*rsChapter, { QStringLiteral("Name") });
        const auto paragraphs = contents(*rsParagraph, paragraphContentFields());
        repair();
        EXPECT_EQ(contents(*rsChapter, { QStringLiteral("Name") }), chapters) << "chapters lost or changed";
        EXPECT_EQ(contents(*rsParagraph, paragraphContentFields()), paragraphs) << "paragraphs lost or changed";
        return texts(fixtures::checkChains());
    }

    QMap<QString, QStringList> texts(const fixtures::Chains &chains)
    {
        // Keyed by chapter name, so names must differ and the order of the chapters is lost. Tests
        // that care about that order ask walkChapters.
        QMap<QString, QStringList> out;
        for (int i = 0; i < chains.chapters.size(); ++i) {
            QStringList list;
            for (qint32 p : chains.paragraphs.value(chains.chapters[i])) {
                rsParagraph->FindFirst(QStringLiteral("[Id]=%1").arg(p));
                list.append(rsParagraph->Fields(QStringLiteral("Text")).toString());
            }
            out.insert(chains.chapterNames[i], list);
        }
        return out;
    }
};

TEST_F(RepairAlbumTest, AnAlbumWithoutChaptersIsLeftAsItIs)
{
    EXPECT_EQ(repair(), "The album was sound");
    // Having no chapters is no reason for the repair to create one.
    EXPECT_EQ(rsChapter->RecordCount(), 0);
}

TEST_F(RepairAlbumTest, ItSaysWhatItMended)
{
    const QVector<qint32> ids = fixtures::addChapters({ "A", "B", "C" });
    fixtures::addParagraphs(ids[0], { "one", "two" });
    setField(*rsChapter, ids[0], "NextChapter", ids[2]); // B unreached: B and C get new links
    // The new order is A, C, B. A already names C as next and stays as it was, while C needs new
    // links to A and B, and B to C: two chapters changed.
    EXPECT_EQ(repair(), "2 chapters restored");
    EXPECT_EQ(repair(), "The album was sound");

    // Covers the wording by itself: paragraphs are named before chapters although they are the
    // second argument, 1 takes the singular, and a count of 0 is left out unless both are 0.
    const struct {
        qsizetype chapters;
        qsizetype paragraphs;
        const char *said;
    } cases[] = {
        { 1, 3, "3 paragraphs relinked, 1 chapter restored" },
        { 0, 1, "1 paragraph relinked" },
        { 2, 0, "2 chapters restored" },
        { 0, 0, "The album was sound" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(frmRepairAlbum::Summary(c.chapters, c.paragraphs), c.said);
    }
}

TEST_F(RepairAlbumTest, CancelChangesNothing)
{
    const QVector<qint32> ids = fixtures::addChapters({ "A", "B" });
    // B is made to look like a second head. A repair would give it A as its previous chapter, so a
    // 0 still found after closing shows that nothing was written.
    setField(*rsChapter, ids[1], "PreviousChapter", 0);
    frmRepairAlbum window;
    window.show();
    QTest::mouseClick(window.Command2, Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    rsChapter->FindFirst(QStringLiteral("[Id]=%1").arg(ids[1]));
    EXPECT_EQ(rsChapter->Fields(QStringLiteral("PreviousChapter")).toInt(), 0);
}

TEST_F(RepairAlbumTest, BrokenChapterListsAreRelinked)
{
    struct Case {
        const char *name;
        std::function<void(const QVector<qint32> &)> damage;
        QStringList order;
    };
    const Case cases[] = {
        { "two heads: the first stays, the other goes to the end",
            [](const QVector<qint32> &c) {
                // Leaves A, B, D as one chain and C as a second head that still names D as next. D
                // is already placed by then, so C goes to the end alone.
                setField(*rsChapter, c[2], "PreviousChapter", 0);
                setField(*rsChapter, c[1], "NextChapter", c[3]);
                setField(*rsChapter, c[3], "PreviousChapter", c[1]);
            },
            { "A", "B", "D", "C" } },
        { "no head: the first row becomes it",
            [](const QVector<qint32> &c) { setField(*rsChapter, c[0], "PreviousChapter", c[3]); },
            { "A", "B", "C", "D" } },
        { "links to no row",
            [](const QVector<qint32> &c) {
                // B names no row in either direction and A skips it. The walk gives A, C, D, and
                // B, reached by no link, is put last.
                setField(*rsChapter, c[1], "PreviousChapter", 9999);
                setField(*rsChapter, c[1], "NextChapter", 8888);
                setField(*rsChapter, c[0], "NextChapter", c[2]);
            },
            { "A", "C", "D", "B" } },
        { "a loop back to the start", [](const QVector<qint32> &c) { setField(*rsChapter, c[3], "NextChapter", c[0]); },
            { "A", "B", "C", "D" } },
        { "a loop onto itself, the rest unreached",
            [](const QVector<qint32> &c) { setField(*rsChapter, c[0], "NextChapter", c[0]); }, { "A", "B", "C", "D" } },
        { "the last points nowhere", [](const QVector<qint32> &c) { setField(*rsChapter, c[3], "NextChapter", 777); },
            { "A", "B", "C", "D" } },
    };
    for (const Case &c : cases) {
        // Adds the case's name to any failure reported inside the helpers.
        SCOPED_TRACE(c.name);
        CloseAlbum();
        openNewAlbum();
        c.damage(fixtures::addChapters({ "A", "B", "C", "D" }));
        // The map can show only that four chapters survived; their order is checked on the next
        // line.
        EXPECT_EQ(repairAndCheck().keys().size(), 4);
        EXPECT_EQ(fixtures::walkChapters(), c.order);
    }
}

TEST_F(RepairAlbumTest, BrokenParagraphListsAreRelinkedUnderTheirChapters)
{
    struct Case {
        const char *name;
        std::function<void(const QVector<qint32> &, const QVector<qint32> &, const QVector<qint32> &)> damage;
        QMap<QString, QStringList> story;
    };
    // Chapters A, B, C; A holds a1..a3, B holds b1, b2, C none.
    const Case cases[] = {
        { "a paragraph of a deleted chapter goes to the end of the first chapter in table order",
            [](const QVector<qint32> &, const QVector<qint32> &, const QVector<qint32> &b) {
                // b1 names a chapter that does not exist and ends up after a3. B is left with b2,
                // which must become its first paragraph.
                setField(*rsParagraph, b[0], "Chapter", 4242);
            },
            { { "A", { "a1", "a2", "a3", "b1" } }, { "B", { "b2" } }, { "C", {} } } },
        { "a list that runs into another chapter is cut there",
            [](const QVector<qint32> &, const QVector<qint32> &a, const QVector<qint32> &b) {
                // b2 belongs to B by its own Chapter field, so A's list stops after a1. a2 and a3
                // still name A as their chapter and are added behind it, which restores a1, a2,
                // a3.
                setField(*rsParagraph, a[0], "NextParagraph", b[1]);
            },
            { { "A", { "a1", "a2", "a3" } }, { "B", { "b1", "b2" } }, { "C", {} } } },
        { "a loop",
            [](const QVector<qint32> &, const QVector<qint32> &a, const QVector<qint32> &) {
                // The next and previous links both close the ring, so no paragraph of A looks like
                // a head; FirstParagraph still names a1.
                setField(*rsParagraph, a[2], "NextParagraph", a[0]);
                setField(*rsParagraph, a[0], "PreviousParagraph", a[2]);
            },
            { { "A", { "a1", "a2", "a3" } }, { "B", { "b1", "b2" } }, { "C", {} } } },
        { "back links that disagree and a first paragraph that names none",
            [](const QVector<qint32> &c, const QVector<qint32> &a, const QVector<qint32> &b) {
                // The next links are intact and carry the order. b1 and b2 both have 0 as previous
                // and B names no first paragraph, yet b1 has to come before b2; C's link to no row
                // must end as an empty chapter.
                setField(*rsParagraph, a[2], "PreviousParagraph", b[0]);
                setField(*rsParagraph, b[1], "PreviousParagraph", 0);
                setField(*rsChapter, c[1], "FirstParagraph", 0);
                setField(*rsChapter, c[2], "FirstParagraph", 5555);
            },
            { { "A", { "a1", "a2", "a3" } }, { "B", { "b1", "b2" } }, { "C", {} } } },
        { "the chapter's first paragraph is kept as the head",
            [](const QVector<qint32> &c, const QVector<qint32> &a, const QVector<qint32> &) {
                setField(*rsParagraph, a[1], "PreviousParagraph", 0); // a second head earlier than the first
                // a1 now stands alone and a2 leads to a3, both without a previous paragraph.
                // FirstParagraph decides between the two heads, so a2, a3 come first and a1 is
                // added behind.
                setField(*rsParagraph, a[0], "NextParagraph", 0);
                setField(*rsChapter, c[0], "FirstParagraph", a[1]);
            },
            { { "A", { "a2", "a3", "a1" } }, { "B", { "b1", "b2" } }, { "C", {} } } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CloseAlbum();
        openNewAlbum();
        const QVector<qint32> chapters = fixtures::addChapters({ "A", "B", "C" });
        const QVector<qint32> a = fixtures::addParagraphs(chapters[0], { "a1", "a2", "a3" });
        const QVector<qint32> b = fixtures::addParagraphs(chapters[1], { "b1", "b2" });
        c.damage(chapters, a, b);
        EXPECT_EQ(repairAndCheck(), c.story);
    }
}

TEST_F(RepairAlbumTest, RandomlyDamagedAlbumsAreRestoredWithoutLosingARow)
{
    // The seed is constant, so the album number in a failure trace leads to the same damage on the
    // next run.
    QRandomGenerator random(20261218u);
    for (int album = 0; album < 60 && !HasFailure(); ++album) {
        SCOPED_TRACE(album);
        CloseAlbum();
        openNewAlbum();
        // Between one and eight chapters, each with none to six paragraphs, so empty chapters and
        // albums without paragraphs can occur too.
        const int chapterCount = 1 + random.bounded(8);
        QStringList names;
        for (int i = 0; i < chapterCount; ++i) {
            names.append(QStringLiteral("Chapter %1").arg(i));
        }
        QVector<qint32> chapters = fixtures::addChapters(names);
        QVector<qint32> paragraphs;
        for (int i = 0; i < chapterCount; ++i) {
            QStringList texts;
            for (int k = random.bounded(7); k > 0; --k) {
                texts.append(QStringLiteral("text %1.%2").arg(i).arg(k));
            }
            paragraphs += fixtures::addParagraphs(chapters[i], texts);
        }
        // Any link may come to name no row, a row of either table, the row itself, or 0; chapters may be gone.
        QVector<qint32> targets = chapters + paragraphs;
        // 0 is entered twice and so is twice as likely as a single entry; 99999 is far above the
        // number of rows made here and names none.
        targets += { 0, 0, 99999 };
        const auto anyTarget = [&] { return targets[random.bounded(int(targets.size()))]; };
        // Up to half as many links as there are rows are overwritten: 4 chapters and 10 paragraphs
        // give 0 to 7 changes. The same link may be hit more than once.
        for (int k = random.bounded(1 + (chapterCount + int(paragraphs.size())) / 2); k > 0; --k) {
            if (random.bounded(2) == 0) {
                setField(*rsChapter, chapters[random.bounded(int(chapters.size()))], kChapterLinks[random.bounded(3)],
                    anyTarget());
            } else if (!paragraphs.isEmpty()) {
                setField(*rsParagraph, paragraphs[random.bounded(int(paragraphs.size()))],
                    kParagraphLinks[random.bounded(3)], anyTarget());
            }
        }
        // About one album in four loses a chapter, but never its only one, so paragraphs left
        // behind still have a chapter to go to. Links to the deleted row then name no row.
        if (chapters.size() > 1 && random.bounded(4) == 0) {
            const qint32 gone = chapters.takeAt(random.bounded(int(chapters.size())));
            rsChapter->FindFirst(QStringLiteral("[Id]=%1").arg(gone));
            rsChapter->Delete();
        }
        repairAndCheck();
        // A repaired album needs nothing more.
        const auto chapterLinks = contents(*rsChapter, { "PreviousChapter", "NextChapter", "FirstParagraph" });
        const auto paragraphLinks = contents(*rsParagraph, { "Chapter", "PreviousParagraph", "NextParagraph" });
        // Run a second time on its own result, the repair must leave each link exactly as it
        // stands, not merely keep the chains valid.
        repair();
        EXPECT_EQ(contents(*rsChapter, { "PreviousChapter", "NextChapter", "FirstParagraph" }), chapterLinks);
        EXPECT_EQ(contents(*rsParagraph, { "Chapter", "PreviousParagraph", "NextParagraph" }), paragraphLinks);
    }
}

// "Repair Album" in the main window opens the repair and lists the chapters again afterwards.
class RepairFromMainWindowTest : public RepairAlbumTest { };

TEST_F(RepairFromMainWindowTest, TheChapterListIsFilledAgain)
{
    const QString file = dir.filePath(QStringLiteral("test.alb"));
    fixtures::addPicture(QStringLiteral("/pics/a.jpg"));
    const QVector<qint32> ids = fixtures::addChapters({ "A", "B", "C" });
    setField(*rsChapter, ids[0], "NextChapter", ids[2]); // B unreached
    CloseAlbum();
    // The album is closed and recorded as the last one, so the main window can open it for itself
    // in Form_Load.
    SetLastAlbum(file);
    frmOpenChapter window;
    ASSERT_TRUE(window.Form_Load());
    window.show();
    const auto entries = [&] {
        QStringList out;
        for (int i = 0; i < window.lstChapter->count(); ++i) {
            out.append(window.lstChapter->item(i)->text());
        }
        return out;
    };
    // The order of the runs matters. Leaving by Command2 comes first and must still show A and C
    // only; after cmdProceed the links are mended and B appears at the end.
    const std::pair<const char *, QStringList> runs[]
        = { { "Command2", { "A", "C" } }, { "cmdProceed", { "A", "C", "B" } } };
    for (const auto &run : runs) {
        const char *button = run.first;  // a structured binding cannot be captured by clang 14
        const QStringList &expected = run.second;
        int shown = 0;
        ScriptedDialogs script;
        // Only the run that repairs ends with a message, so only that one may expect it; an unused
        // expectation would remain pending.
        if (QLatin1String(button) == QLatin1String("cmdProceed")) {
            script.expectMessage(QStringLiteral("2 chapters restored"));
        }
        // trigger() does not return while the repair dialog is open, so the click is queued
        // beforehand and finds the dialog as the active modal window.
        QTimer::singleShot(0, &window, [&] {
            auto *repairWindow = qobject_cast<frmRepairAlbum *>(QApplication::activeModalWidget());
            // A failure here leaves only the lambda. shown then stays 0, and the check after
            // trigger() reports it too.
            ASSERT_NE(repairWindow, nullptr);
            ++shown;
            QTest::mouseClick(repairWindow->findChild<QPushButton *>(QLatin1String(button)), Qt::LeftButton);
            // Closes a dialog that ignored the button, as trigger() would otherwise never return.
            if (repairWindow->isVisible()) {
                ADD_FAILURE() << "still open";
                repairWindow->reject();
            }
        });
        window.mnuRepair->trigger();
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(script.pending(), 0u) << button;
        EXPECT_TRUE(script.failures().isEmpty()) << script.failures().join(u'\n').toStdString();
        EXPECT_EQ(entries(), expected) << button;
    }
    // Looks at the stored chain as well, so the entries in the list are known to come from mended
    // links.
    EXPECT_EQ(fixtures::walkChapters(), (QStringList { "A", "C", "B" }));
}
