// The automatic flow against the emulated amplifier through the real socket: from the running
// application through the restart into the boot loader, the programming of the HEX image and
// the final restart to the tool's end; and what it does with a bad file and failing writes.
#include "UpgradeFixture.h"
#include "upgrade/DownloadPlan.h"
#include "upgrade/UpgradeTexts.h"

using namespace upgrade_test;
using namespace veltra::upgrade;

namespace {

std::uint32_t Le32(const Bytes& p, std::size_t at)
{
    return std::uint32_t(p[at]) | std::uint32_t(p[at + 1]) << 8 | std::uint32_t(p[at + 2]) << 16 |
           std::uint32_t(p[at + 3]) << 24;
}

// The kind of each frame the amplifier received, in order, repeats of a kind collapsed.
std::vector<std::string> Conversation(const std::vector<Bytes>& payloads)
{
    std::vector<std::string> out;
    for (const Bytes& p : payloads) {
        std::string kind = StartsWith(p, {0x05, 0x0B})         ? "version"
                           : StartsWith(p, {0x05, 0xA0, 0xFD}) ? "restart"
                           : StartsWith(p, {0x05, 0xA0, 0x07}) ? "download start"
                           : StartsWith(p, {0x05, 0xA0, 0x01}) ? "block"
                                                               : "other";
        if (out.empty() || out.back() != kind || kind == "restart")
            out.push_back(kind);
    }
    return out;
}

} // namespace

class UpgradeFlowTest : public UpgradeFixture
{
};

TEST_F(UpgradeFlowTest, ApplicationIsRestartedProgrammedFromTheHexFileAndRestartedAgain)
{
    const Bytes firmware = Pattern(4100); // 129 blocks, the last one padded with zeros
    WriteFile(HomeFile(kFirmwareHexFile), FirmwareHex(firmware));
    StartAmplifier(Mode::Application);
    UpgradeFlow& tool = Tool();
    tool.load();

    ASSERT_TRUE(WaitUntil([&] { return ends > 0; }, 60000)) << tool.panel().status().toStdString();
    EXPECT_EQ(ends, 1);
    // The final restart leaves just before the end: wait until the amplifier has acted on it.
    ASSERT_TRUE(emulator->waitFor(veltra::emulator::ListeningIn(Mode::Application), 5000));

    // One query to the application, the restart, the query to the boot loader, then the blocks.
    const std::vector<std::string> expected = {"version",        "restart", "version",
                                               "download start", "block",   "restart"};
    EXPECT_EQ(Conversation(emulator->state().receivedPayloads()), expected);

    const std::vector<Bytes> blocks = Received({0x05, 0xA0, 0x01});
    ASSERT_EQ(blocks.size(), 129u);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(Le32(blocks[i], 3), 129u);
        EXPECT_EQ(Le32(blocks[i], 7), i + 1);
        EXPECT_EQ(Le32(blocks[i], 11), 0x08004000u + 32 * i);
    }
    // The emulator keeps the firmware by its offset from 0x08004000, i.e. image offset 0x4000.
    Bytes programmed = firmware;
    programmed.resize(129 * 32, 0);
    EXPECT_EQ(emulator->firmware(), programmed);

    for (const auto& frame : emulator->state().received)
        EXPECT_EQ(frame.sequence, 1) << "the tool marks every frame with sequence 01";
    EXPECT_EQ(tool.panel().status().toStdString(), text::kHexSucceeded);
    EXPECT_FALSE(tool.panel().progressVisible());
    EXPECT_TRUE(tool.firmwareBusy());
    EXPECT_EQ(tool.versionQueryCount(), 1);
    EXPECT_EQ(tool.diagnostics().lines().count("设备联接成功"), 2);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.messageTexts().join("|").toStdString();
}

TEST_F(UpgradeFlowTest, RejectedHexFileProgramsNothingAndTheToolStaysOpen)
{
    const Bytes firmware = Pattern(256);
    std::string hex = FirmwareHex(firmware);
    // Spoil the checksum of the fifth data record.
    const std::size_t line = hex.find(":10404000");
    ASSERT_NE(line, std::string::npos);
    hex[line + 42] = hex[line + 42] == '0' ? '1' : '0';
    WriteFile(HomeFile(kFirmwareHexFile), hex);
    StartAmplifier(Mode::BootLoader);
    UpgradeFlow& tool = Tool();
    tool.load();

    ASSERT_TRUE(WaitUntil([&] { return !dialogs.shown.empty(); }, 10000));
    EXPECT_EQ(dialogs.shown.front().text.toStdString(), text::kHexChecksum);
    EXPECT_EQ(tool.panel().status().toStdString(), text::kHexChecksum);
    // A further query tick changes nothing: the flow has handed over to the download.
    WaitUntil([] { return false; }, 1300);
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(Received({0x05, 0xA0, 0x07}).empty()) << "not even the download start";
    EXPECT_TRUE(Received({0x05, 0xA0, 0x01}).empty());
    EXPECT_TRUE(Received({0x05, 0xA0, 0xFD}).empty());
    EXPECT_FALSE(tool.firmwareBusy());
    EXPECT_EQ(dialogs.shown.size(), 1u);
}

struct RefusalCase
{
    int times;          // refusals in a row of block 3
    bool completes;     // the download ends with the restart
    std::size_t frames; // block frames sent
};
// Printed in test names without the struct's padding bytes.
static void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.times << " refusals";
}

class UpgradeRefusalTest : public UpgradeFixture, public ::testing::WithParamInterface<RefusalCase>
{
};

TEST_P(UpgradeRefusalTest, FailedWritesAreRepeatedThreeTimesAtMost)
{
    const RefusalCase c = GetParam();
    const Bytes firmware = Pattern(8 * 32);
    WriteFile(HomeFile(kFirmwareHexFile), FirmwareHex(firmware));
    veltra::emulator::EmulatorFaults faults;
    faults.refuseFirmware = {3, c.times};
    StartAmplifier(Mode::BootLoader, faults);
    Tool().load();

    ASSERT_TRUE(WaitUntil([&] { return ends > 0; }, 15000));
    const std::vector<Bytes> blocks = Received({0x05, 0xA0, 0x01});
    ASSERT_EQ(blocks.size(), c.frames);
    std::vector<std::uint32_t> indexes;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(Le32(blocks[i], 7), i + 1) << "a repeated block gets a new number";
        indexes.push_back((Le32(blocks[i], 11) - 0x08004000u) / 32);
    }
    EXPECT_EQ(std::count(indexes.begin(), indexes.end(), 3u), std::min(c.times + 1, 4));
    if (c.completes) {
        ASSERT_TRUE(emulator->waitFor(veltra::emulator::ListeningIn(Mode::Application), 5000))
            << "restarted";
        EXPECT_TRUE(dialogs.shown.empty());
        EXPECT_EQ(Received({0x05, 0xA0, 0xFD}).size(), 1u);
        EXPECT_EQ(emulator->firmware(), firmware);
    } else {
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].text.toStdString(), text::kHexThreeErrors);
        EXPECT_EQ(dialogs.shown[0].caption, "OK");
        EXPECT_TRUE(Received({0x05, 0xA0, 0xFD}).empty()) << "no restart after the fourth failure";
    }
}

INSTANTIATE_TEST_SUITE_P(Repeats, UpgradeRefusalTest,
                         ::testing::Values(RefusalCase{2, true, 10}, RefusalCase{3, true, 11},
                                           RefusalCase{4, false, 7}),
                         [](const auto& info) {
                             return "Refused" + std::to_string(info.param.times) + "Times";
                         });
