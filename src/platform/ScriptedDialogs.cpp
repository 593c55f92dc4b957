/*
 * Plays a prepared list of answers in place of real dialogs. The expect calls queue steps; each
 * dialog method notes its arguments, has take() remove and check the front step, and turns that
 * step into its return value. Mismatches are collected in failures_ instead of stopping the run,
 * so a test has to look at failures() and pending() afterwards.
 */
#include "platform/ScriptedDialogs.h"

// Takes over as the program's dialogs for its lifetime. Since the destructor puts back the
// previous ones, nested objects must end in reverse order of creation.
ScriptedDialogs::ScriptedDialogs() { previous_ = GeneralModule::setDialogs(this); }

ScriptedDialogs::~ScriptedDialogs() { GeneralModule::setDialogs(previous_); }

ScriptedDialogs &ScriptedDialogs::expectMessage(const QString &text, Answer answer, std::function<void()> whileAsked)
{
    steps_.push_back({Kind::Message, text, answer, std::nullopt, std::move(whileAsked)});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::expectInput(const QString &prompt, std::optional<QString> reply)
{
    steps_.push_back({Kind::Input, prompt, Answer::Ok, std::move(reply), {}});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::expectOpenFile(const QString &title, std::optional<QString> reply)
{
    steps_.push_back({Kind::OpenFile, title, Answer::Ok, std::move(reply), {}});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::expectSaveFile(const QString &title, std::optional<QString> reply)
{
    steps_.push_back({Kind::SaveFile, title, Answer::Ok, std::move(reply), {}});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::expectFolder(const QString &title, std::optional<QString> reply)
{
    steps_.push_back({Kind::Folder, title, Answer::Ok, std::move(reply), {}});
    return *this;
}

std::optional<ScriptedDialogs::Step> ScriptedDialogs::take(Kind kind, const QString &text)
{
    // Indexed by Kind, so the order must follow the enum.
    static const char *names[] = {"message", "input", "open file", "save file", "folder"};
    asked_.append(QStringLiteral("%1: %2").arg(QLatin1String(names[int(kind)]), text));
    if (steps_.empty()) {
        failures_.append(QStringLiteral("unexpected %1: %2").arg(QLatin1String(names[int(kind)]), text));
        return std::nullopt;
    }
    // Copied before it is removed, so the step outlives its place in the queue. A step that does
    // not match is used up as well, and its answer is still given.
    Step step = steps_.front();
    steps_.pop_front();
    if (step.kind != kind || (!step.text.isEmpty() && step.text != text)) {
        failures_.append(QStringLiteral("expected %1 \"%2\", got %3 \"%4\"")
                             .arg(QLatin1String(names[int(step.kind)]), step.text, QLatin1String(names[int(kind)]), text));
    }
    return step;
}

Dialogs::Answer ScriptedDialogs::message(const QString &text, Buttons buttons, Icon icon,
                                         std::optional<Answer> defaultButton)
{
    lastIcon_ = icon;
    lastButtons_ = buttons;
    lastDefault_ = defaultButton;
    // The arguments are stored first, so whileAsked can already read them. The step has left the
    // queue by then: a question raised inside the callback takes the next one.
    const auto step = take(Kind::Message, text);
    if (step && step->whileAsked) {
        step->whileAsked();
    }
    return step ? step->answer : Answer::Cancel;
}

std::optional<QString> ScriptedDialogs::input(const QString &prompt, const QString &proposal, bool masked,
                                              const QString &title)
{
    lastProposal_ = proposal;
    lastTitle_ = title;
    lastMasked_ = masked;
    const auto step = take(Kind::Input, prompt);
    // A missing step and a step without a reply both look like Cancel to the caller.
    if (!step || !step->reply) {
        return std::nullopt;
    }
    // What the real box lets the user type.
    return masked ? *step->reply : step->reply->left(inputLength);
}

std::optional<QString> ScriptedDialogs::openFile(const QString &title, const QString &folder, const QString &filter)
{
    lastFolder_ = folder;
    lastFilter_ = filter;
    const auto step = take(Kind::OpenFile, title);
    return step ? step->reply : std::nullopt;
}

std::optional<QString> ScriptedDialogs::saveFile(const QString &title, const QString &folder, const QString &filter)
{
    lastFolder_ = folder;
    lastFilter_ = filter;
    const auto step = take(Kind::SaveFile, title);
    return step ? step->reply : std::nullopt;
}

std::optional<QString> ScriptedDialogs::chooseFolder(const QString &title, const QString &folder)
{
    lastFolder_ = folder;
    const auto step = take(Kind::Folder, title);
    return step ? step->reply : std::nullopt;
}
