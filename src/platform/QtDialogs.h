/*
 * Declares the Qt-backed Dialogs; it has no data members, so one object can serve any number of
 * questions.
 */
#pragma once

#include "platform/Dialogs.h"

// Real message boxes, input boxes and file dialogs, captioned with the program's title.
class QtDialogs : public Dialogs {
public:
    // The default arguments are declared in Dialogs only, so calls that omit some must go through
    // a Dialogs reference.
    Answer message(const QString &text, Buttons buttons, Icon icon, std::optional<Answer> defaultButton) override;
    std::optional<QString> input(const QString &prompt, const QString &proposal, bool masked,
                                 const QString &title) override;
    std::optional<QString> openFile(const QString &title, const QString &folder, const QString &filter) override;
    std::optional<QString> saveFile(const QString &title, const QString &folder, const QString &filter) override;
    std::optional<QString> chooseFolder(const QString &title, const QString &folder) override;
};
