#pragma once
// Payloads of the boot loader's block protocol: firmware blocks, effect database blocks,
// the read request and the small fixed commands.
#include <array>
#include <cstdint>
#include <vector>

namespace veltra::upgrade {

inline constexpr std::size_t kBlockBytes = 32;
using Block = std::array<std::uint8_t, kBlockBytes>;

// The staging table holds 5001 blocks; an image needing more is refused.
inline constexpr std::size_t kMaxBlocks = 5001;
inline constexpr std::uint32_t kFlashBlockBase = 0x08004000; // block 0 of the firmware
inline constexpr std::size_t kBlockPayloadSize = 51;
using BlockPayload = std::array<std::uint8_t, kBlockPayloadSize>;

// Fixed commands (payloads).
inline constexpr std::array<std::uint8_t, 3> kDownloadStart = {0x05, 0xA0, 0x07};
inline constexpr std::array<std::uint8_t, 3> kRestart = {0x05, 0xA0, 0xFD};
inline constexpr std::array<std::uint8_t, 2> kVersionQuery = {0x05, 0x0B};
inline constexpr std::array<std::uint8_t, 3> kBlockAccepted = {0x05, 0x2F, 0xFF};
inline constexpr std::array<std::uint8_t, 3> kFirmwareBlockFailed = {0x05, 0x2F, 0xFC};
inline constexpr std::array<std::uint8_t, 3> kDatabaseBlockRepeat = {0x05, 0x2F, 0x00};

// Blocks needed for an image of `length` bytes: rounded up; none for 0 or less.
std::size_t blockCount(std::int64_t length);

// Firmware block write 05 A0 01: total N, running sequence number (from 1), start address
// 0x08004000 + 32 x index, end address start + 31, then the 32 data bytes.
BlockPayload firmwareBlockPayload(std::uint32_t total, std::uint32_t sequence,
                                  std::uint32_t blockIndex, const Block& data);

// Database block write 05 2F 01: same layout with serial-flash offsets 32 x index.
BlockPayload databaseBlockPayload(std::uint32_t total, std::uint32_t sequence,
                                  std::uint32_t blockIndex, const Block& data);

// Read request 05 A0 00, start 0x08000000, end 0x08020000 (11 bytes).
std::array<std::uint8_t, 11> readRequestPayload();

// Cuts `count` blocks out of `bytes` from `origin`; bytes past the end read as zero.
std::vector<Block> cutBlocks(const std::vector<std::uint8_t>& bytes, std::size_t origin,
                             std::size_t count);

// Reply tests on a payload (first bytes; longer payloads match too).
bool startsWith(const std::vector<std::uint8_t>& payload, const std::array<std::uint8_t, 3>& head);

} // namespace veltra::upgrade
