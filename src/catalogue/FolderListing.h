#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

// A file pattern of the file lists: wildcard patterns separated by ';' ("*.jpg;*.gif"), matched against
// file names without regard to letter case.
class FilePattern {
public:
    // nullopt for a text that holds no usable pattern (empty, a '/', a bracket left open).
    static std::optional<FilePattern> parse(const QString &text);
    // The wildcard patterns of a text, without the blanks around them and without empty ones: the same
    // for the file list and for the selection built from its text.
    static QStringList wildcards(const QString &text);

    bool matches(const QString &fileName) const;
    const QString &text() const { return text_; }

private:
    QString text_;
    QVector<QRegularExpression> expressions_;
};

namespace GeneralModule {

// The folder's files (no folders, no hidden files) whose names match, sorted by name ignoring case.
// Empty when the folder cannot be read.
QStringList listFiles(const QString &folder, const FilePattern &pattern);
// The folder's subfolders (no hidden ones), sorted the same way.
QStringList listSubfolders(const QString &folder);
// A folder as the folder lists hold it: absolute, cleaned, no '/' at the end except for the root "/".
QString folderListPath(const QString &folder);
// A folder whose content can be listed.
bool isReadableFolder(const QString &folder);
// `folder` + "/" + `name`, with exactly one '/' between them, also for the root folder.
QString joinPath(const QString &folder, const QString &name);

} // namespace GeneralModule
