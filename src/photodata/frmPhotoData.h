#pragma once

#include "photodata/PhotoMapping.h"

#include <QDialog>

#include <array>

class QComboBox;
class QLabel;
class QPushButton;

// Tools > "Photo Data...": which characteristic each kind of photo data fills, kept in the album.
class frmPhotoData : public QDialog {
    Q_OBJECT
public:
    explicit frmPhotoData(QWidget *parent = nullptr);

    std::array<QLabel *, GeneralModule::photoSourceCount> lblSource {};
    std::array<QComboBox *, GeneralModule::photoSourceCount> cboTarget {};
    QPushButton *cmdFromLabels = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

public slots:
    void cmdFromLabels_Click();
    void cmdOK_Click();

private:
    void showMapping(const GeneralModule::PhotoMapping &mapping);
};
