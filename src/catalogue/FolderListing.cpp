#include "catalogue/FolderListing.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

std::optional<FilePattern> FilePattern::parse(const QString &text)
{
    FilePattern pattern;
    for (const QString &part : text.split(u';')) {
        const QString wildcard = part.trimmed();
        if (wildcard.isEmpty()) {
            continue;
        }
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

bool FilePattern::matches(const QString &fileName) const
{
    return std::any_of(expressions_.cbegin(), expressions_.cend(),
        [&](const QRegularExpression &e) { return e.match(fileName).hasMatch(); });
}

namespace GeneralModule {

namespace {

void sortByName(QStringList &names)
{
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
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
    return QDir::cleanPath(QDir(folder).absolutePath());
}

bool isReadableFolder(const QString &folder)
{
    const QFileInfo info(folder);
    return !folder.isEmpty() && info.isDir() && info.isReadable() && info.isExecutable();
}

QString joinPath(const QString &folder, const QString &name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

} // namespace GeneralModule
