/*
 * Tests ParameterImage, which pairs an amplifier parameter memory block with an image file in a
 * folder. Reads below address 768 come from memory and from 768 on from the file; SetByte changes
 * memory only. RecallSlot brings a slot into the working slot, correcting out-of-limit limiter
 * bytes and decoding parameters(). StoreSlot and the file-range calls write the file. Failed file
 * operations return a FileResult with a message and leave memory and the file as they were.
 */
#include "StoreFixture.h"
#include "device/ImageLayout.h"
#include "store/ParameterImage.h"
#include "support/SpecialFiles.h"

#include <cstdio>
#include <gtest/gtest.h>

using namespace veltra;
using namespace veltra::layout;

namespace {

class ParameterImageTest : public ::testing::Test
{
protected:
    TempFolder folder;
    // Built on the folder's path, so it must follow folder in declaration order.
    ParameterImage image{folder.path().toStdString()};
    std::string file() const { return image.filePath(); }

    // A file image of the given size with the bytes set by the test.
    std::vector<std::uint8_t> fileBytes = std::vector<std::uint8_t>(kSectorSize + 2816, 0);
    void SaveFile() { WriteAll(file(), fileBytes); }
};

// Address 767 reads memory and 768 reads the file. So 767 returns the set 0xAA, and 768 returns
// the file's 0x11 although SetByte stored 0x22 there.
TEST_F(ParameterImageTest, ReadsBelow768FromMemoryAndAboveFromTheFile)
{
    fileBytes[767] = 0x55;
    fileBytes[768] = 0x11;
    SaveFile();
    image.SetByte(767, 0xAA);
    image.SetByte(768, 0x22);
    EXPECT_EQ(image.ReadByte(767), 0xAA);
    EXPECT_EQ(image.ReadByte(768), 0x11);
    EXPECT_EQ(ReadAll(file()), fileBytes) << "SetByte never writes the file";
}

// The flash is larger than the memory block: addresses past 8096 are plain
// file reads and must not touch the block at all.
TEST_F(ParameterImageTest, ReadsPastTheMemoryBlockComeFromTheFile)
{
    // The file is 20001 bytes, so 20000 is its last byte and kImageSize, the first address past
    // the memory block, lies inside it.
    std::vector<std::uint8_t> big(20001, 0);
    big[kImageSize] = 0x5C;
    big[20000] = 0x7E;
    WriteAll(file(), big);
    EXPECT_EQ(image.ReadByte(kImageSize), 0x5C);
    EXPECT_EQ(image.ReadByte(20000), 0x7E);
    // An address past the file's end reads as 0, and so do the range bytes past 20000.
    EXPECT_EQ(image.ReadByte(0xFFFFFFFFu), 0);
    std::vector<std::uint8_t> range;
    ASSERT_TRUE(image.ReadRange(19999, 4, range));
    EXPECT_EQ(range, (std::vector<std::uint8_t>{0, 0x7E, 0, 0}));
}

TEST_F(ParameterImageTest, MissingOrShortFileReadsAsZeros)
{
    EXPECT_EQ(image.ReadByte(1000), 0);
    EXPECT_FALSE(std::filesystem::exists(file())) << "reading does not create the file";

    WriteAll(file(), std::vector<std::uint8_t>(1000, 0x77));
    EXPECT_EQ(image.ReadByte(999), 0x77);
    EXPECT_EQ(image.ReadByte(1000), 0);
    image.SetByte(900, 0x01);
    // Loading 1000 bytes from 500 fills memory 500 to 1499 from the file; bytes from 1000 on lie
    // past the 1000-byte file and arrive as 0.
    ASSERT_TRUE(image.LoadFileRange(500, 1000));
    EXPECT_EQ(image.memory()[999], 0x77);
    EXPECT_EQ(image.memory()[1000], 0);
    EXPECT_EQ(image.memory()[1499], 0);
}

TEST_F(ParameterImageTest, RecallOfSlotZeroKeepsTheWorkingSlotAndDecodesIt)
{
    for (Address i = 0; i < kSlotSize; ++i)
        image.SetByte(kWorkingSlotBase + i, std::uint8_t(i * 7 + 3));
    // A limiter threshold inside the recall limit, so nothing is replaced.
    for (int g = 0; g < kGroupCount; ++g)
        for (Address i = 0; i < slot::kLimiterSize; ++i)
            image.SetByte(Working(slot::Limiter(g)) + i, 1);
    std::vector<std::uint8_t> before(image.memory().begin(), image.memory().end());

    // Recalling slot 0 leaves memory byte for byte as it was and still fills parameters() from the
    // working slot.
    ASSERT_TRUE(image.RecallSlot(0));
    EXPECT_EQ(std::vector<std::uint8_t>(image.memory().begin(), image.memory().end()), before);
    EXPECT_FALSE(std::filesystem::exists(file())) << "slot 0 is read from memory";
    const auto& g1 = image.parameters().groups[1];
    // Each decoded field is the working-slot byte at its layout offset; a band's frequency is the
    // second byte of its record.
    EXPECT_EQ(g1.bands[0].frequency, before[Working(slot::EqBand(1, 0)) + 1]);
    EXPECT_EQ(g1.eqBypass, before[Working(slot::EqBypass(1))]);
    EXPECT_EQ(g1.highPass.corner, before[Working(slot::HighPass(1))]);
    EXPECT_EQ(g1.lowPass.fourth, before[Working(slot::LowPass(1)) + 3]);
    EXPECT_EQ(g1.phase, before[Working(slot::Phase(1))]);
}

struct LimiterCase
{
    Address byte;
    std::uint8_t stored;
    std::uint8_t expected;
};

TEST_F(ParameterImageTest, RecallReplacesLimiterBytesAboveTheirLimits)
{
    // A threshold above 83, ratio above 20, knee above 100 or release of 255 becomes 0, an attack
    // above 29 becomes 5, and an off byte of 2 becomes 1; values at the limits stay.
    const LimiterCase cases[] = {
        {limiter::kThreshold, 90, 0}, {limiter::kThreshold, 80, 80}, {limiter::kThreshold, 83, 83},
        {limiter::kThreshold, 84, 0}, {limiter::kRatio, 20, 20},     {limiter::kRatio, 21, 0},
        {limiter::kAttack, 29, 29},   {limiter::kAttack, 30, 5},     {limiter::kRelease, 255, 0},
        {limiter::kKnee, 100, 100},   {limiter::kKnee, 101, 0},      {limiter::kOff, 1, 1},
        {limiter::kOff, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "byte " << c.byte << " stored " << int(c.stored));
        const int slot = 3, group = 1;
        std::fill(fileBytes.begin(), fileBytes.end(), 0);
        // Every row starts with attack 5; the row's own byte then overwrites its field, which for
        // attack rows replaces that 5.
        fileBytes[SlotBase(slot) + slot::Limiter(group) + limiter::kAttack] = 5;
        fileBytes[SlotBase(slot) + slot::Limiter(group) + c.byte] = c.stored;
        SaveFile();
        ASSERT_TRUE(image.RecallSlot(slot));
        EXPECT_EQ(image.memory()[Working(slot::Limiter(group)) + c.byte], c.expected);
        const auto& l = image.parameters().groups[group].limiter;
        // Indexed by c.byte, so this relies on the limiter offsets running 0 to 5 in this order.
        const std::uint8_t decoded[] = {l.threshold, l.ratio, l.attack, l.release, l.knee, l.off};
        EXPECT_EQ(decoded[c.byte], c.expected);
        EXPECT_EQ(ReadAll(file())[SlotBase(slot) + slot::Limiter(group) + c.byte], c.stored)
            << "the file keeps the stored byte";
    }
}

TEST_F(ParameterImageTest, RecallDecodesGainBytesFloatsAndPhase)
{
    const struct
    {
        std::uint8_t stored;
        int gain;
    } gains[] = {{0xFF, 49}, {0x32, 100}, {0xCE, 0}, {0x00, 50}, {0x80, 178}, {0x81, -77}};
    const Address base = SlotBase(2);
    // Each of group 1's six bands in slot 2 gets one stored gain byte, paired with the gain index
    // it must decode to.
    for (int b = 0; b < 6; ++b)
        fileBytes[base + slot::EqBand(1, b)] = gains[b].stored;
    const std::uint8_t delay[] = {0x00, 0x00, 0x48, 0x41};  // 12.5
    const std::uint8_t volume[] = {0x00, 0x00, 0xA0, 0x42}; // 80
    std::copy(std::begin(delay), std::end(delay), fileBytes.begin() + base + slot::Delay(1));
    std::copy(std::begin(volume), std::end(volume), fileBytes.begin() + base + slot::Volume(0));
    fileBytes[base + slot::Phase(0)] = 1;
    fileBytes[base + slot::Phase(1)] = 7;
    SaveFile();

    ASSERT_TRUE(image.RecallSlot(2));
    const auto& p = image.parameters();
    for (int b = 0; b < 6; ++b)
        EXPECT_EQ(p.groups[1].bands[b].gain, gains[b].gain) << "band " << b;
    EXPECT_FLOAT_EQ(p.groups[1].delay, 12.5f);
    EXPECT_FLOAT_EQ(p.groups[0].volume, 80.0f);
    EXPECT_TRUE(p.groups[0].phaseInverted());
    EXPECT_FALSE(p.groups[1].phaseInverted()) << "only 1 means inverted";
    // Memory keeps the float's raw four bytes, and MemoryFloat reads them back as the same value
    // the decoded parameter holds.
    EXPECT_EQ(image.memory()[Working(slot::Delay(1)) + 3], 0x41);
    EXPECT_FLOAT_EQ(image.MemoryFloat(Working(slot::Delay(1))), 12.5f);
}

// Working-slot offsets 168 to 191 and 253 are not taken from a recalled slot. After recalling slot
// 6 from a file of 0xEE they keep their bytes while offset 0 takes 0xEE. StoreSlot(7) then writes
// them into slot 7 of the file.
TEST_F(ParameterImageTest, UnrecalledOffsetsSurviveARecallAndGoOutWithTheNextStore)
{
    for (Address i = 168; i < 192; ++i)
        image.SetByte(Working(i), std::uint8_t(i));
    image.SetByte(Working(253), 0x5A);
    std::fill(fileBytes.begin(), fileBytes.end(), 0xEE);
    SaveFile();

    ASSERT_TRUE(image.RecallSlot(6));
    EXPECT_EQ(image.memory()[Working(0)], 0xEE);
    for (Address i = 168; i < 192; ++i)
        EXPECT_EQ(image.memory()[Working(i)], i);
    EXPECT_EQ(image.memory()[Working(253)], 0x5A);

    ASSERT_TRUE(image.StoreSlot(7));
    const auto saved = ReadAll(file());
    for (Address i = 168; i < 192; ++i)
        EXPECT_EQ(saved[SlotBase(7) + i], i);
}

TEST_F(ParameterImageTest, StoreSlotWritesTheSlotAndTheSystemBlock)
{
    const struct
    {
        int slot;
        Address first;
        Address last;
    } cases[] = {{4, 1536, 1791}, {10, 3072, 3327}, {0, 512, 767}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        // Resets the file to zeros before each row.
        SaveFile();
        for (Address i = 0; i < kSlotSize; ++i)
            image.SetByte(kWorkingSlotBase + i, std::uint8_t(255 - i));
        image.SetByte(sys::kMasterVolume, 33);
        ASSERT_TRUE(image.StoreSlot(c.slot));
        const auto saved = ReadAll(file());
        ASSERT_EQ(saved.size(), fileBytes.size());
        for (Address a = c.first; a <= c.last; ++a)
            ASSERT_EQ(saved[a], 255 - (a - c.first)) << a;
        // The zero bytes on either side show the store writes no more than the slot, plus the
        // system block with the slot number as current preset and the master volume.
        EXPECT_EQ(saved[c.first - 1], 0);
        EXPECT_EQ(saved[c.last + 1], 0);
        EXPECT_EQ(saved[sys::kCurrentPreset], c.slot);
        EXPECT_EQ(saved[sys::kMasterVolume], 33);
        EXPECT_EQ(image.memory()[sys::kCurrentPreset], c.slot);
    }
}

// LoadImage loads memory below kSectorSize and decodes the system values within limits. Preset 12
// decodes as 10 while memory keeps 12, and group 9 decodes as 0. Master volume 81 and limit 200
// become 80 in both places, and pink level 60 stays.
TEST_F(ParameterImageTest, LoadImageAppliesTheSystemRules)
{
    fileBytes[sys::kCurrentPreset] = 12;
    fileBytes[sys::kSelectedGroup] = 9;
    fileBytes[sys::kLinkFlag] = 1;
    fileBytes[sys::kMasterVolume] = 81;
    fileBytes[sys::kMasterVolumeLimit] = 200;
    fileBytes[sys::kPinkNoiseLevel] = 60;
    fileBytes[kSectorSize] = 0x99; // not part of the load
    SaveFile();

    ASSERT_TRUE(image.LoadImage());
    const auto& s = image.parameters().system;
    EXPECT_EQ(s.currentPreset, 10);
    EXPECT_EQ(image.memory()[sys::kCurrentPreset], 12) << "the preset is limited in the value only";
    EXPECT_EQ(s.selectedGroup, 0) << "no group beyond the four";
    EXPECT_EQ(s.link, 1);
    EXPECT_EQ(s.masterVolume, 80);
    EXPECT_EQ(s.masterVolumeLimit, 80);
    EXPECT_EQ(image.memory()[sys::kMasterVolume], 80);
    EXPECT_EQ(image.memory()[sys::kMasterVolumeLimit], 80);
    EXPECT_EQ(s.pinkNoiseLevel, 60);
    EXPECT_EQ(image.memory()[kSectorSize], 0);

    image.SetByte(sys::kSelectedGroup, 3);
    // Decodes the system values again from memory alone, so the group set by SetByte is seen.
    image.LoadSystemValues();
    EXPECT_EQ(image.parameters().system.selectedGroup, 3);
}

// The copy reaches memory up to 4096 and beyond, but reads still route by address, so 4096 returns
// the file's 0.
TEST_F(ParameterImageTest, SynchronisationCopyReachesOnlyTheWorkingBlock)
{
    std::vector<std::uint8_t> block(kWorkingCopySize, 0x3C);
    image.CopyIntoMemory(0, block);
    EXPECT_EQ(image.ReadByte(0), 0x3C);
    EXPECT_EQ(image.ReadByte(767), 0x3C);
    EXPECT_EQ(image.memory()[4096], 0x3C);
    EXPECT_EQ(image.ReadByte(4096), 0) << "reads from 768 on still go to the file";
    image.CopyIntoMemory(kImageSize - 2, block); // clipped at the end, no overrun
    EXPECT_EQ(image.memory()[kImageSize - 1], 0x3C);
}

TEST_F(ParameterImageTest, FileRangesGrowEraseAndLoad)
{
    image.SetByte(100, 0xAB);
    // Copies memory byte 100 to file address 6000, creating the file at 6001 bytes with zeros
    // before it.
    ASSERT_TRUE(image.WriteFileRange(6000, 1, 100));
    auto saved = ReadAll(file());
    ASSERT_EQ(saved.size(), 6001u);
    EXPECT_EQ(saved[6000], 0xAB);
    EXPECT_EQ(saved[5999], 0);

    // Sets bytes 10 to 13 to 0xFF and nothing beside them.
    ASSERT_TRUE(image.EraseFileRange(10, 4));
    saved = ReadAll(file());
    EXPECT_EQ(saved[9], 0);
    EXPECT_EQ(saved[10], 0xFF);
    EXPECT_EQ(saved[13], 0xFF);
    EXPECT_EQ(saved[14], 0);

    ASSERT_TRUE(image.LoadFileRange(8, 8));
    EXPECT_EQ(image.memory()[10], 0xFF);
    EXPECT_EQ(image.memory()[15], 0);

    // Grows the file to the full kFlashSize.
    ASSERT_TRUE(image.EraseFileRange(kFlashSize - 1, 1)) << "the last flash byte";
    EXPECT_EQ(ReadAll(file()).size(), kFlashSize);
}

TEST_F(ParameterImageTest, PresetNamesAreTheSixteenStoredBytes)
{
    const std::string name("Jazz\0\0\0\0\0\0\0\0\0\0\0\0", 16);
    // Preset 2's name lies at file address 3600; all 16 bytes, trailing NULs included, are
    // returned.
    std::copy(name.begin(), name.end(), fileBytes.begin() + 3600);
    SaveFile();
    EXPECT_EQ(image.PresetName(2), name);
    EXPECT_EQ(image.PresetName(11), "");
    const std::string sent("Rock\0\0\0\0\0\0\0\0\0\0\0\0", 16);
    image.CopyIntoMemory(3600, std::span(reinterpret_cast<const std::uint8_t*>(sent.data()), 16));
    EXPECT_EQ(image.PresetName(2), name); // this program's copy is what counts
    // Without a copy of its own, the names the amplifier sent.
    ASSERT_EQ(std::remove(file().c_str()), 0);
    EXPECT_EQ(image.PresetName(2), sent);
}

// Slots 11 and -1 are refused, so with StoreSlot(10) succeeding elsewhere, valid slots run 0 to
// 10. Ranges past the memory block or past kFlashSize fail whole, and SetByte at kImageSize is
// ignored.
TEST_F(ParameterImageTest, InvalidSlotNumbersAndAddressesChangeNothing)
{
    SaveFile();
    image.SetByte(Working(0), 0x42);
    EXPECT_FALSE(image.RecallSlot(11));
    EXPECT_FALSE(image.RecallSlot(-1));
    EXPECT_FALSE(image.StoreSlot(11));
    EXPECT_FALSE(image.WriteFileRange(0, 10, kImageSize - 5));
    EXPECT_FALSE(image.LoadFileRange(kImageSize - 5, 10));
    // The file mirrors the 512 KiB flash: nothing is written past its end.
    EXPECT_FALSE(image.EraseFileRange(0xFFFFFFF0u, 16));
    EXPECT_FALSE(image.EraseFileRange(kFlashSize - 4, 8));
    EXPECT_FALSE(image.WriteFileRange(kFlashSize - 4, 8, 0));
    image.SetByte(kImageSize, 1);
    EXPECT_EQ(image.memory()[Working(0)], 0x42);
    EXPECT_EQ(ReadAll(file()), fileBytes);
}

// File failures: the caller gets a message, memory and the file stay as they were.
TEST_F(ParameterImageTest, MissingFolderFailsWithoutChangingMemory)
{
    // The image folder does not exist and is never created.
    ParameterImage lost(folder.file("gone"));
    lost.SetByte(sys::kCurrentPreset, 3);
    // The failed store leaves the current preset in memory at 3, not 5.
    const FileResult stored = lost.StoreSlot(5);
    EXPECT_FALSE(stored);
    EXPECT_NE(stored.error().find("gone"), std::string::npos) << stored.error();
    EXPECT_EQ(lost.memory()[sys::kCurrentPreset], 3);
    EXPECT_FALSE(lost.WriteFileRange(0, 512, 0));
    EXPECT_FALSE(lost.EraseFileRange(0, 16));
    EXPECT_FALSE(std::filesystem::exists(folder.file("gone")));
    // A missing file loads as zeros, so LoadImage succeeds without the folder.
    EXPECT_TRUE(lost.LoadImage()) << "a missing file reads as zeros";
}

// StoreSlot fails and keeps the current preset at 9 rather than 2, and WriteFileRange fails too.
// The file keeps 0x12 at 700 although memory holds 0x34.
TEST_F(ParameterImageTest, ReadOnlyFileIsNeitherChangedNorReplaced)
{
    fileBytes[700] = 0x12;
    SaveFile();
    MakeReadOnly(file());
    image.SetByte(sys::kCurrentPreset, 9);
    image.SetByte(700, 0x34);

    const FileResult r = image.StoreSlot(2);
    EXPECT_FALSE(r);
    EXPECT_FALSE(r.error().empty());
    EXPECT_EQ(image.memory()[sys::kCurrentPreset], 9);
    EXPECT_FALSE(image.WriteFileRange(512, 256, 512));
    EXPECT_EQ(ReadAll(file()), fileBytes);
    EXPECT_EQ(FolderEntries(folder.path().toStdString()), std::vector<std::string>{kImageFileName})
        << "no temporary file left behind";
}

TEST_F(ParameterImageTest, UnreadableImageLeavesMemoryAsItWas)
{
    // A folder or a FIFO where the file should be: both are refused, and the
    // FIFO without waiting for a writer that never comes.
    for (const bool fifo : {false, true}) {
        // Each pass puts a folder or a FIFO where the image file should be.
        std::filesystem::remove(file());
        if (fifo)
            ASSERT_TRUE(MakeFifo(file()));
        else
            std::filesystem::create_directory(file());
        HangGuard guard;
        image.SetByte(5, 0x66);
        image.SetByte(Working(0), 0x67);
        EXPECT_FALSE(image.LoadImage()) << fifo;
        EXPECT_FALSE(image.RecallSlot(3)) << fifo;
        EXPECT_FALSE(image.StoreSlot(3)) << fifo;
        EXPECT_EQ(image.memory()[5], 0x66);
        EXPECT_EQ(image.memory()[Working(0)], 0x67);
        // A file address reads as 0 when the file cannot be read.
        EXPECT_EQ(image.ReadByte(800), 0);
    }
}

} // namespace
