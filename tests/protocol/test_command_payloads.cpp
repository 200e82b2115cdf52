/*
 * Pins the command payload builders to exact wire bytes and checks the per-command rules next to
 * them: which commands are sent again for channel 2 and to which targets, and how long each
 * acknowledgement wait lasts and whether it pumps events. Expected bytes are written as spaced hex
 * strings and turned into bytes by a small helper, so each case reads like the wire.
 */
#include "protocol/CommandPayloads.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>

using namespace veltra;
using namespace veltra::payload;
using namespace veltra::cmd;

namespace {

// "01 2C 01" -> bytes, so expectations read like the wire.
Payload Hex(const std::string& text)
{
    Payload bytes;
    // Reads one two-digit pair every three characters, so "01 2C" gives 0x01 then 0x2C; the i + 1
    // bound stops before a pair that would run past the end, so a trailing lone digit is dropped.
    for (std::size_t i = 0; i + 1 < text.size(); i += 3)
        bytes.push_back(std::uint8_t(std::stoi(text.substr(i, 2), nullptr, 16)));
    return bytes;
}

struct PayloadCase
{
    const char* name;
    Payload actual;
    std::string expected;
};

TEST(CommandPayloads, AreByteExact)
{
    const PayloadCase cases[] = {
        {"delay 12.5 ms on CH2", SetDelay(1, 12.5f), "01 2C 01 00 00 48 41"},
        {"eq bypass", SetEqBypass(1, 0), "01 1A FF 01 00"},
        {"master volume", SetMasterVolume(80), "01 28 FF 50"},
        {"pink noise", SetPinkNoise(0, 1, 60), "01 28 FE 00 01 3C"},
        {"recall", RecallPreset(10), "01 29 0A"},
        {"store", StorePreset(1), "01 2A 01"},
        {"version", ReadVersion(), "05 0B"},
        {"image dump", RequestImageDump(), "05 2F 00 00 00 00 00 00 1B 00 00"},
        {"working block", RequestWorkingBlock(), "05 2F 02 00 00 00 00 00 10 00 00"},
        {"image ack", AckImageBlock(), "05 2F FF"},
        {"working ack", AckWorkingBlock(), "05 2F FE"},
        {"verified", ConfirmImageVerified(), "05 2F FD"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, Hex(c.expected)) << c.name;
}

TEST(CommandPayloads, WriteImageBlockCarriesItsAddresses)
{
    std::vector<std::uint8_t> data(32);
    std::iota(data.begin(), data.end(), 0);
    // Block 1 of 217: three command bytes, then four-byte little-endian fields for the block count
    // (D9 = 217), the block number and the first and last address, 0..31 (00, 1F). That makes 19
    // header bytes before the 32 data bytes, 51 in all.
    const Payload first = WriteImageBlock(217, 1, data);
    ASSERT_EQ(first.size(), 51u);
    EXPECT_EQ(Payload(first.begin(), first.begin() + 19),
              Hex("05 2F 01 D9 00 00 00 01 00 00 00 00 00 00 00 1F 00 00 00"));
    EXPECT_EQ(Payload(first.begin() + 19, first.end()), data);

    // The last block lies past the image: 6944..6975, short data padded with zeros.
    const Payload last = WriteImageBlock(217, 218, std::vector<std::uint8_t>{0xAA});
    ASSERT_EQ(last.size(), 51u);
    EXPECT_EQ(Payload(last.begin(), last.begin() + 20),
              Hex("05 2F 01 D9 00 00 00 DA 00 00 00 20 1B 00 00 3F 1B 00 00 AA"));
    EXPECT_EQ(last.back(), 0);
}

TEST(CommandPayloads, ChannelOneAndTwoRules)
{
    const Command twice[] = {Command::SetEqBands, Command::SetHighPass,     Command::SetLowPass,
                             Command::SetDelay,   Command::SetOutputVolume, Command::SetLimiter};
    // For each of these, channel 0 with the flag set yields targets 0 and 1, and channel 1 without
    // it yields only 1.
    for (Command c : twice) {
        EXPECT_TRUE(SentAgainForChannel2(c));
        EXPECT_EQ(TargetsFor(c, 0, true), (std::vector<std::uint8_t>{0, 1}));
        EXPECT_EQ(TargetsFor(c, 1, false), (std::vector<std::uint8_t>{1}));
    }
    const Command once[] = {Command::SetEqBypass, Command::SetMasterVolume, Command::SetPinkNoise,
                            Command::RecallPreset, Command::StorePreset};
    // These are not sent again for channel 2, and even channel 0 with the flag set yields no extra
    // targets.
    for (Command c : once) {
        EXPECT_FALSE(SentAgainForChannel2(c));
        EXPECT_TRUE(TargetsFor(c, 0, true).empty());
    }
}

TEST(CommandPayloads, AcknowledgementWaits)
{
    const struct
    {
        Command command;
        int limitMs;
        bool pump;
    } cases[] = {
        {Command::SetEqBands, 50, false},        {Command::SetEqBypass, 1000, true},
        {Command::SetHighPass, 20000, true},     {Command::SetLowPass, 20000, true},
        {Command::SetMasterVolume, 1000, true},  {Command::SetPinkNoise, 1000, true},
        {Command::SetOutputVolume, 1000, true},  {Command::SetDelay, 1000, true},
        {Command::SetLimiter, 5000, true},       {Command::RecallPreset, 0, false},
        {Command::StorePreset, 0, false},        {Command::KeepAlive, 0, false},
        {Command::WriteImageBlock, 40000, true},
    };
    // Each command's limit and pump flag are compared one by one; recall, store and keep-alive are
    // expected with a zero limit and no pumping.
    for (const auto& c : cases) {
        const AckWait w = AckWaitFor(c.command);
        EXPECT_EQ(w.limitMs, c.limitMs) << int(c.command);
        EXPECT_EQ(w.pumpEvents, c.pump) << int(c.command);
    }
    EXPECT_EQ(kLimiterSwitchWait.limitMs, 500);
    EXPECT_FALSE(kLimiterSwitchWait.pumpEvents);
}

} // namespace
