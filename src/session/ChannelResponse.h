#pragma once
// The response of one channel as the graph draws it: its eleven bands and both crossover
// filters summed on the graph's 300-point grid (20 Hz .. 20 kHz), with the graph's own maths.
// A bypassed equaliser or filter adds nothing.
#include "device/ChannelParameters.h"

#include <array>

namespace veltra {

struct ResponsePoint
{
    double hz = 0;
    double db = 0;
};

std::array<ResponsePoint, 300> ChannelResponse(const GroupParameters& channel);

} // namespace veltra
