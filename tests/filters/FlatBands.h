#pragma once
// Both channels' bands at 0 dB with the amplifier's own frequencies and Q: what an import
// starts from when the tests need nothing else.
#include "filters/FilterImport.h"

namespace veltra::filters {

inline ChannelBands Flat()
{
    EqBands bands{};
    bands.fill({50, 100, 14});
    return {bands, bands};
}

} // namespace veltra::filters
