// The crossover filters: the record on the wire for corner, slope and
// On/Bypass, the CH1+CH2 copy, the sections drawn or flattened, loading from
// stored records, and the arrows' limits.
#include "test_equalizer_fixture.h"

namespace veltra::test {
namespace {

constexpr PassKind kHigh = PassKind::HighPass;
constexpr PassKind kLow = PassKind::LowPass;

// Each test writes its own CH1 filter records, so the frames and image bytes it checks come only
// from its own calls.
class CrossoverTest : public EqualizerFixture
{
protected:
    // Both filters loaded from the given records of CH1, then the records cleared.
    void LoadCh1(CrossoverValues high, CrossoverValues low)
    {
        Open();
        Use(ChannelSelection::CH1);
        group(0).highPass = high;
        group(0).lowPass = low;
        filters->LoadFromImage(0);
        // This drops the frames sent during the load, so they stay out of each test's Received().
        ClearReceived();
    }
};

TEST_F(CrossoverTest, EachChangeSendsTheWholeRecord)
{
    LoadCh1({0, 2, 0, 3}, {20, 1, 0, 3});
    struct Case
    {
        const char* what;
        std::function<void()> change;
        const char* payload;
    };
    // The cases run in order on one shared state, so the corner set to 19 (0x13) becomes 20 (0x14)
    // at the right arrow and the later payloads keep it. Each payload is 01, then 26 or 27 for the
    // high- or low-pass, the channel, corner, slope, bypass flag and the fourth record byte.
    const Case cases[] = {
        {"high-pass corner 19", [&] { filters->SetCorner(kHigh, 19); }, "01 26 00 13 02 00 03"},
        {"high-pass right arrow", [&] { filters->ArrowReleased(31, ArrowSide::Right); },
         "01 26 00 14 02 00 03"},
        {"high-pass slope -24", [&] { filters->ChooseSlope(kHigh, 3); }, "01 26 00 14 03 00 03"},
        {"high-pass bypass", [&] { filters->Bypass(kHigh); }, "01 26 00 14 03 01 03"},
        {"low-pass left arrow", [&] { filters->ArrowReleased(30, ArrowSide::Left); },
         "01 27 00 13 01 00 03"},
        {"low-pass bypass", [&] { filters->Bypass(kLow); }, "01 27 00 13 01 01 03"},
        {"low-pass on", [&] { filters->On(kLow); }, "01 27 00 13 01 00 03"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearReceived();
        c.change();
        EXPECT_EQ(Received(), std::vector<Bytes>{Hex(c.payload)});
        // Character 4 of the text is the second digit of the command byte: the '6' of 26 picks the
        // high-pass slot, the '7' of 27 the low-pass.
        const auto slot =
            c.payload[4] == '6' ? layout::slot::HighPass(0) : layout::slot::LowPass(0);
        const Bytes payload = Hex(c.payload);
        EXPECT_EQ(WorkingBytes(slot, 4), Bytes(payload.begin() + 3, payload.end()));
    }
    // After the cases the high-pass is at corner 20 and the low-pass at corner 19.
    EXPECT_EQ(filters->caption(kHigh).toStdString(), "1200(Hz)");
    EXPECT_EQ(filters->caption(kLow).toStdString(), "1068(Hz)");
}

TEST_F(CrossoverTest, ArrowsStopAtTheTableEnds)
{
    // Corner 29 is the high-pass table's last entry and 0 the low-pass's first, so neither arrow
    // nor the +1 step moves them or sends anything.
    LoadCh1({29, 0, 0, 3}, {0, 0, 0, 3});
    filters->ArrowReleased(31, ArrowSide::Right);
    filters->ArrowReleased(30, ArrowSide::Left);
    filters->StepCorner(kHigh, 1);
    EXPECT_EQ(filters->corner(kHigh), 29);
    EXPECT_EQ(filters->corner(kLow), 0);
    EXPECT_TRUE(Received().empty());
}

TEST_F(CrossoverTest, SectionsFollowSlopeAndBypass)
{
    // With slope 3 each filter draws four sections: slots 11 to 14 for the high-pass and 15 to 18
    // for the low-pass.
    LoadCh1({5, 3, 0, 3}, {10, 3, 0, 3});
    for (int slot = 11; slot <= 18; ++slot)
        EXPECT_FALSE(Flat(slot)) << slot;

    filters->ChooseSlope(kLow, 0); // -24 -> -6: one section left
    EXPECT_FALSE(Flat(15));
    for (int slot = 16; slot <= 18; ++slot)
        EXPECT_TRUE(Flat(slot)) << slot;

    filters->Bypass(kHigh);
    for (int slot = 11; slot <= 14; ++slot)
        EXPECT_TRUE(Flat(slot)) << slot;
    // A bypassed filter's corner moves without drawing.
    filters->SetCorner(kHigh, 8);
    EXPECT_TRUE(Flat(11));
    // Switching the filter back on draws all four high-pass sections again, now at corner 8.
    filters->On(kHigh);
    for (int slot = 11; slot <= 14; ++slot)
        EXPECT_FALSE(Flat(slot)) << slot;
}

TEST_F(CrossoverTest, LinkedBypassSendsTheSameRecordForCh2)
{
    Open();
    Use(ChannelSelection::Both);
    group(0).highPass = {7, 1, 0, 3};
    group(1).highPass = {22, 3, 1, 3};
    filters->LoadFromImage(0);
    ClearReceived();
    // CH2's own record is replaced: the CH1 record with the flag set goes out for channel 00, then
    // 01, and is stored in CH2's slot.
    filters->Bypass(kHigh);
    EXPECT_EQ(Received(),
              (std::vector<Bytes>{Hex("01 26 00 07 01 01 03"), Hex("01 26 01 07 01 01 03")}));
    EXPECT_EQ(WorkingBytes(layout::slot::HighPass(1), 4), Hex("07 01 01 03"));
}

TEST_F(CrossoverTest, ErasedRecordsLoadAsTheFirstEntries)
{
    // The low-pass has only its corner erased, so it keeps slope 2 and bypass flag 1.
    LoadCh1({255, 255, 255, 255}, {0xFF, 2, 1, 0});
    EXPECT_EQ(filters->corner(kHigh), 0);
    EXPECT_EQ(filters->slope(kHigh), 0);
    EXPECT_EQ(filters->active(kHigh), true); // only a flag of 1 bypasses
    EXPECT_EQ(filters->corner(kLow), 0);
    EXPECT_EQ(filters->active(kLow), false);
    // The first load switches the filter on, which stores the flag as 0.
    EXPECT_EQ(WorkingBytes(layout::slot::HighPass(0), 4), Hex("00 00 00 03"));
    // The fourth byte is stored as 03 in both records, whatever value was loaded.
    EXPECT_EQ(WorkingBytes(layout::slot::LowPass(0), 4), Hex("00 02 01 03"));
}

} // namespace
} // namespace veltra::test
