/*
 * Frames the payload buffer with EncodeFrame, logs the payload, hands the frame to the writer and
 * restarts the keep-alive countdown, which KeepAliveTick runs down once per tick.
 */
#include "protocol/Transmitter.h"

#include "protocol/ControlFrame.h"

#include <algorithm>

namespace veltra {

Transmitter::Transmitter(MonitorLog& log, Writer writer, ConnectedQuery connected)
    : log_(log), writer_(std::move(writer)), connected_(std::move(connected))
{
}

bool Transmitter::SendFrame(std::size_t n)
{
    if (n > kMaxSendPayload)
        return false;
    // Disconnected: no counter step, log entry or countdown reset, so the keep-alive tries again
    // on every tick.
    if (!connected_())
        return true;
    currentFrame_ = EncodeFrame(payload_.data(), n, kTypeToAmplifier, sequenceByte_);
    // This counter, not the sequence byte sent, is what the log records; the first logged frame
    // shows 1.
    transmitCounter_ = static_cast<uint8_t>(transmitCounter_ + 1); // 255 wraps to 0
    if (logSent_ && n > 0)
        log_.append(kTypeToAmplifier, static_cast<uint8_t>(n), transmitCounter_, payload_.data());
    writer_(currentFrame_);
    ++framesWritten_;
    // From 5, ticks take it to 4, 3, 2, 1, 0 and then -1, so the sixth idle tick sends.
    keepAliveCountdown_ = 5;
    return true;
}

bool Transmitter::Send(const std::vector<uint8_t>& payload)
{
    if (payload.size() > kMaxSendPayload)
        return false;
    std::copy(payload.begin(), payload.end(), payload_.begin());
    return SendFrame(payload.size());
}

void Transmitter::KeepAliveTick()
{
    // While nothing is sent the countdown stays below zero instead of running on
    // towards the end of its range.
    if (keepAliveCountdown_ >= 0)
        --keepAliveCountdown_;
    if (keepAliveCountdown_ < 0) {
        payload_[0] = 0x01;
        payload_[1] = 0x33;
        payload_[2] = 0x01;
        SendFrame(3);
    }
}

} // namespace veltra
