#pragma once

#include <QString>

#include <optional>

// Every question and message the program puts to the user goes through this seam, so that tests can
// answer them. The default shows real message boxes with the program's title as caption.
class Dialogs {
public:
    enum class Icon { None, Information, Question, Warning, Critical };
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
    enum class Answer { Ok, Cancel, Yes, No };

    virtual ~Dialogs() = default;
    // `defaultButton` is the answer Enter gives; unset, the toolkit's usual default (Ok, Yes).
    virtual Answer message(const QString &text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
                           std::optional<Answer> defaultButton = std::nullopt) = 0;
    // An answer typed in the clear takes at most this many characters: the names and values it gives are
    // looked up and shown whole, and a box that refuses more tells the user at once.
    static constexpr int inputLength = 255;
    // nullopt when the user cancels; `masked` hides the typed characters. An empty title is the program's.
    virtual std::optional<QString> input(const QString &prompt, const QString &proposal = {}, bool masked = false,
                                         const QString &title = {}) = 0;
    // A file dialog; `filter` in the form "Album|*.alb". nullopt when cancelled.
    virtual std::optional<QString> openFile(const QString &title, const QString &folder, const QString &filter) = 0;
    // Asks before an existing file is chosen.
    virtual std::optional<QString> saveFile(const QString &title, const QString &folder, const QString &filter) = 0;
    // The standard folder dialog, which can also make a new folder; nullopt when cancelled.
    virtual std::optional<QString> chooseFolder(const QString &title, const QString &folder) = 0;
};

namespace GeneralModule {
Dialogs &dialogs();
// Installs `d` (not owned) and returns the previous one; nullptr restores the default.
Dialogs *setDialogs(Dialogs *d);
// The default implementation, installed by the program at start (needs widgets).
void setDefaultDialogs(Dialogs *d);
QString programTitle();
} // namespace GeneralModule
