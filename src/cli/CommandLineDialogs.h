#pragma once
// The window's dialogs on the command line. The command line gives every
// operation its file and name itself, so no file or name is ever chosen here;
// the window's "replace?" questions are answered yes. Messages are kept, so a
// transfer's failure can be reported in the words the window would show.
#include "platform/Dialogs.h"

#include <QStringList>

namespace veltra::cli {

class CommandLineDialogs : public Dialogs
{
public:
    // Texts of the messages shown so far (questions excluded), oldest first.
    const QStringList& messages() const { return messages_; }
    // The last message with the window's line breaks made plain, in English,
    // empty if none.
    std::string lastMessage() const;

    Answer message(Icon icon, const QString& caption, const QString& text,
                   Buttons buttons = Buttons::Ok) override;
    std::optional<QString> input(const QString& caption, const QString& prompt,
                                 const QString& initial) override;
    std::optional<QString> openFile(const QString& caption, const QString& filter,
                                    const QString& folder, const QString& fileName) override;
    std::optional<QString> saveFile(const QString& caption, const QString& filter,
                                    const QString& folder, const QString& fileName) override;

private:
    QStringList messages_;
};

} // namespace veltra::cli
