#pragma once
// The transmit path: frames the payload a caller put into the payload buffer,
// logs it, writes it as one report and restarts the keep-alive countdown.
#include "protocol/MonitorLog.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace veltra {

class Transmitter
{
public:
    using Writer = std::function<void(const std::vector<uint8_t>& frame)>;
    using ConnectedQuery = std::function<bool()>;

    Transmitter(MonitorLog& log, Writer writer, ConnectedQuery connected);

    std::array<uint8_t, 8193>& payloadBuffer() { return payload_; }

    // Frames and writes payload bytes 0..n-1. Refuses (false, nothing sent) a
    // payload that cannot fit one report. Not connected: nothing at all happens.
    bool SendFrame(std::size_t n);
    // Convenience: copies the bytes into the payload buffer first.
    bool Send(const std::vector<uint8_t>& payload);

    // One keep-alive tick (once a second); sends 01 33 01 after six idle ticks.
    void KeepAliveTick();

    // The upgrade tool marks its frames with sequence byte 01.
    void setSequenceByte(uint8_t sequence) { sequenceByte_ = sequence; }
    void setLogSentFrames(bool on) { logSent_ = on; } // the monitor's Check_DispOut
    bool logSentFrames() const { return logSent_; }

    // Frames handed to the writer since this transmitter was made (no wrap).
    std::size_t framesWritten() const { return framesWritten_; }

private:
    MonitorLog& log_;
    Writer writer_;
    ConnectedQuery connected_;
    std::array<uint8_t, 8193> payload_{};
    std::vector<uint8_t> currentFrame_;
    uint8_t transmitCounter_ = 0;
    std::size_t framesWritten_ = 0;
    int16_t keepAliveCountdown_ = 0;
    uint8_t sequenceByte_ = 0;
    bool logSent_ = true;
};

} // namespace veltra
