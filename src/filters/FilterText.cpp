/*
 * Reads an equalizer settings text into a FilterText, one line at a time. ReadFilterText checks
 * the size, decodes the bytes, refuses binary content and splits the text into lines. ReadLine
 * strips each line's comment and passes it to the reader for its keyword: Filter, Preamp, Channel
 * or Sample rate. Readers report a bad line by throwing a Refusal, which ReadFilterText catches
 * and returns as the error, so the first bad line ends the whole read. A Channel line changes the
 * ReaderState, whose channel bits go onto every later filter and later let forChannel split the
 * lists per channel.
 */
#include "filters/FilterText.h"

#include "device/ImageLayout.h"
#include "filters/TextEncoding.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <utility>

namespace veltra::filters {

namespace {

// A refusal on its way out of the line reader.
struct Refusal
{
    // Every Refusal thrown here begins with the "Line n: " prefix and becomes the result's error
    // unchanged.
    std::string message;
};

char Lower(char c)
{
    // Folds ASCII letters only, so keyword matching does not depend on the locale; other bytes,
    // UTF-8 ones included, compare as they are.
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool SameWord(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Lower(x) == Lower(y); });
}

bool EndsWithWord(std::string_view text, std::string_view suffix)
{
    // The text must be strictly longer than the suffix, so a unit needs something before it:
    // "100Hz" ends with "Hz", but "Hz" alone does not, and an empty word never matches.
    return text.size() > suffix.size() &&
           SameWord(text.substr(text.size() - suffix.size()), suffix);
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\f' || c == '\v';
}

std::vector<std::string_view> Words(std::string_view text)
{
    // The words are views into text, which must outlive them; runs of spaces or tabs give no empty
    // words.
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && IsSpace(text[at]))
            ++at;
        const std::size_t start = at;
        while (at < text.size() && !IsSpace(text[at]))
            ++at;
        if (at > start)
            words.push_back(text.substr(start, at - start));
    }
    return words;
}

std::string LinePrefix(int line)
{
    return "Line " + std::to_string(line) + ": ";
}

// Binary content shows as a NUL or a control character that no text editor writes.
bool LooksBinary(std::string_view text)
{
    // The cast keeps bytes from 0x80 up, as UTF-8 uses, counting as text; only low control bytes
    // other than the usual whitespace mark the file as binary.
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r' && byte != '\f' &&
               byte != '\v';
    });
}

// The words of one line as the reader walks through them.
class WordCursor
{
public:
    // The word views point into the caller's line text, which must stay alive while the cursor is
    // used.
    WordCursor(std::vector<std::string_view> words, int line)
        : words_(std::move(words)), line_(line)
    {
    }

    bool atEnd() const { return next_ >= words_.size(); }
    std::string_view peek() const { return atEnd() ? std::string_view() : words_[next_]; }
    std::string_view take() { return atEnd() ? std::string_view() : words_[next_++]; }

    // Consumes the next word when it is the given unit; true if it was.
    bool skipUnit(std::string_view unit)
    {
        if (!atEnd() && SameWord(peek(), unit)) {
            ++next_;
            return true;
        }
        return false;
    }

    // The number after a keyword. A unit may be written straight after the digits ("100Hz").
    double number(std::string_view what, std::initializer_list<std::string_view> units = {})
    {
        if (atEnd())
            throw Refusal{LinePrefix(line_) + std::string(what) + " has no value."};
        std::string_view word = take();
        const std::string original(word);
        // Units are tried in the order given and the first match is cut off. Callers therefore
        // list "kHz" before "Hz": "2kHz" also ends with "Hz", and cutting that would leave "2k",
        // which is no number.
        for (std::string_view unit : units)
            if (EndsWithWord(word, unit)) {
                attachedUnit_ = word.substr(word.size() - unit.size());
                word.remove_suffix(unit.size());
                break;
            }
        // from_chars takes no leading '+', so it is dropped here; "+-3" keeps its '+' and is
        // refused, and a lone "+" is left to fail.
        if (word.size() > 1 && word.front() == '+' && word[1] != '-')
            word.remove_prefix(1);
        double value = 0;
        const auto [end, status] = std::from_chars(word.data(), word.data() + word.size(), value);
        // The number must use up the whole word: "3.5x" is refused, not read as 3.5.
        if (status != std::errc() || end != word.data() + word.size() || word.empty())
            throw Refusal{LinePrefix(line_) + "\"" + original + "\" is not a number."};
        // from_chars accepts "inf" and "nan", so these are kept out here, and every value a line
        // yields is finite.
        if (!std::isfinite(value))
            throw Refusal{LinePrefix(line_) + "\"" + original + "\" is not a finite number."};
        return value;
    }

    // A unit written straight after the last number's digits, then forgotten.
    std::string_view attachedUnit() { return std::exchange(attachedUnit_, {}); }

    int line() const { return line_; }

private:
    std::vector<std::string_view> words_;
    std::size_t next_ = 0;
    int line_ = 0;
    std::string_view attachedUnit_;
};

// The unit after a number, whether attached to it or written as the next word.
bool UnitFollows(WordCursor& words, std::string_view unit)
{
    // Reading the attached unit clears it, so a unit written after one number never counts for a
    // later one. When a unit was attached, the next word is not examined.
    const std::string_view attached = words.attachedUnit();
    if (!attached.empty())
        return SameWord(attached, unit);
    return words.skipUnit(unit);
}

// How a filter gives its width; the last one written counts.
enum class WidthKind
{
    None,
    Q,
    Octaves,
    Hertz,
};

// The values of a filter line as written, before the type's own checks.
struct FilterValues
{
    // NaN stands for "not written": every number read is finite.
    double frequency = std::nan("");
    double gain = std::nan("");
    // The width means something only when widthKind is not None; a written width of 0 is refused
    // later by QOf.
    double width = 0;
    WidthKind widthKind = WidthKind::None;
};

// Keys may come in any order and may repeat; a later value overwrites an earlier one, which is how
// the last width written sets widthKind. A word that is no key refuses the line.
FilterValues ReadValues(WordCursor& words, std::string_view typeName)
{
    FilterValues v;
    while (!words.atEnd()) {
        const std::string_view key = words.take();
        if (SameWord(key, "Fc")) {
            v.frequency = words.number("Fc", {"kHz", "Hz"});
            // "Fc 2 kHz" and "Fc 2kHz" both give 2000 Hz; a bare number is taken as hertz.
            if (UnitFollows(words, "kHz"))
                v.frequency *= 1000;
            else
                words.skipUnit("Hz");
        } else if (SameWord(key, "Gain")) {
            v.gain = words.number("Gain", {"dB"});
            words.attachedUnit();
            words.skipUnit("dB");
        } else if (SameWord(key, "Q")) {
            v.width = words.number("Q");
            v.widthKind = WidthKind::Q;
        } else if (SameWord(key, "BW/60")) {
            // Bandwidth in sixtieths of an octave.
            v.width = words.number("BW/60") / 60;
            // For example "BW/60 20" is 20/60, a third of an octave.
            v.widthKind = WidthKind::Octaves;
        } else if (SameWord(key, "BW") || SameWord(key, "BW/Oct")) {
            // Accepts "BW Oct 1", "BW /Oct 1" and "BW/Oct 1"; after the key "BW/Oct" no separate
            // unit word is looked for before the number.
            if (SameWord(key, "BW") && !words.skipUnit("Oct"))
                words.skipUnit("/Oct");
            v.width = words.number("BW", {"Oct", "Hz"});
            // A "Hz" after the number makes the width a bandwidth in hertz; anything else means
            // octaves. So "BW 100 Hz" is in hertz, while "BW 1 Oct" and "BW 1" are octaves.
            v.widthKind = UnitFollows(words, "Hz") ? WidthKind::Hertz : WidthKind::Octaves;
            words.skipUnit("Oct");
        } else {
            throw Refusal{LinePrefix(words.line()) + "\"" + std::string(key) +
                          "\" is not understood in " + std::string(typeName) + "."};
        }
    }
    return v;
}

void CheckFrequency(const FilterValues& v, const std::string& at, std::string_view what)
{
    // Both callers run this before QOf, which divides the frequency by a hertz width, so a missing
    // Fc is refused before it can reach that division.
    if (std::isnan(v.frequency))
        throw Refusal{at + "the " + std::string(what) + " has no Fc."};
    if (v.frequency < MinFilterFrequencyHz || v.frequency > MaxFilterFrequencyHz)
        throw Refusal{at + "Fc must lie between 1 Hz and 100 kHz."};
}

void CheckGain(const FilterValues& v, const std::string& at, std::string_view what)
{
    if (std::isnan(v.gain))
        throw Refusal{at + "the " + std::string(what) + " has no Gain."};
    if (std::fabs(v.gain) > MaxFilterGainDb)
        throw Refusal{at + "Gain must lie between -100 dB and +100 dB."};
}

// Q from whichever width the line gives; `fallback` when it gives none (0: a width is needed).
double QOf(const FilterValues& v, const std::string& at, std::string_view what, double fallback)
{
    if (v.widthKind == WidthKind::None) {
        if (fallback > 0)
            return fallback;
        throw Refusal{at + "the " + std::string(what) + " has neither Q nor BW."};
    }
    // Zero and negative widths are refused here, before they can be divided by or passed to the
    // octave conversion.
    if (!(v.width > 0))
        throw Refusal{at + (v.widthKind == WidthKind::Q ? "Q" : "BW") + " must be above 0."};
    double q = v.width;
    if (v.widthKind == WidthKind::Octaves)
        q = QFromOctaves(v.width);
    else if (v.widthKind == WidthKind::Hertz)
        q = v.frequency / v.width;
    // An extreme width can still leave no usable Q: a bandwidth of a few thousand octaves makes
    // sinh overflow to infinity, and Q comes out as 0.
    if (!(q > 0) || !std::isfinite(q))
        throw Refusal{at + "the bandwidth gives no usable Q."};
    return q;
}

constexpr double ButterworthQ = 0.70710678118654752;

AskedFilter ReadPeaking(WordCursor& words, int number, int channels, FilterText& out)
{
    const FilterValues v = ReadValues(words, "a peaking filter");
    const std::string at = LinePrefix(words.line());
    const char* what = "peaking filter";
    if (std::isnan(v.frequency))
        throw Refusal{at + "the peaking filter has no Fc."};
    if (std::isnan(v.gain))
        throw Refusal{at + "the peaking filter has no Gain."};
    if (v.widthKind == WidthKind::None)
        throw Refusal{at + "the peaking filter has neither Q nor BW."};
    CheckFrequency(v, at, what);
    CheckGain(v, at, what);
    const double q = QOf(v, at, what, 0);
    // A peaking filter goes into shapes, so the asked curve includes it, and is also returned for
    // peaking, from which the bands are set. Its filter number goes with it for band-for-band
    // placement.
    out.shapes.push_back({words.line(), ShapeKind::Peaking, v.frequency, v.gain, q, 0, channels});
    return {words.line(), number, v.frequency, v.gain, q, channels};
}

// The slope word after a shelf's type ("12dB"): dB per octave, 0 when there is none.
double SlopeDbPerOctave(std::string_view type)
{
    // The only caller's type comes from TypeName, whose second word always ends in "dB", so
    // dropping two characters leaves the number: "HS 12dB" gives 12. A word without a leading
    // number gives 0.
    const std::size_t space = type.find(' ');
    if (space == std::string_view::npos)
        return 0;
    std::string_view word = type.substr(space + 1);
    word.remove_suffix(2);
    double value = 0;
    std::from_chars(word.data(), word.data() + word.size(), value);
    return value;
}

struct KnownType
{
    std::string_view name;
    ShapeKind kind;
};

// A type missing from this table is listed as not taken but is not drawn.
constexpr KnownType KnownTypes[] = {
    {"LS", ShapeKind::LowShelf},  {"LSC", ShapeKind::LowShelf},  {"LSQ", ShapeKind::LowShelf},
    {"HS", ShapeKind::HighShelf}, {"HSC", ShapeKind::HighShelf}, {"HSQ", ShapeKind::HighShelf},
    {"LP", ShapeKind::LowPass},   {"LPQ", ShapeKind::LowPass},   {"LP1", ShapeKind::LowPass1},
    {"HP", ShapeKind::HighPass},  {"HPQ", ShapeKind::HighPass},  {"HP1", ShapeKind::HighPass1},
    {"NO", ShapeKind::Notch},     {"BP", ShapeKind::BandPass},   {"AP", ShapeKind::AllPass},
};

// A filter the bands cannot take, read for the asked curve when its type is one the usual
// biquad formulas define. False for other types: they are listed, not drawn.
bool ReadOtherShape(WordCursor& words, const std::string& type, int channels, FilterText& out)
{
    const std::string_view base = std::string_view(type).substr(0, type.find(' '));
    const KnownType* known = nullptr;
    for (const KnownType& t : KnownTypes)
        if (SameWord(t.name, base))
            known = &t;
    if (!known)
        return false;
    const std::string what = type + " filter";
    // A slope may also be written apart from the type: "LSC 6 dB".
    double slopeWritten = SlopeDbPerOctave(type);
    // A word starting with a digit right after the type is read as the slope and replaces any
    // slope in the type word. Words yields no empty words, so front() has a character to read.
    if (!words.atEnd() && words.peek().front() >= '0' && words.peek().front() <= '9') {
        slopeWritten = words.number("The slope", {"dB"});
        words.attachedUnit();
        words.skipUnit("dB");
    }
    const FilterValues v = ReadValues(words, "this " + what);
    const std::string at = LinePrefix(words.line());
    CheckFrequency(v, at, what);
    AskedShape shape{words.line(), known->kind, v.frequency, 0, 0, 0, channels};
    if (known->kind == ShapeKind::LowShelf || known->kind == ShapeKind::HighShelf) {
        CheckGain(v, at, what);
        shape.gainDb = v.gain;
        if (v.widthKind != WidthKind::None) {
            shape.q = QOf(v, at, what, 0);
        } else {
            // A slope in dB per octave: 12 dB is the steepest shelf without overshoot (S = 1).
            shape.slope = slopeWritten > 0 ? slopeWritten / 12 : 1;
            const double a = std::pow(10.0, v.gain / 40);
            // With A = 10^(gain/40), the term (A + 1/A)(1/S - 1) + 2 must stay above 0. At +12 dB,
            // A is about 1.995 and A + 1/A about 2.496: a 24 dB slope (S 2) leaves about 0.75,
            // while 72 dB (S 6) leaves about -0.08 and is refused.
            if ((a + 1 / a) * (1 / shape.slope - 1) + 2 <= 0)
                throw Refusal{at + "the shelf's slope is too steep for its gain."};
        }
    } else {
        // Non-shelf types keep no gain and take Q about 0.7071 when the line gives no width.
        shape.q = QOf(v, at, what, ButterworthQ);
    }
    out.shapes.push_back(shape);
    return true;
}

// The type as the user knows it: "HS 12dB" keeps its slope word.
std::string TypeName(WordCursor& words)
{
    std::string type(words.take());
    const std::string_view slope = words.peek();
    // EndsWithWord is false for an empty word, so front() is never called on the empty view that
    // peek() gives at the end. "LSC 6 dB" keeps "6" apart for ReadOtherShape to read.
    if (EndsWithWord(slope, "dB") && slope.front() >= '0' && slope.front() <= '9') {
        type += " " + std::string(slope);
        words.take();
    }
    return type;
}

// "Filter:", "Filter 3:", "Filter  12:" -> the rest of the line after the colon, and the
// number (0 when absent). Anything else, "Filter Settings file" included, is no filter line.
std::optional<std::string_view> AfterKeyword(std::string_view line, std::string_view keyword,
                                             bool numbered, int& number)
{
    // The keyword is matched regardless of case, and "Sample rate" is matched with its space as
    // one piece.
    if (line.size() < keyword.size() || !SameWord(line.substr(0, keyword.size()), keyword))
        return std::nullopt;
    std::size_t at = keyword.size();
    while (at < line.size() && IsSpace(line[at]))
        ++at;
    number = 0;
    if (numbered) {
        const std::size_t digits = at;
        while (at < line.size() && line[at] >= '0' && line[at] <= '9')
            ++at;
        // A digit run too large for an int makes from_chars fail and leaves number at 0.
        if (at > digits)
            std::from_chars(line.data() + digits, line.data() + at, number);
        while (at < line.size() && IsSpace(line[at]))
            ++at;
    }
    // "Filter Settings file" stops here: after "Filter" and the spaces comes "S", not a colon.
    if (at >= line.size() || line[at] != ':')
        return std::nullopt;
    return line.substr(at + 1);
}

// Where the reader is: the channels of the current "Channel:" section.
struct ReaderState
{
    // Starts with both channels, so a file without any Channel line gives every filter to both.
    int channels = ChannelsBoth;
};

void ReadFilterLine(std::string_view rest, int line, int number, const ReaderState& state,
                    FilterText& out)
{
    // Counted first, so OFF lines, "None" lines and lines for other channels all count; the
    // band-for-band test in FitFilters compares this count with the band count.
    ++out.filterLines;
    WordCursor words(Words(rest), line);
    const std::string_view onOff = words.take();
    if (SameWord(onOff, "OFF")) {
        out.offLines.push_back(line);
        return;
    }
    if (!SameWord(onOff, "ON"))
        throw Refusal{LinePrefix(line) + "a filter must be ON or OFF."};
    if (words.atEnd())
        throw Refusal{LinePrefix(line) + "the filter has no type."};
    // An active "None" filter counts as a filter line and is otherwise dropped.
    if (SameWord(words.peek(), "None"))
        return;
    // Inside a Channel section that names neither L nor R, filters are only noted by line, never
    // checked or drawn.
    if (state.channels == 0) {
        out.otherChannelLines.push_back(line);
        return;
    }
    if (SameWord(words.peek(), "PK")) {
        words.take();
        out.peaking.push_back(ReadPeaking(words, number, state.channels, out));
        return;
    }
    const std::string type = TypeName(words);
    const bool drawn = ReadOtherShape(words, type, state.channels, out);
    // Every filter of another type is listed by line and type, and drawn tells whether it entered
    // the asked curve.
    out.notTaken.push_back({line, type, state.channels, drawn});
}

void ReadPreampLine(std::string_view rest, int line, FilterText& out)
{
    WordCursor words(Words(rest), line);
    const double gain = words.number("Preamp", {"dB"});
    words.attachedUnit();
    // "Preamp: -6 dB" and "Preamp: -6dB" both read as -6; any word left after that refuses the
    // line.
    words.skipUnit("dB");
    if (!words.atEnd())
        throw Refusal{LinePrefix(line) + "\"" + std::string(words.peek()) +
                      "\" is not understood after the preamp."};
    out.preamps.push_back({line, gain});
}

// "Channel: L", "Channel: R", "Channel: L R", "Channel: all", "Channel: 1 2": the amplifier's
// CH1 plays L (1), CH2 plays R (2); other channel names (C, SUB, RL, ...) are none of its.
void ReadChannelLine(std::string_view rest, ReaderState& state, FilterText& out)
{
    out.channelSections = true;
    // Each Channel line starts from no channel, so "Channel: C" leaves 0 and sends the filters
    // after it to otherChannelLines; words it does not know are passed over.
    state.channels = 0;
    for (std::string_view word : Words(rest)) {
        if (SameWord(word, "all"))
            state.channels = ChannelsBoth;
        else if (SameWord(word, "L") || word == "1")
            state.channels |= ChannelLeft;
        else if (SameWord(word, "R") || word == "2")
            state.channels |= ChannelRight;
    }
}

void ReadSampleRateLine(std::string_view rest, int line, FilterText& out)
{
    WordCursor words(Words(rest), line);
    double rate = words.number("The sample rate", {"kHz", "Hz"});
    if (UnitFollows(words, "kHz"))
        rate *= 1000;
    else
        words.skipUnit("Hz");
    // The range is checked after scaling: "48 kHz" becomes 48000 and passes.
    if (rate < 8000 || rate > 768000)
        throw Refusal{LinePrefix(line) + "the sample rate must lie between 8 kHz and 768 kHz."};
    out.sampleRateHz = rate;
}

void ReadLine(std::string_view text, int line, ReaderState& state, FilterText& out)
{
    // A '#' starts a comment anywhere in a line, even after values.
    if (const std::size_t comment = text.find('#'); comment != std::string_view::npos)
        text = text.substr(0, comment);
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    int number = 0;
    // Lines that match no keyword are passed over silently; number is only filled in for Filter
    // lines.
    if (const auto rest = AfterKeyword(text, "Filter", true, number))
        ReadFilterLine(*rest, line, number, state, out);
    else if (const auto preamp = AfterKeyword(text, "Preamp", false, number))
        ReadPreampLine(*preamp, line, out);
    else if (const auto channel = AfterKeyword(text, "Channel", false, number))
        ReadChannelLine(*channel, state, out);
    else if (const auto rate = AfterKeyword(text, "Sample rate", false, number))
        ReadSampleRateLine(*rate, line, out);
    else if (const auto rate2 = AfterKeyword(text, "Samplerate", false, number))
        ReadSampleRateLine(*rate2, line, out);
}

int PeakingFor(const FilterText& text, int channel)
{
    // A filter for both channels counts for each of them.
    return int(std::count_if(text.peaking.begin(), text.peaking.end(),
                             [channel](const AskedFilter& f) { return f.channels & channel; }));
}

} // namespace

FilterText FilterText::forChannel(int channel) const
{
    // Only peaking, shapes and notTaken are split by channel; every other member goes unchanged
    // into each channel's copy.
    FilterText part = *this;
    auto keep = [channel](auto& list) {
        std::erase_if(list, [channel](const auto& item) { return !(item.channels & channel); });
    };
    keep(part.peaking);
    keep(part.shapes);
    keep(part.notTaken);
    return part;
}

double QFromOctaves(double octaves)
{
    // The usual bandwidth-to-Q relation: Q = sqrt(2^N) / (2^N - 1) = 1 / (2 sinh(N ln2 / 2)).
    return 1.0 / (2.0 * std::sinh(octaves * std::log(2.0) / 2.0));
}

FilterTextResult ReadFilterText(std::string_view text)
{
    FilterTextResult result;
    // The size is checked on the raw bytes, before decoding.
    if (text.size() > MaxFilterTextBytes) {
        result.error = FilterTextTooLarge;
        return result;
    }
    const std::optional<std::string> decoded = DecodeFilterBytes(text);
    if (!decoded) {
        result.error = "The file starts as UTF-16 text but is not whole UTF-16.";
        return result;
    }
    // text now views the decoded string, which decoded holds until the function returns.
    text = *decoded;
    if (LooksBinary(text)) {
        result.error = "The file is not a text file.";
        return result;
    }

    FilterText filters;
    try {
        int line = 0;
        ReaderState state;
        // Lines end in LF, CR LF or a lone CR (as older Mac programs write).
        while (!text.empty()) {
            // A last line without a break runs to the end of the text. "a\r\nb" gives "a" and then
            // "b", and a lone CR ends a line just as LF does.
            const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
            const std::string_view current = text.substr(0, end);
            const bool crlf = text.substr(end, 2) == "\r\n";
            // The min keeps the step inside the text when the last line has no break.
            text.remove_prefix(std::min(end + (crlf ? 2 : 1), text.size()));
            // Line numbers count from 1 and include empty and comment lines, as an editor shows
            // them.
            ReadLine(current, ++line, state, filters);
        }
    } catch (const Refusal& refusal) {
        result.error = refusal.message;
        return result;
    }

    // A file whose filter lines are all OFF passes this check and is refused by the next.
    if (filters.filterLines == 0) {
        result.error = "The file holds no filter lines.";
        return result;
    }
    // Bands are set only from active peaking filters: a file without one would just flatten
    // the channel.
    if (filters.peaking.empty()) {
        result.error = "The file holds no active peaking filter, the only kind the amplifier's "
                       "bands take; nothing was changed.";
        return result;
    }
    // Counting per channel lets 8 filters in an L section and 8 in an R section pass; filters
    // outside any section count for both channels. With 13 filters for one channel, the message
    // asks the user to turn off 2.
    const int peaking =
        std::max(PeakingFor(filters, ChannelLeft), PeakingFor(filters, ChannelRight));
    if (peaking > layout::kBandCount) {
        result.error = "The file holds " + std::to_string(peaking) + " active peaking filters" +
                       (filters.channelSections ? " for one channel" : "") +
                       "; the amplifier has " + std::to_string(layout::kBandCount) +
                       " bands per channel. Turn off " +
                       std::to_string(peaking - layout::kBandCount) + " of them and import again.";
        return result;
    }
    result.filters = std::move(filters);
    return result;
}

} // namespace veltra::filters
