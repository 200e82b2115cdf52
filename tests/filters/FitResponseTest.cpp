// The figures the preview shows: the curve the file asks for, by the usual biquad formulas,
// and how far the amplifier's bands miss it, each checked against a computation of its own.
// The amplifier's peaking section is built here as the textbook allpass-based peaking filter,
// H(z) = (1 + A)/2 + (1 - A)/2 AP(z), evaluated as a complex transfer function; the file's
// filters are built from the cookbook formulas and evaluated as |N(e^jw)|^2 / |D(e^jw)|^2
// written out in cosines; the taken values are read off the scales by hand.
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

// Magnitude in dB at f of the amplifier's peaking section at 44100 Hz. The bandwidth parameter
// of the allpass is (2kQ - sin w0) / (2kQ + sin w0) with k = A for a cut and 1 for a boost, so
// a cut narrows with its depth.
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

// A file filter by the cookbook: type, Fc, gain, Q, or the shelf slope S when q is 0.
struct Cook
{
    const char* type;
    double frequencyHz, gainDb, q, slope;
};

double CookDb(const Cook& c, double f, double fs)
{
    const double pi = std::numbers::pi;
    const double w0 = 2 * pi * c.frequencyHz / fs;
    const double cs = std::cos(w0), sn = std::sin(w0);
    const double A = std::pow(10.0, c.gainDb / 40);
    const double alpha =
        c.q > 0 ? sn / (2 * c.q) : sn / 2 * std::sqrt((A + 1 / A) * (1 / c.slope - 1) + 2);
    const std::string type = c.type;
    double b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
    if (type == "PK") {
        b0 = 1 + alpha * A, b1 = -2 * cs, b2 = 1 - alpha * A;
        a0 = 1 + alpha / A, a1 = -2 * cs, a2 = 1 - alpha / A;
    } else if (type == "LS") {
        const double r = 2 * std::sqrt(A) * alpha;
        b0 = A * ((A + 1) - (A - 1) * cs + r), b1 = 2 * A * ((A - 1) - (A + 1) * cs);
        b2 = A * ((A + 1) - (A - 1) * cs - r), a0 = (A + 1) + (A - 1) * cs + r;
        a1 = -2 * ((A - 1) + (A + 1) * cs), a2 = (A + 1) + (A - 1) * cs - r;
    } else if (type == "HS") {
        const double r = 2 * std::sqrt(A) * alpha;
        b0 = A * ((A + 1) + (A - 1) * cs + r), b1 = -2 * A * ((A - 1) + (A + 1) * cs);
        b2 = A * ((A + 1) + (A - 1) * cs - r), a0 = (A + 1) - (A - 1) * cs + r;
        a1 = 2 * ((A - 1) - (A + 1) * cs), a2 = (A + 1) - (A - 1) * cs - r;
    } else if (type == "LP") {
        b0 = (1 - cs) / 2, b1 = 1 - cs, b2 = (1 - cs) / 2;
        a0 = 1 + alpha, a1 = -2 * cs, a2 = 1 - alpha;
    } else if (type == "HP") {
        b0 = (1 + cs) / 2, b1 = -(1 + cs), b2 = (1 + cs) / 2;
        a0 = 1 + alpha, a1 = -2 * cs, a2 = 1 - alpha;
    } else if (type == "HP1") {
        const double k = std::tan(w0 / 2);
        b0 = 1, b1 = -1, a0 = k + 1, a1 = k - 1;
    }
    const double w = 2 * pi * f / fs;
    auto power = [&](double x0, double x1, double x2) {
        return x0 * x0 + x1 * x1 + x2 * x2 + 2 * (x0 * x1 + x1 * x2) * std::cos(w) +
               2 * x0 * x2 * std::cos(2 * w);
    };
    return 10 * std::log10(power(b0, b1, b2) / power(a0, a1, a2));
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

FilterImportResult Import(const std::string& text)
{
    return ImportFilterText(text, {FlatBands(), FlatBands()});
}

TEST(AskedCurve, EveryFilterOfTheFileFollowsTheCookbook)
{
    const struct
    {
        std::string line;
        Cook cook;
        double rate;
    } cases[] = {
        {"Filter: ON PK Fc 63 Hz Gain -4.5 dB Q 4.32", {"PK", 63, -4.5, 4.32, 0}, 48000},
        {"Filter: ON PK Fc 1000 Hz Gain 10 dB BW/60 60",
         {"PK", 1000, 10, std::sqrt(2.0), 0},
         48000},
        {"Filter: ON LS Fc 80 Hz Gain 3 dB", {"LS", 80, 3, 0, 1}, 48000},
        {"Filter: ON LS 6dB Fc 200 Hz Gain -6 dB", {"LS", 200, -6, 0, 0.5}, 48000},
        {"Filter: ON LSC Fc 120 Hz Gain 5 dB Q 0.9", {"LS", 120, 5, 0.9, 0}, 48000},
        {"Filter: ON HS Fc 8 kHz Gain -2 dB", {"HS", 8000, -2, 0, 1}, 48000},
        {"Filter: ON HSC 9dB Fc 4000 Hz Gain 6 dB", {"HS", 4000, 6, 0, 0.75}, 48000},
        {"Filter: ON HS Fc 3000 Hz Gain 4 dB Q 2", {"HS", 3000, 4, 2, 0}, 48000},
        {"Filter: ON LP Fc 5000 Hz", {"LP", 5000, 0, std::sqrt(0.5), 0}, 48000},
        {"Filter: ON HPQ Fc 40 Hz Q 1.3", {"HP", 40, 0, 1.3, 0}, 48000},
        {"Filter: ON HP1 Fc 100 Hz", {"HP1", 100, 0, 0, 0}, 48000},
        {"Sample rate: 44100 Hz\nFilter: ON PK Fc 15000 Hz Gain -8 dB Q 2",
         {"PK", 15000, -8, 2, 0},
         44100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // A peaking filter keeps the file importable; it is far from the filter under test.
        const bool peaking = std::string(c.cook.type) == "PK";
        const std::string file =
            c.line + (peaking ? "" : "\nFilter: ON PK Fc 1000 Hz Gain 0.00001 dB Q 1") + "\n";
        const FilterImportResult result = Import(file);
        ASSERT_TRUE(result.ok()) << result.error;
        const CurveDb& asked = result.imports[0].response.asked;
        double largest = 0;
        for (int k = 0; k <= 300; ++k) {
            const double expected = CookDb(c.cook, PointHz(k), c.rate);
            ASSERT_NEAR(asked[std::size_t(k)], expected, 0.05) << "point " << k;
            largest = std::max(largest, std::fabs(expected));
        }
        EXPECT_GT(largest, 1.0) << "each case must shape the curve to tell right from wrong";
    }
}

TEST(FitResponse, LargestDifferenceAgreesWithAnIndependentComputation)
{
    const struct
    {
        const char* what;
        std::string file;
        std::vector<Cook> asked;
        std::vector<Peak> taken; // from the table, 0.2 dB steps and Q = q / 10 + 0.25
    } cases[] = {
        {"a measured room with a shelf, clamped values and a Q below the range",
         "Filter  1: ON  PK       Fc  2470.0 Hz  Gain   3.14 dB  Q  1.070\n"
         "Filter  2: ON  LS 12dB  Fc    80.0 Hz  Gain   4.00 dB\n"
         "Filter  3: ON  PK       Fc    63.0 Hz  Gain  -7.35 dB  Q  4.330\n"
         "Filter  4: ON  PK       Fc 12000.0 Hz  Gain   2.22 dB  Q  0.520\n"
         "Filter  5: ON  PK       Fc   147.0 Hz  Gain -12.60 dB  Q  8.130\n",
         {{"PK", 2470, 3.14, 1.07, 0},
          {"LS", 80, 4, 0, 1},
          {"PK", 63, -7.35, 4.33, 0},
          {"PK", 12000, 2.22, 0.52, 0},
          {"PK", 147, -12.6, 8.13, 0}},
         {{63, -7.4, 4.35}, {147, -10, 8.15}, {2438, 3.2, 1.05}, {11980, 2.2, 0.65}}},
        {"a deep cut on the grid: the amplifier's band is narrower than the file's",
         "Filter: ON PK Fc 1000 Hz Gain -10 dB Q 1.45\n",
         {{"PK", 1000, -10, 1.45, 0}},
         {{1000, -10, 1.45}}},
        {"the shelf file: the shelves are asked for, not taken",
         "Filter 1: ON LS Fc 80 Hz Gain 3 dB\n"
         "Filter 2: ON HS Fc 8000 Hz Gain -2 dB\n"
         "Filter 3: ON PK Fc 1000 Hz Gain -3 dB Q 1.45\n",
         {{"LS", 80, 3, 0, 1}, {"HS", 8000, -2, 0, 1}, {"PK", 1000, -3, 1.45, 0}},
         {{1000, -3, 1.45}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FilterImportResult result = Import(c.file);
        ASSERT_TRUE(result.ok()) << result.error;
        const FitResponse& response = result.imports[0].response;

        double largest = 0;
        for (int k = 0; k <= 300; ++k) {
            double asked = 0;
            for (const Cook& cook : c.asked)
                asked += CookDb(cook, PointHz(k), 48000);
            const double taken = SumDb(c.taken, PointHz(k));
            largest = std::max(largest, std::fabs(asked - taken));
            ASSERT_NEAR(response.asked[std::size_t(k)], asked, 0.05) << "point " << k;
            ASSERT_NEAR(response.taken[std::size_t(k)], taken, 0.01) << "point " << k;
        }
        EXPECT_NEAR(response.largestDifferenceDb, largest, 0.05);
        EXPECT_GT(largest, 0.3) << "each case must cost something to tell right from wrong";
    }
}

TEST(FitResponse, TheShelfFileMissesByAboutThreeDecibelsAtTwentyHertz)
{
    const FilterImportResult result = Import("Filter 1: ON LS Fc 80 Hz Gain 3 dB\n"
                                             "Filter 2: ON HS Fc 8000 Hz Gain -2 dB\n"
                                             "Filter 3: ON PK Fc 1000 Hz Gain 0.2 dB Q 1.45\n");
    ASSERT_TRUE(result.ok()) << result.error;
    const FitResponse& response = result.imports[0].response;
    EXPECT_NEAR(response.largestDifferenceDb, 3.0, 0.05);
    EXPECT_NEAR(response.largestAtHz(), 20, 0.5);
}

TEST(FitResponse, TheLargestDifferenceLiesWhereAClampedBoostWasAsked)
{
    const FilterImportResult result = Import("Filter: ON PK Fc 500 Hz Gain 16 dB Q 6\n");
    ASSERT_TRUE(result.ok()) << result.error;
    const FitResponse& response = result.imports[0].response;
    EXPECT_TRUE(result.imports[0].fit.bands[0].clamped.gain);
    // The boost is held at +10 dB: 6 dB short at its centre.
    EXPECT_NEAR(response.largestDifferenceDb, 6, 0.5);
    EXPECT_NEAR(response.largestAtHz(), 500, 15);
}

} // namespace
} // namespace veltra::filters
