// What the monitor shows and writes for a logged frame, and the ten-line
// display with its scrolling and its split at 104 characters.
#include "protocol/MonitorText.h"

#include <cstdio>
#include <gtest/gtest.h>

using namespace veltra;

namespace {

MonitorRecord Record(uint8_t type, uint8_t sequence, std::vector<uint8_t> payload)
{
    MonitorRecord record;
    std::copy(payload.begin(), payload.end(), record.payload.begin());
    record.type = type;
    record.length = static_cast<uint8_t>(payload.size());
    record.sequence = sequence;
    return record;
}

// Payload 0, 1, 2, ... with the given byte at index 33 (the last header column).
MonitorRecord Counting(std::size_t length, uint8_t byte33)
{
    std::vector<uint8_t> payload(length);
    for (std::size_t i = 0; i < length; ++i)
        payload[i] = static_cast<uint8_t>(i);
    payload[33] = byte33;
    return Record(0x2A, 1, payload);
}

} // namespace

TEST(MonitorText, DisplayTextShowsUpToTwentyNineBytesElseFiftyFive)
{
    struct Case
    {
        std::size_t length;
        std::size_t columns;
    };
    for (const Case c : {Case{29, 29}, Case{30, 55}, Case{37, 55}, Case{3, 3}, Case{0, 0}}) {
        MonitorRecord record = Counting(40, 0x21);
        record.length = static_cast<uint8_t>(c.length);
        const std::string text = DisplayText(record);
        EXPECT_EQ(text.size(), 1 + 3 * c.columns) << c.length;
        if (c.columns == 0)
            continue;
        // The last column: byte columns-1 of the counting payload, or a zero
        // from the slot beyond the 40 bytes written.
        char last[4];
        std::snprintf(last, sizeof last, "%02X ", c.columns > 40 ? 0u : unsigned(c.columns - 1));
        EXPECT_EQ(text.substr(text.size() - 3), last) << c.length;
    }
    EXPECT_EQ(DisplayText(Record(0xA2, 5, {0x01, 0x33, 0x01})), " 01 33 01 ");
}

TEST(MonitorText, LogAndDisplayLines)
{
    const MonitorRecord keepAlive = Record(0xA2, 5, {0x01, 0x33, 0x01});
    EXPECT_EQ(LogLine(keepAlive), "(05)->(A2)01 33 01 ");
    EXPECT_EQ(DisplayLine(keepAlive, ""), "SA2 01 33 01 ");

    // Type without a leading zero; a received frame is marked "R".
    const MonitorRecord reply = Record(0x0A, 0xFE, {0x05, 0x0B});
    EXPECT_EQ(LogLine(reply), "(FE)->(A)05 0B ");
    EXPECT_EQ(DisplayLine(reply, "read ver:"), "R0A 05 0B read ver:");

    // A length claim beyond the payload slot never reads past it.
    MonitorRecord claim = Record(0x2A, 0, {0xAB});
    claim.length = 255;
    EXPECT_EQ(LogLine(claim).size(), std::string("(00)->(2A)").size() + 3 * 151);
}

TEST(FrameDisplay, ScrollsTenLinesAndReplacesTheLast)
{
    FrameDisplay display;
    for (int i = 0; i < 12; ++i)
        display.addLine("line " + std::to_string(i));
    EXPECT_EQ(display.lines().front(), "line 2");
    EXPECT_EQ(display.lines().back(), "line 11");
    display.replaceLast("over");
    EXPECT_EQ(display.lines()[8], "line 10");
    EXPECT_EQ(display.lines()[9], "over");
    display.clear();
    for (const std::string& line : display.lines())
        EXPECT_TRUE(line.empty());
}

TEST(FrameDisplay, SplitsLongLinesAfter104Characters)
{
    // A 37-byte record makes a 169-character line; its 105th character is the
    // second digit of byte 33.
    struct Case
    {
        uint8_t byte33;
        const char* mark;
    };
    for (const Case c : {Case{0xAB, "-"}, Case{0x1f, "-"}, Case{0xA1, ""}}) {
        const std::string line = DisplayLine(Counting(37, c.byte33), "");
        ASSERT_EQ(line.size(), 169u);
        FrameDisplay display;
        display.addLine(line);
        EXPECT_EQ(display.lines()[8], line.substr(0, 104) + c.mark);
        EXPECT_EQ(display.lines()[9], "    " + line.substr(104));
    }

    // 104 characters stay one line; a remainder of 105 or more splits again,
    // counted without its four blanks.
    FrameDisplay display;
    display.addLine(std::string(104, 'x'));
    EXPECT_EQ(display.lines()[9], std::string(104, 'x'));
    display.addLine(std::string(104, '1') + std::string(104, '2') + std::string(5, 'z'));
    EXPECT_EQ(display.lines()[7], std::string(104, '1'));
    EXPECT_EQ(display.lines()[8], "    " + std::string(104, '2') + "-");
    EXPECT_EQ(display.lines()[9], "    zzzzz");

    // Characters are counted, not bytes: a Chinese reply text does not split early.
    std::string chinese = std::string(90, 'a');
    for (int i = 0; i < 14; ++i)
        chinese += "读";
    ASSERT_GT(chinese.size(), 104u);
    display.addLine(chinese);
    EXPECT_EQ(display.lines()[9], chinese);
    EXPECT_EQ(display.lines()[8], "    zzzzz");
}
