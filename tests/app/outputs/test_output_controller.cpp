// Output controls: typed entry, arrows, CH1+CH2 mirroring and the box states,
// checked against the emulated amplifier's received payloads.
#include "app/outputs/OutputController.h"
#include "app/test_output_fixture.h"

namespace veltra::test {
namespace {

using namespace output;

const QString kTitle = QStringLiteral("VELTRAMKII");
const QString kLocked = QStringLiteral("Operation invalidation! Please selecct correct channel.");
const QString kMaster =
    QStringLiteral("The input number is beyound，Please type in number form 1 to  MusicVolMax！");
const QString kVolume =
    QStringLiteral("The input number is beyound，Please type in number form 1 to 80！");
const QString kDelay =
    QStringLiteral("The input number is beyound，Please type in number form 1 to 100！");
const QString kPhase =
    QStringLiteral("The input char is error，Please type in char form + or - ！");

// Typing into the CH2 delay box sends one payload per Enter: the channel byte 01 followed by the
// little-endian IEEE float of 12.5 (00 00 48 41), the same four bytes the working image then
// holds.
TEST_F(OutputFixture, TypedValuesAreShownStoredAndSentByteExact)
{
    Open();
    Select(ChannelSelection::CH2);
    Type(DelayBox(1), "12.5");
    EXPECT_EQ(Received(), (std::vector<Bytes>{Hex("01 2C 01 00 00 48 41")}));
    // The box shows the whole number 13 while the stored float keeps 12.5.
    EXPECT_EQ(controller->box(DelayBox(1)).text, "13");
    EXPECT_EQ(controller->box(DelayBox(1)).look(), BoxLook::Editable);
    EXPECT_EQ(WorkingBytes(layout::slot::Delay(1), 4), Hex("00 00 48 41"));
    EXPECT_FLOAT_EQ(group(1).delay, 12.5f);
    // Editing a CH2 box makes CH2 the current channel; the CH1 edits below switch it back to 0.
    EXPECT_EQ(controller->currentChannel(), 1);

    ClearReceived();
    Select(ChannelSelection::CH1);
    // Phase "-" is stored as 1, and each volume/phase payload ends with that phase byte, so the
    // phase edit alone sends CH1's volume (still 0) with a trailing 01.
    Type(PhaseBox(0), "-");
    // 80 becomes the float bytes 00 00 A0 42, sent after the phase byte was set, so it also ends
    // in 01.
    Type(VolumeBox(0), "80");
    EXPECT_EQ(Received(),
              (std::vector<Bytes>{Hex("01 28 00 00 00 00 00 01"), Hex("01 28 00 00 00 A0 42 01")}));
    EXPECT_EQ(controller->box(VolumeBox(0)).text, "80");
    EXPECT_EQ(controller->box(PhaseBox(0)).text, "-");
    EXPECT_EQ(controller->box(PhaseBox(0)).look(), BoxLook::Editable);
    EXPECT_EQ(WorkingBytes(layout::slot::Volume(0), 4), Hex("00 00 A0 42"));
    EXPECT_EQ(WorkingBytes(layout::slot::Phase(0), 1), Hex("01"));
    EXPECT_EQ(controller->currentChannel(), 0);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(OutputFixture, LinkedDelayBoxSendsCh1ThenCh2TwiceAndEveryKeyMirrors)
{
    Open();
    Select(ChannelSelection::Both);
    // CH2 starts at 3 so the first payload proves the key copied CH1's 0 over it.
    group(1).delay = 3.0f;
    Type(DelayBox(0), "7");
    // The key "7" copies CH1's (still 0) delay to CH2; Enter sends CH1 and
    // CH2 from the delay procedure, then CH2 again from the key rule.
    EXPECT_EQ(Received(), (std::vector<Bytes>{
                              Hex("01 2C 01 00 00 00 00"),
                              Hex("01 2C 00 00 00 E0 40"),
                              Hex("01 2C 01 00 00 E0 40"),
                              Hex("01 2C 01 00 00 E0 40"),
                          }));
    // CH2's stored delay ends at 7 (00 00 E0 40), the value CH1 was given.
    EXPECT_EQ(WorkingBytes(layout::slot::Delay(1), 4), Hex("00 00 E0 40"));
    EXPECT_EQ(controller->box(DelayBox(1)).text, "7");
    // In CH1+CH2 the CH2 delay box is a read-only mirror of CH1's.
    EXPECT_EQ(controller->box(DelayBox(1)).look(), BoxLook::LockedMirror);

    // The phase box mirrors volume and phase, and its keys mirror the delay.
    ClearReceived();
    // The volumes differ so the payloads show CH1's 20 (00 00 A0 41) overwriting CH2's 55.
    group(0).volume = 20.0f;
    group(1).volume = 55.0f;
    Type(PhaseBox(0), "-");
    // Order: the phase key mirrors the delay first, then Enter sends CH1 and CH2 volume/phase,
    // then the key rule sends the CH2 delay once more.
    EXPECT_EQ(Received(), (std::vector<Bytes>{
                              Hex("01 2C 01 00 00 E0 40"),
                              Hex("01 28 00 00 00 A0 41 01"),
                              Hex("01 28 01 00 00 A0 41 01"),
                              Hex("01 2C 01 00 00 E0 40"),
                          }));
    EXPECT_EQ(WorkingBytes(layout::slot::Volume(1), 4), Hex("00 00 A0 41"));
    EXPECT_EQ(WorkingBytes(layout::slot::Phase(1), 1), Hex("01"));
    EXPECT_EQ(controller->box(PhaseBox(1)).text, "-");
    EXPECT_EQ(controller->box(VolumeBox(1)).text, "20");
}

TEST_F(OutputFixture, LockedBoxRefusesKeysAndEnterNeedsATypedBox)
{
    Open();
    Select(ChannelSelection::CH2);
    // In CH2 selection the CH1 boxes are locked: a digit is refused (false) and one OK dialog with
    // the lock message appears.
    EXPECT_FALSE(controller->KeyPress(VolumeBox(0), EntryKey::Digit));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, kLocked);
    EXPECT_EQ(dialogs.shown[0].caption, kTitle);
    EXPECT_EQ(dialogs.shown[0].buttons, Dialogs::Buttons::Ok);
    EXPECT_EQ(controller->box(VolumeBox(0)).look(), BoxLook::Locked);

    // Keys a box never takes are dropped without a word, locked or not.
    EXPECT_FALSE(controller->KeyPress(VolumeBox(0), EntryKey::Plus));
    EXPECT_FALSE(controller->KeyPress(VolumeBox(1), EntryKey::Minus));
    EXPECT_FALSE(controller->KeyPress(VolumeBox(1), EntryKey::Other));
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(controller->box(VolumeBox(1)).look(), BoxLook::Editable);

    // Enter in a box nobody edited does nothing.
    controller->KeyPress(VolumeBox(1), EntryKey::Enter);
    controller->KeyPress(VolumeBox(0), EntryKey::Enter);
    EXPECT_FLOAT_EQ(group(1).volume, 0.0f);

    // 5 becomes 00 00 A0 40 with phase byte 00, since CH2's phase was never set.
    Type(VolumeBox(1), "5");
    EXPECT_EQ(Received(), (std::vector<Bytes>{Hex("01 28 01 00 00 A0 40 00")}));
}

TEST_F(OutputFixture, OutOfRangeAndNonNumbersAreRefusedAndChangeNothing)
{
    Open();
    // With the limit at 80, "90" and "80.5" are over it and the empty text is no number, so all
    // three get the master message.
    sys().masterVolumeLimit = 80;
    struct Case
    {
        ChannelSelection selection;
        int box;
        const char* text;
        QString message;
    };
    const Case cases[] = {
        {ChannelSelection::Both, kMasterBox, "90", kMaster},
        {ChannelSelection::Both, kMasterBox, "80.5", kMaster},
        {ChannelSelection::Both, kMasterBox, "", kMaster},
        {ChannelSelection::CH1, VolumeBox(0), "80.01", kVolume},
        {ChannelSelection::CH2, VolumeBox(1), ".", kVolume},
        {ChannelSelection::CH1, DelayBox(0), "100.5", kDelay},
        {ChannelSelection::CH1, DelayBox(0), "1.2.3", kDelay},
        {ChannelSelection::CH2, DelayBox(1), "-", kDelay},
        {ChannelSelection::CH1, PhaseBox(0), "+-", kPhase},
        {ChannelSelection::CH1, PhaseBox(0), "1", kPhase},
        {ChannelSelection::CH2, PhaseBox(1), "", kPhase},
    };
    // Each case starts editing with Backspace, sets the text directly so the key filter cannot
    // reject characters first, then judges it with Enter.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "box " << c.box << " \"" << c.text << '"');
        Select(c.selection);
        dialogs.clear();
        // A copy of the whole image memory lets the check at the end prove no byte changed.
        const Bytes before(ctx->image().memory().begin(), ctx->image().memory().end());
        const float volume = group(0).volume, delay = group(1).delay;
        ASSERT_TRUE(controller->KeyPress(c.box, EntryKey::Backspace));
        controller->SetBoxText(c.box, QString::fromUtf8(c.text));
        controller->KeyPress(c.box, EntryKey::Enter);
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].text, c.message);
        EXPECT_EQ(dialogs.shown[0].caption, "warning");
        EXPECT_EQ(dialogs.shown[0].buttons, Dialogs::Buttons::Ok);
        // After a refusal the box stays in the editing look with the refused text, so the operator
        // can correct it.
        EXPECT_EQ(controller->box(c.box).look(), BoxLook::Editing);
        EXPECT_EQ(controller->box(c.box).text, QString::fromUtf8(c.text));
        EXPECT_EQ(Bytes(ctx->image().memory().begin(), ctx->image().memory().end()), before);
        EXPECT_FLOAT_EQ(group(0).volume, volume);
        EXPECT_FLOAT_EQ(group(1).delay, delay);
    }
    // Not one refused entry reached the amplifier.
    EXPECT_TRUE(Received().empty());
}

TEST_F(OutputFixture, AcceptedEdgesOfTypedEntry)
{
    Open();
    Select(ChannelSelection::CH1);
    // Delay starts at 40 so the 0 shows up as a change: its payload is all zeros after 01 2C 00.
    group(0).delay = 40.0f;
    Type(DelayBox(0), "0"); // accepted although the message names 1 to 100
    // 12.4 is sent as 66 66 46 41, the float itself, while the box shows 12.
    Type(VolumeBox(0), "12.4");
    EXPECT_EQ(controller->box(VolumeBox(0)).text, "12");
    EXPECT_FLOAT_EQ(group(0).volume, 12.4f); // fractions are kept

    Select(ChannelSelection::Both);
    sys().masterVolumeLimit = 60;
    // Master payloads are 01 28 FF and one byte; 70 is clamped to the limit 60, sent as 3C.
    Type(kMasterBox, "70"); // above the maximum: the maximum
    EXPECT_EQ(controller->box(kMasterBox).text, "60");
    EXPECT_EQ(ctx->image().ReadByte(layout::sys::kMasterVolume), 60);
    // 12.5 is sent as 0C (12) and 13.5 as 0E (14), both even.
    Type(kMasterBox, "12.5"); // ties go to the even neighbour
    Type(kMasterBox, "13.5");
    EXPECT_EQ(controller->box(kMasterBox).text, "14");
    EXPECT_EQ(Received(), (std::vector<Bytes>{
                              Hex("01 2C 00 00 00 00 00"),
                              Hex("01 28 00 66 66 46 41 00"),
                              Hex("01 28 FF 3C"),
                              Hex("01 28 FF 0C"),
                              Hex("01 28 FF 0E"),
                          }));
}

TEST_F(OutputFixture, ArrowStepTable)
{
    Open();
    // Selects which field of the channel group a case sets and checks.
    enum What
    {
        Volume,
        Delay,
        Phase
    };
    struct Case
    {
        ChannelSelection selection;
        int arrow;
        ArrowSide side;
        What what;
        float before;
        float after;
        std::vector<Bytes> sent;
    };
    const ArrowSide L = ArrowSide::Left, R = ArrowSide::Right;
    const auto CH1 = ChannelSelection::CH1, CH2 = ChannelSelection::CH2,
               Both = ChannelSelection::Both;
    // Arrows 3 to 8 alternate CH1 and CH2 for volume, delay and phase; volume lands on whole
    // numbers (12.4 → 13) while delay steps by exactly 1 (12.4 → 13.4), both clamped to their
    // range, and the left phase arrow sets 1 ("-"), the right sets 0.
    const std::vector<Case> cases = {
        {CH1, 3, L, Volume, 0.4f, 0.0f, {Hex("01 28 00 00 00 00 00 00")}},
        {CH1, 3, R, Volume, 79.6f, 80.0f, {Hex("01 28 00 00 00 A0 42 00")}},
        {CH2, 4, R, Volume, 12.4f, 13.0f, {Hex("01 28 01 00 00 50 41 00")}},
        {CH2, 4, L, Volume, 0.0f, 0.0f, {Hex("01 28 01 00 00 00 00 00")}},
        {CH1, 5, R, Delay, 99.5f, 100.0f, {Hex("01 2C 00 00 00 C8 42")}},
        {CH1, 5, R, Delay, 100.0f, 100.0f, {Hex("01 2C 00 00 00 C8 42")}},
        {CH2, 6, R, Delay, 12.4f, 13.4f, {Hex("01 2C 01 66 66 56 41")}},
        {CH2, 6, L, Delay, 0.5f, 0.0f, {Hex("01 2C 01 00 00 00 00")}},
        {CH1, 7, L, Phase, 0, 1, {Hex("01 28 00 00 00 00 00 01")}},
        {CH2, 8, R, Phase, 1, 0, {Hex("01 28 01 00 00 00 00 00")}},
        {Both,
         5,
         R,
         Delay,
         12.0f,
         13.0f,
         {Hex("01 2C 00 00 00 50 41"), Hex("01 2C 01 00 00 50 41")}},
        {Both, 7, L, Phase, 0, 1, {Hex("01 28 00 00 00 00 00 01"), Hex("01 28 01 00 00 00 00 01")}},
        // Hidden arrows and the master arrows' release step nothing.
        {CH1, 4, R, Volume, 5.0f, 5.0f, {}},
        {Both, 3, R, Volume, 5.0f, 5.0f, {}},
        {CH2, 7, L, Phase, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "arrow " << c.arrow << " from " << c.before);
        Select(c.selection);
        // Odd arrows are CH1 and even are CH2, e.g. arrow 6 gives (6-3)%2 = 1; in CH1+CH2 only
        // CH1's arrows are shown, so those cases check CH1.
        const int ch = c.selection == ChannelSelection::Both ? 0 : (c.arrow - 3) % 2;
        // Both groups go back to defaults so no case inherits values from the one before.
        for (int g = 0; g < 2; ++g)
            group(g) = GroupParameters{};
        // For Phase cases this reference is bound but unused; the phase byte is set and checked
        // instead.
        float& value = c.what == Volume ? group(ch).volume : group(ch).delay;
        if (c.what == Phase)
            group(ch).phase = std::uint8_t(c.before);
        else
            value = c.before;
        ClearReceived();
        controller->ArrowReleased(c.arrow, c.side);
        if (c.what == Phase) {
            EXPECT_EQ(group(ch).phase, std::uint8_t(c.after));
        } else {
            EXPECT_FLOAT_EQ(value, c.after);
        }
        EXPECT_EQ(Received(), c.sent);
        if (!c.sent.empty()) {
            // A step that sent anything also makes the arrow's channel current.
            EXPECT_EQ(controller->currentChannel(), (c.arrow - 3) % 2);
        }
    }
    // The master arrow steps only while dragged, so its release sends nothing.
    controller->ArrowReleased(kMasterArrow, ArrowSide::Right);
    EXPECT_TRUE(Received().empty());
}

TEST_F(OutputFixture, MasterArrowsStepPerMoveAndStopAt0And80)
{
    Open();
    Select(ChannelSelection::Both);
    // Limit 60 with volume 78 shows the drag ignores the typed maximum and stops at 80.
    sys().masterVolumeLimit = 60; // the arrows go past the typed maximum
    sys().masterVolume = 78;
    for (int i = 0; i < 4; ++i)
        controller->ArrowDragged(kMasterArrow, ArrowSide::Right);
    // Four drags from 78 send only 79 (4F) and 80 (50); drags at the end send nothing.
    EXPECT_EQ(sys().masterVolume, 80);
    EXPECT_EQ(controller->box(kMasterBox).text, "80");
    EXPECT_EQ(Received(), (std::vector<Bytes>{Hex("01 28 FF 4F"), Hex("01 28 FF 50")}));

    ClearReceived();
    sys().masterVolume = 1;
    controller->ArrowDragged(kMasterArrow, ArrowSide::Left);
    controller->ArrowDragged(kMasterArrow, ArrowSide::Left);
    EXPECT_EQ(ctx->image().ReadByte(layout::sys::kMasterVolume), 0);
    // From 1 the first left drag reaches 0 and the second, already at the end, sends nothing.
    EXPECT_EQ(Received(), (std::vector<Bytes>{Hex("01 28 FF 00")}));

    // Only in CH1+CH2 are the master arrows there at all.
    ClearReceived();
    Select(ChannelSelection::CH1);
    controller->ArrowDragged(kMasterArrow, ArrowSide::Right);
    // A drag on a channel arrow, here CH1 volume, steps nothing; those arrows step on release.
    controller->ArrowDragged(3, ArrowSide::Right);
    EXPECT_EQ(sys().masterVolume, 0);
    EXPECT_TRUE(Received().empty());
}

TEST_F(OutputFixture, DemonstrationModeStoresAndShowsButSendsNothing)
{
    // Opened unconnected: edits go to the image and boxes but nothing is sent.
    Open(false);
    Select(ChannelSelection::CH1);
    Type(DelayBox(0), "12.5");
    controller->ArrowReleased(VolumeArrow(0), ArrowSide::Right);
    controller->ArrowReleased(PhaseArrow(0), ArrowSide::Left);
    EXPECT_EQ(controller->box(DelayBox(0)).text, "13");
    EXPECT_EQ(WorkingBytes(layout::slot::Delay(0), 4), Hex("00 00 48 41"));
    // The right volume arrow took CH1 from 0 to 1.0 (00 00 80 3F).
    EXPECT_EQ(WorkingBytes(layout::slot::Volume(0), 4), Hex("00 00 80 3F"));
    EXPECT_EQ(WorkingBytes(layout::slot::Phase(0), 1), Hex("01"));

    // The first payload the amplifier sees is the one after connecting.
    ctx->link().setConnected(true);
    Type(VolumeBox(0), "5");
    // The phase set while unconnected rides along: the payload ends in 01.
    EXPECT_EQ(Received(), (std::vector<Bytes>{Hex("01 28 00 00 00 A0 40 01")}));
}

// Volumes and delays the amplifier holds outside their ranges, or as no number
// at all, are taken in at the nearest end (no number as 0): the box shows
// that value, an arrow steps from it, and nothing outside the range is sent.
// The stored bytes stay as they came until the value is edited.
TEST_F(OutputFixture, StoredValuesOutsideTheirRangesAreTakenInAtTheNearestEnd)
{
    Open();
    struct Case
    {
        const char* stored; // float bytes in CH1's volume and delay
        ArrowSide side;
        const char* volumeText;
        const char* volumeSent;
        const char* delayText;
        const char* delaySent;
    };
    const ArrowSide L = ArrowSide::Left, R = ArrowSide::Right;
    // Values below 0 or no number show 0 and a right arrow sends 1.0; values over the top show the
    // maximum and a left arrow sends one less (79 is 00 00 9E 42, 99 is 00 00 C6 42); 80.4 is in
    // the delay range, so the delay steps to 81.4.
    const Case cases[] = {
        {"00 00 C0 7F", R, "0", "00 00 80 3F", "0", "00 00 80 3F"},    // NaN
        {"FF FF FF FF", R, "0", "00 00 80 3F", "0", "00 00 80 3F"},    // negative NaN
        {"00 00 80 7F", L, "80", "00 00 9E 42", "100", "00 00 C6 42"}, // +inf
        {"00 00 80 FF", R, "0", "00 00 80 3F", "0", "00 00 80 3F"},    // -inf
        {"CA F2 49 71", L, "80", "00 00 9E 42", "100", "00 00 C6 42"}, // 1e30
        {"00 00 A0 C0", R, "0", "00 00 80 3F", "0", "00 00 80 3F"},    // -5
        {"CD CC A0 42", R, "80", "00 00 A0 42", "80", "CD CC A2 42"},  // 80.4
        {"00 00 C9 42", L, "80", "00 00 9E 42", "100", "00 00 C6 42"}, // 100.5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        const Bytes stored = Hex(c.stored);
        ctx->image().CopyIntoMemory(layout::Working(layout::slot::Volume(0)), stored);
        ctx->image().CopyIntoMemory(layout::Working(layout::slot::Delay(0)), stored);
        // Recalling slot 0 loads the bytes just written into the working area into the channel
        // groups the controller reads.
        ASSERT_TRUE(ctx->image().RecallSlot(0).ok());
        Select(ChannelSelection::CH1);
        EXPECT_EQ(controller->box(VolumeBox(0)).text, c.volumeText);
        EXPECT_EQ(controller->box(DelayBox(0)).text, c.delayText);
        EXPECT_EQ(WorkingBytes(layout::slot::Volume(0), 4), stored);
        EXPECT_EQ(WorkingBytes(layout::slot::Delay(0), 4), stored);

        ClearReceived();
        controller->ArrowReleased(VolumeArrow(0), c.side);
        // The volume arrow rewrites only the volume bytes; the delay's odd bytes are still there.
        EXPECT_EQ(WorkingBytes(layout::slot::Delay(0), 4), stored) << "delay not edited yet";
        controller->ArrowReleased(DelayArrow(0), c.side);
        EXPECT_EQ(Received(), (std::vector<Bytes>{
                                  Hex(std::string("01 28 00 ") + c.volumeSent + " 00"),
                                  Hex(std::string("01 2C 00 ") + c.delaySent),
                              }));
        // After the arrows the stored bytes are exactly what was sent.
        EXPECT_EQ(WorkingBytes(layout::slot::Volume(0), 4), Hex(c.volumeSent));
        EXPECT_EQ(WorkingBytes(layout::slot::Delay(0), 4), Hex(c.delaySent));
    }
}

TEST_F(OutputFixture, RefreshShowsStoredValuesAndTheLocksOfTheSelection)
{
    Open();
    sys().masterVolume = 33;
    group(0).volume = 12.5f;
    group(1).volume = 40.0f;
    group(0).delay = 7.4f;
    group(1).delay = 99.6f;
    group(0).phase = 1;
    group(1).phase = 7; // anything but 1 is "+"

    struct Case
    {
        ChannelSelection selection;
        std::vector<int> editable;
        std::vector<int> arrows;
        bool masterCaption;
        // Active row captions: volume CH1/CH2, delay CH1/CH2, phase CH1/CH2.
        std::array<bool, 6> rows;
    };
    // Box indices: 0 master, then volume, delay and phase, each CH1 then CH2; in CH1+CH2 only the
    // master, CH1 delay and CH1 phase boxes are editable, and the master arrow pair (9) replaces
    // the volume arrows.
    const Case cases[] = {
        {ChannelSelection::CH1, {1, 3, 5}, {3, 5, 7}, false, {1, 0, 1, 0, 1, 0}},
        {ChannelSelection::CH2, {2, 4, 6}, {4, 6, 8}, false, {0, 1, 0, 1, 0, 1}},
        {ChannelSelection::Both, {0, 3, 5}, {5, 7, 9}, true, {0, 0, 1, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.selection));
        Select(c.selection);
        const bool both = c.selection == ChannelSelection::Both;
        for (int box = 0; box < kBoxCount; ++box) {
            const bool editable =
                std::find(c.editable.begin(), c.editable.end(), box) != c.editable.end();
            const bool mirror = both && (box == DelayBox(1) || box == PhaseBox(1));
            EXPECT_EQ(controller->box(box).look(), editable ? BoxLook::Editable
                                                   : mirror ? BoxLook::LockedMirror
                                                            : BoxLook::Locked)
                << "box " << box;
        }
        for (int arrow = kFirstArrow; arrow <= kLastArrow; ++arrow)
            EXPECT_EQ(controller->arrowPairShown(arrow),
                      std::find(c.arrows.begin(), c.arrows.end(), arrow) != c.arrows.end())
                << "arrow " << arrow;
        EXPECT_EQ(controller->masterCaptionActive(), c.masterCaption);
        for (int column = 0; column < 3; ++column)
            for (int ch = 0; ch < 2; ++ch)
                EXPECT_EQ(controller->rowCaptionActive(OutputColumn(column), ch),
                          c.rows[std::size_t(column * 2 + ch)])
                    << "column " << column << " channel " << ch;
        // Texts round to whole numbers (12.5 → 13, 7.4 → 7, 99.6 → 100) and are the same for every
        // selection, even in mirror boxes.
        const QStringList texts = {"33", "13", "40", "7", "100", "-", "+"};
        for (int box = 0; box < kBoxCount; ++box)
            EXPECT_EQ(controller->box(box).text, texts[box]) << "box " << box;
        // CH1+CH2 counts as CH1 for the current channel.
        EXPECT_EQ(controller->currentChannel(), c.selection == ChannelSelection::CH2 ? 1 : 0);
    }

    // A stored selection that names none keeps the locks; the texts and a
    // pending red entry are still replaced.
    ASSERT_TRUE(controller->KeyPress(DelayBox(0), EntryKey::Digit)); // Both: also mirrors
    // The pending entry "9" is red and not yet sent.
    controller->SetBoxText(DelayBox(0), "9");
    // Flag 5 names no selection, so the refresh keeps CH1+CH2.
    ctx->image().SetByte(layout::sys::kLinkFlag, 5);
    sys().masterVolume = 34;
    controller->RefreshFromImage(SelectionFromImage(ctx->image()));
    EXPECT_EQ(controller->selection(), ChannelSelection::Both);
    EXPECT_EQ(controller->box(kMasterBox).text, "34");
    // The pending "9" is dropped for the stored 7 and the box leaves the editing look.
    EXPECT_EQ(controller->box(DelayBox(0)).text, "7");
    EXPECT_EQ(controller->box(DelayBox(0)).look(), BoxLook::Editable);
    // Only the key rule's CH2 delay went out; a refresh sends nothing.
    EXPECT_EQ(Received(), (std::vector<Bytes>{Hex("01 2C 01 CD CC EC 40")}));
}

} // namespace
} // namespace veltra::test
