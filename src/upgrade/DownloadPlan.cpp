/*
 * Turns a loaded HEX image, a binary file or the database file into the blocks to send, or into a
 * warning refusal under the download caption. Every check runs before cutBlocks, so a refused plan
 * carries no blocks; hexRefusalMessage builds the operator's text from a refused HEX plan and its
 * load.
 */
#include "upgrade/DownloadPlan.h"

#include "upgrade/FileBytes.h"

namespace veltra::upgrade {

namespace {

DownloadPlan refuse(const char* message)
{
    DownloadPlan plan;
    plan.refusal = UserMessage{message, text::kDownloadCaption, MessageIcon::Warning};
    return plan;
}

} // namespace

DownloadPlan planHexDownload(const FirmwareLoad& load)
{
    // Programming the part read before a bad line would leave a truncated firmware.
    if (!load.accepted()) {
        DownloadPlan plan;
        plan.refusal = UserMessage{load.scan.status, text::kDownloadCaption, MessageIcon::Warning};
        return plan;
    }
    // Counted from the origin in signed arithmetic, so an image ending below 0x4000 gives a
    // negative length rather than a wrapped huge one; a next address of 0x4100 gives 0x100 bytes.
    const std::size_t n =
        blockCount(std::int64_t(load.image.nextAddress) - std::int64_t(kHexImageOrigin));
    if (n == 0)
        return refuse(text::kHexNothingToProgram);
    if (n > kMaxBlocks)
        return refuse(text::kHexTooManyBlocks);
    DownloadPlan plan;
    plan.blocks = cutBlocks(load.image.bytes, kHexImageOrigin, n);
    return plan;
}

UserMessage hexRefusalMessage(const std::string& file, const FirmwareLoad& load,
                              const DownloadPlan& plan, AmplifierProgram program)
{
    // A refusal from the plan wins over the scan's status, and the line number is prefixed only
    // when the scan stopped at a numbered line.
    std::string reason = plan.refusal ? plan.refusal->text : load.scan.status;
    if (load.scan.line > 0)
        reason = "第" + std::to_string(load.scan.line) + "行：" + reason;
    // The outcome wording follows what the amplifier last reported running; Unknown takes the
    // nothing-sent wording.
    const char* outcome = program == AmplifierProgram::Application  ? text::kRefusedNotRestarted
                          : program == AmplifierProgram::BootLoader ? text::kRefusedInBootLoader
                                                                    : text::kRefusedNothingSent;
    return UserMessage{file + "\n" + reason + "\n" + outcome + text::kRefusedNextStep,
                       text::kDownloadCaption, MessageIcon::Warning};
}

DownloadPlan planBinaryDownload(const std::vector<std::uint8_t>& fileBytes)
{
    if (fileBytes.size() > kBinaryImageMax)
        return refuse(text::kBinTooLarge);
    // Unlike the HEX plan, zero blocks are not refused, so an empty or missing binary file yields
    // a plan with no blocks.
    const std::size_t n = blockCount(std::int64_t(fileBytes.size()));
    if (n > kMaxBlocks)
        return refuse(text::kBinTooManyBlocks);
    DownloadPlan plan;
    plan.blocks = cutBlocks(fileBytes, 0, n);
    return plan;
}

DownloadPlan planBinaryDownloadFile(const std::filesystem::path& path)
{
    // readInputFile reads one byte past the limit, so a file over kBinaryImageMax still reaches
    // the size check in planBinaryDownload.
    const FileRead read = readInputFile(path, kBinaryImageMax);
    if (read.outcome == FileRead::Outcome::Failed)
        return refuse(text::kBinUnreadable);
    return planBinaryDownload(read.bytes);
}

std::vector<Block> databaseBlocks(const std::vector<std::uint8_t>& fileBytes)
{
    // Bytes past kDatabaseBytes are dropped, and cutBlocks is always asked for kDatabaseFrames
    // blocks whatever the file's length.
    std::vector<std::uint8_t> buffer(
        fileBytes.begin(),
        fileBytes.begin() + std::ptrdiff_t(std::min(fileBytes.size(), kDatabaseBytes)));
    return cutBlocks(buffer, 0, kDatabaseFrames);
}

DownloadPlan planDatabaseDownloadFile(const std::filesystem::path& path)
{
    const FileRead read = readInputFile(path, kDatabaseBytes);
    if (read.outcome == FileRead::Outcome::Failed)
        return refuse(text::kDatabaseUnreadable);
    DownloadPlan plan;
    plan.blocks = databaseBlocks(read.bytes);
    return plan;
}

} // namespace veltra::upgrade
