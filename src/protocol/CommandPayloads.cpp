/*
 * Builds each command payload as a byte vector: the class byte and command byte from the cmd
 * constants come first, then any target or sub-command byte, then the arguments. Wider arguments
 * go through three local helpers, which append a float or a 32-bit integer in the codec's byte
 * order, or a data block cut or padded to an exact length. The builders keep no state, so they can
 * be called in any order.
 */
#include "protocol/CommandPayloads.h"

#include "device/ImageLayout.h"
#include "device/ValueCodec.h"

#include <algorithm>

namespace veltra::payload {

using namespace cmd;
namespace {

void AppendFloat(Payload& p, float value)
{
    const auto bytes = codec::FloatToBytes(value);
    p.insert(p.end(), bytes.begin(), bytes.end());
}

void AppendU32(Payload& p, std::uint32_t value)
{
    std::uint8_t bytes[4];
    codec::PutU32(bytes, value);
    p.insert(p.end(), bytes, bytes + 4);
}

// Appends exactly n bytes of data, zero-filled where data is shorter.
void AppendFixed(Payload& p, std::span<const std::uint8_t> data, std::size_t n)
{
    // Data longer than n is cut at n, shorter data is padded with zeros: 20 bytes with n of 32
    // give the 20 bytes and 12 zeros.
    const std::size_t take = std::min(n, data.size());
    p.insert(p.end(), data.begin(), data.begin() + std::ptrdiff_t(take));
    p.insert(p.end(), n - take, 0);
}

} // namespace

Payload SetEqBypass(std::uint8_t channel1Bypass, std::uint8_t channel2Bypass)
{
    return {kClassDsp, kEq, kTargetBypassFlags, channel1Bypass, channel2Bypass};
}

Payload SetMasterVolume(std::uint8_t volume)
{
    return {kClassDsp, kVolume, kTargetMaster, volume};
}

Payload SetPinkNoise(std::uint8_t generator1Bypass, std::uint8_t generator2Bypass,
                     std::uint8_t level)
{
    return {kClassDsp, kVolume, kTargetPinkNoise, generator1Bypass, generator2Bypass, level};
}

Payload RecallPreset(std::uint8_t preset)
{
    return {kClassDsp, kRecall, preset};
}
Payload StorePreset(std::uint8_t preset)
{
    return {kClassDsp, kStore, preset};
}

Payload SetDelay(std::uint8_t channel, float delayMs)
{
    Payload p{kClassDsp, kDelay, channel};
    AppendFloat(p, delayMs);
    return p;
}

Payload ReadVersion()
{
    return {kClassSystem, kVersion};
}

Payload RequestImageDump(std::uint32_t start, std::uint32_t count)
{
    Payload p{kClassSystem, kImage, kImageDump};
    AppendU32(p, start);
    AppendU32(p, count);
    return p;
}

Payload WriteImageBlock(std::uint32_t total, std::uint32_t number,
                        std::span<const std::uint8_t> data)
{
    // Blocks count from 1 and each covers kTransferBlockSize bytes of the image, so block 3 covers
    // offsets 2 × size through 3 × size − 1; both offsets follow total and number, then the block
    // at its fixed length.
    const std::uint32_t first = layout::kTransferBlockSize * (number - 1);
    Payload p{kClassSystem, kImage, kImageWrite};
    AppendU32(p, total);
    AppendU32(p, number);
    AppendU32(p, first);
    AppendU32(p, first + layout::kTransferBlockSize - 1);
    AppendFixed(p, data, layout::kTransferBlockSize);
    return p;
}

Payload RequestWorkingBlock()
{
    Payload p{kClassSystem, kImage, kImageWorking};
    // The working request always starts at offset 0 and asks for kWorkingRequestSize bytes.
    AppendU32(p, 0);
    AppendU32(p, layout::kWorkingRequestSize);
    return p;
}

Payload AckImageBlock()
{
    return {kClassSystem, kImage, kImageAck};
}
Payload AckWorkingBlock()
{
    return {kClassSystem, kImage, kWorkingAck};
}
Payload ConfirmImageVerified()
{
    return {kClassSystem, kImage, kImageVerified};
}

} // namespace veltra::payload
