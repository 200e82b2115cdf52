#pragma once

// Writing a channel's bands as the filter text that measurement programs read, and that
// ReadFilterText reads back band for band: every band is written, numbered 1..11, as a peaking
// filter with the exact table frequency, 0.2 dB gain step and Q step it holds.

#include "device/ChannelParameters.h"
#include "filters/FilterFit.h"

#include <string>
#include <string_view>

namespace veltra::filters {

// The room-measurement layout ("Filter  1: ON  PK       Fc 1000 Hz  Gain -3.0 dB  Q 1.450")
// under a short title. A bypassed equaliser writes its bands all the same (ON), with a comment
// line saying that it is bypassed.
std::string WriteRewFilters(const EqBands& bands, bool bypassed);

// The system-wide equaliser's configuration layout ("Filter 1: ON PK Fc 1000 Hz Gain -3.0 dB
// Q 1.45").
std::string WriteApoFilters(const EqBands& bands, bool bypassed);
// A channel's bands, its bypass switch noted, in the room-measurement ("rew", the default) or
// the system-equaliser ("apo") layout.
std::string WriteChannelFilters(const GroupParameters& channel, std::string_view format);

} // namespace veltra::filters
