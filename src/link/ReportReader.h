#pragma once
// Reads input reports on a thread of its own, so the window thread never waits on
// the device, and hands them over in arrival order.
#include "link/HidTransport.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace veltra {

struct ReadEvent
{
    ReadResult result = ReadResult::Timeout;
    std::vector<uint8_t> report; // input-report length; zeros after a timeout
};

class ReportReader
{
public:
    // `wake` is called on the reader thread after each event is queued.
    ReportReader(HidDevice& device, int timeoutMs, std::function<void()> wake);
    ~ReportReader(); // stops and joins the thread

    // Takes the oldest queued event; false when none is waiting.
    bool take(ReadEvent& event);
    bool finished() const { return finished_; }

    // Events kept while nobody takes them; further reports are dropped, as a
    // device's own buffer would.
    static constexpr std::size_t kMaxQueued = 4096;

private:
    void run();

    HidDevice& device_;
    int timeoutMs_;
    std::function<void()> wake_;
    std::mutex mutex_;
    std::deque<ReadEvent> queue_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> finished_{false};
    std::thread thread_;
};

} // namespace veltra
