#include "upgrade/FirmwareImage.h"

#include "upgrade/FileBytes.h"
#include "upgrade/UpgradeTexts.h"

#include <algorithm>

namespace veltra::upgrade {

FirmwareLoad loadFirmwareImage(std::string_view hexText)
{
    FirmwareLoad load;
    FirmwareImage& image = load.image;
    load.scan =
        scanHexText(hexText, [&image](std::uint32_t address, std::span<const std::uint8_t> bytes) {
            if (address > kFirmwareImageSize || bytes.size() > kFirmwareImageSize - address)
                return false;
            std::copy(bytes.begin(), bytes.end(), image.bytes.begin() + address);
            // The image ends after its highest data byte, wherever that record stands
            // in the file: a file whose last record is not its highest would
            // otherwise be programmed short and the amplifier restarted into it.
            image.nextAddress = std::max(image.nextAddress, address + std::uint32_t(bytes.size()));
            return true;
        });
    return load;
}

FirmwareLoad loadFirmwareImageFile(const std::filesystem::path& path)
{
    // A missing file is not created: an empty one next to the tool would only look like a
    // firmware the next time. The size limit keeps a wrong file from being read whole.
    const FileRead read = readFileBytes(path, kMaxHexFile);
    const auto refused = [](HexScan::Outcome outcome, const char* status) {
        FirmwareLoad load;
        load.scan.outcome = outcome;
        load.scan.status = status;
        return load;
    };
    if (read.outcome == FileRead::Outcome::Missing)
        return refused(HexScan::Outcome::Missing, text::kHexMissing);
    if (read.outcome == FileRead::Outcome::Failed)
        return refused(HexScan::Outcome::Unreadable, text::kHexUnreadable);
    if (read.bytes.size() > kMaxHexFile)
        return refused(HexScan::Outcome::Unreadable, text::kHexTooLarge);
    if (read.bytes.empty())
        return refused(HexScan::Outcome::Empty, text::kHexFileEmpty);
    return loadFirmwareImage(
        std::string_view(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size()));
}

} // namespace veltra::upgrade
