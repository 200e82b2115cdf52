#pragma once

// The response curve: 19 sections summed at 300 fixed points and turned into coloured line
// segments. Numbers only; the graph window draws them.

#include "scales/CurveColour.h"
#include "scales/ResponseSection.h"

#include <array>

namespace veltra {

inline constexpr int ResponseSlotCount = 19;
inline constexpr int EqSlotFirst = 0;        // bands 1..11 in slots 0..10
inline constexpr int HighPassSlotFirst = 11; // 11..14
inline constexpr int LowPassSlotFirst = 15;  // 15..18
inline constexpr int PassSlotCount = 4;

using ResponseSlots = std::array<ResponseSlot, ResponseSlotCount>;

// Stores one section; a slot number outside 0..18 is ignored.
void StoreSection(ResponseSlots& slots, int slot, const ResponseSlot& section);

// Gives every slot of first..last a flat section; the run is limited to the existing slots.
void FlattenSlots(ResponseSlots& slots, int first, int last);

// Evaluation grid: point k = 1..300 at 20 x 10^(0.01 k) Hz, drawn at x = 460 + 30 k twips.
inline constexpr int ResponsePointCount = 300;
double GridFrequency(int k);
int GridX(int k);

// Sum in dB of all slots at each grid point, element k - 1 for point k. Accumulated in single
// precision, slot 0 first, from zero every time.
using ResponseSums = std::array<float, ResponsePointCount>;
ResponseSums SumResponse(const ResponseSlots& slots);

struct CurvePoint
{
    double x = 0;
    double y = 0;
};

// Segment from point k to point k - 1 (k = 2..300) in the colour of point k's height.
struct CurveSegment
{
    CurvePoint from;
    CurvePoint to;
    CurveColour colour;
};

std::array<CurvePoint, ResponsePointCount> ResponsePoints(const ResponseSums& sums);
std::array<CurveSegment, ResponsePointCount - 1> ResponseSegments(const ResponseSums& sums);

// One redraw's worth: sums, points and segments of the current slots.
std::array<CurveSegment, ResponsePointCount - 1> ResponseSegments(const ResponseSlots& slots);

} // namespace veltra
