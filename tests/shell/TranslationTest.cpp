/*
 * Checks that the program speaks French in its main window, in the reader and editor, in message
 * boxes and in counted phrases, and that it picks its language from the environment. The fixture
 * installs the French translators before a test creates its windows, because the texts are read as
 * the widgets are built, and takes them out again afterwards. The environment test cannot work
 * that way in a process that is already running, so it starts this same test executable again with
 * a changed environment and judges the child's output.
 */
#include "MainWindowFixture.h"

#include "platform/QtDialogs.h"
#include "platform/Translations.h"
#include "editor/frmEditParagraph.h"
#include "reader/frmVistamo.h"
#include "story/frmRepairAlbum.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>

namespace {

// The main window and a question asked through the program's own dialogs, with the French translations
// installed as the program installs them at start.
class TranslationTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // The locale is passed explicitly, so these tests give the same result whatever language
        // the machine is set to.
        GeneralModule::installTranslations(QLocale(QLocale::French, QLocale::France));
    }

    void TearDown() override
    {
        MainWindowFixture::TearDown();
        // The next test of this process speaks English again.
        for (QTranslator *translator : qApp->findChildren<QTranslator *>(Qt::FindDirectChildrenOnly)) {
            // findChildren returned a list of its own, so deleting a child does not disturb the
            // loop. Only translators whose parent is qApp itself are found; one with another
            // parent would stay installed.
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }

    // Searches by object name, which translation leaves alone. A missing menu gives a text with
    // its name, so the failed comparison says which one was not found and nothing is dereferenced.
    QString menuTitle(const char *name) const
    {
        const auto *menu = window->findChild<QMenu *>(QLatin1String(name));
        return menu ? menu->title() : QStringLiteral("<no menu %1>").arg(QLatin1String(name));
    }

    QString buttonText(const char *name) const
    {
        const auto *button = window->findChild<QPushButton *>(QLatin1String(name));
        return button ? button->text() : QStringLiteral("<no button %1>").arg(QLatin1String(name));
    }
};

TEST_F(TranslationTest, TheMainWindowSpeaksFrench)
{
    start(QString());
    EXPECT_EQ(menuTitle("mnuFile"), QStringLiteral("&Album"));
    EXPECT_EQ(menuTitle("mnuChapter"), QStringLiteral("&Chapitre"));
    EXPECT_EQ(menuTitle("mnuTools"), QStringLiteral("&Outils"));
    // The mnemonic is on the d because A belongs to "&Album"; the four titles use A, C, O and D.
    EXPECT_EQ(menuTitle("mnuHelp"), QStringLiteral("Ai&de"));
    expectOwnMnemonics(*window->menuBar());
    const auto *open = window->findChild<QAction *>(QStringLiteral("mnuOpenScript"));
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->text(), QStringLiteral("&Ouvrir un album"));
    EXPECT_EQ(buttonText("cmdOpenAlbum"), QStringLiteral("Ouvrir un album"));
    EXPECT_EQ(buttonText("cmdCreateAlbum"), QStringLiteral("Créer un album"));
    EXPECT_EQ(buttonText("cmdExit"), QStringLiteral("Quitter"));
    EXPECT_EQ(window->findChild<QPushButton *>(QStringLiteral("cmdOpenAlbum"))->toolTip(),
              QStringLiteral("Cliquez pour ouvrir un album photo"));
}

TEST_F(TranslationTest, TheReaderAndTheEditorSpeakFrench)
{
    const frmVistamo reader;
    EXPECT_EQ(reader.cmdNextImages->text(), QStringLiteral("Images suivantes"));
    EXPECT_EQ(reader.cmdEditParagraph->text(), QStringLiteral("Modifier le paragraphe"));
    EXPECT_EQ(reader.cmdNextImages->toolTip(), QStringLiteral("Cliquez pour voir les images suivantes"));
    const frmEditParagraph editor;
    EXPECT_EQ(editor.lblText->text(), QStringLiteral("Texte du paragraphe"));
    EXPECT_EQ(editor.lblText->toolTip(), QStringLiteral("Cliquez pour modifier le texte du paragraphe"));
}

TEST_F(TranslationTest, AQuestionHasQtsOwnFrenchButtons)
{
    QStringList buttons;
    QString text;
    // The box is modal: it is read and answered from the event loop it runs.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Null both while no modal window is up and when it is some other kind of window; the next
        // tick then tries again.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            return;
        }
        // Stopped before the click, so that no further tick handles the same box twice.
        poll.stop();
        text = box->text();
        for (QAbstractButton *button : box->buttons()) {
            buttons.append(button->text());
        }
        // The click ends the box's event loop and lets message() return, so the texts have to be
        // collected before it.
        box->button(QMessageBox::No)->click();
    });
    // Must run before message(), which does not return until the box is answered.
    poll.start(10);
    QtDialogs dialogs;
    // The source text is the lookup key together with its context. If it differs from the
    // program's by one character, the English comes back.
    const auto answer = dialogs.message(QCoreApplication::translate("frmOpenChapter", "Do you want to close %1 and open %2?")
                                            .arg(QStringLiteral("A.alb"), QStringLiteral("B.alb")),
                                        Dialogs::Buttons::YesNo, Dialogs::Icon::Question, std::nullopt);
    EXPECT_EQ(answer, Dialogs::Answer::No);
    EXPECT_EQ(text, QStringLiteral("Voulez-vous fermer A.alb et ouvrir B.alb ?"));
    // Sorted, so that the order in which the box lists its buttons does not matter.
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("&Non"), QStringLiteral("&Oui")}));
}

TEST_F(TranslationTest, CountsTakeTheFrenchPluralForms)
{
    EXPECT_EQ(frmRepairAlbum::Summary(1, 1), QStringLiteral("1 paragraphe relié à nouveau, 1 chapitre rétabli"));
    // The first argument counts chapters and the second paragraphs, though the text names the
    // paragraphs first. Only unequal numbers such as 2 and 3 show this.
    EXPECT_EQ(frmRepairAlbum::Summary(2, 3), QStringLiteral("3 paragraphes reliés à nouveau, 2 chapitres rétablis"));
}

// Run by the test below in a process of its own, whose locale comes from the environment as the program's does.
TEST(TranslationChild, Run)
{
    // An ordinary run of all tests comes by here too, without the variable, and must not depend on
    // the machine's language.
    if (qEnvironmentVariableIsEmpty("LUMIBOOK_TRANSLATION_CHILD")) {
        GTEST_SKIP() << "only run by StartupLanguageTest.TheLanguageOfTheEnvironmentIsSpoken";
    }
    GeneralModule::installTranslations();
    EXPECT_EQ(QCoreApplication::translate("frmOpenChapter", "Open Album"), QStringLiteral("Ouvrir un album"));
    // The button text comes from Qt's own translations and the text above from the program's, so
    // both sets are covered.
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Oui"));
}

TEST(StartupLanguageTest, TheLanguageOfTheEnvironmentIsSpoken)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Both take precedence over LANG, so an inherited value would override the one set here.
    for (const char *name : {"LC_ALL", "LC_MESSAGES"}) {
        environment.remove(QLatin1String(name));
    }
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    // LANG above names no language, so French has to come from this variable.
    environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("fr"));
    environment.insert(QStringLiteral("LUMIBOOK_TRANSLATION_CHILD"), QStringLiteral("1"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=TranslationChild.Run")});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // The exit code is 0 for a skipped test as well, so the output must also show that one test
    // really ran and passed.
    EXPECT_TRUE(output.contains(QLatin1String("[  PASSED  ] 1 test")) && !output.contains(QLatin1String("SKIPPED")))
        << output.toStdString();
}

} // namespace
