// Importing from a file: only a regular file of at most 1 MiB is read, and nothing waits on a
// FIFO.
#include "filters/FilterImport.h"
#include "support/SpecialFiles.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace veltra::filters {
namespace {

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(FilterFile, ReadsARegularFileAndRefusesEverythingElse)
{
    // Made first, so it covers the FIFO import further down.
    HangGuard guard;
    TempFolder dir;
    const std::string filters = "Filter 1: ON PK Fc 100 Hz Gain -3 dB Q 1.41\n"
                                "Filter 2: ON HS Fc 8000 Hz Gain 2 dB\n";
    WriteBytes(dir.file("room.txt"), filters);
    std::string binary;
    // All 256 byte values, nulls and control bytes included, make a file that must be refused as
    // not text.
    for (int i = 0; i < 256; ++i)
        binary += char(i);
    WriteBytes(dir.file("binary.bin"), binary);
    std::string large = filters;
    // Padded with spaces to one byte over MaxFilterTextBytes, so only its size can cause the
    // refusal.
    large.resize(MaxFilterTextBytes + 1, ' ');
    WriteBytes(dir.file("large.txt"), large);
    ASSERT_TRUE(MakeFifo(dir.file("fifo")));
    ASSERT_TRUE(MakeLink(dir.file("room.txt"), dir.file("link.txt")));

    const struct
    {
        std::string name;
        std::string error; // empty: read
    } cases[] = {
        {"room.txt", ""},
        {"link.txt", ""},
        {"binary.bin", "The file is not a text file."},
        {"large.txt", "The file is larger than 1 MiB; filter files are far smaller."},
        {"fifo", "Not a regular file: " + dir.file("fifo")},
        {"", "Not a regular file: " + dir.file("")},
        {"missing.txt", "Cannot open " + dir.file("missing.txt") + ": No such file or directory"},
    };
    // Every band starts at frequency 50, gain 100 and Q 14, so a changed band 0 frequency of 60
    // shows the 100 Hz filter was fitted.
    EqBands current{};
    current.fill({50, 100, 14});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FilterImportResult result = ImportFilterFile(dir.file(c.name), {current, current});
        EXPECT_EQ(result.error, c.error);
        if (c.error.empty()) {
            ASSERT_EQ(result.imports[0].text.peaking.size(), 1u);
            ASSERT_EQ(result.imports[0].text.notTaken.size(), 1u);
            EXPECT_EQ(result.imports[0].text.notTaken[0].line, 2);
            EXPECT_EQ(result.imports[0].fit.bands[0].taken.frequency, 60);
        } else {
            // An error must leave no imports at all.
            EXPECT_TRUE(result.imports.empty());
        }
    }
}

} // namespace
} // namespace veltra::filters
