// Writing keys: values in the window's units, taken at the amplifier's nearest
// step and reported; ranges refused; the edit each change must go through.
#include "session/KeyValues.h"
#include "session/ValueRules.h"
#include "support/TypicalParameters.h"

#include <gtest/gtest.h>

namespace veltra::test {
namespace {

// Parses a key and value for a row that expects acceptance. A Refusal is recorded as a non-fatal
// failure naming the key, the value and the refusal message. A default Setting is then returned,
// so std::get never meets the wrong alternative and the test runs on to its own checks.
Setting Parsed(const char* key, const char* value)
{
    auto parsed = ParseSetting(key, value);
    const Refusal* refusal = std::get_if<Refusal>(&parsed);
    EXPECT_FALSE(refusal) << key << " " << value << ": " << (refusal ? refusal->message : "");
    return refusal ? Setting{} : std::get<Setting>(parsed);
}

// One row of the snapping table: the key and text a user types, and the exact sentence
// ApplySetting must report for it.
struct SnapCase
{
    const char* key;
    const char* value;
    const char* said; // what the command reports
};

// A value inside its range is stored at the amplifier's nearest step, and the report adds
// "(nearest step to X)" only when that step differs from the typed value. For example, 19000 Hz
// lands on 19460 Hz and a 40 Hz high-pass on 37 Hz, while 20000 and 31.5 are steps already. Units
// are optional, may be spaced and may be in any case, so "1.2 khz" becomes 1200 Hz. An unsigned
// slope 18 becomes -18dB/Oct, true and false become on and bypass, and -0 is reported as 0.
TEST(Settings, ValuesSnapToTheAmplifierStepsAndSaySo)
{
    const SnapCase cases[] = {
        {"ch1.eq.3.freq", "1000", "ch1.eq.3.freq set to 1000 Hz"},
        {"ch1.eq.3.freq", "19000", "ch1.eq.3.freq set to 19460 Hz (nearest step to 19000)"},
        {"ch1.eq.3.freq", "20000 Hz", "ch1.eq.3.freq set to 20000 Hz"},
        {"ch1.eq.3.freq", "31.5", "ch1.eq.3.freq set to 31.5 Hz"},
        // Ties go to the even step, as typed into the window: -1.5 steps -> -2.
        {"ch2.eq.1.gain", "-0.3", "ch2.eq.1.gain set to -0.4 dB (nearest step to -0.3)"},
        {"ch2.eq.1.gain", "+10dB", "ch2.eq.1.gain set to 10.0 dB"},
        {"ch1.eq.11.q", "10.25", "ch1.eq.11.q set to 10.25 Q"},
        {"ch1.eq.11.q", "1.41", "ch1.eq.11.q set to 1.45 Q (nearest step to 1.41)"},
        {"ch1.hp.freq", "40", "ch1.hp.freq set to 37 Hz (nearest step to 40)"},
        {"ch1.hp.freq", "1025", "ch1.hp.freq set to 1025 Hz"},
        {"ch2.lp.freq", "50", "ch2.lp.freq set to 50 Hz"},
        {"ch1.hp.slope", "-24dB/Oct", "ch1.hp.slope set to -24dB/Oct"},
        {"ch1.lp.slope", "18", "ch1.lp.slope set to -18dB/Oct"},
        {"ch1.limiter.threshold", "-30", "ch1.limiter.threshold set to -30 dB"},
        {"ch1.limiter.threshold", "-30.6",
         "ch1.limiter.threshold set to -31 dB (nearest step to -30.6)"},
        {"ch1.limiter.attack", "1.3", "ch1.limiter.attack set to 1.3 ms"},
        {"ch1.limiter.release", "1900",
         "ch1.limiter.release set to 2000 ms (nearest step to 1900)"},
        {"ch1.limiter.ratio", "1.41:1", "ch1.limiter.ratio set to 1.41:1"},
        {"ch1.limiter.knee", "2.54", "ch1.limiter.knee set to 2.5 dB (nearest step to 2.54)"},
        {"ch1.delay", "12.5", "ch1.delay set to 12.5 ms"},
        {"ch1.volume", "79.6", "ch1.volume set to 79.6 dB"},
        {"ch1.phase", "-", "ch1.phase set to -"},
        {"ch1.eq", "bypass", "ch1.eq set to bypass"},
        {"master", "70.5", "master set to 70 dB (nearest step to 70.5)"},
        {"pink.level", "-12", "pink.level set to -12 dB"},
        {"pink.1.on", "on", "pink.1.on set to on"},
        {"both.delay", "3", "both.delay set to 3 ms on CH1 and CH2"},
        // Words users type.
        {"ch1.eq.3.freq", "1kHz", "ch1.eq.3.freq set to 1000 Hz"},
        {"ch2.lp.freq", "1.2 khz", "ch2.lp.freq set to 1200 Hz"},
        {"ch1.eq", "ON", "ch1.eq set to on"},
        {"ch1.limiter.on", "false", "ch1.limiter.on set to bypass"},
        {"ch2.hp.on", "true", "ch2.hp.on set to on"},
        {"ch1.volume", "-0", "ch1.volume set to 0 dB"},
        {"ch1.eq.1.gain", "-0", "ch1.eq.1.gain set to 0.0 dB"},
        // A band keeps no Q below 0.65.
        {"ch1.eq.6.q", "0.3", "ch1.eq.6.q set to 0.65 Q (the lowest Q a band keeps)"},
    };
    for (const SnapCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.value);
        // Each row starts from a fresh copy of the typical parameters, so no row sees an earlier
        // row's change.
        ChannelParameters p = TypicalParameters();
        EXPECT_EQ(ApplySetting(p, Parsed(c.key, c.value)).said, c.said);
    }
}

// The record holds the window's step indices, not physical values: 19000 Hz is kept as frequency
// index 254, a 1025 Hz high-pass as corner 19, and a -12 dB pink-noise level as 48. Every key here
// is a ch2 key, and their fields land in groups[1].
TEST(Settings, StoredIndicesAreTheWindowsOwn)
{
    ChannelParameters p = TypicalParameters();
    ApplySetting(p, Parsed("ch2.eq.3.freq", "19000"));
    ApplySetting(p, Parsed("ch2.eq.3.gain", "-0.2"));
    ApplySetting(p, Parsed("ch2.hp.freq", "1025"));
    ApplySetting(p, Parsed("ch2.limiter.threshold", "-30"));
    ApplySetting(p, Parsed("ch2.limiter.attack", "220"));
    ApplySetting(p, Parsed("ch2.limiter.ratio", "1.41"));
    ApplySetting(p, Parsed("ch2.limiter.knee", "2.5"));
    ApplySetting(p, Parsed("pink.level", "-12"));
    const GroupParameters& g = p.groups[1];
    EXPECT_EQ(g.bands[2].frequency, 254);
    EXPECT_EQ(g.bands[2].gain, 49); // step -1
    EXPECT_EQ(g.highPass.corner, 19);
    EXPECT_EQ(g.limiter.threshold, 45);
    EXPECT_EQ(g.limiter.attack, 29);
    EXPECT_EQ(g.limiter.ratio, 3);
    EXPECT_EQ(g.limiter.knee, 25);
    EXPECT_EQ(p.system.pinkNoiseLevel, 48);
    // CH1 untouched: only a both. key copies.
    EXPECT_EQ(p.groups[0].bands[2].frequency, 145);
}

// A master value above masterVolumeLimit is not refused but stored as the limit itself, and the
// report names the limit instead of a nearest step; with the limit at 60, a typed 70 stores 60.
TEST(Settings, MasterVolumeAboveTheLimitBecomesTheLimit)
{
    ChannelParameters p = TypicalParameters();
    p.system.masterVolumeLimit = 60;
    const Applied applied = ApplySetting(p, Parsed("master", "70"));
    EXPECT_EQ(p.system.masterVolume, 60);
    EXPECT_EQ(applied.said, "master set to 60 dB (the amplifier's master volume limit)");
}

// Before one field changes, the whole group record is brought to what the window would load. Band
// 5's frequency 50 and Q 3 become indices 17 and 4, and its typed 1 dB gain becomes index 55.
// After "on", the low-pass corner, slope and bypass read back as 0, and a limiter threshold of 80
// and attack of 0 become 75 and 5.
TEST(Settings, TheEditedRecordIsTakenAsTheWindowLoadsIt)
{
    ChannelParameters p = TypicalParameters();
    p.groups[0].bands[4] = {50, 3, 0}; // below the editor's lowest frequency and Q
    p.groups[0].lowPass = {200, 9, 5, 0};
    p.groups[0].limiter = {80, 0, 2, 0, 0, 0};
    ApplySetting(p, Parsed("ch1.eq.5.gain", "1"));
    ApplySetting(p, Parsed("ch1.lp.on", "on"));
    ApplySetting(p, Parsed("ch1.limiter.knee", "1"));
    EXPECT_EQ(p.groups[0].bands[4].frequency, 17);
    EXPECT_EQ(p.groups[0].bands[4].q, 4);
    EXPECT_EQ(p.groups[0].bands[4].gain, 55);
    EXPECT_EQ(p.groups[0].lowPass.corner, 0);
    EXPECT_EQ(p.groups[0].lowPass.slope, 0);
    EXPECT_EQ(p.groups[0].lowPass.bypass, 0);
    EXPECT_EQ(p.groups[0].limiter.threshold, 75);
    EXPECT_EQ(p.groups[0].limiter.attack, 5);
}

// Setting one pink-noise switch rewrites both: pink.2 "on" stores 0, and the stray 7 in pinkNoise1
// comes back as 1.
TEST(Settings, PinkNoiseSendsBothStatesAsOnOrBypass)
{
    ChannelParameters p = TypicalParameters();
    p.system.pinkNoise1 = 7;
    ApplySetting(p, Parsed("pink.2.on", "on"));
    EXPECT_EQ(p.system.pinkNoise1, 1);
    EXPECT_EQ(p.system.pinkNoise2, 0);
}

// One row of the edit table; the Edit is compared whole with ==, so every one of its fields must
// match.
struct EditCase
{
    const char* key;
    const char* value;
    Edit edit;
};

// In this table the third Edit value is 1 for ch2 keys and 0 for the rest, the fourth is true only
// for both. keys, and the fifth only for ch2.limiter.on set to bypass. Phase goes through the
// OutputVolume field, the eq switch has the EqBypass kind, and master and pink keys have kinds of
// their own.
TEST(Settings, EachKeyGoesThroughTheEditOfItsControl)
{
    using K = Edit::Kind;
    using R = ChannelField;
    const EditCase cases[] = {
        {"ch2.volume", "3", {K::Channel, R::OutputVolume, 1, false, false}},
        {"ch1.phase", "+", {K::Channel, R::OutputVolume, 0, false, false}},
        {"both.delay", "3", {K::Channel, R::Delay, 0, true, false}},
        {"ch2.eq.7.q", "2", {K::Channel, R::EqBands, 1, false, false}},
        {"both.eq", "on", {K::EqBypass, R::EqBands, 0, true, false}},
        {"ch2.hp.slope", "-6", {K::Channel, R::HighPass, 1, false, false}},
        {"ch1.lp.freq", "6000", {K::Channel, R::LowPass, 0, false, false}},
        {"both.limiter.ratio", "2", {K::Channel, R::Limiter, 0, true, false}},
        {"ch2.limiter.on", "bypass", {K::Channel, R::Limiter, 1, false, true}},
        {"master", "3", {K::MasterVolume, R::OutputVolume, 0, false, false}},
        {"pink.level", "-3", {K::PinkNoise, R::OutputVolume, 0, false, false}},
        {"pink.2.on", "off", {K::PinkNoise, R::OutputVolume, 0, false, false}},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.value);
        ChannelParameters p = TypicalParameters();
        EXPECT_EQ(ApplySetting(p, Parsed(c.key, c.value)).edit, c.edit);
    }
}

struct RefusedCase
{
    const char* key;
    const char* value;
    const char* message;
};

TEST(Settings, OutOfRangeAndMalformedValuesAreRefusedNamingTheRange)
{
    const RefusedCase cases[] = {
        {"ch1.eq.3.freq", "20001", "ch1.eq.3.freq: 20001 is outside the range 31.5 to 20000 Hz"},
        {"ch1.eq.3.freq", "30", "ch1.eq.3.freq: 30 is outside the range 31.5 to 20000 Hz"},
        {"ch1.eq.3.gain", "-10.1", "ch1.eq.3.gain: -10.1 is outside the range -10 to 10 dB"},
        {"ch1.eq.3.q", "10.3", "ch1.eq.3.q: 10.3 is outside the range 0.25 to 10.25 Q"},
        {"ch1.hp.freq", "10", "ch1.hp.freq: 10 is outside the range 20 to 6000 Hz"},
        {"ch1.lp.freq", "40", "ch1.lp.freq: 40 is outside the range 50 to 6000 Hz"},
        {"ch1.limiter.attack", "0.5", "ch1.limiter.attack: 0.5 is outside the range 1 to 220 ms"},
        {"ch1.limiter.ratio", "11", "ch1.limiter.ratio: 11 is outside the range 1 to 10:1"},
        {"ch1.limiter.threshold", "1", "ch1.limiter.threshold: 1 is outside the range -75 to 0 dB"},
        {"ch1.delay", "100.5", "ch1.delay: 100.5 is outside the range 0 to 100 ms"},
        {"ch1.volume", "-1", "ch1.volume: -1 is outside the range 0 to 80 dB"},
        {"master", "81", "master: 81 is outside the range 0 to 80 dB"},
        {"pink.level", "1", "pink.level: 1 is outside the range -60 to 0 dB"},
        {"ch1.delay", "abc", "ch1.delay: \"abc\" is not a number of 0 to 100 ms"},
        {"ch1.delay", "5 Hz", "ch1.delay: \"5 Hz\" is not a number of 0 to 100 ms"},
        {"ch1.delay", "nan", "ch1.delay: \"nan\" is not a number of 0 to 100 ms"},
        {"ch1.delay", "inf", "ch1.delay: \"inf\" is not a number of 0 to 100 ms"},
        {"ch1.delay", "1e2", "ch1.delay: \"1e2\" is not a number of 0 to 100 ms"},
        {"ch1.delay", "", "ch1.delay: \"\" is not a number of 0 to 100 ms"},
        {"ch1.phase", "minus", "ch1.phase: \"minus\" is not + or -"},
        {"ch1.eq", "yes", "ch1.eq: \"yes\" is not on or bypass"},
        {"ch1.hp.slope", "-10", "ch1.hp.slope: \"-10\" is not -6, -12, -18 or -24 (dB/Oct)"},
        {"master.limit", "50", "master.limit is read only"},
        {"ch1.eq.12.gain", "1", "unknown key \"ch1.eq.12.gain\" (see veltra set --help)"},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.value);
        auto parsed = ParseSetting(c.key, c.value);
        // ASSERT ends the row before std::get could throw on a Setting.
        ASSERT_TRUE(std::holds_alternative<Refusal>(parsed));
        EXPECT_EQ(std::get<Refusal>(parsed).message, c.message);
    }
    // A number of 200,000 digits is not echoed in full.
    const std::string longest = "200." + std::string(199996, '0');
    auto huge = ParseSetting("ch1.delay", longest);
    ASSERT_TRUE(std::holds_alternative<Refusal>(huge));
    EXPECT_EQ(std::get<Refusal>(huge).message,
              "ch1.delay: " + longest.substr(0, 40) + "... is outside the range 0 to 100 ms");
}

} // namespace
} // namespace veltra::test
