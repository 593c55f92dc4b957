#pragma once

#include "catalogue/FolderListing.h"

#include <QListWidget>

// The files of one folder whose names match a file pattern ("*.jpg;*.gif"), ignoring letter case, sorted by
// name. Enter in it does nothing: it never reaches the window's default button.
class FileList : public QListWidget {
    Q_OBJECT
public:
    explicit FileList(QWidget *parent = nullptr);

    const QString &path() const { return path_; }
    // false, and nothing changes, when `folder` cannot be read.
    bool setPath(const QString &folder);
    QString pattern() const { return pattern_.text(); }
    // false, and nothing changes, for a text that holds no usable pattern.
    bool setPattern(const QString &text);
    QString fileName(int row) const { return item(row)->text(); }
    void refresh();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString path_;
    FilePattern pattern_;
};
