#pragma once
// Report lengths from a raw HID report descriptor, as the device declares them.
// hidapi on Linux gives no capability query, so we read the descriptor from sysfs.
#include <cstdint>
#include <vector>

namespace veltra {

struct ReportLengths
{
    uint16_t input = 0;   // longest input report, report-number byte included
    uint16_t output = 0;  // longest output report, report-number byte included
    uint16_t feature = 0; // longest feature report, report-number byte included
    uint16_t usagePage = 0;
    uint16_t usage = 0;
};

// Lengths are the bits of each report summed per report id, rounded up to bytes,
// plus one byte for the report number (always present on the wire we hand upwards).
ReportLengths ParseReportDescriptor(const std::vector<uint8_t>& descriptor);

} // namespace veltra
