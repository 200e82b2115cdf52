#include "filters/FitReport.h"

#include "device/ValueCodec.h"
#include "scales/NumberText.h"
#include "scales/ValueTables.h"

#include <charconv>
#include <cmath>

namespace veltra::filters {

namespace {

// Up to six significant digits, always with a decimal point whatever the locale.
std::string Number(double value)
{
    char buffer[32];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6).ptr;
    return std::string(buffer, end);
}

std::string Values(const std::string& frequency, const std::string& gain, const std::string& q)
{
    return frequency + " Hz  " + gain + " dB  Q " + q;
}

} // namespace

std::string AskedText(const BandFit& band)
{
    if (!band.fromFile())
        return "not in the file";
    return Values(Number(band.askedFrequencyHz), Number(band.askedGainDb), Number(band.askedQ));
}

std::string TakenText(const BandFit& band)
{
    return Values(FrequencyTextTable()[band.taken.frequency],
                  FormatFixed(EqGainDb(band.taken.gain - codec::kGainZero), 1),
                  FormatFixed(EqQValue(band.taken.q), 2));
}

std::string MarksText(const BandFit& band)
{
    std::string marks;
    auto add = [&](bool marked, const char* what) {
        if (marked)
            marks += (marks.empty() ? "" : ", ") + std::string(what) + " out of range";
    };
    add(band.clamped.frequency, "frequency");
    add(band.clamped.gain, "gain");
    add(band.clamped.q, "Q");
    return marks;
}

std::string NotTakenText(const FilterText& text)
{
    if (text.notTaken.empty())
        return {};
    std::string sentence = "Not taken: ";
    for (std::size_t i = 0; i < text.notTaken.size(); ++i)
        sentence += (i ? ", line " : "line ") + std::to_string(text.notTaken[i].line) + " (" +
                    text.notTaken[i].type + ")";
    return sentence + ".";
}

std::string PreampText(const FilterText& text)
{
    std::string sentence;
    for (const PreampLine& preamp : text.preamps)
        sentence += (sentence.empty() ? "Preamp " : ", preamp ") + Number(preamp.gainDb) +
                    " dB (line " + std::to_string(preamp.line) + ")";
    if (sentence.empty())
        return {};
    return sentence + (text.preamps.size() > 1 ? " are" : " is") +
           " not applied: the bands have no overall gain.";
}

std::string DifferenceText(const FitResponse& response)
{
    return "Largest difference from the file: " + FormatFixed(response.largestDifferenceDb, 2) +
           " dB at " + PlainNumberText(std::round(response.largestAtHz())) +
           " Hz (20 Hz to 20 kHz).";
}

} // namespace veltra::filters
