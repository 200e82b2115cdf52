/*
 * Turns the stored indices into the strings the controls, captions and band list show. Each Text
 * function reads its value from ValueTables, either from a table or by arithmetic, and formats it
 * with FormatFixed or PlainNumberText. Each Caption function adds the unit in parentheses to the
 * matching Text. Slope names come from the two four-entry lists kept here.
 */
#include "scales/ValueFormats.h"

#include "scales/NumberText.h"
#include "scales/ValueTables.h"

#include <algorithm>
#include <array>

namespace veltra {

namespace {

constexpr std::array<const char*, 4> HighPassSlopes = {"-6dB/Oct", "-12dB/Oct", "-18dB/Oct",
                                                       "-24dB/Oct"};
constexpr std::array<const char*, 4> LowPassSlopes = {"-6dB/Oct", "-12dB/Oct", "-18dB/Oct ",
                                                      "-24dB/Oct"};

// An index outside 0..3 gives an empty string instead of reading past the array; SlopeName uses
// that empty result to fall back to "slope N".
std::string SlopeText(const std::array<const char*, 4>& texts, int slopeIndex)
{
    if (slopeIndex < 0 || slopeIndex >= int(texts.size()))
        return {};
    return texts[static_cast<std::size_t>(slopeIndex)];
}

} // namespace

std::string EqFrequencyText(int index)
{
    // The index is clamped to 0..255, so any int picks a real entry (-3 reads entry 0, "20"). The
    // strings come from the table built once in FrequencyTextTable, not formatted per call.
    return FrequencyTextTable()[static_cast<std::size_t>(std::clamp(index, 0, 255))];
}

std::string EqFrequencyCaption(int index)
{
    return EqFrequencyText(index) + "(Hz)";
}

std::string EqGainText(int gainStep)
{
    // One decimal fits the 0.2 dB step: step 12 gives 2.4 and "2.4", step -12 gives "-2.4".
    return FormatFixed(EqGainDb(gainStep), 1);
}

std::string EqGainCaption(int gainStep)
{
    return EqGainText(gainStep) + "(dB)";
}

std::string EqQText(int qIndex)
{
    // Two decimals are needed because index / 10 + 0.25 ends in .x5 or .x0: index 4 gives 0.65,
    // "0.65".
    return FormatFixed(EqQValue(qIndex), 2);
}

std::string EqQCaption(int qIndex)
{
    return EqQText(qIndex) + "(Q)";
}

std::string EqQDragText(int qIndex)
{
    return EqQText(qIndex) + "(Oct)";
}

std::string HighPassCaption(int cornerIndex)
{
    return PlainNumberText(HighPassFrequency(cornerIndex)) + "(Hz)";
}

std::string LowPassCaption(int cornerIndex)
{
    return PlainNumberText(LowPassFrequency(cornerIndex)) + "(Hz)";
}

std::string HighPassSlopeText(int slopeIndex)
{
    return SlopeText(HighPassSlopes, slopeIndex);
}

std::string LowPassSlopeText(int slopeIndex)
{
    return SlopeText(LowPassSlopes, slopeIndex);
}

std::string ThresholdCaption(int value)
{
    // ThresholdDb returns an int, so std::to_string prints no decimals: value 45 gives "-30(dB)".
    return std::to_string(ThresholdDb(value)) + "(dB)";
}

std::string AttackCaption(int index)
{
    return PlainNumberText(AttackMs(index)) + "(ms)";
}

std::string ReleaseCaption(int index)
{
    return PlainNumberText(ReleaseMs(index)) + "(ms)";
}

std::string RatioCaption(int index)
{
    return PlainNumberText(Ratio(index)) + "(:1)";
}

std::string KneeCaption(int value)
{
    return FormatFixed(KneeDb(value), 1) + "(dB)";
}

std::string WholeNumberText(double value)
{
    return FormatFixed(value, 0);
}

std::string PinkNoiseLevelText(int value)
{
    // Value 60 gives "0" and value 0 gives "-60".
    return FormatFixed(PinkNoiseLevelDb(value), 0);
}

} // namespace veltra
