/*
 * Compiles wildcard patterns into regular expressions and uses them to list a folder's entries in
 * name order. A pattern is built completely or not at all, and listFiles then tests each directory
 * entry against it. The path helpers give folders one spelling, so that callers can compare and
 * join them as plain text.
 */
#include "catalogue/FolderListing.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>
#include <utility>
#include <vector>

// One bad wildcard rejects the whole text: "*.jpg;a/b" gives nullopt. "*.jpg; ;" passes with a
// single expression, because blank parts are dropped first.
std::optional<FilePattern> FilePattern::parse(const QString &text)
{
    FilePattern pattern;
    for (const QString &wildcard : wildcards(text)) {
        if (wildcard.contains(u'/')) {
            return std::nullopt;
        }
        QRegularExpression expression(
            QRegularExpression::wildcardToRegularExpression(wildcard), QRegularExpression::CaseInsensitiveOption);
        if (!expression.isValid()) {
            return std::nullopt;
        }
        expression.optimize();
        pattern.expressions_.append(expression);
    }
    if (pattern.expressions_.isEmpty()) {
        return std::nullopt;
    }
    pattern.text_ = text;
    return pattern;
}

QStringList FilePattern::wildcards(const QString &text)
{
    QStringList out;
    for (const QString &part : text.split(u';')) {
        const QString wildcard = part.trimmed();
        if (!wildcard.isEmpty()) {
            out.append(wildcard);
        }
    }
    return out;
}

bool FilePattern::matches(const QString &fileName) const
{
    return std::any_of(expressions_.cbegin(), expressions_.cend(),
        [&](const QRegularExpression &e) { return e.match(fileName).hasMatch(); });
}

namespace GeneralModule {

namespace {

void sortByName(QStringList &names)
{
    // Each name is folded once rather than at every comparison.
    std::vector<std::pair<QString, QString>> keyed;
    keyed.reserve(names.size());
    for (const QString &name : std::as_const(names)) {
        keyed.emplace_back(name.toCaseFolded(), name);
    }
    // Pairs compare by folded name, then by the original, so names that differ only in case still
    // get a fixed order: "A.jpg" before "a.jpg".
    std::sort(keyed.begin(), keyed.end());
    for (qsizetype i = 0; i < names.size(); ++i) {
        names[i] = std::move(keyed[i].second);
    }
}

} // namespace

QStringList listFiles(const QString &folder, const FilePattern &pattern)
{
    QStringList names;
    QDirIterator it(folder, QDir::Files);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        if (pattern.matches(name)) {
            names.append(name);
        }
    }
    sortByName(names);
    return names;
}

QStringList listSubfolders(const QString &folder)
{
    QStringList names;
    QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        names.append(it.fileName());
    }
    sortByName(names);
    return names;
}

QString folderListPath(const QString &folder)
{
    // Resolves "." and ".." as text: "/srv/photos/../music/" becomes "/srv/music".
    return QDir::cleanPath(QDir(folder).absolutePath());
}

bool isReadableFolder(const QString &folder)
{
    const QFileInfo info(folder);
    // An empty text is refused here because QDir would take it for the current folder. On Unix a
    // directory needs the read right to list names and the execute right to reach the entries.
    return !folder.isEmpty() && info.isDir() && info.isReadable() && info.isExecutable();
}

QString joinPath(const QString &folder, const QString &name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

} // namespace GeneralModule
