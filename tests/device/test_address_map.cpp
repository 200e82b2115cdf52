// The address map written out in plain numbers, independent of the functions in
// ImageLayout.h: the program, the emulator and the tests all read the map through
// those functions, so a wrong offset there would otherwise go unnoticed.
#include "device/ImageLayout.h"

#include <gtest/gtest.h>

namespace veltra::layout {
namespace {

// Sizes of the image, working block, sector, transfer and flash, followed by the byte positions of
// the system settings.
TEST(AddressMap, SizesAndSystemBlock)
{
    EXPECT_EQ(kImageSize, 8097u);
    EXPECT_EQ(kWorkingBlockSize, 768u);
    EXPECT_EQ(kSectorSize, 4096u);
    EXPECT_EQ(kTransferSize, 6912u);
    EXPECT_EQ(kFlashSize, 524288u);
    EXPECT_EQ(kSystemBlockBase, 0u);
    EXPECT_EQ(kSystemBlockSize, 512u);
    EXPECT_EQ(kSystemHeaderSize, 18u);

    // The system block's base is 0, so these offsets are also absolute image addresses.
    EXPECT_EQ(sys::kCurrentPreset, 1u);
    EXPECT_EQ(sys::kStartupByte, 3u);
    EXPECT_EQ(sys::kSelectedGroup, 7u);
    EXPECT_EQ(sys::kLinkFlag, 8u);
    EXPECT_EQ(sys::kMasterVolume, 9u);
    EXPECT_EQ(sys::kMasterVolumeLimit, 10u);
    EXPECT_EQ(sys::kPinkNoise1, 12u);
    EXPECT_EQ(sys::kPinkNoise2, 13u);
    EXPECT_EQ(sys::kPinkNoiseLevel, 14u);
}

TEST(AddressMap, SlotsNamesStampAndSecondCopies)
{
    EXPECT_EQ(kSlotCount, 11);
    EXPECT_EQ(kSlotSize, 256u);
    EXPECT_EQ(kWorkingSlotBase, 512u);
    // Working slots lie 256 bytes apart from 512, so slot n starts at 512 + 256 * n; for n = 2
    // that is 1024. The second copies follow the same step from 4096, the start of the second
    // sector.
    const Address slotBases[11] = {512, 768, 1024, 1280, 1536, 1792, 2048, 2304, 2560, 2816, 3072};
    const Address copyBases[11] = {4096, 4352, 4608, 4864, 5120, 5376,
                                   5632, 5888, 6144, 6400, 6656};
    for (int n = 0; n < 11; ++n) {
        EXPECT_EQ(SlotBase(n), slotBases[n]) << "slot " << n;
        EXPECT_EQ(SecondCopySlotBase(n), copyBases[n]) << "second copy " << n;
    }
    // Eleven slots of 256 bytes starting at 512 end at 512 + 2816 = 3328, where the uninterpreted
    // bytes begin.
    EXPECT_EQ(kUninterpretedAfterSlots, 3328u);
    EXPECT_EQ(kPresetNameBase, 3584u);
    EXPECT_EQ(kPresetNameSize, 16u);
    // Preset names are numbered from 1 and lie 16 bytes apart, so name k is at 3584 + 16 * (k -
    // 1). Name 10 starts at 3728 and ends at 3744.
    const Address names[10] = {3584, 3600, 3616, 3632, 3648, 3664, 3680, 3696, 3712, 3728};
    for (int k = 1; k <= 10; ++k)
        EXPECT_EQ(PresetNameAddress(k), names[k - 1]) << "name " << k;
    // The stamp fills the last 16 bytes of the first sector: 4080 + 16 = 4096.
    EXPECT_EQ(kDatabaseStampAddress, 4080u);
    EXPECT_EQ(kDatabaseStampSize, 16u);
}

TEST(AddressMap, SlotOffsetsPerGroup)
{
    // One slot field: a label for failure messages, the function that gives the field's offset for
    // group g, and the expected offsets for groups 0 to 3.
    struct Row
    {
        const char* field;
        Address (*offset)(int g);
        Address expected[4];
    };
    const Row rows[] = {
        {"equaliser", slot::Eq, {0, 33, 66, 99}},
        {"high pass", slot::HighPass, {132, 136, 140, 144}},
        {"low pass", slot::LowPass, {148, 152, 156, 160}},
        {"equaliser bypass", slot::EqBypass, {164, 165, 166, 167}},
        {"delay", slot::Delay, {192, 196, 200, 204}},
        {"volume", slot::Volume, {208, 212, 216, 220}},
        {"phase", slot::Phase, {224, 225, 226, 227}},
        {"limiter", slot::Limiter, {228, 234, 240, 246}},
        {"group extra", slot::GroupExtra, {252, 253, 254, 255}},
    };
    // The expected values give each field's step between groups: 33 for the equaliser, 4 for the
    // crossovers, delay and volume, 6 for the limiter, and 1 for the one-byte fields.
    for (const Row& row : rows)
        for (int g = 0; g < 4; ++g)
            EXPECT_EQ(row.offset(g), row.expected[g]) << row.field << " of group " << g;

    EXPECT_EQ(slot::EqBand(1, 10), 63u); // 33 * 1 + 3 * 10
    EXPECT_EQ(slot::kEqBandSize, 3u);
    EXPECT_EQ(slot::kCrossoverSize, 4u);
    EXPECT_EQ(slot::kLimiterSize, 6u);
    EXPECT_EQ(slot::kSpreadsheetBypassFifth, 168u);
    // Working adds the first slot's base to a slot offset. Group 1's delay at 196 becomes 196 +
    // 512 = 708.
    EXPECT_EQ(Working(slot::Delay(1)), 708u);
}

TEST(AddressMap, BytesInsideTheRecords)
{
    // Byte positions inside one record. They match the record sizes above: 3 bytes for a band, 4
    // for a crossover and 6 for a limiter.
    EXPECT_EQ(band::kGain, 0u);
    EXPECT_EQ(band::kFrequency, 1u);
    EXPECT_EQ(band::kQ, 2u);
    EXPECT_EQ(crossover::kCorner, 0u);
    EXPECT_EQ(crossover::kSlope, 1u);
    EXPECT_EQ(crossover::kBypass, 2u);
    EXPECT_EQ(crossover::kFourth, 3u);
    EXPECT_EQ(limiter::kThreshold, 0u);
    EXPECT_EQ(limiter::kRatio, 1u);
    EXPECT_EQ(limiter::kAttack, 2u);
    EXPECT_EQ(limiter::kRelease, 3u);
    EXPECT_EQ(limiter::kKnee, 4u);
    EXPECT_EQ(limiter::kOff, 5u);
}

} // namespace
} // namespace veltra::layout
