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
    LimiterValues limiter{45, 3, 7, 12, 25, 1};
    const std::uint8_t record[] = {75, 20, 29, 29, 100, 0};
    const PayloadCase cases[] = {
        {"delay 12.5 ms on CH2", SetDelay(1, 12.5f), "01 2C 01 00 00 48 41"},
        {"volume 80, phase - on CH1", SetOutputVolume(0, 80.0f, 1), "01 28 00 00 00 A0 42 01"},
        {"volume 0, phase + on CH2", SetOutputVolume(1, 0.0f, 0), "01 28 01 00 00 00 00 00"},
        {"eq bypass", SetEqBypass(1, 0), "01 1A FF 01 00"},
        {"eq bypass, linked", SetEqBypassLinked(1), "01 1A FF 01 01"},
        {"high-pass", SetHighPass(1, 29, 3, 1), "01 26 01 1D 03 01 03"},
        {"low-pass", SetLowPass(0, 0, 2, 0), "01 27 00 00 02 00 03"},
        {"master volume", SetMasterVolume(80), "01 28 FF 50"},
        {"pink noise", SetPinkNoise(0, 1, 60), "01 28 FE 00 01 3C"},
        {"recall", RecallPreset(10), "01 29 0A"},
        {"store", StorePreset(1), "01 2A 01"},
        {"limiter values", SetLimiter(1, limiter), "01 2D 01 2D 03 07 0C 19 01"},
        {"limiter record", SetLimiter(0, record), "01 2D 00 4B 14 1D 1D 64 00"},
        {"keep-alive", KeepAlive(), "01 33 01"},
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

TEST(CommandPayloads, GainStepBytes)
{
    const struct
    {
        int gainIndex;
        std::uint8_t byte;
    } cases[] = {{49, 0xFF}, {100, 0x32}, {0, 0xCE}, {50, 0x00}, {51, 0x01}, {38, 0xF4}};
    for (const auto& c : cases)
        EXPECT_EQ(GainStepByte(c.gainIndex), c.byte) << c.gainIndex;
}

TEST(CommandPayloads, EqBandsFromEditorValuesAndFromImageBytesAgree)
{
    std::array<EqBandValues, 11> bands{};
    for (int b = 0; b < 11; ++b)
        bands[b] = EqBandValues{b * 10, std::uint8_t(17 + b * 20), std::uint8_t(4 + b)};
    const Payload fromValues = SetEqBands(1, bands);
    ASSERT_EQ(fromValues.size(), 36u);
    EXPECT_EQ(Payload(fromValues.begin(), fromValues.begin() + 6), Hex("01 1A 01 CE 11 04"));
    EXPECT_EQ(fromValues[3 + 3 * 5], 0x00) << "band 5 at 0 dB";
    EXPECT_EQ(fromValues[3 + 3 * 10], 0x32) << "band 10 at +10 dB";

    const std::vector<std::uint8_t> records(fromValues.begin() + 3, fromValues.end());
    EXPECT_EQ(SetEqBands(1, records), fromValues);
}

TEST(CommandPayloads, WriteImageBlockCarriesItsAddresses)
{
    std::vector<std::uint8_t> data(32);
    std::iota(data.begin(), data.end(), 0);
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
    for (Command c : twice) {
        EXPECT_TRUE(SentAgainForChannel2(c));
        EXPECT_EQ(TargetsFor(c, 0, true), (std::vector<std::uint8_t>{0, 1}));
        EXPECT_EQ(TargetsFor(c, 1, false), (std::vector<std::uint8_t>{1}));
    }
    const Command once[] = {Command::SetEqBypass, Command::SetMasterVolume, Command::SetPinkNoise,
                            Command::RecallPreset, Command::StorePreset};
    for (Command c : once) {
        EXPECT_FALSE(SentAgainForChannel2(c));
        EXPECT_TRUE(TargetsFor(c, 0, true).empty());
    }

    // The repeat differs from CH1's payload in the target byte only.
    const Payload ch1 = SetLimiter(0, LimiterValues{30, 2, 9, 4, 50, 0});
    const Payload ch2 = ForChannel(ch1, 1);
    EXPECT_EQ(ch2[2], 1);
    EXPECT_EQ(Payload(ch2.begin() + 3, ch2.end()), Payload(ch1.begin() + 3, ch1.end()));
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
    for (const auto& c : cases) {
        const AckWait w = AckWaitFor(c.command);
        EXPECT_EQ(w.limitMs, c.limitMs) << int(c.command);
        EXPECT_EQ(w.pumpEvents, c.pump) << int(c.command);
    }
    EXPECT_EQ(kLimiterSwitchWait.limitMs, 500);
    EXPECT_FALSE(kLimiterSwitchWait.pumpEvents);
}

} // namespace
