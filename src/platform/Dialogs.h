#pragma once
// Every message box, question, input box and file dialog goes through here, so
// windows show real dialogs and tests answer from a script.
#include <QString>
#include <optional>

namespace veltra {

class Dialogs
{
public:
    enum class Icon
    {
        None,
        Information,
        Question,
        Warning,
        Critical
    };
    enum class Buttons
    {
        Ok,
        YesNo,
        YesNoCancel
    };
    enum class Answer
    {
        Ok,
        Yes,
        No,
        Cancel
    };

    virtual ~Dialogs() = default;
    virtual Answer message(Icon icon, const QString& caption, const QString& text,
                           Buttons buttons = Buttons::Ok) = 0;
    // nullopt when cancelled.
    virtual std::optional<QString> input(const QString& caption, const QString& prompt,
                                         const QString& initial) = 0;
    // The chosen path, nullopt when cancelled. fileName is proposed in the
    // dialog's name box ("*.VELTRA", "Factory.VELTRA").
    virtual std::optional<QString> openFile(const QString& caption, const QString& filter,
                                            const QString& folder,
                                            const QString& fileName = QString()) = 0;
    virtual std::optional<QString> saveFile(const QString& caption, const QString& filter,
                                            const QString& folder,
                                            const QString& fileName = QString()) = 0;

    void inform(const QString& caption, const QString& text)
    {
        message(Icon::Information, caption, text);
    }
};

} // namespace veltra
