#pragma once
// The firmware image loaded from the HEX file for programming.
#include "upgrade/HexLineReader.h"

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace veltra::upgrade {

inline constexpr std::size_t kFirmwareImageSize = 265536;
// A HEX file many times the image's size cannot be a firmware for this amplifier;
// the limit keeps a wrong file from being read whole into memory (the text says 64MB).
inline constexpr std::uintmax_t kMaxHexFile = 64u << 20;

struct FirmwareImage
{
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(kFirmwareImageSize, 0);
    // The address after the last byte of the last data record read (not the highest one);
    // 0 before any data.
    std::uint32_t nextAddress = 0;
};

struct FirmwareLoad
{
    FirmwareImage image;
    HexScan scan; // accepted() or the rejected line with its status text

    bool accepted() const { return scan.accepted(); }
};

// Loads HEX text into a fresh image. Loading stops at the end record. A data byte whose
// address lies beyond the image rejects the file at its line; nothing is written out of
// bounds.
FirmwareLoad loadFirmwareImage(std::string_view hexText);

// Loads the HEX file at `path`. A file that is missing, empty or cannot be read is not
// accepted (and nothing is created in its place).
FirmwareLoad loadFirmwareImageFile(const std::filesystem::path& path);

} // namespace veltra::upgrade
