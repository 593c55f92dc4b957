/*
 * Takes the old password and the new one twice, checks the new one in the dialog and hands both to
 * the open album's NewPassword. The constructor builds the controls and connects the two buttons
 * to their slots. The dialog closes as accepted only after NewPassword returns without throwing. A
 * failed check or an engine error shows a message and leaves the dialog open for another try,
 * while Cancel, there or at the warning, rejects it.
 */
#include "store/frmPassword.h"

#include "platform/Dialogs.h"
#include "store/AlbumAccess.h"
#include "store/EngineError.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A passphrase, not only a word: the album's key is derived from it with SQLCipher's key derivation.
constexpr int kMaxPasswordLength = 256;

QLineEdit *maskedEntry(const char *name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}
} // namespace

frmPassword::frmPassword(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPassword"));
    setWindowTitle(tr("Change Password"));
    txtOldPassword = maskedEntry("txtOldPassword", this);
    txtNewPassword1 = maskedEntry("txtNewPassword1", this);
    txtNewPassword2 = maskedEntry("txtNewPassword2", this);
    cmdChangePassword = new QPushButton(tr("  Change Password"), this);
    cmdChangePassword->setObjectName(QStringLiteral("cmdChangePassword"));
    // Enter in one of the fields then presses this button.
    cmdChangePassword->setDefault(true);
    cmdCancel = new QPushButton(tr("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto *form = new QFormLayout;
    form->addRow(tr("Enter Old Password"), txtOldPassword);
    form->addRow(tr("Enter New Password"), txtNewPassword1);
    form->addRow(tr("Confirm New Password"), txtNewPassword2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdChangePassword);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(cmdChangePassword, &QPushButton::clicked, this, &frmPassword::cmdChangePassword_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPassword::cmdCancel_Click);  // Esc rejects too
}

void frmPassword::cmdCancel_Click() { reject(); }

void frmPassword::cmdChangePassword_Click()
{
    using GeneralModule::dialogs;
    // All three entries are folded to lower case before use, so "Secret" and "SECRET" count as the
    // same password. The old one must be folded like the new one, or a password set here in mixed
    // case would not match later.
    const QString newPassword = txtNewPassword1->text().toLower();
    if (newPassword != txtNewPassword2->text().toLower()) {
        dialogs().message(tr("Please confirm New Password correctly"));
        txtNewPassword2->setFocus();
        return;
    }
    if (txtNewPassword1->text().size() > kMaxPasswordLength) {
        dialogs().message(tr("Password too long (maximum 256 characters)"));
        txtNewPassword1->setFocus();
        return;
    }
    // An empty new password passes the checks above when its confirmation is empty too. There is
    // then nothing to remember, so the warning is skipped.
    if (!newPassword.isEmpty()) {
        const auto answer = dialogs().message(tr("There is no means to retrieve a lost password\n\n"
                                                             "Please be sure to remember your password : "),
                                              Dialogs::Buttons::OkCancel, Dialogs::Icon::Warning);
        if (answer != Dialogs::Answer::Ok) {
            reject();
            return;
        }
    }
    try {
        GeneralModule::dbAlbum->NewPassword(txtOldPassword->text().toLower(), newPassword);
        accept();
    } catch (const EngineError &e) {
        // Only a wrong old password gets its own text and the focus back in its field; other
        // engine errors show their own message.
        if (e.Number() == EngineErrorNumber::WrongPassword) {
            dialogs().message(tr("Old Password is incorrect. Please try again"));
            txtOldPassword->setFocus();
        } else {
            dialogs().message(e.userMessage());
        }
    }
}
