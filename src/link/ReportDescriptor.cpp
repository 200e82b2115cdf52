/*
 * Walks a raw HID report descriptor item by item. Each Input, Output or Feature item adds the
 * current Report Size times Report Count to the bit sum of the current report id. The first Usage
 * item gives the usage page and usage.
 */
#include "link/ReportDescriptor.h"

#include <algorithm>
#include <map>

namespace veltra {

ReportLengths ParseReportDescriptor(const std::vector<uint8_t>& d)
{
    ReportLengths result;
    uint32_t reportSize = 0, reportCount = 0, reportId = 0;
    std::map<uint32_t, uint32_t> inputBits, outputBits, featureBits;
    bool topUsageSeen = false;
    uint32_t usagePage = 0;
    std::vector<std::pair<uint32_t, uint32_t>> globalStack;

    std::size_t i = 0;
    while (i < d.size()) {
        const uint8_t prefix = d[i];
        if (prefix == 0xFE) { // long item: skip it whole
            if (i + 1 >= d.size())
                break;
            // A long item is its prefix, a data-size byte, a tag byte and that many data bytes.
            i += 3 + d[i + 1];
            continue;
        }
        static const int sizes[4] = {0, 1, 2, 4};
        // The low two bits of the prefix code the data size, where code 3 means four bytes; the
        // value is read little-endian.
        const int size = sizes[prefix & 0x03];
        // A truncated item ends the walk, and lengths come from the items read so far.
        if (i + 1 + size > d.size())
            break;
        uint32_t value = 0;
        for (int k = 0; k < size; ++k)
            value |= static_cast<uint32_t>(d[i + 1 + k]) << (8 * k);
        const uint8_t tag = prefix & 0xFC;
        switch (tag) {
        case 0x80:
            // Reports declared before any Report ID item are summed under id 0.
            inputBits[reportId] += reportSize * reportCount;
            break; // Input
        case 0x90:
            outputBits[reportId] += reportSize * reportCount;
            break; // Output
        case 0xB0:
            featureBits[reportId] += reportSize * reportCount;
            break; // Feature
        case 0x04:
            usagePage = value;
            break; // Usage Page
        case 0x74:
            reportSize = value;
            break;
        case 0x94:
            reportCount = value;
            break;
        case 0x84:
            reportId = value;
            break;
        case 0xA4:
            // Push and Pop save and restore only Report Size and Report Count.
            globalStack.emplace_back(reportSize, reportCount);
            break; // Push
        case 0xB4: // Pop
            if (!globalStack.empty()) {
                std::tie(reportSize, reportCount) = globalStack.back();
                globalStack.pop_back();
            }
            break;
        case 0x08: // Usage: the first one names the top-level collection
            if (!topUsageSeen) {
                topUsageSeen = true;
                // A four-byte usage carries its page in the high half; a shorter one takes the
                // last Usage Page item.
                result.usagePage = static_cast<uint16_t>(size == 4 ? value >> 16 : usagePage);
                result.usage = static_cast<uint16_t>(value & 0xFFFF);
            }
            break;
        default:
            break;
        }
        i += 1 + size;
    }
    auto longest = [](const std::map<uint32_t, uint32_t>& bits) -> uint16_t {
        uint32_t most = 0;
        for (const auto& [id, count] : bits)
            most = std::max(most, count);
        // Report Size 8 with Report Count 64 gives 512 bits, (512+7)/8 = 64 bytes, plus 1 makes
        // 65. No bits gives 0, which HidapiBackend replaces with 65.
        return most == 0 ? 0 : static_cast<uint16_t>((most + 7) / 8 + 1);
    };
    result.input = longest(inputBits);
    result.output = longest(outputBits);
    result.feature = longest(featureBits);
    return result;
}

} // namespace veltra
