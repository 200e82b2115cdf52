#include "scales/ValueConversions.h"

#include "scales/Rounding.h"
#include "scales/ValueTables.h"

#include <algorithm>
#include <cmath>

namespace veltra {

namespace {

constexpr double FrequencyStep = 3.0 / 256.0;
constexpr double CornerOrigin = 1.301;
constexpr double CornerStep = 0.01171875;

// log10 of a frequency; a frequency that is not positive sits at the bottom of every scale.
double Log10OrLowest(double frequencyHz)
{
    return frequencyHz > 0 ? std::log10(frequencyHz) : -HUGE_VAL;
}

} // namespace

int LogFrequencyIndex(double frequencyHz)
{
    const double index = (Log10OrLowest(frequencyHz) - std::log10(20.0)) / FrequencyStep;
    return ClampToInt(RoundHalfEven(index), 0, EqFrequencyIndexMax);
}

int CornerByte(double frequencyHz)
{
    const double byte = (Log10OrLowest(frequencyHz) - CornerOrigin) / CornerStep;
    return ClampToInt(RoundHalfEven(byte), 0, 255);
}

int HighPassCornerByte(int cornerIndex)
{
    return CornerByte(HighPassFrequency(cornerIndex));
}

int LowPassCornerByte(int cornerIndex)
{
    return CornerByte(LowPassFrequency(cornerIndex));
}

int NearestTableIndex(std::span<const double> table, int first, int last, double value)
{
    const double wanted = Log10OrLowest(value);
    int best = first;
    double bestDistance = HUGE_VAL;
    for (int i = first; i <= last; ++i) {
        const double distance = std::fabs(std::log10(table[std::size_t(i)]) - wanted);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

int GainStepFromDb(double gainDb)
{
    return ClampToInt(RoundHalfEven(gainDb * 5), EqGainStepMin, EqGainStepMax);
}

int QIndexFromQ(double q)
{
    return ClampToInt(RoundHalfEven((q - 0.25) * 10), EqQIndexMin, EqQIndexMax);
}

int BandFrequencyIndex(double frequencyHz)
{
    // A frequency the window shows for a step is that step: the table is rounded, and the
    // formula would put some of its own values one step off (an export read back would move).
    for (int i = EqFrequencyIndexMin; i <= EqFrequencyIndexMax; ++i)
        if (std::fabs(FrequencyTable[std::size_t(i)] - frequencyHz) <= 1e-9 * frequencyHz)
            return i;
    return std::max(LogFrequencyIndex(frequencyHz), EqFrequencyIndexMin);
}

int BandQIndex(double q)
{
    // A band loaded into the editor turns a Q index below 4 into 4: a smaller Q would not last.
    return std::max(QIndexFromQ(q), EqEditorQIndexMin);
}

} // namespace veltra
