/*
 * Holds the 19-slot section array and turns it into drawable curve segments. Slots are written
 * through StoreSection and FlattenSlots. SumResponse evaluates every slot at the 300 fixed grid
 * points using cached cosines. ResponsePoints maps each sum to twips through GridX and CurveY, and
 * ResponseSegments joins neighbouring points into coloured segments.
 */
#include "scales/ResponseCurve.h"

#include "scales/GraphLayout.h"

#include <algorithm>
#include <cmath>

namespace veltra {

namespace {

// The grid never changes, so its angles are worked out once; the section values themselves are
// evaluated afresh at every redraw.
struct GridPoint
{
    double cosW;
    double cos2W;
};

const std::array<GridPoint, ResponsePointCount>& Grid()
{
    // Built on the first call through a function-local static and reused by every later
    // SumResponse.
    static const auto grid = [] {
        std::array<GridPoint, ResponsePointCount> built{};
        for (int k = 1; k <= ResponsePointCount; ++k) {
            const double w = EvaluationAngle(GridFrequency(k));
            // Grid point k goes to element k - 1; for example, k = 100 is 20 x 10^1 = 200 Hz.
            built[static_cast<std::size_t>(k - 1)] = {std::cos(w), std::cos(2 * w)};
        }
        return built;
    }();
    return grid;
}

} // namespace

void StoreSection(ResponseSlots& slots, int slot, const ResponseSlot& section)
{
    if (slot >= 0 && slot < ResponseSlotCount)
        slots[static_cast<std::size_t>(slot)] = section;
}

void FlattenSlots(ResponseSlots& slots, int first, int last)
{
    // Clamping both ends means a run partly outside 0..18 flattens only its overlap, and first >
    // last flattens nothing.
    first = std::max(first, 0);
    last = std::min(last, ResponseSlotCount - 1);
    for (int slot = first; slot <= last; ++slot)
        slots[static_cast<std::size_t>(slot)] = FlatSection();
}

double GridFrequency(int k)
{
    return 20 * std::pow(10.0, 0.01 * k);
}

int GridX(int k)
{
    // Example: k = 1 sits at 490 twips and k = 300 at 9460.
    return 460 + 30 * k;
}

ResponseSums SumResponse(const ResponseSlots& slots)
{
    const auto& grid = Grid();
    ResponseSums sums{};
    for (std::size_t p = 0; p < grid.size(); ++p) {
        float sum = 0;
        for (const ResponseSlot& slot : slots)
            sum = static_cast<float>(sum + EvaluateSectionAt(slot, grid[p].cosW, grid[p].cos2W));
        sums[p] = sum;
    }
    return sums;
}

std::array<CurvePoint, ResponsePointCount> ResponsePoints(const ResponseSums& sums)
{
    std::array<CurvePoint, ResponsePointCount> points;
    for (int k = 1; k <= ResponsePointCount; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        points[i] = {double(GridX(k)), double(CurveY(sums[i]))};
    }
    return points;
}

std::array<CurveSegment, ResponsePointCount - 1> ResponseSegments(const ResponseSums& sums)
{
    // Points are computed once and each is shared by two neighbouring segments.
    const auto points = ResponsePoints(sums);
    std::array<CurveSegment, ResponsePointCount - 1> segments;
    for (std::size_t i = 1; i < points.size(); ++i)
        segments[i - 1] = {points[i], points[i - 1], CurveColourAt(points[i].y)};
    return segments;
}

std::array<CurveSegment, ResponsePointCount - 1> ResponseSegments(const ResponseSlots& slots)
{
    return ResponseSegments(SumResponse(slots));
}

} // namespace veltra
