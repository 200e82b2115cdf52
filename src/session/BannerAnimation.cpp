/*
 * Holds the banner's state, which two timers change: ProcessTimer steps the bar every 50 ms, and
 * Timer2 counts down the shown ticks every 1.5 s. Start and Show put the banner up, and Hide or
 * the end of the countdown takes it down. Every change passes through Set, which emits changed
 * only when the visibility or the bar value differs.
 */
#include "session/BannerAnimation.h"

#include <QTimer>

namespace veltra {

BannerAnimation::BannerAnimation(QObject* parent)
    : QObject(parent), processTimer_(new QTimer(this)), timer2_(new QTimer(this))
{
    processTimer_->setObjectName(QStringLiteral("ProcessTimer"));
    processTimer_->setInterval(50);
    timer2_->setObjectName(QStringLiteral("Timer2"));
    timer2_->setInterval(1500);
    connect(processTimer_, &QTimer::timeout, this, &BannerAnimation::ProcessTimerTick);
    connect(timer2_, &QTimer::timeout, this, &BannerAnimation::Timer2Tick);
}

void BannerAnimation::Start()
{
    // Start resets only the bar, so a running countdown is not reset here.
    counter_ = 0;
    processTimer_->start();
    State state = state_;
    state.visible = true;
    Set(state);
}

void BannerAnimation::Show(int ticks)
{
    Start();
    countdown_ = ticks;
    // Timer2's first tick comes 1.5 s after Show, so Show(2) hides the banner after about 3 s.
    timer2_->start();
}

void BannerAnimation::Hide()
{
    Set({});
    processTimer_->stop();
}

void BannerAnimation::ProcessTimerTick()
{
    ++counter_;
    State state = state_;
    state.shapeBorderStyle = counter_ % 5;
    // The counter wraps after 50, so the bar shows 1..50 and then 0, a period of 51 ticks (about
    // 2.55 s). The style is taken before the wrap: counter 51 gives style 1 and bar 0.
    if (counter_ > 50)
        counter_ = 0;
    state.barValue = counter_;
    Set(state);
}

void BannerAnimation::Timer2Tick()
{
    --countdown_;
    State state = state_;
    state.visible = true;
    if (countdown_ <= 0) { // also ends a countdown started at 0
        countdown_ = 0;
        state.visible = false;
        processTimer_->stop();
        state.barValue = 0;
        timer2_->stop();
    }
    Set(state);
}

void BannerAnimation::Set(State state)
{
    if (state == state_)
        return;
    // A change of shapeBorderStyle alone is stored but not signalled, because the banner widget
    // shows only visibility and bar value.
    const bool shown = state.visible != state_.visible || state.barValue != state_.barValue;
    state_ = state;
    if (shown)
        emit changed(state.visible, state.barValue);
}

} // namespace veltra
