#pragma once
// The read-back of the amplifier's data: after the read request the amplifier sends 3457
// frames 05 2F 00 a b d0..d31; each is stored at 32 x its count and acknowledged with
// 05 2F FF. The captured bytes are kept here and written to VELTRA.bin in one safe write
// when the last frame has arrived, so a stalled read-back never leaves a half-updated file.
#include "upgrade/UpgradeTexts.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace veltra::upgrade {

// Length of the console text of a logged frame: "0(ss)->(t)" (type in hex without a leading
// zero; "0(USB data)" for type F0), three characters per payload byte, and for 05 2F 00 no
// reply text. Only the read-back's length test needs it.
std::size_t readBackRecordTextLength(std::uint8_t type, std::size_t payloadLength);

// True for a logged frame the read-back stores: payload 05 2F 00 and a console text of at
// least 44 characters (an 11-byte payload under a two-digit type).
bool isReadBackFrame(std::uint8_t type, std::span<const std::uint8_t> payload);

struct ReadBackStep
{
    bool stored = false;            // the frame's 32 bytes were taken; send 05 2F FF
    std::optional<double> progress; // new progress bar value while capturing
    bool finished = false;          // all frames in: write the file, then the fields below
    std::optional<UserMessage> message;
    bool hideProgress = false;
    bool uncheckSaveBin = false; // the capture switch (Check_SaveBIN) goes off
};

class ReadBackCapture
{
public:
    static constexpr std::size_t kFrames = 3457;
    static constexpr std::size_t kFrameBytes = 32;

    // The read request was sent: count 0, capture on.
    void start();
    // The capture switch, as the operator may set it; capturing only while on.
    void setActive(bool active) { active_ = active; }
    bool active() const { return active_; }
    std::size_t count() const { return count_; }
    // The bytes captured so far: 32 x count().
    const std::vector<std::uint8_t>& data() const { return data_; }

    // One logged frame (type and its payload bytes 0..n-1).
    ReadBackStep onRecord(std::uint8_t type, std::span<const std::uint8_t> payload);

private:
    std::vector<std::uint8_t> data_;
    std::size_t count_ = 0;
    bool active_ = false;
};

// Writes the captured bytes at offset 0 of the target; longer existing content is kept.
// On failure returns the message to show.
std::optional<UserMessage> saveReadBack(const std::filesystem::path& target,
                                        const std::vector<std::uint8_t>& data);

} // namespace veltra::upgrade
