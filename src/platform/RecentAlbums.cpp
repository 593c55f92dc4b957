/*
 * Keeps the albums opened last in numbered user settings and mirrors each use into the desktop's
 * XML list of recent files. remember() rewrites the settings slots from what list() returns, then
 * calls addToDesktopList(), which builds the whole new list in memory: copyWith() streams an
 * existing list token by token from reader to writer, while a missing one is written from nothing.
 * The file on disk is replaced after that has succeeded, so a failure on the way leaves the old
 * list in place. Nothing is cached between calls.
 */
#include "platform/RecentAlbums.h"

#include "platform/UserSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace RecentAlbums {

namespace {

const QString section = QStringLiteral("User");
// Slots count from 0 in the code and from 1 in the settings: key(0) is "RecentAlbum1".
QString key(int i) { return QStringLiteral("RecentAlbum%1").arg(i + 1); }

const QString albumType = QStringLiteral("application/x-lumibook-album");
const QString programName = QStringLiteral("Lumibook");
const QString bookmarksNamespace = QStringLiteral("http://www.freedesktop.org/standards/desktop-bookmarks");
const QString mimeNamespace = QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info");

QString stamp(const QDateTime &when) { return when.toUTC().toString(Qt::ISODateWithMs); }

void writeApplication(QXmlStreamWriter &out, const QString &when, int count)
{
    // Attributes written after writeEmptyElement() still belong to that element, until the writer
    // moves on to something else.
    out.writeEmptyElement(QStringLiteral("bookmark:application"));
    out.writeAttribute(QStringLiteral("name"), programName);
    out.writeAttribute(QStringLiteral("exec"), QStringLiteral("'lumibook %u'"));
    out.writeAttribute(QStringLiteral("modified"), when);
    out.writeAttribute(QStringLiteral("count"), QString::number(count));
}

void writeBookmark(QXmlStreamWriter &out, const QString &href, const QString &when)
{
    out.writeStartElement(QStringLiteral("bookmark"));
    out.writeAttribute(QStringLiteral("href"), href);
    for (const char *name : { "added", "modified", "visited" }) {
        out.writeAttribute(QLatin1String(name), when);
    }
    out.writeStartElement(QStringLiteral("info"));
    out.writeStartElement(QStringLiteral("metadata"));
    out.writeAttribute(QStringLiteral("owner"), QStringLiteral("http://freedesktop.org"));
    out.writeEmptyElement(QStringLiteral("mime:mime-type"));
    out.writeAttribute(QStringLiteral("type"), albumType);
    out.writeStartElement(QStringLiteral("bookmark:applications"));
    writeApplication(out, when, 1);
    // Closes bookmark:applications, metadata, info and bookmark, in that order; the two empty
    // elements need no end of their own.
    out.writeEndElement();
    out.writeEndElement();
    out.writeEndElement();
    out.writeEndElement();
}

// `attributes` with `name` set to `value`, in place when it is there.
QXmlStreamAttributes with(const QXmlStreamAttributes &attributes, const QString &name, const QString &value)
{
    QXmlStreamAttributes out;
    bool set = false;
    for (const QXmlStreamAttribute &a : attributes) {
        if (a.qualifiedName() == name) {
            out.append(name, value);
            set = true;
        } else {
            out.append(a);
        }
    }
    if (!set) {
        out.append(name, value);
    }
    return out;
}

// Copies the list from `in` to `out` with `href` added or brought up to date. The copy is made without
// namespace processing, so that every prefix and declaration stays as the list had it. False when the list
// cannot be read.
bool copyWith(QXmlStreamReader &in, QXmlStreamWriter &out, const QString &href, const QString &when)
{
    in.setNamespaceProcessing(false);
    bool found = false;
    bool inOurs = false; // inside the bookmark of `href`
    bool counted = false; // our application's entry in it was brought up to date
    int depth = 0;
    while (!in.atEnd()) {
        const auto token = in.readNext();
        // An empty or malformed file ends up here: the reader has its error set, so the result
        // below is false.
        if (token == QXmlStreamReader::Invalid) {
            break;
        }
        if (token == QXmlStreamReader::StartDocument) {
            out.writeStartDocument();
            continue;
        }
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            const QString name = in.qualifiedName().toString();
            QXmlStreamAttributes attributes = in.attributes();
            if (depth == 1) {
                if (name != QStringLiteral("xbel")) {
                    return false;
                }
                // Without namespace processing the declarations are plain attributes. They are
                // added where the list lacks them, because the entries written below use both
                // prefixes.
                if (!attributes.hasAttribute(QStringLiteral("xmlns:bookmark"))) {
                    attributes.append(QStringLiteral("xmlns:bookmark"), bookmarksNamespace);
                }
                if (!attributes.hasAttribute(QStringLiteral("xmlns:mime"))) {
                    attributes.append(QStringLiteral("xmlns:mime"), mimeNamespace);
                }
            } else if (depth == 2 && name == QStringLiteral("bookmark")
                && QUrl(attributes.value(QStringLiteral("href")).toString()) == QUrl(href)) {
                // Compared above as parsed URLs, not as text, so that another spelling of the same
                // address, such as %61 for a, does not lead to a second entry.
                found = inOurs = true;
                attributes = with(with(attributes, QStringLiteral("modified"), when), QStringLiteral("visited"), when);
            } else if (inOurs && name == QStringLiteral("bookmark:application")
                && attributes.value(QStringLiteral("name")) == programName) {
                counted = true;
                // A count of 4 becomes 5; a missing or unreadable one reads as 0 and becomes 1.
                attributes = with(with(attributes, QStringLiteral("modified"), when), QStringLiteral("count"),
                    QString::number(attributes.value(QStringLiteral("count")).toInt() + 1));
            }
            out.writeStartElement(name);
            out.writeAttributes(attributes);
            continue;
        }
        if (token == QXmlStreamReader::EndElement) {
            const QString name = in.qualifiedName().toString();
            // The file is listed, but no application entry in it bears our name: ours goes in as
            // the last child, before the closing tag is written.
            if (inOurs && name == QStringLiteral("bookmark:applications") && !counted) {
                writeApplication(out, when, 1);
                counted = true;
            }
            // `depth` still counts the element being closed, so 2 is the end of the bookmark
            // itself and not of something nested in it.
            if (depth == 2 && inOurs) {
                inOurs = false;
            }
            // The root is about to close without a match: the new bookmark becomes its last child.
            if (depth == 1 && !found) {
                writeBookmark(out, href, when);
            }
            --depth;
            out.writeEndElement();
            continue;
        }
        out.writeCurrentToken(in);
    }
    return !in.hasError();
}

} // namespace

QStringList list()
{
    QStringList albums;
    for (int i = 0; i < kept; ++i) {
        const QString album = GeneralModule::GetUserSetting(section, key(i));
        if (!album.isEmpty()) {
            albums.append(album);
        }
    }
    return albums;
}

QStringList folders()
{
    QStringList out;
    for (const QString &album : list()) {
        // Worked out from the path alone, so the folder of a removed album is listed too. The
        // latest album's folder comes first.
        const QString folder = QFileInfo(album).absolutePath();
        if (!out.contains(folder)) {
            out.append(folder);
        }
    }
    return out;
}

void remember(const QString &album)
{
    // Made absolute so that a relative and a full path to one album share an entry. Links are not
    // resolved.
    const QString file = QFileInfo(album).absoluteFilePath();
    QStringList albums = list();
    albums.removeAll(file);
    albums.prepend(file);
    // value() gives an empty string past the end, which clears the slot, and list() skips it. With
    // 8 albums stored and a new one in front there are 9, and the loop leaves out the oldest.
    for (int i = 0; i < kept; ++i) {
        GeneralModule::SaveUserSetting(section, key(i), albums.value(i));
    }
    addToDesktopList(file);
}

QString desktopListFile()
{
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty()) {
        data = QDir::homePath() + QStringLiteral("/.local/share");
    }
    return data + QStringLiteral("/recently-used.xbel");
}

bool addToDesktopList(const QString &file, const QString &list, const QDateTime &now)
{
    const QString href = QString::fromLatin1(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toEncoded());
    const QString when = stamp(now);
    QByteArray written;
    QXmlStreamWriter out(&written);
    QFile existing(list);
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly)) {
            return false;
        }
        QXmlStreamReader in(&existing);
        if (!copyWith(in, out, href, when)) {
            return false;
        }
    } else {
        out.setAutoFormatting(true); // a list of ours alone: laid out as the desktop lays it out
        out.writeStartDocument();
        out.writeStartElement(QStringLiteral("xbel"));
        out.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
        out.writeAttribute(QStringLiteral("xmlns:bookmark"), bookmarksNamespace);
        out.writeAttribute(QStringLiteral("xmlns:mime"), mimeNamespace);
        writeBookmark(out, href, when);
        out.writeEndElement();
        out.writeEndDocument();
    }
    QDir().mkpath(QFileInfo(list).absolutePath());
    QSaveFile save(list);
    // Returning before commit() discards the temporary file and leaves the list untouched. A
    // folder that could not be made above shows here as a failed open().
    if (!save.open(QIODevice::WriteOnly) || save.write(written) != written.size()) {
        return false;
    }
    return save.commit();
}

} // namespace RecentAlbums
