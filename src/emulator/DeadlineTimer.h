#pragma once
// A single-shot timer that fires at a point of the monotonic clock to within the
// scheduler's wake-up latency, not rounded to whole milliseconds as QTimer is: the
// frame schedule of a full-speed link is laid out in 1 ms frames, and a timer that
// may fire anywhere in the frame after the one it was meant for shifts every answer
// by up to a frame.
#include <QObject>
#include <QTimer>
#include <chrono>

class QSocketNotifier;

namespace veltra::emulator {

class DeadlineTimer : public QObject
{
    Q_OBJECT
public:
    using Clock = std::chrono::steady_clock;

    explicit DeadlineTimer(QObject* parent = nullptr);
    ~DeadlineTimer() override;

    // Fires once at `when`, or on the next turn of the event loop when it has passed.
    // Call it on the thread the timer lives in.
    void startAt(Clock::time_point when);
    void stop();
    bool isActive() const { return active_; }

signals:
    void timeout();

private:
    void expired();

    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr; // made on the timer's own thread
    QTimer fallback_; // whole milliseconds, should the system refuse a timer descriptor
    bool active_ = false;
};

} // namespace veltra::emulator
