/*
 * Shows the program's questions and file choices as modal Qt dialogs over the active window. Each
 * method builds its dialog, blocks until the user has answered, and turns Qt's result into the
 * interface's own terms: an Answer for a message, nullopt for a cancelled entry or choice. The
 * open and save dialogs share the filter conversion and the history of recent album folders.
 */
#include "platform/QtDialogs.h"

#include "platform/RecentAlbums.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace {

// "Album|*.alb|All|*.*" -> "Album (*.alb);;All (*.*)"
QString qtFilter(const QString &filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList out;
    // Steps through label and pattern pairs; a last label without a pattern is dropped. Several
    // patterns become space-separated: "Pictures|*.jpg;*.png" gives "Pictures (*.jpg *.png)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        out.append(QStringLiteral("%1 (%2)").arg(parts[i], QString(parts[i + 1]).replace(u';', u' ')));
    }
    return out.join(QStringLiteral(";;"));
}

} // namespace

Dialogs::Answer QtDialogs::message(const QString &text, Buttons buttons, Icon icon, std::optional<Answer> defaultButton)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(GeneralModule::programTitle());
    box.setText(text);
    // Indexed by Icon's value, so the order must follow that enumeration: Warning is 3 and picks
    // the fourth entry.
    static const QMessageBox::Icon icons[] = {QMessageBox::NoIcon, QMessageBox::Information, QMessageBox::Question,
                                              QMessageBox::Warning, QMessageBox::Critical};
    box.setIcon(icons[int(icon)]);
    switch (buttons) {
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    if (defaultButton) {
        // In the order of Answer, as with the icons: Yes is 2 and picks the third entry.
        static const QMessageBox::StandardButton standard[] = {QMessageBox::Ok, QMessageBox::Cancel, QMessageBox::Yes,
                                                               QMessageBox::No};
        box.setDefaultButton(standard[int(*defaultButton)]);
    }
    // Escape or closing the window counts as the box's escape button: Cancel where there is one,
    // No for YesNo, Ok when it stands alone.
    switch (box.exec()) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

std::optional<QString> QtDialogs::input(const QString &prompt, const QString &proposal, bool masked, const QString &title)
{
    QInputDialog box(QApplication::activeWindow());
    box.setWindowTitle(title.isEmpty() ? GeneralModule::programTitle() : title);
    box.setLabelText(prompt);
    box.setInputMode(QInputDialog::TextInput);
    box.setTextEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    // The line edit exists only once the text mode is set. The limit comes before the proposal,
    // which is cut to it if longer; a masked entry has none, as a cut there would go unseen.
    if (auto *line = box.findChild<QLineEdit *>(); line && !masked) {
        line->setMaxLength(inputLength);
    }
    box.setTextValue(proposal);
    if (box.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // May be empty: OK on an empty line is an answer, unlike nullopt.
    return box.textValue();
}

std::optional<QString> QtDialogs::openFile(const QString &title, const QString &folder, const QString &filter)
{
    QFileDialog dialog(QApplication::activeWindow(), title, folder, qtFilter(filter));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setHistory(RecentAlbums::folders()); // the folders of the albums opened last, a step away
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> QtDialogs::saveFile(const QString &title, const QString &folder, const QString &filter)
{
    QFileDialog dialog(QApplication::activeWindow(), title, folder, qtFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setHistory(RecentAlbums::folders());
    // Taken from the first pattern only: "Album|*.alb" gives "*.alb", then "alb", so a typed
    // "Trip" is saved as "Trip.alb".
    dialog.setDefaultSuffix(filter.section(u'|', 1, 1).section(u'.', -1));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> QtDialogs::chooseFolder(const QString &title, const QString &folder)
{
    const QString chosen = QFileDialog::getExistingDirectory(QApplication::activeWindow(), title, folder);
    // Qt reports a cancelled folder dialog as an empty path.
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    return chosen;
}
