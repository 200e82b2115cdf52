#include "device/ValueCodec.h"

#include <gtest/gtest.h>

namespace veltra::codec {
namespace {

// The ends of the gain range and its middle, in the three forms a gain takes: the signed step,
// the gain byte the controls hold and the byte the image stores.
TEST(ValueCodec, GainStepGainByteAndStoredByteAgreeAtTheEnds)
{
    const struct
    {
        int step, gainByte;
        std::uint8_t stored;
    } cases[] = {{-50, 0, 0xCE}, {-1, 49, 0xFF}, {0, 50, 0x00}, {1, 51, 0x01}, {50, 100, 0x32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        EXPECT_EQ(GainByte(c.step), c.gainByte);
        EXPECT_EQ(GainStep(c.gainByte), c.step);
        EXPECT_EQ(EncodeGainStep(c.step), c.stored);
        EXPECT_EQ(EncodeGainByte(c.gainByte), c.stored);
        EXPECT_EQ(DecodeGainByte(c.stored), c.gainByte);
    }
}

} // namespace
} // namespace veltra::codec
