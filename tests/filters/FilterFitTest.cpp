// Fitting filters onto the bands: nearest steps of the amplifier's grid, the clamping marks, the
// order of the bands and what happens to the bands a file leaves over.
#include "filters/FilterFit.h"

#include "device/ValueCodec.h"

#include <gtest/gtest.h>

#include <string>

namespace veltra::filters {
namespace {

// Channel bands before the import: every band somewhere else, with a gain and a Q of its own.
EqBands CurrentBands()
{
    EqBands bands{};
    for (int b = 0; b < int(bands.size()); ++b)
        bands[std::size_t(b)] = {60 + b, std::uint8_t(30 + 20 * b), std::uint8_t(2 + 9 * b)};
    return bands;
}

FilterText OneFilter(double frequencyHz, double gainDb, double q)
{
    FilterText text;
    text.peaking.push_back({4, 0, frequencyHz, gainDb, q});
    text.filterLines = 1;
    return text;
}

TEST(FilterFit, EachValueGoesToItsNearestStepAndIsMarkedWhenBeyondTheRange)
{
    // Expected indices read off the frequency table; the gain byte is 50 + 5 x dB rounded with
    // ties to even; the Q index is (Q - 0.25) x 10 rounded with ties to even, at least 4.
    const struct
    {
        double frequencyHz, gainDb, q;
        int frequencyIndex, gainByte, qIndex;
        bool frequencyMarked, gainMarked, qMarked;
    } cases[] = {
        {1000, -3, 1.41, 145, 35, 12, false, false, false},
        {31.5, 10, 10.25, 17, 100, 100, false, false, false},
        {20000, -10, 0.65, 255, 0, 4, false, false, false},
        // As typed into the window: between 1000 (145) and 1028 (146) the formula's step
        // changes at 1014.17 Hz; a frequency a step shows is that step.
        {1014.1, 0.1, 0.7, 145, 50, 4, false, false, false},
        {1014.3, 0.3, 0.75, 146, 52, 5, false, false, false},
        {1028, 0.3, 0.75, 146, 52, 5, false, false, false},
        // 19460 (254) and 20000 (255): the step changes at 19205 Hz.
        {19150, -0.3, 2.2, 254, 48, 20, false, false, false},
        {19260, 0.5, 2.26, 255, 52, 20, false, false, false},
        // Beyond the table and the scales: held at the end and marked.
        {20, 12, 12, 17, 100, 100, true, true, true},
        {31.4, -10.05, 0.64, 17, 0, 4, true, true, true},
        {20001, 99, 0.3, 255, 100, 4, true, true, true},
        {100000, -100, 1000, 255, 0, 100, true, true, true},
        {1, 0, 0.0001, 17, 50, 4, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.frequencyHz) + " Hz " + std::to_string(c.gainDb) + " dB Q " +
                     std::to_string(c.q));
        const FilterFit fit = FitFilters(OneFilter(c.frequencyHz, c.gainDb, c.q), CurrentBands());
        const BandFit& band = fit.bands[0];
        EXPECT_EQ(band.line, 4);
        EXPECT_EQ(band.askedFrequencyHz, c.frequencyHz);
        EXPECT_EQ(band.askedGainDb, c.gainDb);
        EXPECT_EQ(band.askedQ, c.q);
        EXPECT_EQ(band.taken.frequency, c.frequencyIndex);
        EXPECT_EQ(band.taken.gain, c.gainByte);
        EXPECT_EQ(band.taken.q, c.qIndex);
        EXPECT_EQ(band.clamped.frequency, c.frequencyMarked);
        EXPECT_EQ(band.clamped.gain, c.gainMarked);
        EXPECT_EQ(band.clamped.q, c.qMarked);
    }
}

TEST(FilterFit, FiltersTakeBandsInOrderOfFrequencyAndTheRestBecomeFlat)
{
    FilterText text;
    text.peaking = {{3, 1, 5000, 2, 1}, {5, 2, 100, -4, 3}, {6, 3, 1000, 1, 2}, {8, 4, 100, 6, 1}};
    text.filterLines = 6;
    const EqBands current = CurrentBands();
    const FilterFit fit = FitFilters(text, current);
    EXPECT_FALSE(fit.bandForBand);

    // 100 Hz (line 5), 100 Hz (line 8, equal frequencies keep the file's order), 1000, 5000.
    const int lines[] = {5, 8, 6, 3};
    const EqBandValues taken[] = {{30, 60, 28}, {80, 60, 8}, {55, 145, 18}, {60, 205, 8}};
    for (std::size_t b = 0; b < 4; ++b) {
        SCOPED_TRACE("band " + std::to_string(b + 1));
        EXPECT_EQ(fit.bands[b].line, lines[b]);
        EXPECT_EQ(fit.bands[b].taken.gain, taken[b].gain);
        EXPECT_EQ(fit.bands[b].taken.frequency, taken[b].frequency);
        EXPECT_EQ(fit.bands[b].taken.q, taken[b].q);
    }
    for (std::size_t b = 4; b < fit.bands.size(); ++b) {
        SCOPED_TRACE("band " + std::to_string(b + 1));
        const BandFit& band = fit.bands[b];
        EXPECT_FALSE(band.fromFile());
        EXPECT_EQ(band.taken.gain, codec::kGainZero);
        EXPECT_EQ(band.taken.frequency, current[b].frequency);
        EXPECT_EQ(band.taken.q, current[b].q);
        EXPECT_EQ(band.askedGainDb, 0);
        EXPECT_FALSE(band.clamped.any());
    }

    const EqBands bands = TakenBands(fit);
    for (std::size_t b = 0; b < bands.size(); ++b) {
        EXPECT_EQ(bands[b].gain, fit.bands[b].taken.gain);
        EXPECT_EQ(bands[b].frequency, fit.bands[b].taken.frequency);
        EXPECT_EQ(bands[b].q, fit.bands[b].taken.q);
    }
}

TEST(FilterFit, AFileNamingEveryBandIsTakenBandForBand)
{
    // Eleven active peaking filters numbered 1..11 in order are a whole band set (our own export
    // writes them so): filter n goes to band n, whatever the frequencies.
    auto elevenFilters = [](bool numbered) {
        FilterText text;
        for (int i = 0; i < 11; ++i)
            text.peaking.push_back({i + 1, numbered ? i + 1 : 0, 10000.0 - 800 * i, -1.0, 1.0});
        text.filterLines = 11;
        return text;
    };
    const struct
    {
        const char* what;
        FilterText text;
        bool bandForBand;
    } cases[] = {
        {"numbered 1..11", elevenFilters(true), true},
        {"unnumbered", elevenFilters(false), false},
        {"with another filter line",
         [&] {
             FilterText t = elevenFilters(true);
             t.filterLines = 12;
             return t;
         }(),
         false},
        {"numbered out of order",
         [&] {
             FilterText t = elevenFilters(true);
             std::swap(t.peaking[3].number, t.peaking[4].number);
             return t;
         }(),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FilterFit fit = FitFilters(c.text, CurrentBands());
        EXPECT_EQ(fit.bandForBand, c.bandForBand);
        // Band 1 gets the file's first filter (10 kHz) band for band, the lowest one otherwise.
        EXPECT_EQ(fit.bands[0].askedFrequencyHz, c.bandForBand ? 10000 : 2000);
        EXPECT_EQ(fit.bands[10].askedFrequencyHz, c.bandForBand ? 2000 : 10000);
    }
}

} // namespace
} // namespace veltra::filters
