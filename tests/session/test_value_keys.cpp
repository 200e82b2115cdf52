// Key names on the command line: what each names, and names that are refused.
#include "session/ValueKeys.h"

#include <gtest/gtest.h>

#include <set>

namespace veltra::test {
namespace {

// Channel and band are zero-based, and canonical is the name ParseKey gives back.
struct KeyCase
{
    const char* text;
    Quantity quantity;
    int channel;
    bool both;
    int band;
    const char* canonical;
};

// Numbers in the text are one-based. For example, "ch2.eq.11.q" gives channel 1 and band 10. A
// "both" key sets both and leaves channel at 0.
TEST(Keys, NameWhatTheWindowShows)
{
    const KeyCase cases[] = {
        {"master", Quantity::MasterVolume, 0, false, 0, "master"},
        {"pink.2.on", Quantity::PinkNoiseOn, 1, false, 0, "pink.2.on"},
        // The two generators share one level: both numbered names are that level.
        {"pink.2.level", Quantity::PinkNoiseLevel, 0, false, 0, "pink.level"},
        {"ch2.volume", Quantity::Volume, 1, false, 0, "ch2.volume"},
        {"ch1.phase", Quantity::Phase, 0, false, 0, "ch1.phase"},
        {"ch1.eq", Quantity::EqOn, 0, false, 0, "ch1.eq"},
        {"ch1.eq.1.freq", Quantity::BandFrequency, 0, false, 0, "ch1.eq.1.freq"},
        {"ch2.eq.11.q", Quantity::BandQ, 1, false, 10, "ch2.eq.11.q"},
        {"both.eq.3.gain", Quantity::BandGain, 0, true, 2, "both.eq.3.gain"},
        {"ch1.lp.slope", Quantity::LowPassSlope, 0, false, 0, "ch1.lp.slope"},
        {"both.limiter.on", Quantity::LimiterOn, 0, true, 0, "both.limiter.on"},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<Key> key = ParseKey(c.text);
        ASSERT_TRUE(key);
        EXPECT_EQ(key->quantity, c.quantity);
        EXPECT_EQ(key->channel, c.channel);
        EXPECT_EQ(key->both, c.both);
        EXPECT_EQ(key->band, c.band);
        EXPECT_EQ(key->name, c.canonical);
    }
}

// Refused: a channel or generator number out of range, band 0 or 12, a leading zero, missing or
// extra parts, upper case, a trailing space, and "ch1.limiter" or "ch1.hp" with no field after
// them.
TEST(Keys, UnknownNamesAreRefused)
{
    for (const char* text :
         {"", "ch3.volume", "ch1", "ch1.", "both", "ch1.eq.0.gain", "ch1.eq.12.gain",
          "ch1.eq.01.gain", "ch1.eq.3", "ch1.eq.3.", "ch1.eq..q", "ch1.eq.3.gain.x", "CH1.volume",
          "pink.3.on", "pink.on", "master.x", "ch1.limiter", "ch1.hp", "ch1.volume "}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ParseKey(text));
    }
}

// Each readable key must be channel-specific, listed once, and parse back from its own name. 5 + 2
// × 49 gives 103 names.
TEST(Keys, StatusListsEveryReadableKeyOnce)
{
    std::set<std::string> names;
    for (const Key& key : ReadableKeys()) {
        EXPECT_FALSE(key.both);
        EXPECT_TRUE(names.insert(key.name).second) << key.name;
        EXPECT_TRUE(ParseKey(key.name)) << key.name;
    }
    // 5 system keys; per channel 16 and 3 for each of 11 bands.
    EXPECT_EQ(names.size(), 5u + 2 * (16 + 33));
    // These spot checks cover CH2's last band and the shared pink level under its canonical name.
    EXPECT_TRUE(names.count("ch2.eq.11.gain"));
    EXPECT_TRUE(names.count("pink.level"));
}

} // namespace
} // namespace veltra::test
