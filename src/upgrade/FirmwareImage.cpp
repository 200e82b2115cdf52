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
    const FileRead read = readInputFile(path, kMaxHexFile);
    if (read.outcome == FileRead::Outcome::Missing)
        return loadFirmwareImage({});
    if (read.outcome == FileRead::Outcome::Failed || read.bytes.size() > kMaxHexFile) {
        FirmwareLoad load;
        load.scan.outcome = HexScan::Outcome::Unreadable;
        load.scan.status =
            read.outcome == FileRead::Outcome::Failed ? text::kHexUnreadable : text::kHexTooLarge;
        return load;
    }
    return loadFirmwareImage(
        std::string_view(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size()));
}

} // namespace veltra::upgrade
