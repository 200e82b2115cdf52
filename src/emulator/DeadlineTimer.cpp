#include "emulator/DeadlineTimer.h"

#include <QSocketNotifier>
#include <algorithm>
#include <cstdint>
#include <sys/timerfd.h>
#include <unistd.h>

namespace veltra::emulator {

namespace {

timespec ToTimespec(std::chrono::nanoseconds since)
{
    // A zero expiry would disarm the timer instead of firing it at once.
    const std::int64_t ns = std::max<std::int64_t>(1, since.count());
    return timespec{time_t(ns / 1'000'000'000), long(ns % 1'000'000'000)};
}

} // namespace

DeadlineTimer::DeadlineTimer(QObject* parent)
    : QObject(parent), fd_(::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)),
      fallback_(this)
{
    fallback_.setSingleShot(true);
    fallback_.setTimerType(Qt::PreciseTimer);
    connect(&fallback_, &QTimer::timeout, this, [this] {
        active_ = false;
        emit timeout();
    });
    // The steady clock is the monotonic one, the clock the deadlines are on.
    static_assert(Clock::is_steady);
}

DeadlineTimer::~DeadlineTimer()
{
    delete notifier_;
    if (fd_ >= 0)
        ::close(fd_);
}

void DeadlineTimer::startAt(Clock::time_point when)
{
    if (fd_ < 0) {
        const auto wait = std::max(Clock::duration::zero(), when - Clock::now());
        // Rounded up: a timer is never early.
        fallback_.start(std::chrono::ceil<std::chrono::milliseconds>(wait));
        active_ = true;
        return;
    }
    if (!notifier_) {
        notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &DeadlineTimer::expired);
    }
    itimerspec spec{};
    spec.it_value = ToTimespec(when.time_since_epoch());
    active_ = ::timerfd_settime(fd_, TFD_TIMER_ABSTIME, &spec, nullptr) == 0;
}

void DeadlineTimer::stop()
{
    fallback_.stop();
    if (fd_ < 0) {
        active_ = false;
        return;
    }
    const itimerspec disarmed{};
    ::timerfd_settime(fd_, 0, &disarmed, nullptr);
    std::uint64_t expirations = 0;
    (void)!::read(fd_, &expirations, sizeof expirations); // an expiry not yet taken
    active_ = false;
}

void DeadlineTimer::expired()
{
    std::uint64_t expirations = 0;
    if (::read(fd_, &expirations, sizeof expirations) != ssize_t(sizeof expirations))
        return; // stopped or restarted since
    active_ = false;
    emit timeout();
}

} // namespace veltra::emulator
