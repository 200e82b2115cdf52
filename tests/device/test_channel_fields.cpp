// Each channel field's bytes, stated: what the values encode to, where they lie in a
// slot (channel 2 shows the per-group offsets) and what CH1+CH2 copies.
#include "device/ChannelFields.h"

#include <gtest/gtest.h>
#include <numeric>

namespace veltra {
namespace {

using Bytes = std::vector<std::uint8_t>;

GroupParameters Sample()
{
    GroupParameters g;
    g.volume = 1.0f; // 00 00 80 3F
    g.phase = 7;     // anything but 1 is "+", stored as 0
    g.delay = 2.5f;  // 00 00 20 40
    for (std::size_t b = 0; b < g.bands.size(); ++b)
        g.bands[b] = {int(45 + b), std::uint8_t(10 + b), std::uint8_t(20 + b)};
    g.highPass = {0x13, 2, 1, 0};
    g.lowPass = {0x40, 3, 0, 9};
    g.limiter = {60, 4, 7, 9, 30, 1};
    return g;
}

struct FieldCase
{
    ChannelField field;
    Bytes header;                         // class and command byte of the payload
    Bytes encoded;                        // first bytes of the encoding
    std::vector<layout::Address> offsets; // slot offsets of CH2's runs
    std::size_t size;
};

TEST(ChannelFields, EncodePlaceAndSendEachField)
{
    const std::vector<FieldCase> cases = {
        {ChannelField::OutputVolume, {0x01, 0x28}, {0x00, 0x00, 0x80, 0x3F, 0x00}, {212, 225}, 5},
        {ChannelField::Delay, {0x01, 0x2C}, {0x00, 0x00, 0x20, 0x40}, {196}, 4},
        // Gain 45 is step -5 (0xFB), 46 is -4 (0xFC).
        {ChannelField::EqBands, {0x01, 0x1A}, {0xFB, 10, 20, 0xFC, 11, 21}, {33}, 33},
        {ChannelField::HighPass, {0x01, 0x26}, {0x13, 2, 1, 3}, {136}, 4},
        {ChannelField::LowPass, {0x01, 0x27}, {0x40, 3, 0, 3}, {152}, 4},
        {ChannelField::Limiter, {0x01, 0x2D}, {60, 4, 7, 9, 30, 1}, {234}, 6},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(Describe(c.field).name);
        const FieldDescription& d = Describe(c.field);
        EXPECT_EQ(d.field, c.field);
        GroupParameters values = Sample();
        const Bytes encoded = d.encode(values);
        ASSERT_EQ(encoded.size(), c.size);
        EXPECT_EQ(Bytes(encoded.begin(), encoded.begin() + std::ptrdiff_t(c.encoded.size())),
                  c.encoded);

        // A slot whose every byte is its own offset: the field's bytes name where they lie.
        Bytes slot(layout::kSlotSize);
        std::iota(slot.begin(), slot.end(), std::uint8_t(0));
        Bytes expected;
        for (std::size_t r = 0; r < c.offsets.size(); ++r)
            for (layout::Address i = 0; i < d.runs[r].size; ++i)
                expected.push_back(std::uint8_t(c.offsets[r] + i));
        EXPECT_EQ(expected.size(), c.size);
        EXPECT_EQ(FieldBytes(c.field, 1, slot), expected);
        Bytes payload = c.header;
        payload.push_back(0x01); // CH2
        payload.insert(payload.end(), expected.begin(), expected.end());
        EXPECT_EQ(FieldPayload(c.field, 1, slot), payload);
    }
}

TEST(ChannelFields, EncodingFixesTheBytesTheAmplifierWantsFixed)
{
    GroupParameters values = Sample();
    Describe(ChannelField::OutputVolume).encode(values);
    Describe(ChannelField::LowPass).encode(values);
    EXPECT_EQ(values.phase, 0) << "a phase other than 1 is stored as +";
    EXPECT_EQ(values.lowPass.fourth, 3) << "the crossover's fourth byte is always 3";
}

TEST(ChannelFields, CopyGivesOnlyTheFieldToTheOtherChannel)
{
    for (int f = 0; f <= int(ChannelField::Limiter); ++f) {
        const auto field = ChannelField(f);
        SCOPED_TRACE(Describe(field).name);
        const GroupParameters from = Sample();
        GroupParameters to;
        EXPECT_FALSE(Describe(field).same(from, to));
        CopyChannelField(field, from, to);
        EXPECT_TRUE(Describe(field).same(from, to));
        // Every other field is left as it was.
        for (int other = 0; other <= int(ChannelField::Limiter); ++other)
            if (other != f) {
                EXPECT_TRUE(Describe(ChannelField(other)).same(to, GroupParameters{}))
                    << Describe(ChannelField(other)).name;
            }
    }
}

} // namespace
} // namespace veltra
