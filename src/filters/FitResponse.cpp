/*
 * Compares the asked curve with the curve the bands produce, point by point over the shared grid.
 * It keeps the largest absolute difference, the point where it lies, and the root-mean-square
 * difference.
 */
#include "filters/FitResponse.h"

#include "filters/BandsCurve.h"

#include <cmath>

namespace veltra::filters {

FitResponse CompareResponses(const CurveDb& asked, const EqBands& bands)
{
    FitResponse response;
    response.asked = asked;
    response.taken = BandsCurve(bands);
    double squares = 0;
    for (int p = 0; p < CurvePointCount; ++p) {
        const auto i = std::size_t(p);
        const double difference = std::fabs(response.asked[i] - response.taken[i]);
        squares += difference * difference;
        // Strict > keeps the first point of a tie. When every difference is zero, largestAtPoint
        // stays 0.
        if (difference > response.largestDifferenceDb) {
            response.largestDifferenceDb = difference;
            response.largestAtPoint = p;
        }
    }
    response.rmsDifferenceDb = std::sqrt(squares / CurvePointCount);
    return response;
}

} // namespace veltra::filters
