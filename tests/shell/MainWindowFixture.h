#pragma once

#include "TestSupport.h"

#include "platform/ScriptedDialogs.h"
#include "shell/frmOpenChapter.h"
#include "store/GeneralModule.h"

#include <QAction>
#include <QDir>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTest>

#include <memory>

// The main window started as the program starts it; the current folder, which opening an album changes, is
// put back after each test.
class MainWindowFixture : public AlbumFixture {
protected:
    void SetUp() override
    {
        AlbumFixture::SetUp();
        GeneralModule::reader = GeneralModule::ReaderRequest();
        GeneralModule::showReader = nullptr;
        previousFolder = QDir::currentPath();
    }

    void TearDown() override
    {
        window.reset();
        QDir::setCurrent(previousFolder);
        AlbumFixture::TearDown();
    }

    // Remembers `remembered` as the album of the last run and starts the window as the program does.
    void start(const QString &remembered)
    {
        GeneralModule::SetLastAlbum(remembered);
        window = std::make_unique<frmOpenChapter>();
        ASSERT_TRUE(window->Form_Load());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    static void expectScriptDone(const ScriptedDialogs &script)
    {
        EXPECT_TRUE(script.failures().isEmpty()) << script.failures().join(u'\n').toStdString();
        EXPECT_EQ(script.pending(), 0u);
    }

    // Every menu of the bar and every item in them has one underlined letter, none twice in one menu.
    // The letter a caption's "&" marks, in upper case; none without one.
    static QChar mnemonicOf(const QString &caption)
    {
        const QString key = QKeySequence::mnemonic(caption).toString();
        return key.isEmpty() ? QChar() : key.back().toUpper();
    }

    static void expectOwnMnemonics(const QMenuBar &bar)
    {
        expectOwnMnemonics(bar.actions(), QStringLiteral("menu bar"));
        for (QAction *a : bar.actions()) {
            if (a->menu()) {
                expectOwnMnemonics(a->menu()->actions(), a->menu()->title());
            }
        }
    }

    static void expectOwnMnemonics(const QList<QAction *> &actions, const QString &where)
    {
        QSet<QChar> seen;
        for (QAction *a : actions) {
            if (a->isSeparator()) {
                continue;
            }
            const QChar letter = mnemonicOf(a->text());
            EXPECT_FALSE(letter.isNull()) << where.toStdString() << ": " << a->text().toStdString();
            EXPECT_FALSE(seen.contains(letter)) << where.toStdString() << ": " << a->text().toStdString();
            seen.insert(letter);
            QString plain = a->text();
            EXPECT_EQ(plain.remove(u'&').size(), a->text().size() - 1) << "one & only";
        }
    }

    QString previousFolder;
    std::unique_ptr<frmOpenChapter> window;
};
