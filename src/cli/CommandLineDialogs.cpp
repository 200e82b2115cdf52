/*
 * Answers the Dialogs interface without asking anyone. Messages shown with only an OK button are
 * recorded and acknowledged. Any other set of buttons is answered Yes and not recorded. Input and
 * file requests get no answer. lastMessage turns the most recent recorded message into plain
 * English text for the command line's report.
 */
#include "cli/CommandLineDialogs.h"

#include "session/SyncTexts.h"

#include <utility>

namespace veltra::cli {

std::string CommandLineDialogs::lastMessage() const
{
    if (messages_.isEmpty())
        return {};
    // The window's Chinese texts, in the command line's English.
    static const std::pair<QString, QString> kEnglish[] = {
        {sync_text::kVerifyFailed,
         QStringLiteral("the database read back differs from the one uploaded; load it again")},
        {sync_text::kOutOfOrder,
         QStringLiteral("the amplifier sent its settings out of order; run the command again")},
    };
    // Only the most recent message is used. It is swapped for English only when it equals one of
    // the two sync_text texts exactly; any other text is kept as it is.
    QString text = messages_.back();
    for (const auto& [window, english] : kEnglish)
        if (text == window)
            text = english;
    // CRLF breaks become plain newlines, and surrounding white space is trimmed.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.trimmed().toStdString();
}

Dialogs::Answer CommandLineDialogs::message(Icon, const QString&, const QString& text,
                                            Buttons buttons)
{
    // Only OK-only messages are recorded. A question returns Yes and leaves messages_ unchanged.
    if (buttons == Buttons::Ok) {
        messages_.append(text);
        return Answer::Ok;
    }
    return Answer::Yes;
}

std::optional<QString> CommandLineDialogs::input(const QString&, const QString&, const QString&)
{
    // No text is ever supplied. The file requests below behave the same way.
    return std::nullopt;
}

std::optional<QString> CommandLineDialogs::openFile(const QString&, const QString&, const QString&,
                                                    const QString&)
{
    return std::nullopt;
}

std::optional<QString> CommandLineDialogs::saveFile(const QString&, const QString&, const QString&,
                                                    const QString&)
{
    return std::nullopt;
}

} // namespace veltra::cli
