#pragma once
// The identity message a socket HID device sends first on every connection:
// "VHID", then vendor, product, release, input length, output length, usage page
// and usage, each unsigned 16-bit little-endian (18 bytes).
#include "link/HidTransport.h"

#include <array>
#include <optional>

namespace veltra {

constexpr std::size_t kSocketHidIdentitySize = 18;

std::array<uint8_t, kSocketHidIdentitySize> EncodeSocketHidIdentity(const HidInterfaceInfo& info);
// Fills the identity fields of `info` from a received message; nullopt when the
// message is not a valid identity.
std::optional<HidInterfaceInfo> DecodeSocketHidIdentity(const uint8_t* data, std::size_t size);

} // namespace veltra
