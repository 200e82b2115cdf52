// The figure the preview shows: how far the amplifier's bands miss the file's filters, checked
// against a computation of its own. The peaking section is built here as the textbook
// allpass-based peaking filter, H(z) = (1 + A)/2 + (1 - A)/2 AP(z), and evaluated as a complex
// transfer function; the taken values are read off the scales by hand.
#include "filters/FilterImport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

namespace veltra::filters {
namespace {

struct Peak
{
    double frequencyHz, gainDb, q;
};

// Magnitude in dB at f of a peaking section at 44100 Hz. The bandwidth parameter of the allpass
// is (2kQ - sin w0) / (2kQ + sin w0) with k = A for a cut and 1 for a boost, so a cut narrows
// with its depth.
double PeakDb(const Peak& p, double f)
{
    const double fs = 44100;
    const double a = std::pow(10.0, p.gainDb / 20);
    const double w0 = 2 * std::numbers::pi * p.frequencyHz / fs;
    const double k = a < 1 ? a : 1;
    const double r = (2 * k * p.q - std::sin(w0)) / (2 * k * p.q + std::sin(w0));
    const double d = -(1 + r) * std::cos(w0);
    const std::complex<double> z1 = std::polar(1.0, -2 * std::numbers::pi * f / fs);
    const std::complex<double> z2 = z1 * z1;
    const std::complex<double> allpass = (r + d * z1 + z2) / (1.0 + d * z1 + r * z2);
    return 20 * std::log10(std::abs((1 + a) / 2 + (1 - a) / 2 * allpass));
}

double SumDb(const std::vector<Peak>& peaks, double f)
{
    double sum = 0;
    for (const Peak& p : peaks)
        sum += PeakDb(p, f);
    return sum;
}

double PointHz(int k)
{
    return 20 * std::pow(10.0, k / 100.0);
}

// Bands before the import: all flat, so only the file's filters shape either curve.
EqBands FlatBands()
{
    EqBands bands{};
    bands.fill({50, 100, 14});
    return bands;
}

TEST(FitResponse, LargestDifferenceAgreesWithAnIndependentComputation)
{
    const struct
    {
        const char* what;
        std::string file;
        std::vector<Peak> asked;
        std::vector<Peak> taken; // from the table, 0.2 dB steps and Q = q / 10 + 0.25
    } cases[] = {
        {"a measured room with a shelf, clamped values and a Q below the range",
         "Filter  1: ON  PK       Fc  2470.0 Hz  Gain   3.14 dB  Q  1.070\n"
         "Filter  2: ON  LS 12dB  Fc    80.0 Hz  Gain   4.00 dB\n"
         "Filter  3: ON  PK       Fc    63.0 Hz  Gain  -7.35 dB  Q  4.330\n"
         "Filter  4: ON  PK       Fc 12000.0 Hz  Gain   2.22 dB  Q  0.520\n"
         "Filter  5: ON  PK       Fc   147.0 Hz  Gain -12.60 dB  Q  8.130\n",
         {{63, -7.35, 4.33}, {147, -12.6, 8.13}, {2470, 3.14, 1.07}, {12000, 2.22, 0.52}},
         {{63, -7.4, 4.35}, {147, -10, 8.15}, {2438, 3.2, 1.05}, {11980, 2.2, 0.65}}},
        {"a narrow boost between two table frequencies",
         "Filter: ON PK Fc 1014 Hz Gain 10 dB Q 9.97\n",
         {{1014, 10, 9.97}},
         {{1000, 10, 9.95}}}, // the step typing 1014 gives
        {"filters already on the grid",
         "Filter: ON PK Fc 1000 Hz Gain -3 dB Q 1.45\n"
         "Filter: ON PK Fc 20.5 Hz Gain 0.2 dB Q 0.65\n"
         "Filter: ON PK Fc 8000 Hz Gain 6.4 dB Q 3\n",
         {{20.5, 0.2, 0.65}, {1000, -3, 1.45}, {8000, 6.4, 3}},
         {{31.5, 0.2, 0.65}, {1000, -3, 1.45}, {8000, 6.4, 3.05}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FilterImportResult result = ImportFilterText(c.file, FlatBands());
        ASSERT_TRUE(result.ok()) << result.error;
        const FitResponse& response = result.import.response;

        double largest = 0;
        for (int k = 1; k <= 300; ++k) {
            const double asked = SumDb(c.asked, PointHz(k));
            const double taken = SumDb(c.taken, PointHz(k));
            largest = std::max(largest, std::fabs(asked - taken));
            ASSERT_NEAR(response.asked[std::size_t(k - 1)], asked, 0.01) << "point " << k;
            ASSERT_NEAR(response.taken[std::size_t(k - 1)], taken, 0.01) << "point " << k;
        }
        EXPECT_NEAR(response.largestDifferenceDb, largest, 0.01);
        EXPECT_GT(largest, 0.05) << "each case must cost something to tell right from wrong";
    }
}

TEST(FitResponse, ValuesTheBandsHoldExactlyCostNothing)
{
    const FilterImportResult result =
        ImportFilterText("Filter: ON PK Fc 1000 Hz Gain -3 dB Q 1.45\n"
                         "Filter: ON PK Fc 31.5 Hz Gain 10 dB Q 10.25\n"
                         "Filter: ON PK Fc 20000 Hz Gain -10 dB Q 0.65\n",
                         FlatBands());
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_LT(result.import.response.largestDifferenceDb, 1e-4);
    // The curves are real ones, not two empty ones.
    const auto peak =
        std::max_element(result.import.response.taken.begin(), result.import.response.taken.end());
    EXPECT_GT(*peak, 9.0f);
}

TEST(FitResponse, TheLargestDifferenceLiesWhereAClampedBoostWasAsked)
{
    const FilterImportResult result =
        ImportFilterText("Filter: ON PK Fc 500 Hz Gain 16 dB Q 6\n", FlatBands());
    ASSERT_TRUE(result.ok()) << result.error;
    const FitResponse& response = result.import.response;
    EXPECT_TRUE(result.import.fit.bands[0].clamped.gain);
    // The boost is held at +10 dB: 6 dB short at its centre.
    EXPECT_NEAR(response.largestDifferenceDb, 6, 0.5);
    EXPECT_NEAR(response.largestAtHz(), 500, 15);
}

} // namespace
} // namespace veltra::filters
