// The child side of the crash test: opens the album as the program does and works on it through the procedures
// the windows call, journalling each operation on its standard output, until it is killed.
#include "CrashJournal.h"
#include "TestSupport.h"

#include "catalogue/BatchedWrites.h"
#include "catalogue/PictureIndex.h"
#include "catalogue/PictureLoading.h"
#include "editor/ParagraphEditing.h"
#include "platform/ScriptedDialogs.h"
#include "store/EngineError.h"
#include "store/frmPassword.h"
#include "story/ChapterOperations.h"
#include "story/ParagraphChain.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>

#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>

using namespace GeneralModule;
using namespace crash;

namespace {

// The main window's chapter list, without the window.
class ChapterEntries : public ChapterListView {
public:
    int count() const override { return int(entries.size()); }
    // value() gives an empty name for an index outside the list, where operator[] would fail.
    QString entry(int index) const override { return entries.value(index); }
    int selectedIndex() const override { return selected; }
    void select(int index) override { selected = index; }
    // Inserting and removing leave the selected index as it is, so it can point at another entry
    // until select() is called.
    void insertEntry(int index, const QString &name) override { entries.insert(index, name); }
    void removeEntry(int index) override { entries.removeAt(index); }
    void setEntry(int index, const QString &name) override { entries[index] = name; }
    void clear() override
    {
        entries.clear();
        // -1 stands for no selection, as it does at the start.
        selected = -1;
    }

    QStringList entries;
    int selected = -1;
};

// Calls write() directly, so no line waits in a stdio buffer that a kill would throw away. A short
// or failed write aborts the process, because going on would leave the journal behind the album.
void journal(const QByteArray &line)
{
    // One write per line: the pipe keeps every line written before the kill, whole.
    if (::write(STDOUT_FILENO, line.constData(), size_t(line.size())) != line.size()) {
        std::abort();
    }
}

// The words bring in apostrophes, quotes, line breaks, pattern characters and letters outside
// ASCII, so that saved texts meet what quoting, matching and encoding treat specially.
const QStringList kWords = { QStringLiteral("the"), QStringLiteral("road"), QStringLiteral("Été"),
    QStringLiteral("l'eau"), QStringLiteral("<[3]>"), QStringLiteral("<[Picture Legend]>"), QStringLiteral("ÆØÅ"),
    QStringLiteral("日本"), QStringLiteral("naïve"), QStringLiteral("\n"), QStringLiteral("\r\n"),
    QStringLiteral("\"quoted\""), QStringLiteral("100%"), QStringLiteral("[x]*?#"), QStringLiteral("Ünïcödé") };
// Some values differ from each other only in letter case, also outside ASCII, and others have
// spaces around them or are long.
const QStringList kValues
    = { QStringLiteral("-"), QStringLiteral("Summer"), QStringLiteral("summer"), QStringLiteral("Été"),
          QStringLiteral("ÉTÉ"), QStringLiteral("l'eau"), QStringLiteral("Paris"), QStringLiteral("Zoë"),
          QStringLiteral("a;b"), QStringLiteral("  padded  "), QStringLiteral("a value longer than twenty letters") };
// The empty entry stands for an album without a password, so a change can also remove it.
const QStringList kPasswords = { QString(), QStringLiteral("alpha"), QStringLiteral("Beta7"), QStringLiteral("Ünï") };

// Does random operations on the open album and keeps a model of what the album should then hold.
// choose() draws an operation that is possible in the model's present state, perform() does it
// with the program's own procedures, and apply() brings the model up to date. The next choice
// relies on that model, so the two must not drift apart.
class Workload {
public:
    // An empty focus means that each operation may be of any kind; otherwise the given kind is
    // chosen wherever the album allows it. The draws come from the seed, so a run can be repeated
    // from the same album.
    Workload(AlbumState model, quint32 seed, std::optional<OpKind> focus, QString loadRoot)
        : model_(std::move(model))
        , random_(seed)
        , focus_(focus)
        , loadRoot_(std::move(loadRoot))
    {
    }

    // One operation: chosen, journalled, done, journalled as committed, and checked against the model.
    bool step()
    {
        const Op op = choose();
        // The begin line must be out before the album is touched and the done line only after
        // perform() has returned. A kill in between then leaves a begin line without its done
        // line, which marks the one operation whose outcome is open.
        journal(beginLine(op));
        const qint32 created = perform(op);
        journal(doneLine(created));
        // The model cannot work out the Id of a new paragraph itself, so it gets the one perform()
        // returned.
        apply(model_, op, created);
        if (testing::Test::HasFailure()) {
            return false;
        }
        // Now and then: the time between operations is time in which no kill finds work under way.
        return ++steps_ % 32 != 0 || matchesModel(op);
    }

private:
    QString randomText(int maxWords)
    {
        QStringList words;
        // bounded() leaves out its upper end, so the number of words runs from 0 to maxWords and
        // an empty text is possible.
        for (int n = random_.bounded(maxWords + 1); n > 0; --n) {
            words.append(kWords[random_.bounded(kWords.size())]);
        }
        return words.join(u' ');
    }

    QVector<qint32> allParagraphs() const
    {
        QVector<qint32> ids;
        // Follows the chapter order of the model; value() gives an empty list for a chapter with
        // no paragraphs.
        for (qint32 chapter : model_.chapters) {
            ids += model_.paragraphs.value(chapter);
        }
        return ids;
    }

    // A picture of the album drawn at random, without reading them all.
    QString anyPicture()
    {
        sqlite3_stmt *last = dbAlbum->prepare(QStringLiteral("SELECT max(rowid) FROM Image"));
        // For an empty table max() is NULL, which SQLite reads as the integer 0, so the method
        // returns an empty path below.
        const qint64 rows = sqlite3_step(last) == SQLITE_ROW ? sqlite3_column_int64(last, 0) : 0;
        sqlite3_finalize(last);
        if (rows < 1) {
            return {};
        }
        // Row numbers can have gaps. With rows 1, 2 and 5 the draw is from 1 to 5, and a 3 picks
        // row 5, the next one there is. The highest row exists, so each draw finds one.
        sqlite3_stmt *pick
            = dbAlbum->prepare(QStringLiteral("SELECT File FROM Image WHERE rowid >= ? ORDER BY rowid LIMIT 1"));
        bindValues(pick, { QVariant(qint64(random_.bounded(rows)) + 1) });
        // The text is copied out of the row before the statement is finalized, because SQLite
        // frees the column's memory then.
        const QString file = sqlite3_step(pick) == SQLITE_ROW ? columnValue(pick, 0).toString() : QString();
        sqlite3_finalize(pick);
        return file;
    }

    Op choose()
    {
        const QVector<qint32> paragraphs = allParagraphs();
        OpKind kind = focus_ ? *focus_ : OpKind(random_.bounded(opKindCount));
        // The query runs only for the kind that needs a picture. An album without pictures gets a
        // load instead.
        const QString picture = kind == OpKind::Index ? anyPicture() : QString();
        if (kind == OpKind::Index && picture.isEmpty()) {
            kind = OpKind::Load;
        }
        // A new album has no story yet: it gets pictures.
        const bool needsParagraph = kind == OpKind::MoveParagraph || kind == OpKind::SaveText
            || kind == OpKind::CreateNext || kind == OpKind::DeleteParagraph;
        // These kinds need something to work on. Turning them into a load also keeps the draws
        // below from picking out of an empty list.
        if ((needsParagraph && paragraphs.isEmpty()) || (kind == OpKind::MoveChapter && model_.chapters.isEmpty())) {
            kind = OpKind::Load;
        }
        // Keeps the story at a moderate size, even with a focus: at 151 paragraphs a creation
        // becomes a deletion, and at 19 a deletion becomes a creation. From 20 to 150 the choice
        // stands.
        if (kind == OpKind::CreateNext && paragraphs.size() > 150) {
            kind = OpKind::DeleteParagraph;
        } else if (kind == OpKind::DeleteParagraph && paragraphs.size() < 20) {
            kind = OpKind::CreateNext;
        }
        // May be called only when there are paragraphs, which the test above ensures for the kinds
        // that use it.
        const auto anyParagraph = [&] { return QString::number(paragraphs[random_.bounded(paragraphs.size())]); };
        const QString direction = random_.bounded(2) ? QStringLiteral("down") : QStringLiteral("up");
        switch (kind) {
        // A small load has 5 to 199 names. A focused one has at least one name more than a group,
        // so it goes past the end of the first group and can be killed between two of them.
        case OpKind::Load: {
            // Loads of more than one group of writes while they are the focus, small ones otherwise.
            const int count = focus_ == OpKind::Load
                ? random_.bounded(int(writeGroupSize) + 1, int(writeGroupSize) * 13 / 10)
                : random_.bounded(5, 200);
            // The random number and the running count together give each load a folder of its own,
            // so its paths are new to the album. Only names are made here, not files.
            return { kind,
                { QDir(loadRoot_).filePath(QStringLiteral("%1-%2").arg(random_.generate()).arg(++loads_)),
                    QString::number(count) } };
        }
        case OpKind::Index: {
            // The order of the arguments is fixed: the path, one value for each characteristic,
            // then the legend. perform() reads them by these positions.
            QStringList args { picture };
            for (int i = 0; i < characteristicCount; ++i) {
                // Cleaned before it goes into the operation, so that the journal, the model and
                // the album all work with the same value.
                args.append(cleanValue(kValues[random_.bounded(kValues.size())]));
            }
            args.append(randomText(8));
            return { kind, args };
        }
        case OpKind::MoveChapter:
            return { kind, { QString::number(model_.chapters[random_.bounded(model_.chapters.size())]), direction } };
        case OpKind::MoveParagraph:
            return { kind, { anyParagraph(), direction } };
        case OpKind::SaveText:
        case OpKind::CreateNext:
            return { kind, { anyParagraph(), randomText(40) } };
        case OpKind::DeleteParagraph:
            return { kind, { anyParagraph() } };
        case OpKind::Password: {
            QString next;
            // Draws again until the password differs from the present one in more than letter
            // case. The list has four different entries, so another one can always be drawn.
            do {
                next = kPasswords[random_.bounded(kPasswords.size())];
            } while (next.toLower() == model_.password);
            return { kind, { model_.password, next } };
        }
        }
        return {};
    }

    // Does the operation as its window does; returns the Id of a paragraph it made.
    qint32 perform(const Op &op)
    {
        // For loads, picture indexing and passwords the first argument is no Id; the number is
        // then not used.
        const qint32 id = op.args.value(0).toInt();
        switch (op.kind) {
        case OpKind::Load: {
            // Reports each full group of names passed, leaving out index 0, where nothing has been
            // done yet. After a kill the journal thus tells how far a long load had come.
            LoadPictureFiles(op.args[0], loadFileNames(op.args[1].toInt()), [](qsizetype index, qint32) {
                if (index > 0 && index % writeGroupSize == 0) {
                    journal(progressLine(qint32(index)));
                }
            });
            return 0;
        }
        case OpKind::Index: {
            // A picture that cannot be found fails the test here; the checks on record below then
            // keep the rest from using an empty result.
            auto record = findPicture(op.args[0]);
            EXPECT_TRUE(record) << op.args[0].toStdString();
            for (int i = 0; i < characteristicCount && record; ++i) {
                // The same few values come up again and again, so the table of values may refuse
                // one. That is passed over, and the picture gets the value either way.
                try {
                    addTableValue(valueTableOf(i), op.args[1 + i]);
                } catch (const EngineError &) {
                }
                record->values[i] = op.args[1 + i];
            }
            if (record) {
                record->legend = op.args[1 + characteristicCount];
                // All values and the legend go into the album with this one call, after the record
                // has been filled in completely.
                writePicture(*record);
            }
            return 0;
        }
        case OpKind::MoveChapter: {
            ChapterEntries list;
            ChapterOperations::FillChapterList(list);
            // The list is filled from the album but the position comes from the model, so both
            // must have the chapters in the same order. With chapters 4, 9 and 7, Id 9 selects
            // entry 1.
            list.select(int(model_.chapters.indexOf(id)));
            if (op.args[1] == u"down") {
                ChapterOperations::MoveChapterDown(list);
            } else {
                ChapterOperations::MoveChapterUp(list);
            }
            return 0;
        }
        case OpKind::MoveParagraph: {
            ParagraphOrganizer organizer;
            // Must come before the move, which works on the list filled here.
            organizer.FillParagraphList(id);
            if (op.args[1] == u"down") {
                organizer.MoveDown(id);
            } else {
                organizer.MoveUp(id);
            }
            return 0;
        }
        case OpKind::SaveText:
        case OpKind::CreateNext:
        case OpKind::DeleteParagraph: {
            // Read anew from the album each time, so that the edit starts from what is stored and
            // not from the model.
            auto edited = ParagraphEditing::readParagraph(id);
            EXPECT_TRUE(edited) << id;
            if (!edited) {
                return 0;
            }
            // A deletion carries no text; value(1) then gives an empty string where op.args[1]
            // would be out of range.
            edited->text = op.args.value(1);
            if (op.kind == OpKind::SaveText) {
                ParagraphEditing::SaveParagraph(id, *edited);
                return 0;
            }
            if (op.kind == OpKind::CreateNext) {
                // The only operation that returns an Id; all the others return 0.
                return ParagraphEditing::CreateNext(id, *edited);
            }
            ParagraphEditing::DeleteParagraph(id, *edited);
            return 0;
        }
        case OpKind::Password: {
            ScriptedDialogs dialogs;
            // The warning is expected only when a password is set, not when it is removed. It has
            // to be announced before the click below brings it up.
            if (!op.args[1].isEmpty()) {
                dialogs.expectMessage(QStringLiteral("There is no means to retrieve a lost password\n\n"
                                                     "Please be sure to remember your password : "));
            }
            frmPassword window;
            window.txtOldPassword->setText(op.args[0].toUpper()); // typed in any case
            window.txtNewPassword1->setText(op.args[1]);
            window.txtNewPassword2->setText(op.args[1]);
            // The window is never shown: the click runs the change directly, and the result tells
            // whether it was accepted.
            window.cmdChangePassword->click();
            EXPECT_EQ(window.result(), QDialog::Accepted) << dialogs.asked().join(u'\n').toStdString();
            return 0;
        }
        }
        return 0;
    }

    // The album agrees with the model where the operation wrote, so that the parent's model is the program's.
    bool matchesModel(const Op &op)
    {
        // Neither kind changes the story, so the comparison below would have nothing to find.
        if (op.kind == OpKind::Load || op.kind == OpKind::Password) {
            return true;
        }
        // Compares just the picture that was written, which is quicker than reading the whole
        // album.
        if (op.kind == OpKind::Index) {
            const auto record = findPicture(op.args[0]);
            const Picture &expected = model_.pictures[op.args[0]];
            EXPECT_TRUE(record && record->values == expected.values && record->legend == expected.legend)
                << op.args[0].toStdString();
            return !testing::Test::HasFailure();
        }
        QStringList faults;
        // Reading fills in faults, so this call must come before the two checks. Faults are damage
        // found in the album itself, differences are where it departs from the model.
        const QString differences = storyDifferences(model_, readAlbum(false, &faults));
        EXPECT_EQ(faults, QStringList()) << "after " << beginLine(op).toStdString();
        EXPECT_EQ(differences, QString()) << "after " << beginLine(op).toStdString();
        return !testing::Test::HasFailure();
    }

    AlbumState model_;
    QRandomGenerator random_;
    std::optional<OpKind> focus_;
    QString loadRoot_;
    int loads_ = 0;
    // Counts the finished operations; the album is compared with the model after the 32nd, the
    // 64th and so on.
    int steps_ = 0;
};

} // namespace

TEST(CrashChild, Run)
{
    // The parent passes its settings through the environment. In an ordinary test run this one is
    // not set and the test is skipped.
    const QString album = qEnvironmentVariable("LUMIBOOK_CRASH_CHILD_ALBUM");
    if (album.isEmpty()) {
        GTEST_SKIP() << "only run by the crash test";
    }
    const QString password = qEnvironmentVariable("LUMIBOOK_CRASH_CHILD_PASSWORD");
    std::fflush(stdout); // the test's own lines must not run into the journal's
    {
        // These dialogs serve the opening only and are gone at the end of the block; a password
        // change later sets up its own.
        ScriptedDialogs dialogs;
        if (!password.isEmpty()) {
            dialogs.expectInput(QStringLiteral("Please give the password for ") + album, password);
        }
        // Written before the album is opened, so that a kill during the opening can be told from
        // one during the work.
        journal(openingLine());
        ASSERT_TRUE(OpenAlbum(album)) << dialogs.asked().join(u'\n').toStdString();
    }
    QStringList faults;
    // The model starts from what the album holds now, whatever an earlier run left there. Faults
    // found at this point end the run before any work is done.
    AlbumState model = readAlbum(false, &faults);
    ASSERT_EQ(faults, QStringList());
    // The password is taken from the environment, so that a later change can give it as the old
    // one.
    model.password = password;
    const auto focus = kindNamed(qEnvironmentVariable("LUMIBOOK_CRASH_CHILD_FOCUS"));
    Workload work(std::move(model), qEnvironmentVariable("LUMIBOOK_CRASH_CHILD_SEED").toUInt(), focus,
        qEnvironmentVariable("LUMIBOOK_CRASH_CHILD_LOADS"));
    // From here on the journal holds operations; opening and first reading are over.
    journal(readyLine());
    // Has no end of its own: it runs until the process is killed or a check fails.
    while (work.step()) { }
}
