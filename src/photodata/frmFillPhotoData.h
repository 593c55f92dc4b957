#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

// Pictures > "Fill Characteristics from Photo Data": the undefined characteristics of a folder's pictures, or
// of every picture, filled from their photographs' data.
class frmFillPhotoData : public QDialog {
    Q_OBJECT
public:
    explicit frmFillPhotoData(QWidget *parent = nullptr);

    QRadioButton *optFolder = nullptr;
    QComboBox *cboFolder = nullptr;
    QRadioButton *optAlbum = nullptr;
    QProgressBar *prgFill = nullptr;
    QLabel *lblFeedback = nullptr;
    QPushButton *cmdFill = nullptr;
    QPushButton *cmdCancel = nullptr;

public slots:
    void cmdFill_Click();
    void cmdCancel_Click();

protected:
    void reject() override;

private:
    bool filling_ = false;
    bool cancelled_ = false;
};
