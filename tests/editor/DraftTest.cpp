// What is typed into a paragraph survives a kill: a real child process types into the editor and is killed
// (SIGKILL) once its draft is kept; the next editor on that paragraph offers the text back.
#include "EditorFixture.h"

#include "catalogue/PictureIndex.h"

#include <QCoreApplication>
#include <QProcess>

#include <cstdio>

using namespace GeneralModule;

namespace {

const QString kQuestion = QStringLiteral("Lumibook stopped while this paragraph was being written. Do you want back "
                                         "what was typed after it was last saved ?");
const QString kTyped = QStringLiteral(" and what came after");

QString draftRow(qint32 paragraph)
{
    return GetParam(QStringLiteral("ParagraphDraft") + QString::number(paragraph));
}

// Shows the editor as the reader does and returns once it shows a paragraph.
void showEditor(frmEditParagraph &form, qint32 chapter, qint32 paragraph)
{
    editor.ChapterId = chapter;
    editor.ParagraphId = paragraph;
    form.setWindowTitle(QString());
    form.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.windowTitle().startsWith("Edit Paragraph from Chapter"); }));
}

// Types at the end of the text and waits, as a user who stops typing, until the draft is kept.
void typeUntilDrafted(frmEditParagraph &form)
{
    QTest::mouseClick(form.txtParagraph->viewport(), Qt::LeftButton);
    form.txtParagraph->moveCursor(QTextCursor::End);
    QTest::keyClicks(form.txtParagraph, kTyped);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !draftRow(editor.ParagraphId).isEmpty(); }, 30000));
}

} // namespace

// The child: opens the album, types into the paragraph named by the parent, says so, and waits to be killed.
TEST(DraftChild, Run)
{
    const QString album = qEnvironmentVariable("LUMIBOOK_DRAFT_CHILD_ALBUM");
    if (album.isEmpty()) {
        GTEST_SKIP() << "only run by the draft test";
    }
    ASSERT_TRUE(OpenAlbum(album));
    showReader = [] {};
    frmEditParagraph form;
    form.resize(1100, 760);
    showEditor(form, qEnvironmentVariableIntValue("LUMIBOOK_DRAFT_CHILD_CHAPTER"),
        qEnvironmentVariableIntValue("LUMIBOOK_DRAFT_CHILD_PARAGRAPH"));
    typeUntilDrafted(form);
    std::printf("@drafted %d\n", int(editor.ParagraphId));
    std::fflush(stdout);
    QTest::qWait(120000); // killed long before
    ADD_FAILURE() << "not killed";
}

namespace {

class DraftTest : public EditorFixture {
protected:
    // Runs the child on the album (closed meanwhile) and kills it once it has typed; the paragraph it typed
    // into (0 when it did not get that far).
    qint32 typeAndKill(qint32 chapter, qint32 paragraph)
    {
        const QString file = dbAlbum->Path();
        CloseAlbum();
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LUMIBOOK_DRAFT_CHILD_ALBUM"), file);
        env.insert(QStringLiteral("LUMIBOOK_DRAFT_CHILD_CHAPTER"), QString::number(chapter));
        env.insert(QStringLiteral("LUMIBOOK_DRAFT_CHILD_PARAGRAPH"), QString::number(paragraph));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--gtest_filter=DraftChild.Run") });
        EXPECT_TRUE(child.waitForStarted());
        qint32 typedInto = 0;
        QByteArray out;
        while (typedInto == 0 && child.state() == QProcess::Running && child.waitForReadyRead(60000)) {
            out += child.readAllStandardOutput();
            const qsizetype at = out.indexOf("@drafted ");
            if (at >= 0 && out.indexOf('\n', at) > at) {
                typedInto = out.mid(at + 9, out.indexOf('\n', at) - at - 9).toInt();
            }
        }
        child.kill(); // SIGKILL: nothing of the program's own runs
        child.waitForFinished();
        EXPECT_GT(typedInto, 0) << out.toStdString() << child.readAllStandardError().toStdString();
        EXPECT_TRUE(OpenAlbum(file));
        return typedInto;
    }
};

TEST_F(DraftTest, AKillWhileTypingLosesNothingOfAParagraphOldOrNew)
{
    const QVector<qint32> chapters = fixtures::addChapters({ "Summer", "Autumn" });
    const qint32 chapter = chapters[0];
    const qint32 empty = chapters[1];
    const qint32 old = fixtures::addParagraphs(chapter, { "Before" })[0];
    struct Case {
        const char *name;
        qint32 chapter, paragraph;
        QString saved;
    };
    for (const Case &c : { Case { "a paragraph of the album", chapter, old, "Before" },
             Case { "a paragraph the editor created", empty, 0, "" } }) {
        const qint32 typed = typeAndKill(c.chapter, c.paragraph);
        ASSERT_GT(typed, 0) << c.name;
        // The paragraph holds what was last saved, in its chapter's chain; the draft is kept beside it.
        EXPECT_EQ(field(typed, "Text"), c.saved) << c.name;
        EXPECT_EQ(checkChains({ c.chapter })[0], QVector<qint32>({ typed })) << c.name;
        EXPECT_FALSE(draftRow(typed).isEmpty()) << c.name;

        ScriptedDialogs dialogs;
        dialogs.expectMessage(kQuestion, Dialogs::Answer::Yes);
        open(c.chapter, typed);
        EXPECT_EQ(dialogs.pending(), 0u) << c.name;
        EXPECT_EQ(dialogs.lastDefaultButton(), Dialogs::Answer::Yes) << c.name;
        EXPECT_EQ(form->txtParagraph->toPlainText(), c.saved + kTyped) << c.name;
        QTest::mouseClick(form->cmdExit, Qt::LeftButton);
        EXPECT_EQ(field(typed, "Text"), c.saved + kTyped) << c.name;
        EXPECT_EQ(draftRow(typed), QString()) << c.name << ": a save drops the draft";
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    }
}

TEST_F(DraftTest, ADraftKeepsTheFiltersTooAndIsDroppedWhenRefusedOrSaved)
{
    const qint32 chapter = fixtures::addChapters({ "Summer" })[0];
    const qint32 id = fixtures::addParagraphs(chapter, { "Before" })[0];
    addTableValue(2, QStringLiteral("Wedding"));
    open(chapter, id);
    QTest::mouseClick(form->grdCar[2 * 3 + 2], Qt::LeftButton);
    form->lstCar->findItems(QStringLiteral("Wedding"), Qt::MatchExactly).value(0)->setSelected(true);
    typeUntilDrafted(*form);
    EXPECT_EQ(field(id, "Text"), "Before") << "a draft does not touch the paragraph";
    EXPECT_EQ(field(id, "Car2"), "*");

    // The editor goes away without its way out, as in a crash, and a new one shows the paragraph.
    const auto anotherEditor = [&](Dialogs::Answer answer) {
        form = std::make_unique<frmEditParagraph>();
        form->resize(1100, 760);
        ScriptedDialogs dialogs;
        dialogs.expectMessage(kQuestion, answer);
        open(chapter, id);
        EXPECT_EQ(dialogs.pending(), 0u);
    };
    anotherEditor(Dialogs::Answer::Yes);
    EXPECT_EQ(form->txtParagraph->toPlainText(), "Before" + kTyped);
    EXPECT_EQ(form->GetGridCaption(2, 2), "Wedding");

    const QString kept = field(id, "Text");
    typeUntilDrafted(*form);
    anotherEditor(Dialogs::Answer::No);
    EXPECT_EQ(form->txtParagraph->toPlainText(), kept);
    EXPECT_EQ(draftRow(id), QString());

    // Typed and left by Exit: saved, and nothing is asked the next time.
    typeUntilDrafted(*form);
    QTest::mouseClick(form->cmdExit, Qt::LeftButton);
    EXPECT_EQ(draftRow(id), QString());
    ScriptedDialogs quiet;
    open(chapter, id);
    EXPECT_EQ(quiet.asked(), QStringList());
    EXPECT_EQ(form->txtParagraph->toPlainText(), kept + kTyped);

    // A long text and every filter come back whole.
    ParagraphEditing::Paragraph longOne { QString(20000, u'é'), {}, chapter };
    longOne.filters.fill(QStringLiteral("!a;b"));
    ParagraphEditing::keepDraft(id, longOne);
    const auto back = ParagraphEditing::draftOf(id);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->text, longOne.text);
    EXPECT_EQ(back->filters, longOne.filters);
}

} // namespace
