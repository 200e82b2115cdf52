/*
 * Keeps a text of the local time current. Each tick reads the clock and its millisecond, builds
 * the text with the context's effect file path, rearms a one-shot timer for just past the next
 * second, and emits textChanged only when the text differs from the last one.
 */
#include "app/shell/MenuClock.h"

#include "app/shell/ClockText.h"
#include "session/AppContext.h"

#include <QTimer>

namespace veltra {

MenuClock::MenuClock(const AppContext& ctx, QObject* parent)
    : QObject(parent), ctx_(ctx), coolTimer_(new QTimer(this))
{
    coolTimer_->setObjectName(QStringLiteral("CoolTimer"));
    coolTimer_->setSingleShot(true);
    coolTimer_->setTimerType(Qt::PreciseTimer);
    connect(coolTimer_, &QTimer::timeout, this, &MenuClock::CoolTimerTick);
}

void MenuClock::Start()
{
    CoolTimerTick();
}

void MenuClock::CoolTimerTick()
{
    int millisecond = 0;
    const ClockFields fields = localClock_.Now(&millisecond);
    const QString text =
        QString::fromStdString(ClockText(fields, ctx_.effectFilePath().toStdString()));
    // A few milliseconds past the next second, so the text has changed when it runs.
    constexpr int kPastTheSecondMs = 5;
    // Example: at millisecond 640 the wait is 1000 - 640 + 5 = 365 ms. The timer is rearmed before
    // the early return, so the clock keeps ticking even when the text is unchanged.
    coolTimer_->start(1000 - millisecond + kPastTheSecondMs);
    if (text == text_)
        return;
    text_ = text;
    emit textChanged(text);
}

} // namespace veltra
