#include "tools/ImageJson.h"

#include "scales/NumberText.h"
#include "scales/ValueTables.h"
#include "store/AnsiText.h"
#include "tools/ValueText.h"

#include <cmath>
#include <cstdio>

namespace veltra::tools {
namespace {

using namespace layout;

std::string JsonString(const std::string& utf8)
{
    std::string out = "\"";
    for (char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (b < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", b);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string Bool(bool value)
{
    return value ? "true" : "false";
}

std::string Float(float value)
{
    return std::isfinite(value) ? FloatText(value) : "null";
}

// Small JSON writer with two-space indentation.
class Writer
{
public:
    void Open(const std::string& key, char bracket)
    {
        Key(key);
        out_ += bracket;
        first_ = true;
        ++depth_;
    }
    void Close(char bracket)
    {
        --depth_;
        if (!first_) {
            out_ += '\n';
            Indent();
        }
        out_ += bracket;
        first_ = false;
    }
    void Value(const std::string& key, const std::string& json)
    {
        Key(key);
        out_ += json;
        first_ = false;
    }
    std::string Take() { return out_ + "\n"; }

private:
    void Key(const std::string& key)
    {
        if (depth_ > 0) {
            out_ += first_ ? "\n" : ",\n";
            Indent();
        }
        first_ = false;
        if (!key.empty())
            out_ += JsonString(key) + ": ";
    }
    void Indent() { out_.append(std::size_t(2 * depth_), ' '); }

    std::string out_;
    int depth_ = 0;
    bool first_ = true;
};

void Crossover(Writer& w, const std::string& key, const CrossoverValues& c, bool highPass)
{
    w.Open(key, '{');
    w.Value("cornerHz", c.corner > CornerIndexMax
                            ? "null"
                            : PlainNumberText(highPass ? HighPassFrequency(c.corner)
                                                       : LowPassFrequency(c.corner)));
    w.Value("slope", JsonString(SlopeName(c.slope)));
    w.Value("bypassed", Bool(c.bypassed()));
    w.Close('}');
}

void Group(Writer& w, const GroupParameters& p)
{
    w.Open("", '{');
    w.Value("eqBypassed", Bool(p.eqBypass == 1));
    w.Open("bands", '[');
    for (const EqBandValues& band : p.bands) {
        w.Open("", '{');
        w.Value("frequencyHz", PlainNumberText(EqFrequency(band.frequency)));
        w.Value("gainDb", FormatFixed(EqGainDb(band.gain - 50), 1));
        w.Value("q", FormatFixed(EqQValue(band.q), 2));
        w.Close('}');
    }
    w.Close(']');
    Crossover(w, "highPass", p.highPass, true);
    Crossover(w, "lowPass", p.lowPass, false);
    w.Value("delayMs", Float(p.delay));
    w.Value("volume", Float(p.volume));
    w.Value("phase", p.phaseInverted() ? "\"-\"" : "\"+\"");
    const LimiterValues& l = p.limiter;
    w.Open("limiter", '{');
    w.Value("thresholdDb", std::to_string(ThresholdDb(l.threshold)));
    w.Value("ratio", PlainNumberText(Ratio(l.ratio)));
    w.Value("attackMs", PlainNumberText(AttackMs(l.attack)));
    w.Value("releaseMs", PlainNumberText(ReleaseMs(l.release)));
    w.Value("kneeDb", FormatFixed(KneeDb(l.knee), 1));
    w.Value("on", Bool(l.off == 0));
    w.Close('}');
    w.Close('}');
}

} // namespace

std::string ImageToJson(const DecodedImage& image)
{
    Writer w;
    w.Open("", '{');
    const SystemValues& s = image.system;
    w.Open("system", '{');
    w.Value("currentPreset", std::to_string(s.currentPreset));
    w.Value("selectedGroup", std::to_string(s.selectedGroup));
    w.Value("linked", Bool(s.link == 1));
    w.Value("masterVolume", std::to_string(s.masterVolume));
    w.Value("masterVolumeLimit", std::to_string(s.masterVolumeLimit));
    w.Value("pinkNoise1On", Bool(s.pinkNoise1 == 0));
    w.Value("pinkNoise2On", Bool(s.pinkNoise2 == 0));
    w.Value("pinkNoiseLevelDb", std::to_string(PinkNoiseLevelDb(s.pinkNoiseLevel)));
    w.Close('}');
    w.Value("databaseStamp", JsonString(AnsiToUtf8(image.databaseStamp)));
    w.Open("slots", '[');
    for (int n = 0; n < kSlotCount; ++n) {
        w.Open("", '{');
        w.Value("slot", std::to_string(n));
        w.Value("name", n == 0 ? "null" : JsonString(AnsiToUtf8(image.presetNames[n - 1])));
        w.Open("groups", '[');
        for (const GroupParameters& p : image.slots[n])
            Group(w, p);
        w.Close(']');
        w.Close('}');
    }
    w.Close(']');
    w.Close('}');
    return w.Take();
}

} // namespace veltra::tools
