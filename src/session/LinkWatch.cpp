#include "session/LinkWatch.h"

#include "session/AppContext.h"

#include <QPointer>

namespace veltra {

LinkWatch::LinkWatch(AppContext& ctx, int intervalMs, QObject* parent) : QObject(parent), ctx_(ctx)
{
    timer_.setInterval(intervalMs);
    connect(&timer_, &QTimer::timeout, this, &LinkWatch::Tick);
    connect(&ctx_.link(), &DeviceLink::connectedChanged, this, &LinkWatch::Update);
}

void LinkWatch::Start()
{
    timer_.start();
    Update();
}

void LinkWatch::Update()
{
    // Without an amplifier ever found (demonstration) there is nothing to lose.
    const bool offline = watching() && !ctx_.halted() && ctx_.link().everConnected() &&
                         !(ctx_.connected() && ctx_.link().detected());
    if (offline == offline_)
        return;
    offline_ = offline;
    emit offlineChanged(offline);
}

void LinkWatch::Tick()
{
    Update();
    // A search lets events run (the found greeting): no second one meanwhile.
    if (!offline_ || searching_)
        return;
    searching_ = true;
    QPointer<LinkWatch> self(this);
    ctx_.link().FindTheHid();
    if (!self)
        return;
    searching_ = false;
    Update();
}

} // namespace veltra
