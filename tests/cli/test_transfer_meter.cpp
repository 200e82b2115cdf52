// Progress on stderr: only on a terminal, only after the first second.
#include "cli/TransferMeter.h"

#include <gtest/gtest.h>

#include <sstream>

namespace veltra::cli {
namespace {

using namespace std::chrono_literals;

struct FakeClock
{
    std::chrono::steady_clock::time_point now{};
    TransferMeter::Clock clock()
    {
        return [this] { return now; };
    }
};

TEST(TransferMeter, ShowsPercentagesOnATerminalAfterOneSecond)
{
    FakeClock time;
    std::ostringstream err;
    {
        TransferMeter meter(err, true, "uploading", time.clock());
        meter.Update(10, 218);
        time.now += 1s;
        meter.Update(20, 218); // exactly one second: still quiet
        time.now += 1ms;
        meter.Update(109, 218);
        meter.Update(110, 218); // the same percentage is not written again
        meter.Update(218, 218);
    }
    EXPECT_EQ(err.str(), "\rveltra: uploading 50%\rveltra: uploading 100%\n");
}

TEST(TransferMeter, QuietWhenShortOrNotATerminal)
{
    FakeClock time;
    std::ostringstream shortOne, piped;
    {
        TransferMeter quick(shortOne, true, "reading", time.clock());
        TransferMeter redirected(piped, false, "reading", time.clock());
        quick.Update(64, 128);
        time.now += 5s;
        redirected.Update(64, 128);
    }
    EXPECT_EQ(shortOne.str(), "");
    EXPECT_EQ(piped.str(), "");
}

} // namespace
} // namespace veltra::cli
