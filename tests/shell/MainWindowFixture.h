#pragma once

#include "TestSupport.h"

#include "platform/ScriptedDialogs.h"
#include "shell/frmOpenChapter.h"
#include "store/GeneralModule.h"

#include <QDir>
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

    QString previousFolder;
    std::unique_ptr<frmOpenChapter> window;
};
