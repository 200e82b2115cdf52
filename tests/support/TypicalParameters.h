#pragma once
// Decoded parameters as an amplifier fresh from the factory might hold them,
// for tests that change a few values and look at the result.
#include "device/ChannelParameters.h"

namespace veltra::test {

inline ChannelParameters TypicalParameters()
{
    ChannelParameters p;
    p.system.masterVolume = 40;
    p.system.masterVolumeLimit = 80;
    p.system.pinkNoiseLevel = 30;
    p.system.pinkNoise1 = 1;
    p.system.pinkNoise2 = 1;
    for (GroupParameters& g : p.groups) {
        for (EqBandValues& band : g.bands)
            band = {50, 145, 14}; // 0 dB at 1000 Hz, Q 1.65
        g.highPass = {0, 1, 0, 3};
        g.lowPass = {29, 1, 0, 3};
        g.limiter = {75, 0, 5, 0, 0, 1};
    }
    return p;
}

} // namespace veltra::test
