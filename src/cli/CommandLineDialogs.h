#pragma once
// The window's dialogs on the command line. The command line has answered
// every question before it starts: the file it names, the preset name it
// gives, and yes to the window's "replace?" questions. Messages are kept, so
// the command can report the failure the window would have shown.
#include "platform/Dialogs.h"

#include <QStringList>

namespace veltra::cli {

class CommandLineDialogs : public Dialogs
{
public:
    void setFile(const QString& path) { file_ = path; }
    void setName(const QString& name) { name_ = name; }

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
    QString file_;
    QString name_;
    QStringList messages_;
};

} // namespace veltra::cli
