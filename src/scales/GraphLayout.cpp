/*
 * Maps a dB value to the graph's vertical twip position.
 */
#include "scales/GraphLayout.h"

namespace veltra {

float CurveY(float gainDb)
{
    return static_cast<float>(GraphZeroDbY) - static_cast<float>(GraphTwipsPerDb) * gainDb;
}

} // namespace veltra
