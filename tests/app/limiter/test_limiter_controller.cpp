// Limiter controls: captions, the record on the wire and in the image, the
// CH1+CH2 copy with and without an amplifier, the On/Bypass pair and the refresh.
#include "app/limiter/LimiterController.h"
#include "app/test_output_fixture.h"

namespace veltra::test {
namespace {

using limiter::Slider;

// Limiter record addresses stated in plain numbers: slot 512, groups 6 bytes apart from 228.
constexpr layout::Address kCh1Record = 228;
constexpr layout::Address kCh2Record = 234;

class LimiterTest : public OutputFixture
{
protected:
    void SetUp() override
    {
        OutputFixture::SetUp();
        limiter = std::make_unique<LimiterController>(*ctx);
    }
    void TearDown() override
    {
        limiter.reset();
        OutputFixture::TearDown();
    }
    void Use(ChannelSelection selection) { StoreSelection(ctx->image(), selection); }
    // A record as the amplifier gets it after 01 2D target.
    static Bytes SetLimiter(int target, const Bytes& record)
    {
        Bytes p{0x01, 0x2D, std::uint8_t(target)};
        p.insert(p.end(), record.begin(), record.end());
        return p;
    }
    Bytes FlashRecord(int group) const
    {
        const auto flash = amp->flash();
        const auto first = flash.begin() + 512 + 228 + 6 * group;
        return Bytes(first, first + 6);
    }

    std::unique_ptr<LimiterController> limiter;
};

TEST(LimiterCaptions, RangeEndsWithTheirUnits)
{
    struct Case
    {
        Slider slider;
        int value;
        const char* caption;
    };
    // The values inside the ranges are checked with the wire below.
    const Case cases[] = {
        {Slider::Threshold, 0, "-75(dB)"}, {Slider::Threshold, 75, "0(dB)"},
        {Slider::Attack, 5, "1(ms)"},      {Slider::Release, 29, "2000(ms)"},
        {Slider::Ratio, 20, "10(:1)"},     {Slider::Knee, 0, "0.0(dB)"},
        {Slider::Knee, 100, "10.0(dB)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(limiter::CaptionOf(c.slider, c.value).toStdString(), c.caption)
            << int(c.slider) << " at " << c.value;
}

TEST_F(LimiterTest, EachSliderShowsStoresAndSendsTheWholeRecord)
{
    Open();
    Use(ChannelSelection::CH1);
    group(0).limiter = {10, 2, 9, 4, 30, 0};
    struct Case
    {
        Slider slider;
        int value;
        const char* caption;
        const char* record; // threshold ratio attack release knee off
    };
    const Case cases[] = {
        {Slider::Threshold, 45, "-30(dB)", "2D 02 09 04 1E 00"},
        {Slider::Attack, 6, "1.3(ms)", "2D 02 06 04 1E 00"},
        {Slider::Attack, 29, "220(ms)", "2D 02 1D 04 1E 00"},
        {Slider::Ratio, 3, "1.41(:1)", "2D 03 1D 04 1E 00"},
        {Slider::Knee, 25, "2.5(dB)", "2D 03 1D 04 19 00"},
        {Slider::Release, 12, "160(ms)", "2D 03 1D 0C 19 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        ClearReceived();
        limiter->SetSliderValue(c.slider, c.value);
        EXPECT_EQ(limiter->caption(c.slider).toStdString(), c.caption);
        EXPECT_EQ(Received(), (std::vector<Bytes>{SetLimiter(0, Hex(c.record))}));
        EXPECT_EQ(WorkingBytes(kCh1Record, 6), Hex(c.record));
        EXPECT_EQ(FlashRecord(0), Hex(c.record));
    }
    // The same value again is no change; CH2's record was never touched.
    ClearReceived();
    limiter->SetSliderValue(Slider::Knee, 25);
    EXPECT_TRUE(Received().empty());
    EXPECT_EQ(WorkingBytes(kCh2Record, 6), Hex("00 00 00 00 00 00"));
}

TEST_F(LimiterTest, LinkedEditSendsTheIdenticalRecordForBothChannels)
{
    Open();
    Use(ChannelSelection::Both);
    group(0).limiter = {20, 1, 7, 3, 40, 0};
    group(1).limiter = {75, 9, 20, 9, 90, 1};
    limiter->SetSliderValue(Slider::Threshold, 45);
    const Bytes record = Hex("2D 01 07 03 28 00");
    EXPECT_EQ(Received(), (std::vector<Bytes>{SetLimiter(0, record), SetLimiter(1, record)}));
    EXPECT_EQ(WorkingBytes(kCh1Record, 6), record);
    EXPECT_EQ(WorkingBytes(kCh2Record, 6), record);
    EXPECT_EQ(FlashRecord(1), record);
}

TEST_F(LimiterTest, LinkedEditWithoutAmplifierStillCopiesToChannel2)
{
    Open(false);
    Use(ChannelSelection::Both);
    group(0).limiter = {20, 1, 7, 3, 40, 0};
    limiter->SetSliderValue(Slider::Knee, 25);
    limiter->Bypass();
    const Bytes record = Hex("14 01 07 03 19 01");
    EXPECT_EQ(WorkingBytes(kCh1Record, 6), record);
    EXPECT_EQ(WorkingBytes(kCh2Record, 6), record);
    EXPECT_EQ(group(1).limiter.knee, 25);
    EXPECT_EQ(group(1).limiter.off, 1);
    EXPECT_TRUE(amp->state().receivedPayloads().empty());
}

TEST_F(LimiterTest, BypassThenOnSendsTheOffFlagOneThenZero)
{
    Open();
    Use(ChannelSelection::CH2);
    group(1).limiter = {45, 3, 6, 2, 25, 0};
    limiter->RefreshFromImage(1);
    ClearReceived();

    limiter->Bypass();
    EXPECT_TRUE(limiter->bypassLit());
    EXPECT_FALSE(limiter->onLit());
    EXPECT_EQ(WorkingBytes(kCh2Record, 6), Hex("2D 03 06 02 19 01"));
    limiter->Bypass(); // already selected: nothing more
    limiter->On();
    EXPECT_TRUE(limiter->onLit());
    ASSERT_TRUE(amp->waitFor(emulator::ReceivedAtLeast(2), 2000));
    EXPECT_EQ(Received(), (std::vector<Bytes>{SetLimiter(1, Hex("2D 03 06 02 19 01")),
                                              SetLimiter(1, Hex("2D 03 06 02 19 00"))}));
    EXPECT_EQ(WorkingBytes(kCh2Record, 6), Hex("2D 03 06 02 19 00"));
}

TEST_F(LimiterTest, ArrowsStepOneWithinTheSliderRange)
{
    Open(false);
    Use(ChannelSelection::CH1);
    group(0).limiter = {75, 0, 5, 29, 99, 0};
    limiter->RefreshFromImage(0);
    limiter->ArrowReleased(int(Slider::Threshold), true); // at its top
    limiter->ArrowReleased(int(Slider::Attack), false);   // at its bottom (5)
    limiter->ArrowReleased(int(Slider::Release), true);   // at its top
    limiter->ArrowReleased(int(Slider::Ratio), false);    // at its bottom
    limiter->ArrowReleased(int(Slider::Knee), true);
    limiter->ArrowReleased(int(Slider::Ratio), true);
    EXPECT_EQ(WorkingBytes(kCh1Record, 6), Hex("4B 01 05 1D 64 00"));
    EXPECT_EQ(limiter->caption(Slider::Knee).toStdString(), "10.0(dB)");
}

TEST_F(LimiterTest, RefreshShowsTheChannelAndStoresWhatTheSlidersHold)
{
    Open(false);
    Use(ChannelSelection::CH2);
    // Attack below the slider's range and a threshold the firmware accepts above it.
    group(1).limiter = {80, 4, 2, 7, 15, 1};
    limiter->RefreshFromImage(1);
    EXPECT_EQ(limiter->value(Slider::Attack), 5);
    EXPECT_EQ(limiter->value(Slider::Threshold), 75);
    EXPECT_EQ(limiter->caption(Slider::Ratio).toStdString(), "1.58(:1)");
    EXPECT_TRUE(limiter->bypassLit());
    EXPECT_EQ(WorkingBytes(kCh2Record, 6), Hex("4B 04 05 07 0F 01"));
    EXPECT_EQ(WorkingBytes(kCh1Record, 6), Hex("00 00 00 00 00 00"));
}

TEST_F(LimiterTest, ConnectedRefreshResendsChangedAndZeroValuesOnly)
{
    Open();
    Use(ChannelSelection::CH1);
    group(0).limiter = {45, 0, 6, 3, 25, 0};
    limiter->RefreshFromImage(0);
    ClearReceived();
    // Unchanged non-zero values send nothing; the ratio at 0 is re-stored and re-sent.
    limiter->RefreshFromImage(0);
    // The switch's acknowledgement, held back during its fixed wait, may end
    // this send's wait early: wait for the amplifier's side.
    ASSERT_TRUE(amp->waitFor(emulator::ReceivedAtLeast(1), 2000));
    EXPECT_EQ(Received(), (std::vector<Bytes>{SetLimiter(0, Hex("2D 00 06 03 19 00"))}));
}

} // namespace
} // namespace veltra::test
