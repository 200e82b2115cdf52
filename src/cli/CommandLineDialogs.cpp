#include "cli/CommandLineDialogs.h"

namespace veltra::cli {

std::string CommandLineDialogs::lastMessage() const
{
    if (messages_.isEmpty())
        return {};
    QString text = messages_.back();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.trimmed().toStdString();
}

Dialogs::Answer CommandLineDialogs::message(Icon, const QString&, const QString& text,
                                            Buttons buttons)
{
    if (buttons == Buttons::Ok) {
        messages_.append(text);
        return Answer::Ok;
    }
    return Answer::Yes;
}

std::optional<QString> CommandLineDialogs::input(const QString&, const QString&, const QString&)
{
    return name_;
}

std::optional<QString> CommandLineDialogs::openFile(const QString&, const QString&, const QString&,
                                                    const QString&)
{
    return file_.isEmpty() ? std::nullopt : std::optional<QString>(file_);
}

std::optional<QString> CommandLineDialogs::saveFile(const QString&, const QString&, const QString&,
                                                    const QString&)
{
    return file_.isEmpty() ? std::nullopt : std::optional<QString>(file_);
}

} // namespace veltra::cli
