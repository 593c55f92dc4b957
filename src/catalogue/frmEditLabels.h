#pragma once

#include "catalogue/PictureIndex.h"

#include <QDialog>

#include <array>

class QLineEdit;
class QPushButton;

// Edits the four row labels and the nine characteristic labels. "Exit" stores them; the close box does not.
class frmEditLabels : public QDialog {
    Q_OBJECT
public:
    explicit frmEditLabels(QWidget *parent = nullptr);

    std::array<QLineEdit *, 4> txtCaract{};
    // Indexed by characteristic: 0 to 5 and 9 to 11; 6 to 8 have no label of their own and stay empty.
    std::array<QLineEdit *, GeneralModule::characteristicCount> txtCar{};
    QPushButton *cmdExit = nullptr;

public slots:
    void Form_Load();
    void cmdExit_Click();
};
