#pragma once

#include "platform/Dialogs.h"

#include <QStringList>

#include <deque>
#include <functional>

// Dialogs for tests: each question asked is checked against the next expected step and given its answer.
// A question nobody expected is recorded as a failure and answered with Cancel.
class ScriptedDialogs : public Dialogs {
public:
    enum class Kind { Message, Input, OpenFile, SaveFile, Folder };
    struct Step {
        Kind kind;
        QString text;  // the message, prompt or title expected; empty accepts any
        Answer answer = Answer::Ok;
        std::optional<QString> reply;  // for input and file dialogs; nullopt = Cancel
        std::function<void()> whileAsked;  // runs while the message is up, before it is answered
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;

    ScriptedDialogs &expectMessage(const QString &text, Answer answer = Answer::Ok,
                                   std::function<void()> whileAsked = {});
    ScriptedDialogs &expectInput(const QString &prompt, std::optional<QString> reply);
    ScriptedDialogs &expectOpenFile(const QString &title, std::optional<QString> reply);
    ScriptedDialogs &expectSaveFile(const QString &title, std::optional<QString> reply);
    ScriptedDialogs &expectFolder(const QString &title, std::optional<QString> reply);

    Answer message(const QString &text, Buttons buttons, Icon icon, std::optional<Answer> defaultButton) override;
    std::optional<QString> input(const QString &prompt, const QString &proposal, bool masked,
                                 const QString &title) override;
    std::optional<QString> openFile(const QString &title, const QString &folder, const QString &filter) override;
    std::optional<QString> saveFile(const QString &title, const QString &folder, const QString &filter) override;
    std::optional<QString> chooseFolder(const QString &title, const QString &folder) override;

    const QStringList &failures() const { return failures_; }
    std::size_t pending() const { return steps_.size(); }
    // Everything asked, in order: "message: text", "input: prompt [proposal]", ...
    const QStringList &asked() const { return asked_; }
    const QString &lastProposal() const { return lastProposal_; }
    bool lastInputMasked() const { return lastMasked_; }
    const QString &lastInputTitle() const { return lastTitle_; }
    const QString &lastFolder() const { return lastFolder_; }
    const QString &lastFilter() const { return lastFilter_; }
    Icon lastIcon() const { return lastIcon_; }
    Buttons lastButtons() const { return lastButtons_; }
    std::optional<Answer> lastDefaultButton() const { return lastDefault_; }

private:
    std::optional<Step> take(Kind kind, const QString &text);

    std::deque<Step> steps_;
    QStringList failures_;
    QStringList asked_;
    QString lastProposal_;
    bool lastMasked_ = false;
    QString lastTitle_;
    QString lastFolder_;
    QString lastFilter_;
    Icon lastIcon_ = Icon::None;
    Buttons lastButtons_ = Buttons::Ok;
    std::optional<Answer> lastDefault_;
    Dialogs *previous_ = nullptr;
};
