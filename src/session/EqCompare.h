#pragma once
// A/B compare of a channel's equaliser: two held settings of the eleven bands (before and
// after an import, or any two the user holds), and one action that switches between them.
// Each switch sets the bands through the value model, so the amplifier gets the band block at
// once and every front end hears of it.
#include "device/ChannelParameters.h"
#include "session/ValueModel.h"

#include <array>
#include <optional>

namespace veltra {

class ParameterImage;

class EqCompare
{
public:
    enum class Slot
    {
        A,
        B
    };

    EqCompare(ParameterImage& image, ValueModel& values);

    // Holds the channel's bands as they are now in the slot; that slot is then the one heard.
    void Hold(Slot slot, int channel);
    // Holds given bands, as an import does with the bands before and after it.
    void Hold(Slot slot, int channel, const std::array<EqBandValues, layout::kBandCount>& bands,
              bool heard);
    // Sets the channel's bands to the other slot, as changed by origin. False when not both
    // slots are held.
    bool Switch(int channel, Origin origin);

    bool ready(int channel) const;
    // The slot the channel's bands came from last; nothing before anything was held.
    std::optional<Slot> heard(int channel) const { return heard_[std::size_t(channel)]; }

private:
    using Bands = std::array<EqBandValues, layout::kBandCount>;
    ParameterImage& image_;
    ValueModel& values_;
    std::array<std::array<std::optional<Bands>, 2>, 2> slots_{}; // [channel][slot]
    std::array<std::optional<Slot>, 2> heard_{};
};

} // namespace veltra
