// The import's report and the export's text, over the filter-import module.
#include "filters/FilterWriter.h"
#include "filters/ImportReport.h"
#include "support/TypicalParameters.h"

#include <gtest/gtest.h>

namespace veltra::filters {
namespace {

TEST(ImportReport, ImportReportShowsEachBandAndWhatWasLeftOut)
{
    // The typical parameters' first group gives the starting bands for both channels.
    const GroupParameters channel = test::TypicalParameters().groups[0];
    const auto result = filters::ImportFilterText("Preamp: -6 dB\n"
                                                  "Filter 1: ON PK Fc 100 Hz Gain -3.0 dB Q 1.41\n"
                                                  "Filter 2: ON LS Fc 80 Hz Gain 2 dB Q 0.7\n"
                                                  "Filter 3: ON PK Fc 30000 Hz Gain 12 dB Q 2\n",
                                                  {channel.bands, channel.bands});
    // Stops here so imports[0] is never read from a failed import; the error text is printed.
    ASSERT_TRUE(result.ok()) << result.error;
    const std::string report = ImportReport(result.imports[0], {0});
    for (const char* line :
         {"band  1  100 Hz  -3.0 dB  Q 1.45   file: 100 Hz  -3 dB  Q 1.41\n",
          "band  2  20000 Hz  10.0 dB  Q 2.05   file: 30000 Hz  12 dB  Q 2 (frequency out of "
          "range, gain out of range)\n",
          "band  3  1000 Hz  0.0 dB  Q 1.65   file: not in the file\n", "Not taken: line 3 (LS).\n",
          "Preamp -6 dB (line 1) is not applied: the bands have no overall gain.\n",
          "Largest difference from the file: "})
        EXPECT_NE(report.find(line), std::string::npos) << line << "\nin\n" << report;
}

// Writes a channel in each layout and reads it back; gain, frequency and Q of every band must come
// back exactly.
TEST(ImportReport, ExportReadsBackBandForBandInBothLayouts)
{
    GroupParameters channel = test::TypicalParameters().groups[1];
    // Two bands are changed so the round trip carries more than the typical values.
    channel.bands[0] = {38, 17, 100};
    channel.bands[10] = {100, 255, 4};
    for (const char* format : {"rew", "apo"}) {
        SCOPED_TRACE(format);
        const std::string text = filters::WriteChannelFilters(channel, format);
        const auto back =
            filters::ImportFilterText(text, {test::TypicalParameters().groups[0].bands,
                                             test::TypicalParameters().groups[0].bands});
        ASSERT_TRUE(back.ok()) << back.error;
        const filters::EqBands taken = filters::TakenBands(back.imports[0].fit);
        for (std::size_t b = 0; b < taken.size(); ++b) {
            EXPECT_EQ(taken[b].gain, channel.bands[b].gain) << b;
            EXPECT_EQ(taken[b].frequency, channel.bands[b].frequency) << b;
            EXPECT_EQ(taken[b].q, channel.bands[b].q) << b;
        }
    }
    // The layouts differ in spacing: rew pads the filter number and the ON field, while apo uses
    // single spaces.
    EXPECT_NE(filters::WriteChannelFilters(channel, "rew").find("Filter  1: ON  PK"),
              std::string::npos);
    EXPECT_NE(filters::WriteChannelFilters(channel, "apo").find("Filter 1: ON PK"),
              std::string::npos);
}

} // namespace
} // namespace veltra::filters
