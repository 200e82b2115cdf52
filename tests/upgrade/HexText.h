/*
 * Builds the text of Intel HEX records and numbered byte runs. dataRecord and linearRecord only
 * choose the record type and pass through hexRecord, which lays out count, big-endian address,
 * type and data and then appends the checksum.
 */
#pragma once
// Builds Intel HEX records with correct checksums for the upgrade tests.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

inline std::string hexRecord(std::uint8_t type, std::uint16_t address,
                             const std::vector<std::uint8_t>& data)
{
    std::vector<std::uint8_t> bytes{std::uint8_t(data.size()), std::uint8_t(address >> 8),
                                    std::uint8_t(address), type};
    bytes.insert(bytes.end(), data.begin(), data.end());
    unsigned sum = 0;
    for (std::uint8_t b : bytes)
        sum += b;
    // The checksum makes all bytes of the record sum to zero mod 256. For linearRecord(0x0800) the
    // bytes 02 00 00 04 08 00 sum to 0x0E, giving F2. A sum whose low byte is 00 gives 0x100,
    // which the cast turns into 00.
    bytes.push_back(std::uint8_t(0x100 - (sum & 0xFF)));
    std::string line = ":";
    char pair[3];
    for (std::uint8_t b : bytes) {
        std::snprintf(pair, sizeof pair, "%02X", b);
        line += pair;
    }
    return line;
}

inline std::string dataRecord(std::uint16_t address, const std::vector<std::uint8_t>& data)
{
    return hexRecord(0, address, data);
}

// Extended linear address record with the given upper address (e.g. 0x0801).
inline std::string linearRecord(std::uint16_t upper)
{
    return hexRecord(4, 0, {std::uint8_t(upper >> 8), std::uint8_t(upper)});
}

// Byte i is first + i, wrapping past 255.
inline std::vector<std::uint8_t> countingBytes(std::size_t n, std::uint8_t first = 1)
{
    std::vector<std::uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = std::uint8_t(first + i);
    return v;
}
