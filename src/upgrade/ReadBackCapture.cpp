/*
 * Captures the amplifier's read-back frames into one growing buffer and hands it to the file
 * writer when complete. start() empties the buffer and turns capture on. onRecord() checks each
 * logged frame for the 05 2F 00 prefix and the console-text length, then appends 32 bytes per
 * accepted frame. It reports through a ReadBackStep what the caller should send, show and switch
 * off. saveReadBack() writes the buffer in one call at offset 0.
 */
#include "upgrade/ReadBackCapture.h"

#include "upgrade/FileBytes.h"

#include <algorithm>

namespace veltra::upgrade {

std::size_t readBackRecordTextLength(std::uint8_t type, std::size_t payloadLength)
{
    std::size_t head;
    // Examples: type 0x0A gives 9 + 1 = 10, type 0x1A gives 11, and F0 gives 11. With an 11-byte
    // payload, 0x1A totals 11 + 33 = 44.
    if (type == 0xF0)
        head = 11; // "0(USB data)"
    else
        head = 9 + (type >= 0x10 ? 2 : 1); // "0(ss)->(" + type + ")"
    return head + 3 * payloadLength;
}

bool isReadBackFrame(std::uint8_t type, std::span<const std::uint8_t> payload)
{
    // The length test sets a minimum payload: 11 bytes under a two-digit type or F0, and 12 under
    // a one-digit type, since 10 + 3 x 11 = 43.
    return payload.size() >= 3 && payload[0] == 0x05 && payload[1] == 0x2F && payload[2] == 0x00 &&
           readBackRecordTextLength(type, payload.size()) >= 44;
}

void ReadBackCapture::start()
{
    data_.clear();
    count_ = 0;
    active_ = true;
}

ReadBackStep ReadBackCapture::onRecord(std::uint8_t type, std::span<const std::uint8_t> payload)
{
    ReadBackStep step;
    if (!active_)
        return step;

    // Never beyond the 3457 frames, even if the switch is turned on again afterwards.
    if (count_ < kFrames && isReadBackFrame(type, payload)) {
        // Data bytes 5..36; a shorter frame is padded with zeros.
        std::uint8_t frame[kFrameBytes] = {};
        // Guards the subtraction below. A 20-byte payload copies bytes 5..19 (15 bytes) and leaves
        // the last 17 zero.
        if (payload.size() > 5)
            std::copy_n(payload.begin() + 5, std::min(kFrameBytes, payload.size() - 5), frame);
        data_.insert(data_.end(), frame, frame + kFrameBytes);
        ++count_;
        step.stored = true;
    }

    // Checked after every record, not only stored ones. Once active_ goes false, later records
    // return an empty step.
    if (count_ >= kFrames) {
        step.finished = true;
        step.message =
            UserMessage{text::kReadBackDone, text::kDownloadCaption, MessageIcon::Information};
        step.hideProgress = true;
        step.uncheckSaveBin = true;
        active_ = false;
    } else {
        // Example: count 1 gives 100 / 3456 x 1 ≈ 0.03.
        step.progress = 100.0 / double(kFrames - 1) * double(count_);
    }
    return step;
}

std::optional<UserMessage> saveReadBack(const std::filesystem::path& target,
                                        const std::vector<std::uint8_t>& data)
{
    // Success yields no message, so the caller then shows the completion message instead.
    if (patchFileBytes(target, 0, data))
        return std::nullopt;
    return UserMessage{text::kReadBackWriteFailed, text::kErrorCaption, MessageIcon::Critical};
}

} // namespace veltra::upgrade
