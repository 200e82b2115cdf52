/*
 * Classifies a reply payload by testing its leading bytes in a fixed order: the acknowledgement
 * byte, then the progress prefix, then the system class with its command byte and, for version and
 * image commands, the third byte.
 */
#include "device/ReplyKind.h"

#include "device/CommandTable.h"

namespace veltra::cmd {

ReplyKind ClassifyReply(std::span<const std::uint8_t> payload)
{
    // Indexes past the end read as 0, so a short payload is still classified without reading out
    // of range.
    auto at = [&](std::size_t i) { return i < payload.size() ? payload[i] : std::uint8_t(0); };
    if (payload.empty())
        return ReplyKind::Other;
    if (at(0) == kAcknowledgement)
        return ReplyKind::Acknowledgement;
    // Progress is tested before the class check, so a progress line never falls through to the
    // system-class switch.
    if (at(0) == 0x00 && at(1) == 0x03)
        return ReplyKind::Progress;
    if (at(0) != kClassSystem)
        return ReplyKind::Other;
    switch (at(1)) {
    case kVersion:
        // Only the answer byte in third position separates the amplifier's answer from a bare
        // request.
        return at(2) == kVersionAnswer ? ReplyKind::VersionAnswer : ReplyKind::VersionRequest;
    case kSoftwareDate:
        return ReplyKind::SoftwareDate;
    case kEffectInfo:
        return ReplyKind::EffectInfo;
    case kFadeIn:
        return ReplyKind::FadeIn;
    case kImage:
        if (at(2) == 0x09)
            return ReplyKind::DatabaseRead;
        if (at(2) == 0x0A)
            return ReplyKind::DatabaseWrite;
        if (at(2) == kImageAck)
            return ReplyKind::UploadAck;
        return ReplyKind::ImageTransfer;
    default:
        return ReplyKind::Other;
    }
}

} // namespace veltra::cmd
