#pragma once
// Dialogs for tests: records every dialog and answers from a script, so no test
// ever blocks on a modal window.
#include "platform/Dialogs.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

namespace veltra {

class ScriptedDialogs : public Dialogs
{
public:
    struct Shown
    {
        QString kind; // "message", "input", "open", "save"
        Icon icon = Icon::Information;
        Buttons buttons = Buttons::Ok;
        QString caption;
        QString text;    // message text, input prompt, or file filter
        QString initial; // input box default text, or file dialog proposed name
        QString folder;  // file dialog start folder
    };

    // Answers for the next message boxes, in order; Ok (or Yes for questions)
    // when the script has run out.
    std::deque<Answer> answers;
    // Answers for the next input boxes and file dialogs; nullopt = cancelled.
    std::deque<std::optional<QString>> texts;
    // Called after each dialog is recorded (e.g. to stop an event loop).
    std::function<void(const Shown&)> onShown;

    std::vector<Shown> shown;
    QStringList messageTexts() const;
    void clear() { shown.clear(); }

    Answer message(Icon icon, const QString& caption, const QString& text,
                   Buttons buttons) override;
    std::optional<QString> input(const QString& caption, const QString& prompt,
                                 const QString& initial) override;
    std::optional<QString> openFile(const QString& caption, const QString& filter,
                                    const QString& folder,
                                    const QString& fileName = QString()) override;
    std::optional<QString> saveFile(const QString& caption, const QString& filter,
                                    const QString& folder,
                                    const QString& fileName = QString()) override;

private:
    std::optional<QString> nextText(Shown shownDialog);
};

} // namespace veltra
