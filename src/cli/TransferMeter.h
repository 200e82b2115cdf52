#pragma once
// The progress of a transfer on stderr, as a percentage rewritten in place:
// only when stderr is a terminal, and only once the transfer has run for more
// than a second (a status retrieval stays silent).
#include <chrono>
#include <functional>
#include <ostream>
#include <string>

namespace veltra::cli {

class TransferMeter
{
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    TransferMeter(std::ostream& err, bool terminal, std::string what,
                  Clock clock = std::chrono::steady_clock::now);
    // Ends the line when a percentage was shown.
    ~TransferMeter();
    TransferMeter(const TransferMeter&) = delete;
    TransferMeter& operator=(const TransferMeter&) = delete;

    void Update(int value, int maximum);

private:
    std::ostream& err_;
    const bool terminal_;
    const std::string what_;
    const Clock clock_;
    const std::chrono::steady_clock::time_point start_;
    int shown_ = -1; // the percentage on screen; -1 before the first
};

} // namespace veltra::cli
