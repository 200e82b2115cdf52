/*
 * Keeps the chosen HEX text between choose and convert, then scans it into a FilePatch on the
 * output file, each data record written at its own address. The patch is committed only when the
 * scan is accepted and every write succeeded; otherwise the output stays as it was.
 */
#include "upgrade/HexConversion.h"

#include "upgrade/FileBytes.h"
#include "upgrade/FirmwareImage.h"

#include <span>
#include <utility>

namespace veltra::upgrade {

namespace {

UserMessage convertMessage(const char* text, MessageIcon icon)
{
    return UserMessage{text, text::kConvertCaption, icon};
}

} // namespace

std::optional<UserMessage> HexConversion::choose(const std::filesystem::path& hexFile)
{
    // Cleared first, so a failed choice also drops any earlier input.
    input_.reset();
    const FileRead read = readFileBytes(hexFile, kMaxHexFile);
    // A missing file and an unreadable one get the same message.
    if (read.outcome != FileRead::Outcome::Read)
        return convertMessage(text::kHexUnreadable, MessageIcon::Warning);
    if (read.bytes.size() > kMaxHexFile)
        return convertMessage(text::kHexTooLarge, MessageIcon::Warning);
    input_.emplace(read.bytes.begin(), read.bytes.end());
    return std::nullopt;
}

std::optional<UserMessage> HexConversion::checkReady() const
{
    if (input_)
        return std::nullopt;
    return convertMessage(text::kConvertNoInput, MessageIcon::Warning);
}

UserMessage HexConversion::cancelledMessage()
{
    return convertMessage(text::kConvertCancelled, MessageIcon::Information);
}

ConversionResult HexConversion::convert(const std::filesystem::path& outFile,
                                        const Progress& onData)
{
    ConversionResult result;
    if (!input_) {
        // checkReady returns a message here because input_ is empty; outcome stays NoInput.
        result.message = *checkReady();
        return result;
    }
    // The input is taken before anything can fail, so even a failed conversion needs a new choose.
    const std::string hex = std::move(*input_);
    input_.reset();

    FilePatch patch(outFile);
    if (!patch.open()) {
        result.outcome = ConversionResult::Outcome::WriteFailed;
        result.error = patch.error();
        result.message =
            UserMessage{text::kConvertWriteFailed, text::kErrorCaption, MessageIcon::Critical};
        return result;
    }
    bool writeFailed = false;
    result.scan = scanHexText(hex, [&](std::uint32_t address, std::span<const std::uint8_t> bytes) {
        // After the first failed write the rest are skipped but the scan goes on, so a bad line
        // later in the file is still reported as Rejected rather than WriteFailed.
        if (!writeFailed && !patch.write(address, bytes))
            writeFailed = true;
        if (onData)
            onData(address + std::uint32_t(bytes.size()) - 1);
        return true;
    });

    if (!result.scan.accepted()) {
        // The bytes before the bad line are not a usable image: keep the old output.
        result.outcome = ConversionResult::Outcome::Rejected;
        result.message = convertMessage(result.scan.status.c_str(), MessageIcon::Warning);
        result.beep = true;
        return result;
    }
    if (writeFailed || !patch.commit()) {
        result.outcome = ConversionResult::Outcome::WriteFailed;
        result.error = patch.error();
        result.message =
            UserMessage{text::kConvertWriteFailed, text::kErrorCaption, MessageIcon::Critical};
        return result;
    }
    result.outcome = ConversionResult::Outcome::Converted;
    result.message = convertMessage(text::kConvertDone, MessageIcon::Information);
    result.beep = true;
    return result;
}

} // namespace veltra::upgrade
