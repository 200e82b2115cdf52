#pragma once
// What the tool makes of one logged frame: the reply text it appends, the version answer that
// steers the automatic flow, and how the frame shows in the console display.
#include "protocol/MonitorLog.h"

#include <string>

namespace veltra::upgrade {

inline constexpr const char* kVersionPrefix = "读取VELTRA控制软件版本号:";
inline constexpr const char* kBootLoaderVersionText = "读取VELTRA控制软件版本号:VELTRAISPV01.hex";

// The tool's reply text for a record (empty for frames it has no words for).
std::string ToolReplyText(const MonitorRecord& record);

enum class VersionAnswer
{
    None,       // not an answer to the version query
    BootLoader, // the boot loader runs: the firmware can be programmed
    Application // the application runs: restart into the boot loader first
};

// Only the amplifier's own 05 0B FF frames count; a query we sent (or a line typed into the
// console) never starts a restart.
VersionAnswer ClassifyVersionAnswer(const MonitorRecord& record);

struct DisplayUpdate
{
    enum class Kind
    {
        None,       // nothing shown (a firmware download is running)
        Scroll,     // added at the bottom, the display scrolls
        ReplaceLast // overwrites the bottom line
    };
    Kind kind = Kind::None;
    std::string line;
};

// Progress frames (payload 00 03) and frames of type F0 overwrite the bottom line; all others
// scroll in. Nothing is shown while a firmware download runs.
DisplayUpdate ToolDisplayUpdate(const MonitorRecord& record, bool firmwareBusy);

} // namespace veltra::upgrade
