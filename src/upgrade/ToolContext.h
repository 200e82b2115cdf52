#pragma once
// What every operation of the tool works with: the protocol channel, the visible status line
// and progress bar, the dialogs, the folder next to the tool, and the way the program ends.
#include "platform/Dialogs.h"
#include "protocol/ControlChannel.h"
#include "upgrade/StatusPanel.h"
#include "upgrade/UpgradeTexts.h"

#include <QString>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <vector>

namespace veltra::upgrade {

struct ToolContext
{
    ControlChannel& channel;
    StatusPanel& panel;
    Dialogs& dialogs;
    QString folder;                   // the tool's data folder
    std::function<void()> endProgram; // ends the tool at once
    std::function<void()> beep;       // the system beep (may be empty)

    QString file(const char* name) const { return folder + "/" + QString::fromUtf8(name); }
    std::filesystem::path path(const char* name) const { return file(name).toStdString(); }

    void show(const UserMessage& message) const
    {
        const Dialogs::Icon icon = message.icon == MessageIcon::Critical ? Dialogs::Icon::Critical
                                   : message.icon == MessageIcon::Warning
                                       ? Dialogs::Icon::Warning
                                       : Dialogs::Icon::Information;
        dialogs.message(icon, QString::fromStdString(message.caption),
                        QString::fromStdString(message.text));
    }

    void send(std::span<const std::uint8_t> payload) const
    {
        channel.Send(std::vector<std::uint8_t>(payload.begin(), payload.end()));
    }
};

} // namespace veltra::upgrade
