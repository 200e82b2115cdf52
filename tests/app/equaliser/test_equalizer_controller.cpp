// The band editor: typed values to slider indices and back to text, the band
// block on the wire (CH1 alone and CH1+CH2), band stepping and selection, the
// band-list refresh with its Q rule, and On/Bypass.
#include "device/ValueCodec.h"
#include "scales/ResponseSection.h"
#include "test_equalizer_fixture.h"

#include <QTest>

namespace veltra::test {
namespace {

using eq::Slider;

TEST_F(EqualizerFixture, TypedValuesSetTheSliderShowItsTextAndSendTheBlock)
{
    Open();
    Use(ChannelSelection::CH1);
    struct Case
    {
        Slider box;
        const char* typed;
        int slider;
        const char* shown; // box text after the slider's handler ran
        const char* band0; // gain step, frequency, Q as stored
    };
    // Sliders start at their minimum (17, -50, 0); each case moves one of them.
    const Case cases[] = {
        {Slider::Frequency, "20000", 255, "20000", "00 FF 00"},
        {Slider::Frequency, "19000", 254, "19460", "00 FE 00"},
        {Slider::Gain, "-0.3", -2, "-0.4", "FE FE 00"}, // -1.5 rounds to even: -2
        {Slider::Gain, "10", 50, "10.0", "32 FE 00"},
        {Slider::Q, "10.25", 100, "10.25", "32 FE 64"},
        {Slider::Q, "0.7", 4, "0.65", "32 FE 04"}, // 4.5 rounds to even: 4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ClearReceived();
        TypeInto(c.box, c.typed);
        EXPECT_EQ(equalizer->value(c.box), c.slider);
        EXPECT_EQ(equalizer->boxText(c.box).toStdString(), c.shown);
        EXPECT_EQ(equalizer->boxLook(c.box), BoxLook::Editable);
        EXPECT_EQ(WorkingBytes(layout::slot::EqBand(0, 0), 3), Hex(c.band0));
        EXPECT_EQ(Received(), std::vector<Bytes>{EqBandsPayload(0)});
    }
    EXPECT_TRUE(dialogs.messageTexts().isEmpty());
}

TEST_F(EqualizerFixture, OutOfRangeOrNoNumberWarnsAndChangesNothing)
{
    Open();
    Use(ChannelSelection::CH1);
    const QString frequencyRange =
        QStringLiteral("The input number is beyound，Please type in number form 31.5 to 20000！");
    const QString gainRange =
        QStringLiteral("The input number is beyound，Please type in number form -10 to 10！");
    const QString qRange =
        QStringLiteral("The input number is beyound，Please type in number form 0.25 to 10.25！");
    struct Case
    {
        Slider box;
        const char* typed;
        QString message;
    };
    const Case cases[] = {
        {Slider::Frequency, "31", frequencyRange},
        {Slider::Frequency, "20001", frequencyRange},
        {Slider::Frequency, ".", frequencyRange},
        {Slider::Gain, "-10.2", gainRange},
        {Slider::Gain, "1-2", gainRange},
        {Slider::Q, "10.3", qRange},
        {Slider::Q, "0.2", qRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs.clear();
        ClearReceived();
        const int before = equalizer->value(c.box);
        TypeInto(c.box, c.typed);
        ASSERT_EQ(dialogs.messageTexts(), QStringList{c.message});
        EXPECT_EQ(dialogs.shown.back().caption, QStringLiteral("warning"));
        EXPECT_EQ(equalizer->value(c.box), before);
        EXPECT_EQ(equalizer->boxLook(c.box), BoxLook::Editing); // stays red
        EXPECT_TRUE(Received().empty());
    }
}

TEST_F(EqualizerFixture, KeysEachBoxTakes)
{
    EXPECT_TRUE(eq::BoxTakesKey(Slider::Gain, EntryKey::Minus));
    EXPECT_FALSE(eq::BoxTakesKey(Slider::Frequency, EntryKey::Minus));
    EXPECT_FALSE(eq::BoxTakesKey(Slider::Q, EntryKey::Plus));
    // A refused key leaves the box as it was drawn.
    EXPECT_FALSE(equalizer->KeyPress(Slider::Q, EntryKey::Other));
    EXPECT_EQ(equalizer->boxLook(Slider::Q), BoxLook::Editable);
    EXPECT_TRUE(equalizer->KeyPress(Slider::Q, EntryKey::Digit));
    EXPECT_EQ(equalizer->boxLook(Slider::Q), BoxLook::Editing);
}

TEST_F(EqualizerFixture, TypedFrequencyOfTheShownIndexSendsNothing)
{
    Open();
    Use(ChannelSelection::CH1);
    equalizer->SetSliderValue(Slider::Frequency, 254);
    ClearReceived();
    TypeInto(Slider::Frequency, "18900"); // also index 254
    EXPECT_EQ(equalizer->boxText(Slider::Frequency).toStdString(), "18900");
    EXPECT_EQ(equalizer->boxLook(Slider::Frequency), BoxLook::Editable);
    EXPECT_TRUE(Received().empty());
}

TEST_F(EqualizerFixture, LinkedGainStepSendsIdenticalBlocksForCh1ThenCh2)
{
    Open();
    Use(ChannelSelection::Both);
    for (int b = 0; b < 11; ++b)
        group(0).bands[std::size_t(b)] = {codec::GainByte(b), std::uint8_t(40 + 10 * b),
                                          std::uint8_t(20 + b)};
    group(1).bands[3] = {0, 200, 90};
    equalizer->SetSliderValue(Slider::Gain, 0); // 0 always runs the handler: g = 50
    ClearReceived();
    equalizer->ArrowReleased(1, ArrowSide::Right);
    const std::vector<Bytes> got = Received();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(Bytes(got[0].begin(), got[0].begin() + 3), Hex("01 1A 00"));
    EXPECT_EQ(Bytes(got[1].begin(), got[1].begin() + 3), Hex("01 1A 01"));
    EXPECT_EQ(Bytes(got[0].begin() + 3, got[0].end()), Bytes(got[1].begin() + 3, got[1].end()));
    // Band 0 now one step up (0.2 dB), the other bands as they were.
    EXPECT_EQ(Bytes(got[0].begin() + 3, got[0].begin() + 9), Hex("01 28 14 01 32 15"));
    EXPECT_EQ(WorkingBytes(layout::slot::Eq(1), 33), WorkingBytes(layout::slot::Eq(0), 33));
    EXPECT_EQ(group(1).bands[3].gain, group(0).bands[3].gain);
}

TEST_F(EqualizerFixture, BandArrowsWrapAndSelectionBringsValuesIntoRange)
{
    Use(ChannelSelection::CH1); // not connected: stored, not sent
    group(0).bands[10] = {120, 5, 101};
    group(0).bands[0] = {60, 100, 2};
    equalizer->ArrowReleased(eq::kBandArrow, ArrowSide::Left); // 0 -> 10
    EXPECT_EQ(equalizer->currentBand(), 10);
    EXPECT_EQ(equalizer->bandTitle(), QStringLiteral("PEQ11"));
    EXPECT_EQ(equalizer->value(Slider::Frequency), 17);
    EXPECT_EQ(equalizer->value(Slider::Gain), 50);
    EXPECT_EQ(equalizer->value(Slider::Q), 4);
    // What the sliders cannot show is stored as shown (the frequency slider's
    // 17 is what it already held, so that handler did not run).
    EXPECT_EQ(WorkingBytes(layout::slot::EqBand(0, 10), 3), Hex("32 05 04"));
    equalizer->ArrowReleased(eq::kBandArrow, ArrowSide::Right); // 10 -> 0
    EXPECT_EQ(equalizer->currentBand(), 0);
    EXPECT_EQ(equalizer->value(Slider::Q), 4);
    EXPECT_EQ(equalizer->row(0).q.toStdString(), "0.65");
    EXPECT_TRUE(Received().empty());
}

TEST_F(EqualizerFixture, RefreshListsStoredQThenHoldsFour)
{
    Open();
    Use(ChannelSelection::CH1);
    equalizer->RefreshFromImage(0); // the equaliser is on from here
    group(0).bands[5] = {40, 145, 0};
    equalizer->RefreshFromImage(0);
    const eq::BandRow row = equalizer->row(5);
    EXPECT_EQ(row.number.toStdString(), "PEQ6");
    EXPECT_EQ(row.frequency.toStdString(), "1000(Hz)");
    EXPECT_EQ(row.gain.toStdString(), "-2.0(dB)");
    EXPECT_EQ(row.q.toStdString(), "0.25");
    EXPECT_EQ(response->sections()[5], EqBandSection(145, -10, 0));
    EXPECT_EQ(group(0).bands[5].q, 4);
    EXPECT_EQ(equalizer->currentBand(), 0);
    // The next block for the channel carries the 4.
    ClearReceived();
    equalizer->ArrowReleased(0, ArrowSide::Right);
    ASSERT_EQ(Received().size(), 1u);
    EXPECT_EQ(Received()[0][3 + 5 * 3 + 2], 4);
}

TEST_F(EqualizerFixture, RefreshTakesOutOfRangeBandsAsTheNearestEnd)
{
    Open();
    Use(ChannelSelection::CH1);
    equalizer->RefreshFromImage(0);
    group(0).bands[3] = {164, 145, 182}; // +22.8 dB, Q 18.45 as a file may hold them
    group(0).bands[4] = {-77, 145, 100};
    equalizer->RefreshFromImage(0);
    EXPECT_EQ(group(0).bands[3].gain, 100);
    EXPECT_EQ(group(0).bands[3].q, 100);
    EXPECT_EQ(group(0).bands[4].gain, 0);
    EXPECT_EQ(equalizer->row(3).gain.toStdString(), "10.0(dB)");
    EXPECT_EQ(equalizer->row(3).q.toStdString(), "10.25");
    EXPECT_EQ(equalizer->row(4).gain.toStdString(), "-10.0(dB)");
    EXPECT_EQ(response->sections()[3], EqBandSection(145, 50, 100));
    // The next block carries the ends: step +50 (0x32), Q 100 (0x64), step -50 (0xCE).
    ClearReceived();
    equalizer->ArrowReleased(0, ArrowSide::Right);
    const std::vector<Bytes> sent = Received();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Bytes(sent[0].begin() + 3 + 9, sent[0].begin() + 3 + 15), Hex("32 91 64 CE 91 64"));
}

TEST_F(EqualizerFixture, BypassFlattensBandsOnlyAndSendsBothFlags)
{
    Open();
    Use(ChannelSelection::Both);
    group(0).bands[2] = {80, 120, 30};
    group(0).highPass = {10, 3, 0, 3};
    group(1).eqBypass = 0;
    equalizer->RefreshFromImage(0);
    ASSERT_FALSE(Flat(2));
    ASSERT_FALSE(Flat(11));
    ClearReceived();
    equalizer->Bypass();
    // A late acknowledgement of an earlier block may end the wait before the
    // amplifier has taken the flags in.
    ASSERT_TRUE(amp->waitFor(emulator::ReceivedAtLeast(1), 2000));
    EXPECT_EQ(Received(), std::vector<Bytes>{Hex("01 1A FF 01 01")});
    EXPECT_EQ(WorkingBytes(layout::slot::EqBypass(0), 2), Hex("01 01"));
    EXPECT_EQ(group(1).eqBypass, 1);
    for (int slot = 0; slot < 11; ++slot)
        EXPECT_TRUE(Flat(slot)) << slot;
    EXPECT_FALSE(Flat(11)); // the high-pass stays drawn
    EXPECT_FALSE(equalizer->editable());
    EXPECT_TRUE(equalizer->bypassLit());
    EXPECT_EQ(equalizer->boxLook(Slider::Gain), BoxLook::Locked);

    ClearReceived();
    equalizer->On();
    // Last, after the sends of the list refresh.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Received().back() == Hex("01 1A FF 00 00"); }, 2000));
    EXPECT_FALSE(Flat(2));
    EXPECT_TRUE(equalizer->onLit());
    // Already on: nothing more.
    ClearReceived();
    equalizer->On();
    EXPECT_TRUE(Received().empty());
}

} // namespace
} // namespace veltra::test
