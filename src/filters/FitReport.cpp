/*
 * Builds the user-facing sentences of an import report from a band fit, a parsed filter text and a
 * response comparison. The asked side prints the file's own numbers through Number, while the
 * taken side prints band values through the device's tables with fixed decimals. Both sides share
 * the frequency, gain, Q layout of Values. Each list sentence returns empty when there is nothing
 * to say, so a caller can skip it.
 */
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
    // to_chars ignores the locale, so 1.41 is never written with a comma. General format at
    // precision 6 writes 100.0 as "100" and very small or large values in exponent form. 32 bytes
    // holds any double at six significant digits.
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

std::string BandText(const EqBandValues& band)
{
    // The frequency text is looked up in FrequencyTextTable by the band's raw frequency index, and
    // Q gets two decimals here, against three in the room-measurement writer.
    return Values(FrequencyTextTable()[band.frequency],
                  FormatFixed(EqGainDb(codec::GainStep(band.gain)), 1),
                  FormatFixed(EqQValue(band.q), 2));
}

std::string TakenText(const BandFit& band)
{
    return BandText(band.taken);
}

std::string MarksText(const BandFit& band)
{
    std::string marks;
    auto add = [&](bool marked, const char* what) {
        // The separator goes in only after the first mark, so with gain and Q both set the result
        // is "gain out of range, Q out of range".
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
    std::string sentence;
    if (!text.notTaken.empty()) {
        sentence = "Not taken: ";
        for (std::size_t i = 0; i < text.notTaken.size(); ++i)
            sentence += (i ? ", line " : "line ") + std::to_string(text.notTaken[i].line) + " (" +
                        text.notTaken[i].type + ")";
        sentence += ".";
    }
    std::string undrawn;
    for (const NotTakenFilter& filter : text.notTaken)
        if (!filter.drawn)
            undrawn += (undrawn.empty() ? "" : ", ") + std::to_string(filter.line);
    if (!undrawn.empty())
        sentence += " Not in the asked curve either (a type without a standard formula): line " +
                    undrawn + ".";
    if (!text.otherChannelLines.empty()) {
        std::string lines;
        for (int line : text.otherChannelLines)
            lines += (lines.empty() ? "" : ", ") + std::to_string(line);
        sentence += std::string(sentence.empty() ? "" : " ") +
                    "For channels the amplifier does not have, not taken: line " + lines + ".";
    }
    return sentence;
}

std::string ZeroedText(const EqBands& bands, const FilterText& text)
{
    std::string list;
    for (std::size_t b = 0; b < bands.size(); ++b)
        if (bands[b].gain == codec::kGainZero)
            list += (list.empty() ? "" : ", ") + std::to_string(b + 1);
    if (list.empty())
        return {};
    std::string sentence = "Set to 0 dB: band " + list + ".";
    if (!text.offLines.empty()) {
        std::string lines;
        for (int line : text.offLines)
            lines += (lines.empty() ? "" : ", ") + std::to_string(line);
        sentence += " The file's OFF filters (line " + lines + ") take no band.";
    }
    return sentence;
}

std::string PreampText(const FilterText& text)
{
    std::string sentence;
    for (const PreampLine& preamp : text.preamps)
        sentence += (sentence.empty() ? "Preamp " : ", preamp ") + Number(preamp.gainDb) +
                    " dB (line " + std::to_string(preamp.line) + ")";
    if (sentence.empty())
        return {};
    // Agreement follows the count: one preamp line ends "is not applied", two or more end "are not
    // applied".
    return sentence + (text.preamps.size() > 1 ? " are" : " is") +
           " not applied: the bands have no overall gain.";
}

std::string DifferenceText(const FitResponse& response, std::string_view what)
{
    return std::string(what) + ": " + FormatFixed(response.largestDifferenceDb, 2) + " dB at " +
           PlainNumberText(std::round(response.largestAtHz())) + " Hz (20 Hz to 20 kHz).";
}

} // namespace veltra::filters
