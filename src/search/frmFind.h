#pragma once

#include "search/AlbumSearch.h"

#include <QDialog>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QListWidget;
class QListWidgetItem;

// "Find...": searches the open album as the user types and lists what it found by kind, the typed words
// marked. Enter (or a double click) on a result closes the window with it as the choice.
class frmFind : public QDialog {
    Q_OBJECT
public:
    explicit frmFind(QWidget *parent = nullptr);
    ~frmFind() override;

    QLabel *lblFind;
    QLineEdit *txtFind;
    QLabel *lblResults;
    QListWidget *lstResults;
    QLabel *lblStatus;
    QPushButton *cmdClose;

    // Shown for each kind.
    static constexpr int resultsPerKind = 50;
    const std::optional<AlbumSearch::Hit> &chosen() const { return chosen_; }

public slots:
    void txtFind_Change();
    void txtFind_Enter();
    void lstResults_Activate(QListWidgetItem *item);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Makes the finder, which brings the index up to date: when the window opens, so that the first key is quick.
    void startFinding();
    std::unique_ptr<AlbumSearch::Finder> finder_;  // made when the window opens; the album stays open meanwhile
    QVector<AlbumSearch::Hit> hits_;
    QStringList words_;  // as the results were found, for marking them
    std::optional<AlbumSearch::Hit> chosen_;
};
