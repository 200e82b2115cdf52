/*
 * Stands in for the application's dialogs in tests. Each call appends a Shown record to shown,
 * takes its reply from the front of a script, then calls onShown. Message boxes draw on answers,
 * while input, open and save dialogs all go through nextText and draw on texts, so the two scripts
 * are consumed independently of each other.
 */
#include "support/ScriptedDialogs.h"

namespace veltra {

QStringList ScriptedDialogs::messageTexts() const
{
    QStringList list;
    for (const auto& s : shown)
        if (s.kind == "message")
            list << s.text;
    return list;
}

Dialogs::Answer ScriptedDialogs::message(Icon icon, const QString& caption, const QString& text,
                                         Buttons buttons)
{
    shown.push_back({"message", icon, buttons, caption, text, {}, {}});
    // When the script is used up, an Ok-only box answers Ok and any other button set answers Yes.
    Answer answer = buttons == Buttons::Ok ? Answer::Ok : Answer::Yes;
    if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
    }
    // The callback runs after the record is pushed and the answer consumed, so it can read
    // shown.back() and may stop an event loop safely.
    if (onShown)
        onShown(shown.back());
    return answer;
}

std::optional<QString> ScriptedDialogs::nextText(Shown shownDialog)
{
    shown.push_back(std::move(shownDialog));
    // An empty script leaves nullopt, which reads as a cancelled dialog.
    std::optional<QString> answer;
    if (!texts.empty()) {
        answer = texts.front();
        texts.pop_front();
    }
    if (onShown)
        onShown(shown.back());
    return answer;
}

std::optional<QString> ScriptedDialogs::input(const QString& caption, const QString& prompt,
                                              const QString& initial)
{
    return nextText({"input", Icon::Information, Buttons::Ok, caption, prompt, initial, {}});
}

std::optional<QString> ScriptedDialogs::openFile(const QString& caption, const QString& filter,
                                                 const QString& folder, const QString& fileName)
{
    return nextText({"open", Icon::Information, Buttons::Ok, caption, filter, fileName, folder});
}

std::optional<QString> ScriptedDialogs::saveFile(const QString& caption, const QString& filter,
                                                 const QString& folder, const QString& fileName)
{
    return nextText({"save", Icon::Information, Buttons::Ok, caption, filter, fileName, folder});
}

} // namespace veltra
