#pragma once
// The process-wide protocol state over the device link: transmit path, receive
// parser, reply buffer and queue, monitor log, their timers, and the waits for
// acknowledgements that keep the window responsive. Input reports are read when
// the link's reader hands them over; the reply-queue timer runs only while a
// reply is queued or a frame is partly received, so an idle link costs nothing.
#include "link/DeviceLink.h"
#include "protocol/MonitorLog.h"
#include "protocol/ReceiveParser.h"
#include "protocol/Replies.h"
#include "protocol/Transmitter.h"

#include <QObject>
#include <QTimer>
#include <functional>

class QEventLoop;

namespace veltra {

struct ChannelTimings
{
    int replyQueueMs = 5;   // move queued replies, drop stale partial frames
    int keepAliveMs = 1000; // 0: no keep-alive (the upgrade tool)
    uint8_t sequenceByte = 0;
};

class ControlChannel : public QObject
{
    Q_OBJECT
public:
    ControlChannel(DeviceLink& link, ChannelTimings timings = {}, QObject* parent = nullptr);
    ~ControlChannel() override;

    // Starts taking input reports and the keep-alive timer.
    void start();

    DeviceLink& link() { return link_; }
    Transmitter& transmitter() { return transmitter_; }
    MonitorLog& log() { return log_; }
    ReplyBuffer& replyBuffer() { return replyBuffer_; }
    ReplyQueue& replyQueue() { return replyQueue_; }
    ReceiveParser& parser() { return parser_; }

    // Sends a payload built by a caller (refused above 58 bytes).
    bool Send(const std::vector<uint8_t>& payload) { return transmitter_.Send(payload); }

    // Waits for an acknowledgement (a reply whose first payload byte is FF). A wait
    // without pumping is a fixed pause: it always lasts the full limit, no other
    // handler of this thread runs (timers and user input are held back) and no
    // reply is delivered meanwhile; the window still paints and input reports
    // are still read, their replies kept queued for afterwards.
    void AwaitAck(int limitMs, bool pumpEvents);
    // Pumping wait for a reply the predicate accepts; false when the limit passed.
    bool AwaitReply(int limitMs, const std::function<bool(const ReplyBuffer&)>& accept);
    // Forgets the reply in the buffer and every queued one. Frames nobody waited
    // for (a read-back's stream, late answers) stay queued otherwise, and the
    // next wait would take them for answers to what it sent.
    void DiscardReplies()
    {
        replyBuffer_.replyAvailable = false;
        replyQueue_.clear();
        WakeReplyTimer(); // a partial frame may still need its stale countdown
    }
    // Lets events run for the given time without looking at replies.
    void Pause(int ms);

    // Input polling stops for the rest of the run (the console's demo switch).
    void stopPolling() { pollingStopped_ = true; }
    bool pollingStopped() const { return pollingStopped_; }
    // Inside a fixed pause: no handler but the link's reading may run.
    bool holdingStill() const { return holding_ > 0; }
    bool replyTimerActive() const { return replyTimer_.isActive(); }

signals:
    void replyPosted();   // the reply buffer has a new reply
    void recordsLogged(); // frames were appended to the monitor log (sent or received)

private:
    struct Waiter;
    // Reads every report the reader has waiting.
    void TakeReports();
    void ReplyQueueTick();
    // The reply-queue timer runs while there is something for it to do.
    void WakeReplyTimer();
    bool ReplyWorkPending() const;
    void KeepAliveTick() { transmitter_.KeepAliveTick(); }
    void CheckTopWaiter();
    void EndWaits();
    void HoldStill(int ms);
    // Moves the oldest queued reply into a free buffer (without the stale-frame countdown).
    void DeliverNextReply();
    void Feed(const std::vector<uint8_t>& report);

    DeviceLink& link_;
    ChannelTimings timings_;
    MonitorLog log_;
    Transmitter transmitter_;
    ReceiveParser parser_;
    ReplyBuffer replyBuffer_;
    ReplyQueue replyQueue_;
    uint8_t timeoutCountdown_ = 0;
    bool pollingStopped_ = false;
    bool started_ = false;
    int holding_ = 0; // inside HoldStill: replies stay queued
    QTimer replyTimer_, keepAliveTimer_;
    std::vector<Waiter*> waiters_;
    std::vector<uint8_t> report_;
};

} // namespace veltra
