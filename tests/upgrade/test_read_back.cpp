// The read-back capture: which logged frames are stored, where, and when it ends.
#include "support/TempFolder.h"
#include "upgrade/ReadBackCapture.h"
#include "upgrade/UpgradeTexts.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

using namespace veltra::upgrade;
using Bytes = std::vector<std::uint8_t>;

namespace {

// A read-back frame 05 2F 00 a b d0..d31 with data bytes first, first+1, ...
Bytes readBackFrame(std::uint8_t first, std::size_t dataBytes = 32)
{
    // The five header bytes come before the data, so a frame with n data bytes has a payload of 5
    // + n bytes: 6 data bytes gives 11.
    Bytes p = {0x05, 0x2F, 0x00, 0xAA, 0xBB};
    for (std::size_t i = 0; i < dataBytes; ++i)
        p.push_back(std::uint8_t(first + i));
    return p;
}

// The record type these tests use for frames coming from the amplifier.
constexpr std::uint8_t kFromAmplifier = 0x2A;

} // namespace

// Under type 0x2A or 0xF0 a frame needs at least 11 payload bytes; under type 0x0A it needs 12. A
// third byte other than 00 is never stored. Each case also checks that isReadBackFrame and
// onRecord agree.
TEST(ReadBack, StoresOnlyLongEnoughReadBackFrames)
{
    struct Case
    {
        const char* name;
        std::uint8_t type;
        Bytes payload;
        bool stored;
    };
    const std::vector<Case> cases = {
        {"full frame", kFromAmplifier, readBackFrame(1), true},
        {"11 payload bytes", kFromAmplifier, readBackFrame(1, 6), true},
        {"10 payload bytes", kFromAmplifier, readBackFrame(1, 5), false},
        {"type below 0x10, 11 bytes", 0x0A, readBackFrame(1, 6), false},
        {"type below 0x10, 12 bytes", 0x0A, readBackFrame(1, 7), true},
        {"USB data record", 0xF0, readBackFrame(1, 6), true},
        {"other command", kFromAmplifier, Bytes{0x05, 0x2F, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}, false},
        {"our own acknowledgement", 0xA2, Bytes{0x05, 0x2F, 0xFF}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isReadBackFrame(c.type, c.payload), c.stored);
        ReadBackCapture capture;
        capture.start();
        EXPECT_EQ(capture.onRecord(c.type, c.payload).stored, c.stored);
        EXPECT_EQ(capture.count(), c.stored ? 1u : 0u);
    }
}

// The 5-byte header is dropped and the 6 data bytes fill the start of a 32-byte slot, with zeros
// after them.
TEST(ReadBack, ShortFrameIsPaddedWithZeros)
{
    ReadBackCapture capture;
    capture.start();
    capture.onRecord(kFromAmplifier, readBackFrame(0x40, 6));
    Bytes expected = {0x40, 0x41, 0x42, 0x43, 0x44, 0x45};
    expected.resize(32, 0);
    EXPECT_EQ(capture.data(), expected);
}

// Frames are stored only between start() and setActive(false).
TEST(ReadBack, CapturesNothingWhileSwitchedOff)
{
    ReadBackCapture capture;
    EXPECT_FALSE(capture.onRecord(kFromAmplifier, readBackFrame(1)).stored);
    capture.start();
    capture.setActive(false);
    EXPECT_FALSE(capture.onRecord(kFromAmplifier, readBackFrame(1)).stored);
    EXPECT_EQ(capture.count(), 0u);
}

// Progress after the first frame is 100/3456. Exactly one step reports finished, and the capture
// switches itself off. The data is 3457 × 32 = 110624 bytes, and frame k starts at 32k with the
// byte k mod 256.
TEST(ReadBack, EndsAfter3457FramesExactlyOnce)
{
    ReadBackCapture capture;
    capture.start();
    int finished = 0;
    for (std::size_t k = 0; k < 3457; ++k) {
        const ReadBackStep step = capture.onRecord(kFromAmplifier, readBackFrame(std::uint8_t(k)));
        ASSERT_TRUE(step.stored);
        if (k == 0) {
            EXPECT_NEAR(*step.progress, 100.0 / 3456, 1e-9);
        }
        if (step.finished) {
            ++finished;
            EXPECT_EQ(step.message->text, text::kReadBackDone);
            EXPECT_EQ(step.message->caption, "OK");
            EXPECT_TRUE(step.hideProgress);
            EXPECT_TRUE(step.uncheckSaveBin);
        }
    }
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(capture.active());
    EXPECT_EQ(capture.onRecord(kFromAmplifier, readBackFrame(0)).stored, false);

    ASSERT_EQ(capture.data().size(), 110624u);
    EXPECT_EQ(capture.data()[32 * 1000], std::uint8_t(1000));
    EXPECT_EQ(capture.data()[32 * 3456 + 31], std::uint8_t(3456 + 31));

    // Switched on again by hand: nothing beyond the 3457 frames is stored.
    capture.setActive(true);
    // Once all frames are in, reactivating the capture only reports finished again and stores
    // nothing.
    const ReadBackStep again = capture.onRecord(kFromAmplifier, readBackFrame(0));
    EXPECT_FALSE(again.stored);
    EXPECT_TRUE(again.finished);
    EXPECT_EQ(capture.data().size(), 110624u);
}

// saveReadBack overwrites the first 64 bytes and keeps bytes 64 to 99 of the older, longer file.
// It returns no message on success and the write-failed message when the folder is missing.
TEST(ReadBack, SaveKeepsLongerFileContent)
{
    TempFolder folder;
    const std::string path = folder.file(kReadBackFile);
    std::ofstream(path, std::ios::binary) << std::string(100, 'z');
    ASSERT_FALSE(saveReadBack(path, Bytes(64, 7)).has_value());
    std::ifstream in(path, std::ios::binary);
    const Bytes written(std::istreambuf_iterator<char>(in), {});
    Bytes expected(64, 7);
    expected.resize(100, 'z');
    EXPECT_EQ(written, expected);

    EXPECT_EQ(saveReadBack(folder.file("none/VELTRA.bin"), Bytes(32, 1))->text,
              text::kReadBackWriteFailed);
}
