#pragma once

#include <QDialog>

#include <array>
#include <memory>

class PictureBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class Recordset;

// Lists the values of one value table; adds, deletes, or replaces a value everywhere. Modal, one exec().
class frmEditTables : public QDialog {
    Q_OBJECT
public:
    explicit frmEditTables(QWidget *parent = nullptr);
    ~frmEditTables() override;

    QString PictureFile;           // the picture being indexed; set before the window is shown
    qint16 selectedCar = -1;       // the characteristic whose table is listed; -1 while none
    std::unique_ptr<Recordset> rsValueTable;

    QGroupBox *Frame1 = nullptr;
    QGroupBox *Frame2 = nullptr;
    std::array<QRadioButton *, 3> optCaracteristic{};  // object names optCaracteristic_1 to _3
    std::array<QRadioButton *, 3> optColumn{};         // object names optColumn_1 to _3
    QListWidget *lstCar = nullptr;
    QPushButton *cmdAddNew = nullptr;
    QPushButton *cmdDelete = nullptr;
    QPushButton *cmdReplace = nullptr;
    QPushButton *cmdEditLabels = nullptr;
    QPushButton *cmdClose = nullptr;
    PictureBox *imgImage = nullptr;

public slots:
    void Form_Load();
    void optCaracteristic_Click();
    void optColumn_Click();
    void cmdAddNew_Click();
    void cmdDelete_Click();
    void cmdReplace_Click();
    void cmdEditLabels_Click();
    void cmdClose_Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ShowThumbnail(PictureBox &control, const QString &file);
    void ShowTableChoices();
    void OpenSelectedTable();

    int selectedRow() const;
    int selectedColumn() const;
    // The value selected in the list, or empty when none is, or when it is a special marker (then
    // `refusal` is shown).
    QString selectedValue(const QString &refusal) const;

    bool loaded_ = false;
};
