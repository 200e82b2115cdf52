#pragma once
// What a download will send: the blocks cut from its source, or why nothing may be sent.
// A plan is made before anything goes to the amplifier, so a refused source never starts a
// download (not even the download start command).
#include "upgrade/BlockPayloads.h"
#include "upgrade/FirmwareImage.h"
#include "upgrade/UpgradeTexts.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace veltra::upgrade {

inline constexpr std::size_t kHexImageOrigin = 0x4000; // firmware starts here in the image
inline constexpr std::size_t kBinaryImageMax = 165536; // largest binary firmware file
inline constexpr std::size_t kDatabaseBytes = 6297;    // bytes of the database file sent
inline constexpr std::uint32_t kDatabaseTotal = 197;   // N: 6297 / 32 rounded up
inline constexpr std::size_t kDatabaseFrames = 198;    // blocks 0..N, the last all zeros

struct DownloadPlan
{
    std::vector<Block> blocks;          // empty for an empty image
    std::optional<UserMessage> refusal; // set: send nothing at all

    bool refused() const { return refusal.has_value(); }
};

// Firmware from a loaded HEX image: blocks from offset 0x4000, N from the next address.
// A file that was not accepted, or has no data from 0x4000 on, is refused: a download of
// nothing would report success while the amplifier waits in its boot loader.
DownloadPlan planHexDownload(const FirmwareLoad& load);

// What the amplifier last said it runs, for the words of a refusal.
enum class AmplifierProgram
{
    Unknown,
    Application,
    BootLoader
};

// The message for a refused HEX download: the file, the reason (with the line of a rejected
// record), what became of the amplifier (nothing was sent to it) and what to do next.
UserMessage hexRefusalMessage(const std::string& file, const FirmwareLoad& load,
                              const DownloadPlan& plan, AmplifierProgram program);

// Firmware from the contents of the binary file; a missing file is an empty image.
DownloadPlan planBinaryDownload(const std::vector<std::uint8_t>& fileBytes);
DownloadPlan planBinaryDownloadFile(const std::filesystem::path& path);

// The effect database: the first 6297 bytes of the file (zeros where it is shorter or
// missing) as 198 blocks.
std::vector<Block> databaseBlocks(const std::vector<std::uint8_t>& fileBytes);
DownloadPlan planDatabaseDownloadFile(const std::filesystem::path& path);

} // namespace veltra::upgrade
