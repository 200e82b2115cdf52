// The automatic flow against the emulated amplifier through the real socket: from the running
// application through the restart into the boot loader, the programming of the HEX image and
// the final restart to the tool's end; and what it does with a bad file and failing writes.
#include "UpgradeFixture.h"
#include "upgrade/DownloadPlan.h"
#include "upgrade/UpgradeTexts.h"

#include <filesystem>
#include <functional>
#include <tuple>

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

namespace {

// Firmware files that cannot be programmed whole. The file is checked before anything is sent,
// so an amplifier running its application is not restarted into its boot loader for them, and
// one already in its boot loader is left there without a download start.
struct BadFirmware
{
    const char* name;
    std::function<std::string()> hex; // nullptr: no file at all
    const char* reason;               // the status line, also in the message
    const char* where = "";           // the rejected line, when there is one
};

const std::vector<BadFirmware>& BadFirmwares()
{
    static const std::vector<BadFirmware> cases = {
        {"Missing", nullptr, text::kHexMissing},
        {"Empty", [] { return std::string(); }, text::kHexFileEmpty},
        {"BadChecksum",
         [] {
             std::string hex = FirmwareHex(Pattern(256));
             // Spoil the checksum of the fifth data record, the sixth line.
             const std::size_t line = hex.find(":10404000");
             hex[line + 42] = hex[line + 42] == '0' ? '1' : '0';
             return hex;
         },
         text::kHexChecksum, "第6行："},
        {"OnlyBelowTheFirmwareBase",
         [] {
             return linearRecord(0x0800) + "\n" + dataRecord(0x3FF0, Pattern(16)) +
                    "\n:00000001FF\n";
         },
         text::kHexNothingToProgram},
    };
    return cases;
}

} // namespace

class BadFirmwareTest : public UpgradeFixture,
                        public ::testing::WithParamInterface<std::tuple<std::size_t, bool>>
{
};

TEST_P(BadFirmwareTest, IsRefusedBeforeAnythingIsSentAndTheAmplifierStaysAsItIs)
{
    const BadFirmware& bad = BadFirmwares()[std::get<0>(GetParam())];
    const bool inBootLoader = std::get<1>(GetParam());
    const std::string path = HomeFile(kFirmwareHexFile);
    if (bad.hex)
        WriteFile(path, bad.hex());
    const Mode mode = inBootLoader ? Mode::BootLoader : Mode::Application;
    StartAmplifier(mode);
    UpgradeTimings timings;
    timings.searchMs = 50;
    timings.versionMs = 50;
    UpgradeFlow& tool = Tool(timings);
    tool.load();

    ASSERT_TRUE(WaitUntil([&] { return !dialogs.shown.empty(); }, 15000));
    ASSERT_EQ(dialogs.shown.size(), 1u) << dialogs.messageTexts().join("|").toStdString();
    const std::string message = dialogs.shown[0].text.toStdString();
    EXPECT_EQ(message.rfind(path + "\n", 0), 0u) << message;
    EXPECT_NE(message.find(std::string(bad.where) + bad.reason), std::string::npos) << message;
    EXPECT_NE(message.find(inBootLoader ? text::kRefusedInBootLoader : text::kRefusedNotRestarted),
              std::string::npos)
        << message;
    EXPECT_EQ(tool.panel().status().toStdString(), bad.reason);

    EXPECT_TRUE(Received({0x05, 0xA0, 0xFD}).empty()) << "the amplifier was restarted";
    EXPECT_TRUE(Received({0x05, 0xA0, 0x07}).empty()) << "a download was started";
    EXPECT_TRUE(Received({0x05, 0xA0, 0x01}).empty());
    EXPECT_EQ(emulator->state().mode, mode);
    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(tool.firmwareBusy());
    EXPECT_EQ(std::filesystem::exists(path), bad.hex != nullptr) << "no file is made up";

    // The automatic flow has stopped: further ticks neither ask again nor refuse again.
    const int queries = tool.versionQueryCount();
    tool.Timer4Tick();
    tool.Timer4Tick();
    EXPECT_EQ(tool.versionQueryCount(), queries);
    EXPECT_EQ(dialogs.shown.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Files, BadFirmwareTest,
                         ::testing::Combine(::testing::Range<std::size_t>(0, BadFirmwares().size()),
                                            ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(BadFirmwares()[std::get<0>(info.param)].name) +
                                    (std::get<1>(info.param) ? "InBootLoader" : "InApplication");
                         });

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
