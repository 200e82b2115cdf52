#pragma once
// What a frame's payload is, read from its first bytes. Both programs and the
// emulator classify replies through this one function; what each program then
// shows or does with them is its own business.
#include <cstdint>
#include <span>

namespace veltra::cmd {

enum class ReplyKind
{
    Other,
    Acknowledgement, // FF ...: ends an acknowledgement wait
    Progress,        // 00 03: a progress line of the boot loader
    VersionRequest,  // 05 0B without the answer byte
    VersionAnswer,   // 05 0B FF, then the firmware's file name
    SoftwareDate,    // 05 0C, then 19 characters
    EffectInfo,      // 05 0D, then 19 characters
    FadeIn,          // 05 0E: the amplifier is still fading its volume in
    DatabaseRead,    // 05 2F 09
    DatabaseWrite,   // 05 2F 0A
    UploadAck,       // 05 2F FF: the amplifier took an uploaded block
    ImageTransfer,   // any other 05 2F frame
};

// Missing bytes count as 0, so a short payload never reads past its end.
ReplyKind ClassifyReply(std::span<const std::uint8_t> payload);

} // namespace veltra::cmd
