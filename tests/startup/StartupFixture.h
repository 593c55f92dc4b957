#pragma once

#include "TestSupport.h"

#include "platform/ScriptedDialogs.h"
#include "shell/frmOpenChapter.h"
#include "store/GeneralModule.h"

#include <QByteArray>
#include <QListWidget>

#include <memory>

// The main window started as the program starts it, with the user's data folder in a folder of the test's
// own. Each test runs in a program of its own (the instance lock and its socket are taken once per run).
class StartupTest : public AlbumFixture {
protected:
    void SetUp() override
    {
        AlbumFixture::SetUp();
        ASSERT_TRUE(data.isValid());
        previousData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        GeneralModule::reader = GeneralModule::ReaderRequest();
        GeneralModule::showReader = [this] { ++readerShown; };
    }

    void TearDown() override
    {
        window.reset();
        GeneralModule::showReader = nullptr;
        qputenv("XDG_DATA_HOME", previousData);
        AlbumFixture::TearDown();
    }

    // Starts the window with `remembered` as the album of the last run and `album` on the command line.
    void start(const QString &remembered, const QString &album = {})
    {
        GeneralModule::SetLastAlbum(remembered);
        window = std::make_unique<frmOpenChapter>();
        ASSERT_TRUE(window->Form_Load(album));
        window->show();
    }

    // An album file with these chapters (and one picture, so that they are listed).
    QString albumWith(const QString &name, const QStringList &chapters)
    {
        const QString file = openNewAlbum(name);
        fixtures::addPicture(path(QStringLiteral("p.jpg")));
        fixtures::addChapters(chapters);
        GeneralModule::CloseAlbum();
        return file;
    }

    QStringList entries() const
    {
        QStringList names;
        for (const QListWidgetItem *item : window->lstChapter->findItems(QStringLiteral("*"), Qt::MatchWildcard)) {
            names.append(item->text());
        }
        return names;
    }

    static void expectScriptDone(const ScriptedDialogs &script)
    {
        EXPECT_TRUE(script.failures().isEmpty()) << script.failures().join(u'\n').toStdString();
        EXPECT_EQ(script.pending(), 0u);
    }

    QTemporaryDir data;
    QByteArray previousData;
    std::unique_ptr<frmOpenChapter> window;
    int readerShown = 0;
};
