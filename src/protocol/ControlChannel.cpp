#include "protocol/ControlChannel.h"

#include "device/ReplyKind.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimerEvent>

#include <algorithm>
#include <vector>

namespace veltra {

namespace {

// Holds back the timers of the window thread, all but the ones let through and
// the windows' own (their update requests, so painting goes on). A held-back
// timer is not lost: each one fires once as soon as the event loop runs again
// after the hold, as it would after a sleep, instead of a whole interval later.
class TimerHold : public QObject
{
public:
    explicit TimerHold(std::vector<const QObject*> through) : through_(std::move(through))
    {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->installEventFilter(this);
    }
    ~TimerHold() override
    {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeEventFilter(this);
        for (const auto& [receiver, id] : held_)
            if (receiver)
                QCoreApplication::postEvent(receiver, new QTimerEvent(id));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Timer || watched->isWindowType() ||
            std::find(through_.begin(), through_.end(), watched) != through_.end())
            return false;
        const int id = static_cast<QTimerEvent*>(event)->timerId();
        const auto same = [&](const auto& h) { return h.first == watched && h.second == id; };
        if (std::none_of(held_.begin(), held_.end(), same))
            held_.emplace_back(watched, id);
        return true;
    }

private:
    std::vector<const QObject*> through_;
    std::vector<std::pair<QPointer<QObject>, int>> held_;
};

} // namespace

struct ControlChannel::Waiter
{
    QEventLoop* loop = nullptr;
    const std::function<bool(const ReplyBuffer&)>* accept = nullptr;
    bool finished = false;
    bool satisfied = false;
};

ControlChannel::ControlChannel(DeviceLink& link, ChannelTimings timings, QObject* parent)
    : QObject(parent), link_(link), timings_(timings),
      transmitter_(
          log_,
          [this](const std::vector<uint8_t>& frame) {
              // The sent frame is in the log by now (when sent frames are logged).
              if (transmitter_.logSentFrames())
                  emit recordsLogged();
              link_.WriteReport(frame);
          },
          [this] { return link_.connected(); })
{
    transmitter_.setSequenceByte(timings.sequenceByte);
    replyTimer_.setInterval(timings.replyQueueMs);
    keepAliveTimer_.setInterval(timings.keepAliveMs);
    connect(&replyTimer_, &QTimer::timeout, this, &ControlChannel::ReplyQueueTick);
    connect(&keepAliveTimer_, &QTimer::timeout, this, &ControlChannel::KeepAliveTick);
    // The reader hands every report over as it arrives: read then, not on a timer.
    connect(&link_, &DeviceLink::reportsWaiting, this, &ControlChannel::TakeReports,
            Qt::QueuedConnection);
}

ControlChannel::~ControlChannel() = default;

void ControlChannel::start()
{
    started_ = true;
    if (timings_.keepAliveMs > 0)
        keepAliveTimer_.start();
    TakeReports(); // whatever arrived before the start
    WakeReplyTimer();
}

void ControlChannel::Feed(const std::vector<uint8_t>& report)
{
    bool logged = false, posted = false;
    for (uint8_t b : report) {
        if (!parser_.feed(b))
            continue;
        const std::size_t before = log_.count();
        // While holding still, a reply must not land in the buffer: a buffer that
        // reads as taken sends it to the queue.
        ReplyBuffer taken;
        taken.replyAvailable = true;
        posted |=
            DispatchFrame(parser_.frame(), log_, holding_ ? taken : replyBuffer_, replyQueue_);
        logged |= log_.count() != before || log_.count() == RecordRing::kCapacity;
    }
    if (logged)
        emit recordsLogged();
    if (posted) {
        emit replyPosted();
        CheckTopWaiter();
    }
}

void ControlChannel::TakeReports()
{
    if (!link_.connected() || pollingStopped_)
        return;
    bool took = false;
    const bool wasDetected = link_.detected();
    while (link_.connected() && !pollingStopped_ && link_.ReadReport(report_)) {
        took = true;
        Feed(report_);
    }
    // A partial frame goes stale only after two reply ticks without a report.
    if (took)
        timeoutCountdown_ = 2;
    WakeReplyTimer();
    if (wasDetected && !link_.detected())
        EndWaits();
}

void ControlChannel::EndWaits()
{
    // Nothing more can arrive over a lost link: no wait for a reply sits out its limit.
    for (Waiter* waiter : waiters_) {
        waiter->finished = true;
        waiter->loop->quit();
    }
}

bool ControlChannel::ReplyWorkPending() const
{
    // A queued reply waits for a free buffer; while the buffer stays taken the
    // timer has nothing to do until someone frees it (and wakes it again).
    const bool deliverable = !replyQueue_.empty() && !replyBuffer_.replyAvailable;
    const bool partialFrame = parser_.state() != ReceiveParser::Idle && timeoutCountdown_ > 0;
    return deliverable || partialFrame;
}

void ControlChannel::WakeReplyTimer()
{
    if (started_ && !replyTimer_.isActive() && ReplyWorkPending())
        replyTimer_.start();
}

void ControlChannel::DeliverNextReply()
{
    if (holding_)
        return;
    if (DeliverQueuedReply(replyBuffer_, replyQueue_)) {
        emit replyPosted();
        CheckTopWaiter();
    }
    WakeReplyTimer();
}

void ControlChannel::ReplyQueueTick()
{
    // Reports handed over but not yet taken still count as arriving.
    TakeReports();
    DeliverNextReply();
    if (timeoutCountdown_ > 0) {
        --timeoutCountdown_;
        if (timeoutCountdown_ == 0 && parser_.state() != ReceiveParser::Idle)
            parser_.reset();
    }
    if (!ReplyWorkPending())
        replyTimer_.stop();
}

void ControlChannel::CheckTopWaiter()
{
    // Only the innermost wait looks at the buffer, as in nested handlers.
    if (waiters_.empty() || holding_)
        return;
    Waiter* top = waiters_.back();
    if (top->finished || !replyBuffer_.replyAvailable)
        return;
    replyBuffer_.replyAvailable = false;
    if ((*top->accept)(replyBuffer_)) {
        top->satisfied = true;
        top->finished = true;
        top->loop->quit();
    }
    // Another reply may be queued behind the one just consumed.
    QMetaObject::invokeMethod(
        this, [this] { DeliverNextReply(); }, Qt::QueuedConnection);
}

bool ControlChannel::AwaitReply(int limitMs, const std::function<bool(const ReplyBuffer&)>& accept)
{
    replyBuffer_.replyAvailable = false;
    WakeReplyTimer(); // a reply queued earlier is delivered on the next tick
    QEventLoop loop;
    Waiter waiter;
    waiter.loop = &loop;
    waiter.accept = &accept;
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    connect(&deadline, &QTimer::timeout, &loop, [&] {
        waiter.finished = true;
        loop.quit();
    });
    deadline.start(limitMs);
    waiters_.push_back(&waiter);
    loop.exec();
    waiters_.pop_back();
    if (!waiters_.empty())
        QMetaObject::invokeMethod(
            this, [this] { CheckTopWaiter(); }, Qt::QueuedConnection);
    return waiter.satisfied;
}

void ControlChannel::AwaitAck(int limitMs, bool pumpEvents)
{
    if (!pumpEvents) {
        replyBuffer_.replyAvailable = false;
        WakeReplyTimer();
        HoldStill(limitMs);
        return;
    }
    static const std::function<bool(const ReplyBuffer&)> isAck = [](const ReplyBuffer& reply) {
        return cmd::ClassifyReply(reply.payload) == cmd::ReplyKind::Acknowledgement;
    };
    AwaitReply(limitMs, isAck);
}

void ControlChannel::HoldStill(int ms)
{
    // A local loop instead of sleeping, so the window keeps painting and the
    // link keeps reading; the loop ends only at the deadline.
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    ++holding_;
    {
        TimerHold hold({&deadline});
        deadline.start(ms);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    --holding_;
    if (!holding_)
        QMetaObject::invokeMethod(
            this, [this] { DeliverNextReply(); }, Qt::QueuedConnection);
}

void ControlChannel::Pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace veltra
