#pragma once

#include <QDialog>
#include <QVector>

class QComboBox;
class QLabel;
class QPushButton;

// Exports the whole story or one chapter as a book for web browsers: the size of its pictures, the folder,
// then the progress with Cancel. Modal, made afresh each time.
class frmExportStory : public QDialog {
    Q_OBJECT
public:
    // `chapterName` empty: the whole album.
    frmExportStory(const QVector<qint32> &chapterIds, const QString &chapterName, QWidget *parent = nullptr);

    QLabel *lblStory;
    QLabel *lblSize;
    QComboBox *cboSize;
    QPushButton *cmdExport;
    QPushButton *cmdCancel;

public slots:
    void cmdExport_Click();

private:
    // False when the export was cancelled: the window stays for another try.
    bool exportInto(const QString &folder);

    QVector<qint32> chapterIds_;
    QString title_;
};
