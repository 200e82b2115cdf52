// Writing bands as filter text: the exact layouts, and that reading an export back gives the
// same bands byte for byte.
#include "filters/FilterWriter.h"
#include "filters/FilterImport.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace veltra::filters {
namespace {

// Checks WriteRewFilters and WriteApoFilters, which write eleven bands as filter text in two
// layouts, with an optional bypass comment. One test compares exact lines. The others read each
// export back through ImportFilterText and require the same gain, frequency and q on every band,
// for fixed, extreme and seeded random sets, with no value clamped. SampleBands gives every band
// default values and sets three bands to cover a fractional frequency and both ends of each scale.
EqBands SampleBands()
{
    EqBands bands{};
    // Defaults are gain 50 and q 14, which band 3's expected line shows as 0.0 dB and Q 1.650,
    // with frequency indexes 17, 37 and so on up to 217.
    for (int b = 0; b < int(bands.size()); ++b)
        bands[std::size_t(b)] = {50, std::uint8_t(17 + 20 * b), 14};
    bands[0] = {35, 60, 12};   // 100 Hz, -3.0 dB, Q 1.45
    bands[1] = {100, 17, 4};   // 31.5 Hz, +10.0 dB, Q 0.65
    bands[10] = {0, 255, 100}; // 20000 Hz, -10.0 dB, Q 10.25
    return bands;
}

// Returns the line at a 0-based index, without its newline.
std::string LineOf(const std::string& text, int index)
{
    std::size_t start = 0;
    for (int i = 0; i < index; ++i)
        start = text.find('\n', start) + 1;
    return text.substr(start, text.find('\n', start) - start);
}

// The measurement layout has three header lines and eleven filters, 14 lines in all, with filter
// numbers padded to two places and Q to three decimals. The configuration layout has only the
// eleven filter lines, with Q to two decimals. Bypassing adds one comment line before the filters
// in both layouts.
TEST(FilterWriter, WritesBothLayoutsExactly)
{
    const EqBands bands = SampleBands();
    const struct
    {
        const char* what;
        std::string text;
        std::vector<std::pair<int, std::string>> lines; // line index, text
        int lineCount;
    } cases[] = {
        {"measurement layout",
         WriteRewFilters(bands, false),
         {{0, "Filter Settings file"},
          {1, ""},
          {2, "Equaliser: Generic"},
          {3, "Filter  1: ON  PK       Fc 100 Hz  Gain -3.0 dB  Q 1.450"},
          {4, "Filter  2: ON  PK       Fc 31.5 Hz  Gain 10.0 dB  Q 0.650"},
          {5, "Filter  3: ON  PK       Fc 93 Hz  Gain 0.0 dB  Q 1.650"},
          {13, "Filter 11: ON  PK       Fc 20000 Hz  Gain -10.0 dB  Q 10.250"}},
         14},
        {"measurement layout, bypassed",
         WriteRewFilters(bands, true),
         {{3, "# The equaliser is bypassed: these bands are not heard until it is switched on."},
          {4, "Filter  1: ON  PK       Fc 100 Hz  Gain -3.0 dB  Q 1.450"},
          {14, "Filter 11: ON  PK       Fc 20000 Hz  Gain -10.0 dB  Q 10.250"}},
         15},
        {"configuration layout",
         WriteApoFilters(bands, false),
         {{0, "Filter 1: ON PK Fc 100 Hz Gain -3.0 dB Q 1.45"},
          {1, "Filter 2: ON PK Fc 31.5 Hz Gain 10.0 dB Q 0.65"},
          {10, "Filter 11: ON PK Fc 20000 Hz Gain -10.0 dB Q 10.25"}},
         11},
        {"configuration layout, bypassed",
         WriteApoFilters(bands, true),
         {{0, "# The equaliser is bypassed: these bands are not heard until it is switched on."},
          {1, "Filter 1: ON PK Fc 100 Hz Gain -3.0 dB Q 1.45"}},
         12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Checking the line count and the final newline together means every line, the last
        // included, is terminated.
        EXPECT_EQ(std::count(c.text.begin(), c.text.end(), '\n'), c.lineCount);
        EXPECT_EQ(c.text.back(), '\n');
        for (const auto& [index, line] : c.lines)
            EXPECT_EQ(LineOf(c.text, index), line) << "line " << index + 1;
    }
}

// Any band set on the amplifier's grid, frequencies in no particular order.
EqBands RandomBands(std::mt19937& random)
{
    // These ranges match the all-minimum and all-maximum sets used in the round trip: gain 0 to
    // 100, frequency 17 to 255, q 4 to 100.
    std::uniform_int_distribution<int> gain(0, 100), frequency(17, 255), q(4, 100);
    EqBands bands{};
    for (EqBandValues& band : bands)
        band = {gain(random), std::uint8_t(frequency(random)), std::uint8_t(q(random))};
    return bands;
}

TEST(FilterWriter, ExportThenImportGivesTheSameBands)
{
    // A fixed seed, so the 200 random sets are the same on every run.
    std::mt19937 random(20);
    std::vector<EqBands> sets = {SampleBands()};
    EqBands extremes{};
    extremes.fill({0, 17, 4});
    sets.push_back(extremes);
    extremes.fill({100, 255, 100});
    sets.push_back(extremes);
    for (int i = 0; i < 200; ++i)
        sets.push_back(RandomBands(random));

    // These are the bands held before the import, for both channels. The check reads the bands
    // back from the fit, so they must come from the text.
    EqBands elsewhere{};
    elsewhere.fill({50, 145, 14});
    for (const EqBands& bands : sets)
        for (const std::string& text :
             {WriteRewFilters(bands, false), WriteApoFilters(bands, false)}) {
            SCOPED_TRACE(text);
            const FilterImportResult result = ImportFilterText(text, {elsewhere, elsewhere});
            ASSERT_TRUE(result.ok()) << result.error;
            const EqBands back = TakenBands(result.imports[0].fit);
            for (std::size_t b = 0; b < bands.size(); ++b) {
                ASSERT_EQ(back[b].gain, bands[b].gain) << "band " << b + 1;
                ASSERT_EQ(back[b].frequency, bands[b].frequency) << "band " << b + 1;
                ASSERT_EQ(back[b].q, bands[b].q) << "band " << b + 1;
                // No written value may fall outside the grid when read back, or a clamp would
                // change the band.
                ASSERT_FALSE(result.imports[0].fit.bands[b].clamped.any()) << "band " << b + 1;
            }
        }
}

TEST(FilterWriter, ABypassedExportImportsAsTheBandsItHolds)
{
    // A bypassed equaliser still holds its bands: the export keeps them, and reading it back
    // sets them, not eleven flat bands.
    const EqBands bands = SampleBands();
    // None of the sample's bands has gain 70, so a band left at the current values would fail the
    // gain check.
    EqBands current{};
    current.fill({70, 200, 30});
    for (const std::string& text : {WriteRewFilters(bands, true), WriteApoFilters(bands, true)}) {
        const FilterImportResult result = ImportFilterText(text, {current, current});
        ASSERT_TRUE(result.ok()) << result.error;
        const EqBands back = TakenBands(result.imports[0].fit);
        for (std::size_t b = 0; b < bands.size(); ++b) {
            EXPECT_EQ(back[b].gain, bands[b].gain) << "band " << b + 1;
            EXPECT_EQ(back[b].frequency, bands[b].frequency) << "band " << b + 1;
        }
    }
}

} // namespace
} // namespace veltra::filters
