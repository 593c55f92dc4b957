#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// Sets, changes or removes the password of the open album.
class frmPassword : public QDialog {
    Q_OBJECT
public:
    explicit frmPassword(QWidget *parent = nullptr);

    QLineEdit *txtOldPassword;
    QLineEdit *txtNewPassword1;
    QLineEdit *txtNewPassword2;
    QPushButton *cmdChangePassword;
    QPushButton *cmdCancel;

public slots:
    void cmdChangePassword_Click();
    void cmdCancel_Click();
};
