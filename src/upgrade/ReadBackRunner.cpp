/*
 * Connects the read-back capture to the tool. Command2() sends the read request, resets the
 * capture, turns the monitor's SaveBIN switch on and shows the progress bar at 0. Each monitor
 * record then passes through onRecord(), which acknowledges stored frames and moves the bar. On
 * the final frame it saves the buffer and tidies the window.
 */
#include "upgrade/ReadBackRunner.h"

#include "upgrade/BlockPayloads.h"

namespace veltra::upgrade {

ReadBackRunner::ReadBackRunner(ToolContext& context, MonitorState& monitor, QObject* parent)
    : QObject(parent), context_(context), monitor_(monitor)
{
    // Keeps capture_ active exactly when the switch is on, so the operator turning it off stops
    // storing mid-transfer.
    connect(&monitor_, &MonitorState::switchesChanged, this,
            [this] { capture_.setActive(monitor_.saveBin()); });
    capture_.setActive(monitor_.saveBin());
}

void ReadBackRunner::Command2()
{
    context_.panel.setStatus(QString::fromUtf8(text::kReadBackStatus));
    context_.send(readRequestPayload());
    capture_.start();
    monitor_.setSaveBin(true);
    context_.panel.setProgress(0);
    context_.panel.setProgressVisible(true);
}

void ReadBackRunner::onRecord(const MonitorRecord& record)
{
    if (!capture_.active())
        return;
    // Clipped to the stored payload, so a record whose length claims more than it holds never
    // reads past the vector.
    const std::size_t length = std::min<std::size_t>(record.length, record.payload.size());
    const ReadBackStep step = capture_.onRecord(
        record.type, std::span<const std::uint8_t>(record.payload.data(), length));
    if (step.stored)
        context_.send(kBlockAccepted);
    if (step.progress)
        context_.panel.setProgress(*step.progress);
    if (!step.finished)
        return;
    // A write failure's message replaces the completion message. The bar is hidden and the switch
    // turned off either way.
    if (const auto failed = saveReadBack(context_.path(kReadBackFile), capture_.data()))
        context_.show(*failed);
    else if (step.message)
        context_.show(*step.message);
    if (step.hideProgress)
        context_.panel.setProgressVisible(false);
    if (step.uncheckSaveBin)
        monitor_.setSaveBin(false);
}

} // namespace veltra::upgrade
