#include "upgrade/HexLineReader.h"

#include "protocol/HexDigit.h"

#include "upgrade/UpgradeTexts.h"

#include <algorithm>
#include <cstdio>

namespace veltra::upgrade {

namespace {

constexpr std::string_view kEndRecord = ":00000001FF";

// Value of the digit pair starting at 1-based character position `pos`. Characters past the
// end of the line count as absent (a short line reads as zeros); returns -1 for a character
// that is not a hexadecimal digit.
int pairAt(std::string_view line, std::size_t pos)
{
    int value = 0;
    for (std::size_t i = pos - 1; i < pos + 1; ++i) {
        if (i >= line.size())
            break;
        const int d = veltra::HexDigitValue(line[i]);
        if (d < 0)
            return -1;
        value = value * 16 + d;
    }
    return value;
}

} // namespace

HexLine readHexLine(std::string_view line, std::uint32_t base)
{
    HexLine out;
    out.base = base;
    if (line == kEndRecord) {
        out.kind = HexLine::Kind::End;
        return out;
    }
    if (line.empty() || line.front() != ':') {
        out.kind = HexLine::Kind::NotHex;
        return out;
    }

    // A garbage character inside the checked pairs fails the check as well: accepting it as
    // zero could store bytes the file never meant.
    const int n = pairAt(line, 2);
    if (n < 0) {
        out.kind = HexLine::Kind::BadChecksum;
        return out;
    }
    unsigned sum = 0;
    for (int k = 0; k < n + 5; ++k) {
        const int value = pairAt(line, 2 + 2 * std::size_t(k));
        if (value < 0) {
            out.kind = HexLine::Kind::BadChecksum;
            return out;
        }
        sum += unsigned(value);
    }
    if (sum % 256 != 0) {
        out.kind = HexLine::Kind::BadChecksum;
        return out;
    }

    const int type = pairAt(line, 8);
    if (type > 1) {
        // Only the low byte of the upper address counts; a record too short to hold it
        // (outside the checked pairs) reads as 0 like any missing pair.
        if (type == 4)
            out.base = std::uint32_t(std::max(pairAt(line, 12), 0)) * 65536u;
        return out;
    }
    if (n == 0)
        return out;

    out.kind = HexLine::Kind::Data;
    out.address = base + std::uint32_t(pairAt(line, 4)) * 256u + std::uint32_t(pairAt(line, 6));
    out.bytes.reserve(std::size_t(n));
    for (int k = 0; k < n; ++k)
        out.bytes.push_back(std::uint8_t(pairAt(line, 10 + 2 * std::size_t(k))));
    return out;
}

std::string hexByteStatus(std::uint32_t address)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%X", unsigned(address));
    return std::string(digits) + "  Bytes";
}

HexScan scanHexText(std::string_view text, const HexDataSink& sink)
{
    HexScan scan;
    std::uint32_t base = 0;
    std::size_t pos = 0;
    std::size_t lineNumber = 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        pos = end;
        if (pos < text.size() && text[pos] == '\r')
            ++pos;
        if (pos < text.size() && text[pos] == '\n')
            ++pos;
        ++lineNumber;

        const HexLine read = readHexLine(line, base);
        base = read.base;
        switch (read.kind) {
        case HexLine::Kind::End:
            scan.outcome = HexScan::Outcome::EndRecord;
            return scan;
        case HexLine::Kind::NotHex:
            scan.outcome = HexScan::Outcome::NotHex;
            scan.line = lineNumber;
            scan.status = text::kHexNotIntel;
            return scan;
        case HexLine::Kind::BadChecksum:
            scan.outcome = HexScan::Outcome::BadChecksum;
            scan.line = lineNumber;
            scan.status = text::kHexChecksum;
            return scan;
        case HexLine::Kind::Data:
            if (sink && !sink(read.address, read.bytes)) {
                scan.outcome = HexScan::Outcome::OutOfRange;
                scan.line = lineNumber;
                scan.status = text::kHexAddressOutOfRange;
                return scan;
            }
            ++scan.dataRecords;
            scan.status = hexByteStatus(read.address + std::uint32_t(read.bytes.size()) - 1);
            break;
        case HexLine::Kind::Nothing:
            break;
        }
    }
    scan.outcome = HexScan::Outcome::EndOfText;
    return scan;
}

} // namespace veltra::upgrade
