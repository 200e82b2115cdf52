/*
 * Implements the progress bar's filter on changes and the transfer base's shared parts. The stall
 * timer fires stalled once per arming. Sending and error messages go through the shared context.
 */
#include "session/BlockTransfer.h"

#include "session/AppContext.h"
#include "session/SyncTexts.h"

#include <algorithm>

namespace veltra {

void TransferProgress::set(bool visible, int value, int maximum)
{
    // The value is clamped: set(true, 130, 100) stores 100. Setting the same state again emits
    // nothing.
    const State state{visible, std::min(value, maximum), maximum};
    if (state == state_)
        return;
    state_ = state;
    emit changed(state.visible, state.value, state.maximum);
}

BlockTransfer::BlockTransfer(AppContext& ctx, TransferProgress& progress, QObject* parent)
    : QObject(parent), ctx_(ctx), progress_(progress)
{
    stallTimer_.setSingleShot(true);
    // Single-shot at the default 5000 ms until setStallLimit changes it, and restarted by each
    // Watch.
    stallTimer_.setInterval(SyncTimings{}.stallLimitMs);
    connect(&stallTimer_, &QTimer::timeout, this, &BlockTransfer::stalled);
}

void BlockTransfer::Send(const std::vector<std::uint8_t>& payload)
{
    // With no wait given, this only sends. When the context confirms every command, a DSP command
    // still waits for its acknowledgement.
    ctx_.SendAndWait(payload);
}

void BlockTransfer::ReportFileError(const FileResult& result)
{
    ctx_.dialogs().message(Dialogs::Icon::Critical, kProgramTitle + sync_text::kCaptionSuffix,
                           QString::fromStdString(result.error()));
}

} // namespace veltra
