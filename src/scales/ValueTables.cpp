/*
 * Reads the scales declared in ValueTables.h. Lookups go through Entry, which bounds the index to
 * the table. The arithmetic scales are computed straight from the stored integer. The text form of
 * FrequencyTable is built on first use and kept for the program's life.
 */
#include "scales/ValueTables.h"

#include "scales/NumberText.h"

#include <algorithm>
#include <span>

namespace veltra {

namespace {

double Entry(std::span<const double> table, int index)
{
    // Clamps to 0..size-1, so HighPassFrequency(40) reads index 29 (6000 Hz) and -1 reads index 0.
    // The table must hold at least one entry.
    return table[static_cast<std::size_t>(std::clamp(index, 0, int(table.size()) - 1))];
}

} // namespace

double EqFrequency(int index)
{
    return Entry(FrequencyTable, index);
}

double HighPassFrequency(int index)
{
    return Entry(HighPassTable, index);
}

double LowPassFrequency(int index)
{
    return Entry(LowPassTable, index);
}

double Ratio(int index)
{
    return Entry(RatioTable, index);
}

double AttackMs(int index)
{
    return Entry(AttackTable, index);
}

double ReleaseMs(int index)
{
    return Entry(ReleaseTable, index);
}

const std::array<std::string, 256>& FrequencyTextTable()
{
    // This static is built on the first call only, and C++ makes that initialisation happen once
    // even when threads race to it.
    static const std::array<std::string, 256> texts = [] {
        std::array<std::string, 256> built;
        for (std::size_t i = 0; i < built.size(); ++i)
            built[i] = PlainNumberText(FrequencyTable[i]);
        return built;
    }();
    return texts;
}

double EqGainDb(int gainStep)
{
    return gainStep * 0.2;
}

double EqQValue(int qIndex)
{
    return qIndex / 10.0 + 0.25;
}

int ThresholdDb(int value)
{
    // Value 75 gives 0 dB and 0 gives -75 dB.
    return value - ThresholdMax;
}

double KneeDb(int value)
{
    return value / 10.0;
}

int PinkNoiseLevelDb(int value)
{
    return value - PinkNoiseLevelMax;
}

int EditorQIndex(int qIndex)
{
    // Both ends become 4 rather than being clamped: 2 gives 4, 101 gives 4, and 50 stays 50.
    return (qIndex < EqEditorQIndexMin || qIndex > EqQIndexMax) ? EqEditorQIndexMin : qIndex;
}

} // namespace veltra
