/*
 * Keeps, per channel 0 or 1, two optional band sets and the slot last heard; Hold fills a slot
 * (from the parameter image when no bands are given) and Switch sends the other slot through the
 * value model. Any other channel is ignored.
 */
#include "session/EqCompare.h"

#include "store/ParameterImage.h"

namespace veltra {

EqCompare::EqCompare(ParameterImage& image, ValueModel& values) : image_(image), values_(values) {}

void EqCompare::Hold(Slot slot, int channel)
{
    if (channel < 0 || channel > 1)
        return;
    Hold(slot, channel, image_.parameters().groups[std::size_t(channel)].bands, true);
}

void EqCompare::Hold(Slot slot, int channel, const Bands& bands, bool heard)
{
    if (channel < 0 || channel > 1)
        return;
    slots_[std::size_t(channel)][std::size_t(slot)] = bands;
    if (heard)
        heard_[std::size_t(channel)] = slot;
}

bool EqCompare::ready(int channel) const
{
    return channel >= 0 && channel <= 1 && slots_[std::size_t(channel)][0] &&
           slots_[std::size_t(channel)][1];
}

bool EqCompare::Switch(int channel, Origin origin)
{
    if (!ready(channel))
        return false;
    // With both slots held but neither marked heard (both held with heard false), the first switch
    // goes to A.
    const Slot next = heard_[std::size_t(channel)] == Slot::A ? Slot::B : Slot::A;
    values_.SetBands({channel}, *slots_[std::size_t(channel)][std::size_t(next)], origin);
    heard_[std::size_t(channel)] = next;
    return true;
}

} // namespace veltra
