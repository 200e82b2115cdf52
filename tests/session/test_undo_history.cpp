// The history of edits: what a step holds, which edits are one step, the texts of the Edit
// menu, the limit, and a new history.
#include "session/UndoHistory.h"

#include <gtest/gtest.h>

namespace veltra {
namespace {

// Each test drives the history through the shared values, passing them to Record as the state
// after an edit, and moves time by hand through nowMs.
class UndoHistoryTest : public ::testing::Test
{
public:
    // The history reads its clock from this lambda, so whether two edits of one value become one
    // step depends only on how far a test advances nowMs between Record calls.
    UndoHistory history{[this] { return nowMs; }};
    ChannelParameters values;
    std::int64_t nowMs = 0;

    // Channel 0 is named CH1 in the menu texts, as NamesTargetsAsTheMenuShowsThem checks.
    EditTarget Bands(int channel)
    {
        return {EditTarget::Kind::Channel, ChannelField::EqBands, channel};
    }

    void SetGain(int channel, int band, int gain)
    {
        values.groups[std::size_t(channel)].bands[std::size_t(band)].gain = gain;
    }
    int Gain(const ChannelParameters& p, int channel, int band)
    {
        return p.groups[std::size_t(channel)].bands[std::size_t(band)].gain;
    }
};

// Default parameters start band 2 at gain 50 and the master volume at 0, so each step's before and
// after show exactly the edit recorded.
TEST_F(UndoHistoryTest, AStepHoldsTheValuesBeforeAndAfter)
{
    history.Restart(values);
    SetGain(0, 2, 60);
    history.Record(Bands(0), false, values);
    nowMs += 1000;
    values.system.masterVolume = 40;
    history.Record({EditTarget::Kind::MasterVolume}, false, values);

    EXPECT_EQ(history.undoText(), "Undo Master volume");
    auto step = history.TakeUndo();
    ASSERT_TRUE(step);
    EXPECT_EQ(step->before.system.masterVolume, 0);
    EXPECT_EQ(step->after.system.masterVolume, 40);
    EXPECT_EQ(history.undoText(), "Undo Equaliser CH1");
    EXPECT_EQ(history.redoText(), "Redo Master volume");
    step = history.TakeUndo();
    ASSERT_TRUE(step);
    EXPECT_EQ(Gain(step->before, 0, 2), 50);
    EXPECT_EQ(Gain(step->after, 0, 2), 60);
    // With nothing left to undo, TakeUndo gives an empty result and the menu text falls back to a
    // bare "Undo".
    EXPECT_FALSE(history.TakeUndo());
    EXPECT_EQ(history.undoText(), "Undo");
    // Undoing master volume and then the equaliser leaves the equaliser step to be redone first.
    step = history.TakeRedo();
    ASSERT_TRUE(step);
    EXPECT_EQ(step->target, Bands(0));
}

// The gap bounds the merge window: 40 ms later merges, 701 ms later does not. Another band under
// the same Bands(0) target still makes a second step, so merging looks at which value changed, not
// only the target.
TEST_F(UndoHistoryTest, CloseEditsOfOneValueAreOneStep)
{
    const struct
    {
        const char* what;
        std::function<void(UndoHistoryTest&)> second; // the edit after band 3's gain went to 55
        std::int64_t afterMs;
        std::size_t steps;
    } cases[] = {
        {"the same band dragged on", [](UndoHistoryTest& t) { t.SetGain(0, 3, 58); }, 40, 1},
        {"the same band, later", [](UndoHistoryTest& t) { t.SetGain(0, 3, 58); }, 701, 2},
        {"another band", [](UndoHistoryTest& t) { t.SetGain(0, 4, 58); }, 40, 2},
        {"the other channel", [](UndoHistoryTest& t) { t.SetGain(1, 3, 58); }, 40, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from default values at time zero after Restart, so no step carries over
        // between cases.
        values = {};
        nowMs = 0;
        history.Restart(values);
        SetGain(0, 3, 55);
        history.Record(Bands(0), false, values);
        nowMs += c.afterMs;
        c.second(*this);
        // The record's channel follows the second edit: only the "other channel" case puts 58 into
        // CH2's band 3.
        const int channel = Gain(values, 1, 3) == 58 ? 1 : 0;
        history.Record(Bands(channel), false, values);
        EXPECT_EQ(history.size(), c.steps);
    }
}

TEST_F(UndoHistoryTest, UnchangedValuesNamedStepsAndUndoneStepsAreNotMergedOrRecorded)
{
    history.Restart(values);
    history.Record(Bands(0), false, values); // nothing changed
    EXPECT_FALSE(history.canUndo());

    SetGain(0, 0, 51);
    // A named step stays its own step, even though the next edit of the same band comes with no
    // time passing.
    history.Record(Bands(0), false, values, "Import Filters");
    SetGain(0, 0, 52);
    history.Record(Bands(0), false, values);
    EXPECT_EQ(history.size(), 2u);
    EXPECT_EQ(history.TakeUndo()->what, "Equaliser CH1");
    EXPECT_EQ(history.undoText(), "Undo Import Filters");

    // A new edit after an undo drops what could have been redone.
    SetGain(0, 0, 53);
    history.Record(Bands(0), false, values);
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(history.size(), 2u);
}

// Edits 1000 ms apart never merge, so 1005 edits would make 1005 steps and the oldest five are
// dropped.
TEST_F(UndoHistoryTest, KeepsTheLastThousandStepsAndStartsAfresh)
{
    history.Restart(values);
    for (int i = 1; i <= 1005; ++i) {
        // i % 80 + 1 differs between any two consecutive i, for example 80 for i = 79 and 1 for i
        // = 80, so every Record sees a change.
        values.system.masterVolume = std::uint8_t(i % 80 + 1);
        nowMs += 1000;
        history.Record({EditTarget::Kind::MasterVolume}, false, values);
    }
    EXPECT_EQ(history.size(), 1000u);
    int undone = 0;
    std::optional<UndoStep> last;
    while (auto step = history.TakeUndo()) {
        last = step;
        ++undone;
    }
    EXPECT_EQ(undone, 1000);
    EXPECT_EQ(last->after.system.masterVolume, 6 % 80 + 1); // the sixth edit is the oldest kept

    // Restart empties the redo side too, which holds 1000 steps after the loop.
    history.Restart(values);
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.canRedo());
}

TEST_F(UndoHistoryTest, NamesTargetsAsTheMenuShowsThem)
{
    using K = EditTarget::Kind;
    const struct
    {
        EditTarget target;
        bool linked;
        const char* name;
    } cases[] = {
        {{K::Channel, ChannelField::EqBands, 0}, false, "Equaliser CH1"},
        {{K::Channel, ChannelField::EqBands, 0}, true, "Equaliser CH1+CH2"},
        {{K::Channel, ChannelField::Limiter, 1}, false, "Limiter CH2"},
        {{K::Channel, ChannelField::HighPass, 0}, false, "High-pass filter CH1"},
        {{K::Channel, ChannelField::LowPass, 1}, false, "Low-pass filter CH2"},
        {{K::Channel, ChannelField::OutputVolume, 0}, false, "Output volume CH1"},
        {{K::Channel, ChannelField::Delay, 1}, false, "Delay CH2"},
        {{K::EqBypass, ChannelField::EqBands, 1}, false, "Equaliser On/Bypass CH2"},
        {{K::MasterVolume}, false, "Master volume"},
        {{K::PinkNoise}, false, "Pink noise"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TargetName(c.target, c.linked), c.name);
}

} // namespace
} // namespace veltra
