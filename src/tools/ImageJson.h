#pragma once
// The inspector's JSON form of a decoded image.
#include "tools/ImageFile.h"

#include <string>

namespace veltra::tools {

// Keys: system, databaseStamp, slots[11] { slot, name, groups[4] { eqBypassed,
// bands[11] { frequencyHz, gainDb, q }, highPass/lowPass { cornerHz, slope,
// bypassed }, delayMs, volume, phase, limiter { thresholdDb, ratio, attackMs,
// releaseMs, kneeDb, on } } }. Names keep their 16 characters; a corner
// outside its table and a float that is not a number are null.
std::string ImageToJson(const DecodedImage& image);

} // namespace veltra::tools
