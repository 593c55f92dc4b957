/*
 * Shows the files of one folder that match a pattern. The setters check their input before storing
 * it, then call refresh, which builds the rows from the stored folder and pattern.
 */
#include "catalogue/FileList.h"

#include <QDir>
#include <QKeyEvent>

// The parse result is used unchecked here, so "*" must remain a text that parse accepts.
FileList::FileList(QWidget *parent)
    : QListWidget(parent)
    , pattern_(*FilePattern::parse(QStringLiteral("*")))
{
    setUniformItemSizes(true);
    setAccessibleName(tr("Files"));
    path_ = GeneralModule::folderListPath(QDir::currentPath());
    refresh();
}

bool FileList::setPath(const QString &folder)
{
    if (!GeneralModule::isReadableFolder(folder)) {
        return false;
    }
    path_ = GeneralModule::folderListPath(folder);
    refresh();
    return true;
}

bool FileList::setPattern(const QString &text)
{
    auto pattern = FilePattern::parse(text);
    if (!pattern) {
        return false;
    }
    pattern_ = *pattern;
    refresh();
    return true;
}

// Rows are built anew, so the selection is lost.
void FileList::refresh()
{
    clear();
    addItems(GeneralModule::listFiles(path_, pattern_));
}

void FileList::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept(); // the list view would pass it on to the window's default button
        return;
    }
    QListWidget::keyPressEvent(event);
}
