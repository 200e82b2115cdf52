/*
 * Builds the byte frames the transmitter writes: start byte, type, sequence, length, payload, an
 * additive checksum and the end byte, n + 6 bytes in all.
 */
#include "protocol/ControlFrame.h"

namespace veltra {

uint8_t FrameChecksum(const uint8_t* bytes, std::size_t count)
{
    unsigned sum = 0;
    for (std::size_t i = 0; i < count; ++i)
        sum += bytes[i];
    return static_cast<uint8_t>(sum & 0xFF);
}

std::vector<uint8_t> EncodeFrame(const uint8_t* payload, std::size_t n, uint8_t type,
                                 uint8_t sequence)
{
    std::vector<uint8_t> frame;
    frame.reserve(n + 6);
    frame.push_back(kFrameStart);
    frame.push_back(type);
    frame.push_back(sequence);
    frame.push_back(static_cast<uint8_t>(n & 0xFF));
    frame.insert(frame.end(), payload, payload + n);
    // The checksum covers the start byte too; for payload 01 33 01 with type A2 and sequence 00
    // the sum is 468, kept as D4, giving FA A2 00 03 01 33 01 D4 F5.
    frame.push_back(FrameChecksum(frame.data(), frame.size()));
    frame.push_back(kFrameEnd);
    return frame;
}

} // namespace veltra
