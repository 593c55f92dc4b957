/*
 * Checks the list of recently opened albums in two places: the main window's menu and the XBEL
 * file that desktop programs share. The menu test fills the list through RecentAlbums::remember,
 * starts the window, triggers one entry and follows the effect into the open album, the current
 * folder, the list and the desktop file. The second test calls addToDesktopList directly with a
 * file and times of its own, so the dates it expects are fixed. Both read the XML back through
 * readDesktopList, which goes by namespace and not by prefix or layout.
 */
#include "MainWindowFixture.h"
#include "TestSupport.h"

#include "platform/RecentAlbums.h"
#include "shell/frmOpenChapter.h"
#include "store/GeneralModule.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QMenu>
#include <QTest>
#include <QUrl>
#include <QXmlStreamReader>

using namespace GeneralModule;

namespace {

// The dates stay text so that their exact form can be compared, milliseconds included. A count
// that is missing or not a number reads as 0.
struct Bookmark {
    QString added;
    QString modified;
    QString mimeType;
    QMap<QString, int> applications; // name, count
};

// The list as a desktop reads it, namespaces and all; empty when it is not well-formed.
QMap<QString, Bookmark> readDesktopList(const QString &file)
{
    const QString bookmarks = "http://www.freedesktop.org/standards/desktop-bookmarks";
    const QString mime = "http://www.freedesktop.org/standards/shared-mime-info";
    QFile f(file);
    // EXPECT and not ASSERT, because ASSERT returns without a value and so compiles only in void
    // functions.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    QXmlStreamReader in(&f);
    QMap<QString, Bookmark> out;
    // The mime type and the applications are nested inside their bookmark, so the address seen
    // last tells which entry they belong to.
    QString href;
    while (!in.atEnd()) {
        if (in.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        const auto attributes = in.attributes();
        // name() comes without its prefix, so the namespace is what separates the plain XBEL
        // elements from those of the two extensions.
        if (in.name() == u"bookmark" && in.namespaceUri().isEmpty()) {
            href = attributes.value("href").toString();
            // operator[] makes the entry on first use. Two bookmark elements with the same address
            // end up as one entry here.
            out[href].added = attributes.value("added").toString();
            out[href].modified = attributes.value("modified").toString();
        } else if (in.name() == u"mime-type" && in.namespaceUri() == mime) {
            out[href].mimeType = attributes.value("type").toString();
        } else if (in.name() == u"application" && in.namespaceUri() == bookmarks) {
            out[href].applications[attributes.value("name").toString()] = attributes.value("count").toInt();
        }
    }
    EXPECT_FALSE(in.hasError()) << in.errorString().toStdString();
    return in.hasError() ? QMap<QString, Bookmark>() : out;
}

// Spaces and letters outside ASCII become percent escapes, so the result is pure ASCII and
// fromLatin1 loses nothing.
QString href(const QString &file) { return QString::fromLatin1(QUrl::fromLocalFile(file).toEncoded()); }

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray contentOf(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the whole content, and the file is flushed and closed when f goes out of scope. A
// failed ASSERT leaves this helper, not the test that called it.
void write(const QString &file, const QByteArray &content)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

} // namespace

class RecentAlbumsTest : public MainWindowFixture { };

TEST_F(RecentAlbumsTest, TheMenuListsTheLastEightGreysTheMissingAndOpensAsOpenAlbum)
{
    QStringList albums;
    for (int i = 1; i <= 9; ++i) {
        albums.append(newAlbumFile(QStringLiteral("Trip %1.alb").arg(i)));
        RecentAlbums::remember(albums.last());
    }
    RecentAlbums::remember(albums[3]); // opened again: first, and listed once
    // albums counts from 0, so this is "Trip 7.alb", the entry expected to be grey below.
    QFile::remove(albums[6]);
    start(albums[3]);

    QMenu *menu = window->mnuRecentAlbums->menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(window->mnuRecentAlbums->text(), "&Recent Albums");
    // popup() returns at once where exec() would wait for a choice, so the entries can be read
    // while the menu is up.
    menu->popup(QPoint(0, 0));
    ASSERT_EQ(menu->actions().size(), RecentAlbums::kept);
    const QList<int> order { 4, 9, 8, 7, 6, 5, 3, 2 }; // the last opened first; "Trip 1" fell off
    for (int i = 0; i < order.size(); ++i) {
        QAction *entry = menu->actions()[i];
        // The first entry reads "&1 Trip 4  (folder)". The folder goes in last, so a percent sign
        // in its path is not taken for a placeholder.
        EXPECT_EQ(entry->text(), QStringLiteral("&%1 Trip %2  (%3)").arg(i + 1).arg(order[i]).arg(dir.path()));
        EXPECT_EQ(entry->isEnabled(), order[i] != 7) << "a missing album is greyed out: " << i;
    }
    menu->hide();
    EXPECT_EQ(RecentAlbums::folders(), QStringList { dir.path() });

    // Third in the order above is Trip 8, which is albums[7].
    menu->actions()[2]->trigger();
    EXPECT_EQ(dbAlbum->Path(), albums[7]);
    EXPECT_EQ(GetLastAlbum(), albums[7]);
    // The current folder is reported with symbolic links resolved, which the temporary folder's
    // path may contain.
    EXPECT_EQ(QDir::currentPath(), QDir(dir.path()).canonicalPath());
    EXPECT_EQ(RecentAlbums::list().first(), albums[7]);
    // Trip 8 was in the list already, so it moves to the front and pushes nothing out.
    EXPECT_EQ(RecentAlbums::list().size(), RecentAlbums::kept);
    const auto desktop = readDesktopList(RecentAlbums::desktopListFile());
    // One count comes from remember() in the loop, the second from the menu entry.
    EXPECT_EQ(desktop.value(href(albums[7])).applications.value("Lumibook"), 2) << "each opening is told";
}

TEST_F(RecentAlbumsTest, TheDesktopListLearnsEachAlbumAndKeepsEveryOtherEntry)
{
    const QString list = path("data/recently-used.xbel");
    const QString album = path("Holidays 2021 日本.alb");
    const QDateTime first = QDateTime::fromString("2027-01-02T10:00:00Z", Qt::ISODate);
    const QDateTime later = first.addDays(1);

    ASSERT_TRUE(RecentAlbums::addToDesktopList(album, list, first)) << "a missing list is made";
    auto read = readDesktopList(list);
    // ASSERT, because firstKey() and first() below must not be called on an empty map.
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read.firstKey(), href(album));
    EXPECT_TRUE(read.firstKey().contains("%20")) << "the URI is escaped";
    EXPECT_EQ(read.first().mimeType, "application/x-lumibook-album");
    EXPECT_EQ(read.first().applications, (QMap<QString, int> { { "Lumibook", 1 } }));

    // A list as another program left it, with an entry of its own and one of our album that it opened too.
    write(list, R"(<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0"
      xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks"
      xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info"
>
  <bookmark href="file:///home/me/notes.txt" added="2026-12-01T08:00:00.000000Z" modified="2026-12-01T08:00:00.000000Z" visited="2026-12-01T08:00:00.000000Z">
    <info>
      <metadata owner="http://freedesktop.org">
        <mime:mime-type type="text/plain"/>
        <bookmark:groups><bookmark:group>Editors</bookmark:group></bookmark:groups>
        <bookmark:applications>
          <bookmark:application name="gedit" exec="&apos;gedit %u&apos;" modified="2026-12-01T08:00:00.000000Z" count="3"/>
        </bookmark:applications>
      </metadata>
    </info>
  </bookmark>
  <bookmark href=")" + href(album).toUtf8() + R"(" added="2026-11-01T08:00:00Z" modified="2026-11-01T08:00:00Z" visited="2026-11-01T08:00:00Z">
    <info>
      <metadata owner="http://freedesktop.org">
        <mime:mime-type type="application/x-lumibook-album"/>
        <bookmark:applications>
          <bookmark:application name="Files" exec="&apos;nautilus %u&apos;" modified="2026-11-01T08:00:00Z" count="1"/>
        </bookmark:applications>
      </metadata>
    </info>
  </bookmark>
</xbel>
)");
    // The entry knows only "Files" so far. These two calls take Lumibook from nothing to 1 and
    // then to 2, while "Files" stays at 1 and the date moves to that of the later call.
    ASSERT_TRUE(RecentAlbums::addToDesktopList(album, list, first));
    ASSERT_TRUE(RecentAlbums::addToDesktopList(album, list, later));
    read = readDesktopList(list);
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read.value("file:///home/me/notes.txt").applications, (QMap<QString, int> { { "gedit", 3 } }));
    EXPECT_TRUE(contentOf(list).contains("<bookmark:group>Editors</bookmark:group>"));
    const Bookmark ours = read.value(href(album));
    EXPECT_EQ(ours.added, "2026-11-01T08:00:00Z") << "the first use stays as it was";
    EXPECT_EQ(ours.modified, "2027-01-03T10:00:00.000Z");
    EXPECT_EQ(ours.applications, (QMap<QString, int> { { "Files", 1 }, { "Lumibook", 2 } }));
    const QByteArray before = contentOf(list);
    ASSERT_TRUE(RecentAlbums::addToDesktopList(album, list, later));
    // Sizes are compared because the bytes do differ: the count goes from 2 to 3, still one digit,
    // and the date is the same. Added whitespace would show as growth.
    EXPECT_EQ(contentOf(list).size(), before.size()) << "a copy adds no blank lines of its own";

    write(list, "<xbel version=\"1.0\"><bookmark href=\"file:///a\">"); // cut short by another writer
    EXPECT_FALSE(RecentAlbums::addToDesktopList(album, list, later));
    EXPECT_EQ(contentOf(list), "<xbel version=\"1.0\"><bookmark href=\"file:///a\">") << "a list we cannot read is left alone";
}
