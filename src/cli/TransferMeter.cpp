/*
 * Shows a transfer's percentage on err, rewritten in place by carriage return; the destructor
 * closes the line only once a percentage has appeared.
 */
#include "cli/TransferMeter.h"

#include <algorithm>

namespace veltra::cli {

TransferMeter::TransferMeter(std::ostream& err, bool terminal, std::string what, Clock clock)
    : err_(err), terminal_(terminal), what_(std::move(what)), clock_(std::move(clock)),
      start_(clock_())
{
}

TransferMeter::~TransferMeter()
{
    if (shown_ >= 0)
        err_ << "\n" << std::flush;
}

void TransferMeter::Update(int value, int maximum)
{
    if (!terminal_ || maximum <= 0 || clock_() - start_ <= std::chrono::seconds(1))
        return;
    // For example, 37 of 200 gives 18, rounded down; clamping holds values past maximum at 100.
    const int percent = std::clamp(value * 100 / maximum, 0, 100);
    if (percent == shown_)
        return;
    shown_ = percent;
    err_ << "\rveltra: " << what_ << " " << percent << "%" << std::flush;
}

} // namespace veltra::cli
