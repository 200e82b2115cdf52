/*
 * Turns a decoded image into report lines of section, name and text value, always in the same
 * order. The order is the system values, then the database stamp and preset names, then every slot
 * with each of its groups. The show format prints the lines under section headings. The diff
 * format pairs two such lists by position, which works only because DescribeImage emits identical
 * sequences for any two images. Stored names pass through QuotedName, which strips trailing zero
 * fill and escapes control bytes.
 */
#include "tools/ImageReport.h"

#include "device/ValueCodec.h"
#include "scales/NumberText.h"
#include "scales/ValueFormats.h"
#include "scales/ValueTables.h"
#include "scales/ValueText.h"
#include "store/AnsiText.h"

#include <cstdio>

namespace veltra::tools {
namespace {

using namespace layout;

// Only groups 0 and 1 get a channel label: 1 gives "group 1 (CH2)", 2 gives plain "group 2".
std::string GroupName(int g)
{
    std::string name = "group " + std::to_string(g);
    if (g == 0)
        name += " (CH1)";
    if (g == 1)
        name += " (CH2)";
    return name;
}

std::string SlotName(int n)
{
    return "Slot " + std::to_string(n) +
           (n == 0 ? " (current settings)" : " (preset " + std::to_string(n) + ")");
}

std::string OnOff(bool on)
{
    return on ? "on" : "off";
}

std::string CrossoverText(const CrossoverValues& c, bool highPass)
{
    // A corner index above CornerIndexMax is not looked up in a caption table but shown by number,
    // such as "corner 200 (outside the table)".
    const std::string corner =
        c.corner > CornerIndexMax
            ? "corner " + std::to_string(c.corner) + " (outside the table)"
            : (highPass ? HighPassCaption(c.corner) : LowPassCaption(c.corner));
    return corner + " " + SlopeName(c.slope) + " " + (c.bypassed() ? "bypassed" : "on");
}

std::string LimiterText(const LimiterValues& l)
{
    return "threshold " + ThresholdCaption(l.threshold) + ", ratio " + RatioCaption(l.ratio) +
           ", attack " + AttackCaption(l.attack) + ", release " + ReleaseCaption(l.release) +
           ", knee " + KneeCaption(l.knee) + ", " + (l.off == 0 ? "on" : "off");
}

} // namespace

std::string QuotedName(const std::string& bytes)
{
    std::size_t end = bytes.size();
    // Only trailing zero bytes are dropped. A zero byte before the last nonzero byte stays and is
    // shown as \x00.
    while (end > 0 && bytes[end - 1] == '\0')
        --end;
    std::string shown;
    for (std::size_t i = 0; i < end; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // Each byte is converted through the code page on its own, so the C1 test below sees the
        // UTF-8 form of that single byte.
        const std::string character = AnsiToUtf8(std::string(1, char(b)));
        // Control characters, C0 and C1 (the bytes the code page leaves
        // undefined), would act on the terminal; they are shown as \xNN, and a
        // backslash is doubled so a name holding the text "\x1B" stays
        // distinct from one holding the byte.
        const bool c1 = character.size() == 2 && std::uint8_t(character[0]) == 0xC2 &&
                        std::uint8_t(character[1]) < 0xA0;
        // A byte that maps into U+0080..U+009F encodes as 0xC2 followed by a byte below 0xA0,
        // which is what c1 detects.
        if (b < 0x20 || b == 0x7F || c1) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", b);
            shown += escaped;
        } else if (b == '\\') {
            shown += "\\\\";
        } else {
            shown += character;
        }
    }
    return "\"" + shown + "\"";
}

std::vector<ReportLine> DescribeImage(const DecodedImage& image)
{
    std::vector<ReportLine> lines;
    auto add = [&](const std::string& section, const std::string& name, std::string value) {
        lines.push_back({section, name, std::move(value)});
    };

    const SystemValues& s = image.system;
    const std::string sys = "System";
    // Current preset 0 means no preset is current and prints "none".
    add(sys, "Current preset", s.currentPreset == 0 ? "none" : std::to_string(s.currentPreset));
    add(sys, "Selected group", GroupName(s.selectedGroup));
    add(sys, "Linked CH1+CH2", s.link == 1 ? "yes" : "no");
    add(sys, "Master volume", std::to_string(s.masterVolume));
    add(sys, "Master volume limit", std::to_string(s.masterVolumeLimit));
    // The pink noise switches are on at zero, so OnOff receives the inverted flag: stored 0 prints
    // "on", any other value "off".
    add(sys, "Pink noise 1", OnOff(s.pinkNoise1 == 0));
    add(sys, "Pink noise 2", OnOff(s.pinkNoise2 == 0));
    add(sys, "Pink noise level", PinkNoiseLevelText(s.pinkNoiseLevel) + "(dB)");

    add("Image", "Database stamp", QuotedName(image.databaseStamp));
    for (int k = 1; k <= kPresetCount; ++k)
        add("Preset names", "Preset " + std::to_string(k), QuotedName(image.presetNames[k - 1]));

    for (int n = 0; n < kSlotCount; ++n) {
        for (int g = 0; g < kGroupCount; ++g) {
            const GroupParameters& p = image.slots[n][g];
            const std::string section = SlotName(n) + ", " + GroupName(g);
            add(section, "Equaliser", p.eqBypass == 1 ? "bypassed" : "on");
            for (int b = 0; b < kBandCount; ++b) {
                const EqBandValues& band = p.bands[b];
                add(section, "Band " + std::to_string(b + 1),
                    EqFrequencyCaption(band.frequency) + " " +
                        EqGainCaption(codec::GainStep(band.gain)) + " " + EqQCaption(band.q));
            }
            add(section, "High-pass", CrossoverText(p.highPass, true));
            add(section, "Low-pass", CrossoverText(p.lowPass, false));
            add(section, "Delay ms", FloatText(p.delay));
            add(section, "Volume", FloatText(p.volume));
            add(section, "Phase", p.phaseInverted() ? "-" : "+");
            add(section, "Limiter", LimiterText(p.limiter));
        }
    }
    return lines;
}

std::string FormatShow(const std::vector<ReportLine>& lines)
{
    std::string out;
    std::string section;
    for (const ReportLine& line : lines) {
        // The check on out.empty() gives the first line a heading even if its section were the
        // empty string the loop starts with.
        if (line.section != section || out.empty()) {
            section = line.section;
            out += section + "\n";
        }
        out += "  " + line.name + ": " + line.value + "\n";
    }
    return out;
}

std::string FormatDiff(const std::vector<ReportLine>& a, const std::vector<ReportLine>& b)
{
    std::string out;
    // Lines are paired by index up to the shorter list and compared on value alone. The section
    // and name printed are taken from the first list.
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i].value != b[i].value)
            out += a[i].section + ", " + a[i].name + ": " + a[i].value + " -> " + b[i].value + "\n";
    return out;
}

} // namespace veltra::tools
