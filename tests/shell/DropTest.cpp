/*
 * Drops files, folders, albums and a web address on the main window and checks what is loaded,
 * opened or refused. The paths are turned into a uri-list, sent as a drag enter and a drop event,
 * and handled by the window's own code. The outcome may come after the drop event has returned, so
 * the tests wait for it: for a result noted by LoadWindowWatch, for a scripted message to be used
 * up, or for the other album to be open.
 */
#include "MainWindowFixture.h"
#include "TestSupport.h"

#include "catalogue/frmLoadFiles.h"
#include "platform/ScriptedDialogs.h"
#include "platform/UserSettings.h"
#include "shell/frmOpenChapter.h"
#include "store/GeneralModule.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

using namespace GeneralModule;

namespace {

// What a file manager drops: a text/uri-list of percent-encoded file:// URLs.
QByteArray uriList(const QStringList &paths)
{
    QByteArray list;
    for (const QString &p : paths) {
        // An entry with a colon is taken as a finished URL, anything else as a local path, so a
        // local path given here must not contain one. Encoding matters for "loose photo #1.jpg":
        // its "#" becomes %23, where a bare one would start a fragment and cut the name short.
        // Each entry ends with CR LF, as the format asks.
        list += (p.contains(u':') ? QUrl(p) : QUrl::fromLocalFile(p)).toEncoded() + "\r\n";
    }
    return list;
}

// Drags `uris` over the window and drops them, through the window's own drag and drop events.
void drop(QWidget &target, const QByteArray &uris)
{
    // The events hold just a pointer to this object, which ends with the function; the window must
    // take out the paths while it handles the drop.
    QMimeData mime;
    mime.setData(QStringLiteral("text/uri-list"), uris);
    const QPointF at = target.rect().center();
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent dropped(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &dropped);
    EXPECT_TRUE(dropped.isAccepted());
}

// Closes the load window each time it has shown its result. A poll rather than a modal driver: the load runs
// inside the window's own event loop, which a driver's waiting would hold up.
class LoadWindowWatch {
public:
    LoadWindowWatch()
    {
        // The lambda needs no disconnecting: the timer is a member, and its connection ends with
        // it.
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            // The cast gives null while another modal window, such as a message box, is in front,
            // and the poll then waits for its next turn.
            auto *load = qobject_cast<frmLoadFiles *>(QApplication::activeModalWidget());
            if (load && load->lblFeedback->text().contains("new picture(s) loaded")) {
                // The text is noted before the click, while the window is sure to exist.
                results.append(load->lblFeedback->text());
                QTest::mouseClick(load->cmdCancel, Qt::LeftButton);
            }
        });
        poll_.start(10);
    }
    // The results in the order of the loads; the tests wait for its size to reach 1, then 2.
    QStringList results;

private:
    QTimer poll_;
};

} // namespace

class DropTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // One picture lies in the folder and one in its subfolder, with names in several scripts,
        // a space, a "#" and an upper-case extension, so that a slip in encoding or matching loses
        // a file.
        photos = path("Été 2021 日本");
        QDir().mkpath(photos + "/Kyoto trip");
        fixtures::writePicture(photos + "/温泉 1.jpg");
        fixtures::writePicture(photos + "/Kyoto trip/Кремль.JPG");
        loose = path("loose photo #1.jpg");
        fixtures::writePicture(loose);
        // Opening for writing creates the file, and the temporary closes it at the end of the
        // statement; it stays empty.
        QFile(path("notes and lists.txt")).open(QIODevice::WriteOnly);
    }

    QString photos;
    QString loose;
};

TEST_F(DropTest, FoldersAndPicturesGoThroughTheLoadWindow)
{
    start(newAlbumFile("Trips.alb"));
    LoadWindowWatch watch;
    drop(*window, uriList({ photos, loose }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch.results.size() == 1; }));
    // The result is noted while the load window is still open. The album and the main window are
    // looked at after it has gone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeModalWidget() == nullptr; }));
    EXPECT_EQ(watch.results.last(), "2 new picture(s) loaded") << "the folder alone, as the box is left unticked";
    EXPECT_EQ(fixtures::albumFiles(), (QStringList { loose, photos + "/温泉 1.jpg" }));
    EXPECT_EQ(window->lblHint->text(), "Please Create the first Chapter of your Album") << "the state follows";

    // Now the subfolder is included. The folder's own picture is already in the album, so of the
    // two found only the one in "Kyoto trip" counts as new.
    SaveUserSetting("User", "LoadSubfolders", "1");
    drop(*window, uriList({ photos }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch.results.size() == 2; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeModalWidget() == nullptr; }));
    EXPECT_EQ(watch.results.last(), "1 new picture(s) loaded");
    EXPECT_TRUE(fixtures::albumFiles().contains(photos + "/Kyoto trip/Кремль.JPG"));
    // The setting is stored outside the window, so it is put back for whatever runs next.
    SaveUserSetting("User", "LoadSubfolders", "0");
}

TEST_F(DropTest, AnAlbumOpensAndAnythingElseIsRefusedWithAMessage)
{
    const QString refusal = "Lumibook takes folders, picture files and albums (.alb) from this computer.";
    // Both album files exist before the window starts, but the one passed to start is the one it
    // opens.
    const QString other = newAlbumFile("Другой альбом.alb");
    start(newAlbumFile("Trips.alb"));
    LoadWindowWatch watch;
    {
        ScriptedDialogs script;
        script.expectMessage("1 of the files dropped cannot be loaded:\n" + path("notes and lists.txt") + "\n\n" + refusal);
        drop(*window, uriList({ path("notes and lists.txt") }));
        ASSERT_TRUE(QTest::qWaitFor([&] { return script.pending() == 0u; }));
        expectScriptDone(script);
        EXPECT_TRUE(watch.results.isEmpty()) << "nothing to load: the load window stays closed";
    }
    {
        ScriptedDialogs script;
        script.expectMessage("This cannot be dropped here. " + refusal);
        // One entry that is not local refuses the whole drop, including the good picture beside
        // it.
        drop(*window, uriList({ "https://example.org/photo.jpg", loose }));
        ASSERT_TRUE(QTest::qWaitFor([&] { return script.pending() == 0u; }));
        expectScriptDone(script);
    }
    {
        ScriptedDialogs script;
        script.expectMessage("Please drop one album at a time, without other files.");
        drop(*window, uriList({ other, loose }));
        ASSERT_TRUE(QTest::qWaitFor([&] { return script.pending() == 0u; }));
        expectScriptDone(script);
        // The loose picture took part in the last two drops; the empty list shows that neither
        // loaded it.
        EXPECT_EQ(fixtures::albumFiles(), QStringList());
    }
    drop(*window, uriList({ other }));
    // dbAlbum is tested first because it may be null while one album gives way to the other.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dbAlbum && dbAlbum->Path() == other; }));
    EXPECT_EQ(GetLastAlbum(), other);
    // The current folder is reported with symbolic links resolved, so the expected path is
    // resolved too.
    EXPECT_EQ(QDir::currentPath(), QDir(dir.path()).canonicalPath()) << "as Open Album, its folder becomes current";

    CloseAlbum();
    // CloseAlbum was called past the window, whose own flag has to be cleared and its state
    // refreshed by hand.
    window->albumOpen = false;
    window->RefreshStatus();
    ScriptedDialogs script;
    script.expectMessage("Please open an album first: the pictures dropped are loaded into the open album.");
    drop(*window, uriList({ loose }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return script.pending() == 0u; }));
    expectScriptDone(script);
}
