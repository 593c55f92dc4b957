#pragma once

#include "catalogue/ElidedPathLabel.h"
#include "catalogue/FullSizeWindow.h"
#include "catalogue/PictureIndex.h"
#include "platform/WindowPlacement.h"

#include <QPointer>
#include <QWidget>

#include <array>

class PictureBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Shows one picture of the album with its twelve characteristic values and its legend, and walks on
// through the pictures of the current selection. Created once, then hidden and shown.
class frmEditImage : public FullSizeWindow {
    Q_OBJECT
public:
    explicit frmEditImage(QWidget *parent = nullptr);

    QString PictureFile;            // as stored in Image.File; set by the opener
    QPointer<QWidget> CallingForm;  // shown again on exit; set by the opener
    double pictureAreaHeight = 0;   // height of the picture area, in the 0-100 scale

    std::array<QComboBox *, GeneralModule::characteristicCount> cboCategory{};
    std::array<QLabel *, 4> lblCaract{};
    // Column labels of the characteristics that have one: 0 to 5 and 9 to 11. Row 2 (6 to 8) sits under
    // the labels of row 1, so those entries stay empty.
    std::array<QLabel *, GeneralModule::characteristicCount> lblCar{};
    ElidedPathLabel *lblFileName = nullptr;
    QLabel *lblPhotoData = nullptr; // when, where and with what the picture was taken
    QPushButton *cmdFillFromPhotoData = nullptr;
    QLabel *lblLegend = nullptr;
    QLineEdit *txtLegend = nullptr;
    PictureBox *imgImage = nullptr;
    QPushButton *cmdDelete = nullptr;
    QPushButton *cmdNextImage = nullptr;
    QPushButton *cmdEditTables = nullptr;
    QPushButton *cmdExit = nullptr;

public slots:
    void Form_Activate() override;
    void Form_Resize() override;
    void cboCategory_Change(int index);
    void cmdDelete_Click();
    void cmdNextImage_Click();
    void cmdEditTables_Click();
    void cmdExit_Click();
    void cmdFillFromPhotoData_Click();

protected:
    void leaveWindow() override;

private:
    void DisplayCaracteristicNames();
    bool DisplayPicture(const QString &file, PictureBox &control);
    bool ShowPicture(PictureBox &control, const QString &file);
    void SavePicture();
    void AddValueToTable(int index, const QString &value);
    void ArrangeIndexControls();

    void refreshFromAlbum();
    void showNextPictureWhileAny();  // labels, lists and the picture's record, read again
    void showValue(int index, const QString &value);
    void showNoRecord(PictureBox &control);
    QRect pictureArea() const;

    GeneralModule::SharedPlacement placement_{1.0 / 3.0};
    QSize arrangedSize_;              // the size the controls were last arranged for
    QRect shownArea_;                 // the area the picture was last fitted into
    QString shownFile_;
};

namespace GeneralModule {
// The one indexing window of the run, created by its first opener.
frmEditImage &editImageForm();
} // namespace GeneralModule
