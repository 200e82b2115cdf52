/*
 * Packs and unpacks the 18-byte identity message: the "VHID" tag followed by seven 16-bit fields
 * at offsets 4 to 16, each written low byte first.
 */
#include "link/SocketHidIdentity.h"

#include <cstring>

namespace veltra {

namespace {
void put16(uint8_t* at, uint16_t value)
{
    at[0] = static_cast<uint8_t>(value & 0xFF);
    at[1] = static_cast<uint8_t>(value >> 8);
}
uint16_t get16(const uint8_t* at)
{
    // Low byte first: the bytes 0x34, 0x12 give 0x1234.
    return static_cast<uint16_t>(at[0] | (at[1] << 8));
}
} // namespace

std::array<uint8_t, kSocketHidIdentitySize> EncodeSocketHidIdentity(const HidInterfaceInfo& info)
{
    std::array<uint8_t, kSocketHidIdentitySize> message{};
    std::memcpy(message.data(), "VHID", 4);
    // This order must match the offsets the decoder reads: vendor at 4 through usage at 16.
    const uint16_t fields[] = {
        info.vendorId,           info.productId, info.release, info.inputReportLength,
        info.outputReportLength, info.usagePage, info.usage};
    for (std::size_t i = 0; i < 7; ++i)
        put16(message.data() + 4 + 2 * i, fields[i]);
    return message;
}

std::optional<HidInterfaceInfo> DecodeSocketHidIdentity(const uint8_t* data, std::size_t size)
{
    // The size must match exactly, so a longer message is refused as well; the size test runs
    // first so memcmp always has four bytes to read.
    if (size != kSocketHidIdentitySize || std::memcmp(data, "VHID", 4) != 0)
        return std::nullopt;
    HidInterfaceInfo info;
    info.vendorId = get16(data + 4);
    info.productId = get16(data + 6);
    info.release = get16(data + 8);
    info.inputReportLength = get16(data + 10);
    info.outputReportLength = get16(data + 12);
    info.usagePage = get16(data + 14);
    info.usage = get16(data + 16);
    if (info.inputReportLength == 0)
        return std::nullopt; // a device that cannot send reports is no device
    return info;
}

} // namespace veltra
