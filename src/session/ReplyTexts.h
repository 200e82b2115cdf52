#pragma once
// What the control application makes of an information reply in the log.
#include "protocol/MonitorLog.h"

#include <string>

namespace veltra {

struct ReplyText
{
    enum class Action
    {
        None,
        ObsoleteFirmware,
        FadeIn
    };
    std::string text;
    Action action = Action::None;
};

// The firmware this program expects answers the version request with this name.
inline const char* kExpectedVersionText = "read ver: VELTRAV01.hex";
inline const char* kObsoleteFirmwareText =
    "The software version is obsolete. Please update to VELTRAV03.hex.";
inline const char* kFadeInText =
    "The volume of the unit is fading in. In order not to cause data error, please do not "
    "connect the software to the unit until fade-in is done. ";

ReplyText ControlReplyText(const MonitorRecord& record);

} // namespace veltra
