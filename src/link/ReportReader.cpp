#include "link/ReportReader.h"

namespace veltra {

ReportReader::ReportReader(HidDevice& device, int timeoutMs, std::function<void()> wake)
    : device_(device), timeoutMs_(timeoutMs), wake_(std::move(wake)), thread_([this] { run(); })
{
}

ReportReader::~ReportReader()
{
    stop_ = true;
    // The link is being released: no reason to wait for the read's time limit.
    device_.interruptRead();
    if (thread_.joinable())
        thread_.join();
}

void ReportReader::run()
{
    std::vector<uint8_t> report;
    bool lastWasTimeout = false;
    while (!stop_) {
        const ReadResult result = device_.read(report, timeoutMs_);
        if (stop_)
            break;
        // Idle timeouts in a row carry nothing new: hand over the first only, so an
        // idle link wakes nobody.
        const bool repeatTimeout = result == ReadResult::Timeout && lastWasTimeout;
        lastWasTimeout = result == ReadResult::Timeout;
        bool queued = false;
        if (!repeatTimeout) {
            std::lock_guard lock(mutex_);
            if (queue_.size() < kMaxQueued || result == ReadResult::Failure) {
                queue_.push_back({result, report});
                queued = true;
            }
        }
        if (queued && wake_)
            wake_();
        if (result == ReadResult::Failure)
            break;
    }
    finished_ = true;
}

bool ReportReader::take(ReadEvent& event)
{
    std::lock_guard lock(mutex_);
    if (queue_.empty())
        return false;
    event = std::move(queue_.front());
    queue_.pop_front();
    return true;
}

} // namespace veltra
