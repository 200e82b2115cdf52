// Fitting the bands to the asked curve: over filter files of every kind the fitted bands miss the
// file by no more than the copy does, and by half as much on average; the fitted values are
// values the bands can hold.
#include "filters/BandFitter.h"
#include "FlatBands.h"
#include "filters/FilterImport.h"

#include <gtest/gtest.h>

#include <string>

namespace veltra::filters {
namespace {

// Six files covering peaks, shelves, a high-pass and a boost beyond the range; each must fit at
// least as well as the plain copy of the file onto the bands.
TEST(BandFitter, FittedBandsMissTheFileByHalfAsMuchAsTheCopyOnAverage)
{
    const struct
    {
        const char* what;
        std::string file;
    } cases[] = {
        {"a room correction", "Filter  1: ON  PK  Fc 42.5 Hz  Gain -7.6 dB  Q 5.12\n"
                              "Filter  2: ON  PK  Fc 63.0 Hz  Gain -4.5 dB  Q 4.32\n"
                              "Filter  3: ON  PK  Fc 97.3 Hz  Gain -9.1 dB  Q 7.80\n"
                              "Filter  4: ON  PK  Fc 148 Hz  Gain 3.3 dB  Q 2.10\n"
                              "Filter  5: ON  PK  Fc 231 Hz  Gain -5.2 dB  Q 3.60\n"
                              "Filter  6: ON  PK  Fc 2470 Hz  Gain 2.1 dB  Q 1.07\n"},
        {"deep narrow cuts", "Filter: ON PK Fc 55 Hz Gain -15 dB Q 9\n"
                             "Filter: ON PK Fc 120 Hz Gain -12 dB Q 12\n"
                             "Filter: ON PK Fc 380 Hz Gain -10 dB Q 8\n"},
        {"wide boosts", "Filter: ON PK Fc 60 Hz Gain 6 dB Q 0.4\n"
                        "Filter: ON PK Fc 3000 Hz Gain 4 dB BW Oct 2.5\n"},
        {"shelves around a peak", "Filter 1: ON LS Fc 80 Hz Gain 3 dB\n"
                                  "Filter 2: ON HS Fc 8000 Hz Gain -2 dB\n"
                                  "Filter 3: ON PK Fc 1000 Hz Gain -3 dB Q 1.41\n"},
        {"a tilt and a high-pass", "Filter 1: ON HPQ Fc 25 Hz Q 0.7\n"
                                   "Filter 2: ON HSC 6dB Fc 2000 Hz Gain -4 dB\n"
                                   "Filter 3: ON PK Fc 180 Hz Gain -6 dB Q 3\n"},
        {"a boost beyond the range", "Filter: ON PK Fc 500 Hz Gain 14 dB Q 2\n"
                                     "Filter: ON PK Fc 5000 Hz Gain -3 dB Q 0.5\n"},
    };
    // ratios sums fitted / copy over the cases; its mean must be at most 0.5, while each single
    // case only has to be no worse than the copy.
    double ratios = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Flat() gives the bands before the import; FitImport then adds fitted bands and
        // fittedResponse next to the copied ones.
        FilterImportResult result = ImportFilterText(c.file, Flat());
        ASSERT_TRUE(result.ok()) << result.error;
        FilterImport& import = result.imports[0];
        FitImport(import);
        ASSERT_TRUE(import.fitted);
        const double copy = import.response.largestDifferenceDb;
        const double fitted = import.fittedResponse.largestDifferenceDb;
        // The 1e-9 allows for rounding, so a fit that finds nothing better may equal the copy.
        EXPECT_LE(fitted, copy + 1e-9) << "copy " << copy << " dB, fitted " << fitted << " dB";
        // Measuring the fitted bands again must give the largest difference already stored in
        // fittedResponse.
        EXPECT_NEAR(MeasureFit(import.response.asked, *import.fitted).largestDb, fitted, 1e-9);
        for (const EqBandValues& band : *import.fitted) {
            // These limits match the clamping in FilterFitTest: frequency index at least 17, gain
            // byte 0 to 100, Q index 4 to 100.
            EXPECT_GE(band.frequency, 17);
            EXPECT_LE(band.gain, 100);
            EXPECT_GE(band.gain, 0);
            EXPECT_GE(band.q, 4);
            EXPECT_LE(band.q, 100);
        }
        ratios += fitted / copy;
    }
    EXPECT_LE(ratios / std::size(cases), 0.5);
}

TEST(BandFitter, StoppingEarlyKeepsTheCopy)
{
    FilterImportResult result =
        ImportFilterText("Filter: ON PK Fc 55 Hz Gain -15 dB Q 9\n", Flat());
    ASSERT_TRUE(result.ok()) << result.error;
    const EqBands copied = TakenBands(result.imports[0].fit);
    int calls = 0;
    // The callback returns true to go on; on its first call calls becomes 1 and 1 < 1 is false, so
    // the fit must stop at once and give back the copied bands unchanged.
    const EqBands fitted = FitBands(result.imports[0].response.asked, copied, [&](double done) {
        EXPECT_GE(done, 0);
        EXPECT_LE(done, 1);
        return ++calls < 1;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(fitted, copied);
}

} // namespace
} // namespace veltra::filters
