#pragma once

#include <QListWidget>

// The chosen folder's ancestors, from the root down, then its subfolders. Double click or Enter on an entry
// makes it the chosen folder, and that is all Enter does: it never reaches the window's default button.
// Emits pathChanged whenever the chosen folder changes.
class FolderList : public QListWidget {
    Q_OBJECT
public:
    explicit FolderList(QWidget *parent = nullptr);

    // Absolute, without a '/' at the end except for the root "/".
    const QString &path() const { return path_; }
    // false, and nothing changes, when `folder` is not a folder that can be read.
    bool setPath(const QString &folder);
    void refresh();

    static constexpr int PathRole = Qt::UserRole;

signals:
    void pathChanged(const QString &path);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString path_;
};
