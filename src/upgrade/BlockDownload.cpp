/*
 * Runs one block download with no I/O of its own. The constructor fixes the total field. start()
 * sends block 0, or finishes at once when there are no blocks, and onReply and onTimeout then
 * advance the download or end it. Every Send step takes a new sequence number, so a resent block
 * keeps its index but carries a higher number. finish() sets finished_, after which replies and
 * time-outs return the default Wait step.
 */
#include "upgrade/BlockDownload.h"

#include <algorithm>

namespace veltra::upgrade {

BlockDownload::BlockDownload(DownloadKind kind, std::vector<Block> blocks)
    : kind_(kind), blocks_(std::move(blocks))
{
    // The database's total field counts the blocks before the trailing zero block.
    if (firmware())
        total_ = std::uint32_t(blocks_.size());
    else
        total_ = blocks_.empty() ? 0 : std::uint32_t(blocks_.size() - 1);
}

int BlockDownload::replyTimeoutMs() const
{
    return firmware() ? kFirmwareReplyTimeoutMs : kDatabaseReplyTimeoutMs;
}

double BlockDownload::progressAt(double block) const
{
    // A total of 0, for example a one-frame database, would divide by zero.
    if (total_ == 0)
        return 0.0;
    // The bar only takes 0..100; a repeated first database block would otherwise go below 0.
    return std::clamp(100.0 / double(total_) * block, 0.0, 100.0);
}

DownloadStep BlockDownload::sendCurrent(std::optional<double> progress)
{
    // The sequence number increments before the payload is built, so the first frame carries 1.
    ++sequence_;
    const std::uint32_t index = std::uint32_t(index_);
    const BlockPayload p = firmware()
                               ? firmwareBlockPayload(total_, sequence_, index, blocks_[index_])
                               : databaseBlockPayload(total_, sequence_, index, blocks_[index_]);
    DownloadStep step;
    step.action = DownloadStep::Action::Send;
    step.payload.assign(p.begin(), p.end());
    step.progress = progress;
    return step;
}

DownloadStep BlockDownload::finish(DownloadStep step)
{
    finished_ = true;
    step.action = DownloadStep::Action::Finish;
    return step;
}

DownloadStep BlockDownload::start()
{
    // A second start() call yields a Wait step and sends nothing.
    if (started_)
        return {};
    started_ = true;
    if (!blocks_.empty())
        return sendCurrent(std::nullopt);

    // An empty image: nothing is programmed and the tool stays open.
    DownloadStep step;
    step.succeeded = true;
    const char* text = kind_ == DownloadKind::HexFirmware      ? text::kHexEmpty
                       : kind_ == DownloadKind::BinaryFirmware ? text::kBinEmpty
                                                               : text::kDatabaseDone;
    step.message = UserMessage{text, text::kDownloadCaption, MessageIcon::Information};
    step.hideProgress = true;
    return finish(step);
}

DownloadStep BlockDownload::onReply(const std::vector<std::uint8_t>& payload)
{
    if (!started_ || finished_)
        return {};
    // last is taken before index_ moves.
    const bool last = index_ + 1 == blocks_.size();

    if (startsWith(payload, kBlockAccepted)) {
        // Progress reflects the block just accepted, before the index advances. With 4 firmware
        // blocks the final acceptance reports 75, and that step also hides the bar.
        const double progress = progressAt(double(index_));
        // Resetting here makes the limit count only failures in a row.
        errors_ = 0;
        if (!last) {
            ++index_;
            return sendCurrent(progress);
        }
        DownloadStep step;
        step.succeeded = true;
        step.progress = progress;
        step.hideProgress = true;
        if (firmware()) {
            step.status =
                kind_ == DownloadKind::HexFirmware ? text::kHexSucceeded : text::kBinSucceeded;
            step.sendRestart = true;
            step.endProgram = true;
        } else {
            step.message =
                UserMessage{text::kDatabaseDone, text::kDownloadCaption, MessageIcon::Information};
            // An empty string clears the status line; leaving status unset would keep the old
            // text.
            step.status = std::string();
        }
        return finish(step);
    }

    if (firmware() && startsWith(payload, kFirmwareBlockFailed)) {
        const double progress = progressAt(double(index_));
        // The check comes before the increment. Failures 1 to 3 raise errors_ to 3 and resend, and
        // failure 4 finds 3 and ends the program.
        if (errors_ == kFirmwareRepeats) {
            DownloadStep step;
            step.progress = progress;
            step.message = UserMessage{kind_ == DownloadKind::HexFirmware ? text::kHexThreeErrors
                                                                          : text::kBinThreeErrors,
                                       text::kDownloadCaption, MessageIcon::Critical};
            step.endProgram = true;
            return finish(step);
        }
        ++errors_;
        return sendCurrent(progress);
    }

    if (!firmware() && startsWith(payload, kDatabaseBlockRepeat))
        return sendCurrent(progressAt(double(index_) - 1.0));

    // Any other payload leaves the reply timer running.
    return {};
}

DownloadStep BlockDownload::onTimeout()
{
    if (!started_ || finished_)
        return {};
    DownloadStep step;
    if (firmware()) {
        step.message =
            UserMessage{kind_ == DownloadKind::HexFirmware ? text::kHexTimeout : text::kBinTimeout,
                        text::kDownloadCaption, MessageIcon::Critical};
        step.endProgram = true;
    } else {
        // The blocks written so far stay in the amplifier; the progress bar stays visible.
        step.message =
            UserMessage{text::kDatabaseTimeout, text::kDownloadCaption, MessageIcon::Warning};
    }
    return finish(step);
}

} // namespace veltra::upgrade
