#include "tools/ImageJson.h"

#include "scales/NumberText.h"
#include "scales/ValueTables.h"
#include "scales/ValueText.h"
#include "store/AnsiText.h"
#include "json/JsonWriter.h"

#include <cmath>

namespace veltra::tools {
namespace {

using namespace layout;
using json::JsonBool;
using json::JsonString;
using json::JsonWriter;

std::string Float(float value)
{
    return std::isfinite(value) ? FloatText(value) : "null";
}

void Crossover(JsonWriter& w, const std::string& key, const CrossoverValues& c, bool highPass)
{
    w.Open(key, '{');
    w.Value("cornerHz", c.corner > CornerIndexMax
                            ? "null"
                            : PlainNumberText(highPass ? HighPassFrequency(c.corner)
                                                       : LowPassFrequency(c.corner)));
    w.Value("slope", JsonString(SlopeName(c.slope)));
    w.Value("bypassed", JsonBool(c.bypassed()));
    w.Close('}');
}

void Group(JsonWriter& w, const GroupParameters& p)
{
    w.Open("", '{');
    w.Value("eqBypassed", JsonBool(p.eqBypass == 1));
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
    w.Value("on", JsonBool(l.off == 0));
    w.Close('}');
    w.Close('}');
}

} // namespace

std::string ImageToJson(const DecodedImage& image)
{
    JsonWriter w;
    w.Open("", '{');
    const SystemValues& s = image.system;
    w.Open("system", '{');
    w.Value("currentPreset", std::to_string(s.currentPreset));
    w.Value("selectedGroup", std::to_string(s.selectedGroup));
    w.Value("linked", JsonBool(s.link == 1));
    w.Value("masterVolume", std::to_string(s.masterVolume));
    w.Value("masterVolumeLimit", std::to_string(s.masterVolumeLimit));
    w.Value("pinkNoise1On", JsonBool(s.pinkNoise1 == 0));
    w.Value("pinkNoise2On", JsonBool(s.pinkNoise2 == 0));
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
