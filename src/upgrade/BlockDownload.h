#pragma once
// One block download as a state machine without I/O: it says which payload to send next and
// how the download ends; the caller sends, runs the reply timer and shows the results.
//
// Firmware (HEX or binary source): each block waits up to 50 s for 05 2F FF (written) or
// 05 2F FC (failed). A failed block is sent again, at most three times in a row; the fourth
// failure ends the program. Success and time-out end it too; only an empty image returns.
// Effect database: 198 frames, each waits 1 s for 05 2F FF or 05 2F 00 (send again, no
// limit); a time-out abandons the download and the tool stays open.
#include "upgrade/BlockPayloads.h"
#include "upgrade/UpgradeTexts.h"

#include <optional>
#include <string>
#include <vector>

namespace veltra::upgrade {

enum class DownloadKind
{
    HexFirmware,
    BinaryFirmware,
    Database
};

struct DownloadStep
{
    enum class Action
    {
        Send,  // send `payload` and (re)start the reply timer
        Wait,  // the reply was not one of ours: keep waiting, timer untouched
        Finish // the download is over; act on the fields below in their order
    };
    Action action = Action::Wait;
    std::vector<std::uint8_t> payload; // Send
    std::optional<double> progress;    // new progress bar value (0..100) after an answer

    // Finish, in this order: message box, status line, progress bar, restart, end.
    bool succeeded = false;
    std::optional<std::string> status;  // new status line text ("" empties it)
    std::optional<UserMessage> message; // shown and dismissed before anything after it
    bool hideProgress = false;
    bool sendRestart = false; // send 05 A0 FD
    bool endProgram = false;
};

class BlockDownload
{
public:
    static constexpr int kFirmwareReplyTimeoutMs = 50000;
    static constexpr int kDatabaseReplyTimeoutMs = 1000;
    static constexpr int kFirmwareRepeats = 3;

    // Blocks from a DownloadPlan; for the database all 198 frames (total field 197).
    BlockDownload(DownloadKind kind, std::vector<Block> blocks);

    DownloadStep start();
    DownloadStep onReply(const std::vector<std::uint8_t>& payload);
    DownloadStep onTimeout();

    int replyTimeoutMs() const;
    bool finished() const { return finished_; }
    std::size_t currentBlock() const { return index_; }
    std::uint32_t framesSent() const { return sequence_; }
    std::uint32_t total() const { return total_; }

private:
    bool firmware() const { return kind_ != DownloadKind::Database; }
    DownloadStep sendCurrent(std::optional<double> progress);
    DownloadStep finish(DownloadStep step);
    double progressAt(double block) const;

    DownloadKind kind_;
    std::vector<Block> blocks_;
    std::uint32_t total_ = 0;
    std::size_t index_ = 0;
    std::uint32_t sequence_ = 0;
    int errors_ = 0;
    bool started_ = false;
    bool finished_ = false;
};

} // namespace veltra::upgrade
