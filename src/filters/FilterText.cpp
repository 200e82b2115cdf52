#include "filters/FilterText.h"

#include "device/ImageLayout.h"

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
    std::string message;
};

char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool SameWord(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Lower(x) == Lower(y); });
}

bool EndsWithWord(std::string_view text, std::string_view suffix)
{
    return text.size() > suffix.size() &&
           SameWord(text.substr(text.size() - suffix.size()), suffix);
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\f' || c == '\v';
}

std::vector<std::string_view> Words(std::string_view text)
{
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
        for (std::string_view unit : units)
            if (EndsWithWord(word, unit)) {
                attachedUnit_ = word.substr(word.size() - unit.size());
                word.remove_suffix(unit.size());
                break;
            }
        if (word.size() > 1 && word.front() == '+' && word[1] != '-')
            word.remove_prefix(1);
        double value = 0;
        const auto [end, status] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (status != std::errc() || end != word.data() + word.size() || word.empty())
            throw Refusal{LinePrefix(line_) + "\"" + original + "\" is not a number."};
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
    const std::string_view attached = words.attachedUnit();
    if (!attached.empty())
        return SameWord(attached, unit);
    return words.skipUnit(unit);
}

// How a peaking filter gives its width; the last one written counts.
enum class WidthKind
{
    None,
    Q,
    Octaves,
    Hertz,
};

AskedFilter ReadPeaking(WordCursor& words, int number)
{
    // NaN stands for "not written": every number read is finite.
    double frequency = std::nan("");
    double gain = std::nan("");
    double width = 0;
    WidthKind widthKind = WidthKind::None;
    while (!words.atEnd()) {
        const std::string_view key = words.take();
        if (SameWord(key, "Fc")) {
            frequency = words.number("Fc", {"kHz", "Hz"});
            if (UnitFollows(words, "kHz"))
                frequency *= 1000;
            else
                words.skipUnit("Hz");
        } else if (SameWord(key, "Gain")) {
            gain = words.number("Gain", {"dB"});
            words.attachedUnit();
            words.skipUnit("dB");
        } else if (SameWord(key, "Q")) {
            width = words.number("Q");
            widthKind = WidthKind::Q;
        } else if (SameWord(key, "BW") || SameWord(key, "BW/Oct")) {
            if (SameWord(key, "BW") && !words.skipUnit("Oct"))
                words.skipUnit("/Oct");
            width = words.number("BW", {"Oct", "Hz"});
            widthKind = UnitFollows(words, "Hz") ? WidthKind::Hertz : WidthKind::Octaves;
            words.skipUnit("Oct");
        } else {
            throw Refusal{LinePrefix(words.line()) + "\"" + std::string(key) +
                          "\" is not understood in a peaking filter."};
        }
    }

    const std::string at = LinePrefix(words.line());
    if (std::isnan(frequency))
        throw Refusal{at + "the peaking filter has no Fc."};
    if (std::isnan(gain))
        throw Refusal{at + "the peaking filter has no Gain."};
    if (widthKind == WidthKind::None)
        throw Refusal{at + "the peaking filter has neither Q nor BW."};
    if (frequency < MinFilterFrequencyHz || frequency > MaxFilterFrequencyHz)
        throw Refusal{at + "Fc must lie between 1 Hz and 100 kHz."};
    if (std::fabs(gain) > MaxFilterGainDb)
        throw Refusal{at + "Gain must lie between -100 dB and +100 dB."};
    if (!(width > 0))
        throw Refusal{at + (widthKind == WidthKind::Q ? "Q" : "BW") + " must be above 0."};
    double q = width;
    if (widthKind == WidthKind::Octaves)
        q = QFromOctaves(width);
    else if (widthKind == WidthKind::Hertz)
        q = frequency / width;
    if (!(q > 0) || !std::isfinite(q))
        throw Refusal{at + "the bandwidth gives no usable Q."};
    return {words.line(), number, frequency, gain, q};
}

// The type as the user knows it: "HS 12dB" keeps its slope word.
std::string TypeName(WordCursor& words)
{
    std::string type(words.take());
    const std::string_view slope = words.peek();
    if (EndsWithWord(slope, "dB") && slope.front() >= '0' && slope.front() <= '9')
        type += " " + std::string(slope);
    return type;
}

// "Filter:", "Filter 3:", "Filter  12:" -> the rest of the line after the colon, and the
// number (0 when absent). Anything else, "Filter Settings file" included, is no filter line.
std::optional<std::string_view> AfterKeyword(std::string_view line, std::string_view keyword,
                                             bool numbered, int& number)
{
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
        if (at > digits)
            std::from_chars(line.data() + digits, line.data() + at, number);
        while (at < line.size() && IsSpace(line[at]))
            ++at;
    }
    if (at >= line.size() || line[at] != ':')
        return std::nullopt;
    return line.substr(at + 1);
}

void ReadFilterLine(std::string_view rest, int line, int number, FilterText& out)
{
    ++out.filterLines;
    WordCursor words(Words(rest), line);
    const std::string_view state = words.take();
    if (SameWord(state, "OFF"))
        return;
    if (!SameWord(state, "ON"))
        throw Refusal{LinePrefix(line) + "a filter must be ON or OFF."};
    if (words.atEnd())
        throw Refusal{LinePrefix(line) + "the filter has no type."};
    if (SameWord(words.peek(), "PK")) {
        words.take();
        out.peaking.push_back(ReadPeaking(words, number));
    } else if (!SameWord(words.peek(), "None")) {
        out.notTaken.push_back({line, TypeName(words)});
    }
}

void ReadPreampLine(std::string_view rest, int line, FilterText& out)
{
    WordCursor words(Words(rest), line);
    const double gain = words.number("Preamp", {"dB"});
    words.attachedUnit();
    words.skipUnit("dB");
    if (!words.atEnd())
        throw Refusal{LinePrefix(line) + "\"" + std::string(words.peek()) +
                      "\" is not understood after the preamp."};
    out.preamps.push_back({line, gain});
}

void ReadLine(std::string_view text, int line, FilterText& out)
{
    if (const std::size_t comment = text.find('#'); comment != std::string_view::npos)
        text = text.substr(0, comment);
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    int number = 0;
    if (const auto rest = AfterKeyword(text, "Filter", true, number))
        ReadFilterLine(*rest, line, number, out);
    else if (const auto preamp = AfterKeyword(text, "Preamp", false, number))
        ReadPreampLine(*preamp, line, out);
}

} // namespace

double QFromOctaves(double octaves)
{
    // The usual bandwidth-to-Q relation: Q = sqrt(2^N) / (2^N - 1) = 1 / (2 sinh(N ln2 / 2)).
    return 1.0 / (2.0 * std::sinh(octaves * std::log(2.0) / 2.0));
}

FilterTextResult ReadFilterText(std::string_view text)
{
    FilterTextResult result;
    if (text.size() > MaxFilterTextBytes) {
        result.error = FilterTextTooLarge;
        return result;
    }
    if (LooksBinary(text)) {
        result.error = "The file is not a text file.";
        return result;
    }
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, ByteOrderMark.size()) == ByteOrderMark)
        text.remove_prefix(ByteOrderMark.size());

    FilterText filters;
    try {
        int line = 0;
        // Lines end in LF, CR LF or a lone CR (as older Mac programs write).
        while (!text.empty()) {
            const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
            const std::string_view current = text.substr(0, end);
            const bool crlf = text.substr(end, 2) == "\r\n";
            text.remove_prefix(std::min(end + (crlf ? 2 : 1), text.size()));
            ReadLine(current, ++line, filters);
        }
    } catch (const Refusal& refusal) {
        result.error = refusal.message;
        return result;
    }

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
    const int peaking = int(filters.peaking.size());
    if (peaking > layout::kBandCount) {
        result.error = "The file holds " + std::to_string(peaking) +
                       " active peaking filters; the amplifier has " +
                       std::to_string(layout::kBandCount) + " bands per channel. Turn off " +
                       std::to_string(peaking - layout::kBandCount) + " of them and import again.";
        return result;
    }
    result.filters = std::move(filters);
    return result;
}

} // namespace veltra::filters
