/*
 * Loads a parameter image file and decodes its first sector into system values, the stamp, the
 * preset names and each slot's group settings. ShortFileWarning reports a file shorter than a
 * transfer.
 */
#include "tools/ImageFile.h"

#include "files/SafeFile.h"
#include "store/ImageDecode.h"

#include <algorithm>
#include <filesystem>
#include <span>

namespace veltra::tools {

using namespace layout;

FileResult ReadImageFile(const std::string& path, std::vector<std::uint8_t>& bytes)
{
    std::error_code error;
    // When the path is a regular file, its size is checked before anything is read, so an
    // oversized file fails without being loaded. If the filesystem query errors, is_regular_file
    // answers false and the check is skipped.
    if (std::filesystem::is_regular_file(path, error) &&
        std::filesystem::file_size(path, error) > kFlashSize)
        return FileResult::Failure(path + " is not a parameter image: it is larger than the " +
                                   std::to_string(kFlashSize) + "-byte flash");
    const FileResult read = ReadWholeFile(path, bytes, /*missingIsEmpty=*/false, kFlashSize);
    // An empty file reads without error but holds no image.
    if (read && bytes.empty())
        return FileResult::Failure(path + " is not a parameter image: the file is empty");
    return read;
}

std::string ShortFileWarning(const std::string& path, std::size_t size)
{
    if (size >= kTransferSize)
        return {};
    // For example, a 4000-byte file names addresses 4000 to kTransferSize - 1.
    return "warning: " + path + " has " + std::to_string(size) + " bytes, fewer than the " +
           std::to_string(kTransferSize) + " of an image: addresses " + std::to_string(size) +
           " to " + std::to_string(kTransferSize - 1) + " are missing and read as 0";
}

DecodedImage DecodeImage(const std::vector<std::uint8_t>& fileBytes)
{
    // Only the first sector is decoded. A shorter file is padded with zeros, which is why
    // ShortFileWarning says the missing addresses read as 0.
    std::vector<std::uint8_t> bytes(fileBytes.begin(),
                                    fileBytes.begin() +
                                        std::min<std::size_t>(fileBytes.size(), kSectorSize));
    bytes.resize(kSectorSize, 0);
    const std::span<const std::uint8_t> all(bytes);

    DecodedImage image;
    image.system = DecodeSystemValues(all.first(kSystemBlockSize));
    image.databaseStamp.assign(bytes.begin() + kDatabaseStampAddress,
                               bytes.begin() + kDatabaseStampAddress + kDatabaseStampSize);
    for (int k = 1; k <= kPresetCount; ++k) {
        const auto from = bytes.begin() + PresetNameAddress(k);
        image.presetNames[k - 1].assign(from, from + kPresetNameSize);
    }
    for (int n = 0; n < kSlotCount; ++n)
        for (int g = 0; g < kGroupCount; ++g)
            image.slots[n][g] = DecodeGroup(all.subspan(SlotBase(n), kSlotSize), g);
    return image;
}

} // namespace veltra::tools
