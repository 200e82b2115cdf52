/*
 * Checks that a reply is classified only by its first bytes. For example, 0x05 0x0B is a version
 * request when it has no third byte or a 0x00 there, and a version answer when that byte is 0xFF.
 * Payloads that are empty, too short or unknown fall to Other.
 */
#include "device/ReplyKind.h"

#include <gtest/gtest.h>

#include <vector>

namespace veltra::cmd {
namespace {

TEST(ReplyKind, ClassifiesByTheLeadingBytes)
{
    const struct
    {
        std::vector<std::uint8_t> payload;
        ReplyKind kind;
    } cases[] = {
        {{0xFF, 0x01, 0x28}, ReplyKind::Acknowledgement},
        {{0x00, 0x03, 0x41}, ReplyKind::Progress},
        {{0x05, 0x0B}, ReplyKind::VersionRequest},
        {{0x05, 0x0B, 0x00}, ReplyKind::VersionRequest},
        {{0x05, 0x0B, 0xFF, 0x20, 0x56}, ReplyKind::VersionAnswer},
        {{0x05, 0x0C, 0x32}, ReplyKind::SoftwareDate},
        {{0x05, 0x0D, 0x32}, ReplyKind::EffectInfo},
        {{0x05, 0x0E}, ReplyKind::FadeIn},
        {{0x05, 0x2F, 0x09}, ReplyKind::DatabaseRead},
        {{0x05, 0x2F, 0x0A}, ReplyKind::DatabaseWrite},
        {{0x05, 0x2F, 0x00, 0x01}, ReplyKind::ImageTransfer},
        {{0x05, 0x2F, 0xFF}, ReplyKind::UploadAck},
        {{0x01, 0x0E}, ReplyKind::Other}, // a DSP frame is never the fade-in notice
        {{0x05}, ReplyKind::Other},
        {{}, ReplyKind::Other},
    };
    for (const auto& c : cases) {
        // Prints the payload as decimal numbers separated by spaces, so a failure shows which case
        // broke.
        std::string bytes;
        for (auto b : c.payload)
            bytes += std::to_string(b) + " ";
        EXPECT_EQ(ClassifyReply(c.payload), c.kind) << bytes;
    }
}

} // namespace
} // namespace veltra::cmd
