#pragma once
// The names of the amplifier's settings, for every front end: plain words with
// dots, naming what the window shows (ch1.eq.3.gain, ch2.limiter.knee, master).
// ch1. and ch2. name one output; both. sets that one field on each output and
// nothing else (the window's CH1+CH2 link copies whole records; a key does not).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltra {

enum class Quantity
{
    MasterVolume,
    MasterVolumeLimit, // read only: the cap of the master volume
    PinkNoiseOn,       // per generator
    PinkNoiseLevel,    // one level for both generators
    Volume,
    Delay,
    Phase,
    EqOn,
    BandFrequency,
    BandGain,
    BandQ,
    HighPassFrequency,
    HighPassSlope,
    HighPassOn,
    LowPassFrequency,
    LowPassSlope,
    LowPassOn,
    LimiterThreshold,
    LimiterAttack,
    LimiterRelease,
    LimiterRatio,
    LimiterKnee,
    LimiterOn,
};

struct Key
{
    Quantity quantity = Quantity::MasterVolume;
    int channel = 0;   // 0 = CH1, 1 = CH2 for channel keys; the generator for pink.N.on
    bool both = false; // both.…: the field of CH1 and of CH2
    int band = 0;      // 0..10 for the band keys
    std::string name;  // the key as written in its canonical form

    bool PerChannel() const;
};

// The key a text names, or nothing for an unknown key. pink.1.level and
// pink.2.level are other names of pink.level (the generators share one level).
std::optional<Key> ParseKey(std::string_view text);

// Every key a reading lists, in the order status prints them: the system keys,
// then CH1's and CH2's (both. is for writing and is not listed).
std::vector<Key> ReadableKeys();

// Every key name set takes: the readable keys without master.limit, and the
// both. keys.
std::vector<std::string> WritableKeyNames();

// One line of help per kind of key: "CH.eq.N.gain" stands for ch1., ch2. and
// both. and bands 1 to 11.
struct KeyPattern
{
    std::string pattern;
    Quantity quantity;
};
std::vector<KeyPattern> KeyPatterns();

} // namespace veltra
