#pragma once
// The inspector's words for an image: one line per field, grouped in
// sections. "show" prints them, "diff" compares two images line by line.
#include "tools/ImageFile.h"

#include <string>
#include <vector>

namespace veltra::tools {

struct ReportLine
{
    std::string section; // "System", "Slot 3 (preset 3), group 1 (CH2)", ...
    std::string name;    // "Master volume", "Band 4", "Limiter", ...
    std::string value;   // "60", "1000(Hz) -2.4(dB) 0.65(Q)", ...
};

std::vector<ReportLine> DescribeImage(const DecodedImage& image);

// Sections as headings, fields indented below them.
std::string FormatShow(const std::vector<ReportLine>& lines);

// "section, name: valueA -> valueB" for every field that differs (empty when
// none does). Both lists come from DescribeImage, so they line up.
std::string FormatDiff(const std::vector<ReportLine>& a, const std::vector<ReportLine>& b);

// Text shown for a 16-byte name: trailing fill bytes left out, other
// control bytes (C0, DEL and C1) as \xNN, a backslash as two, in quotes.
std::string QuotedName(const std::string& bytes);

} // namespace veltra::tools
