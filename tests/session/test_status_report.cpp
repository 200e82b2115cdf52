// status: every setting as key lines and as one JSON document with stable keys.
#include "session/StatusReport.h"
#include "support/TypicalParameters.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

namespace veltra::test {
namespace {

// Builds one status with every raw code set. Every group first gets the same band, filter and
// limiter codes; then a few fields of groups 0 and 1 are changed so that CH1 and CH2 render
// differently.
AmplifierStatus Fixture()
{
    AmplifierStatus s;
    ChannelParameters& p = s.parameters;
    p = TypicalParameters();
    // Of these raw system codes, 3, 42 and 80 come back in the JSON test as the current preset,
    // the master and the master limit.
    p.system = {3, 0, 0, 42, 80, 0, 1, 48};
    for (GroupParameters& g : p.groups) {
        // A Q code of 4 on every band; the JSON test reads it back on CH1's first band as Q 0.65.
        for (EqBandValues& band : g.bands)
            band.q = 4;
        // Raw high-pass codes that the JSON test expects to read back as 1025 Hz, -24dB/Oct and
        // on.
        g.highPass = {19, 3, 0, 3};
        // A bypass of 1 appears in the JSON as "on": false for the low-pass.
        g.lowPass.bypass = 1;
        // Raw limiter codes that the JSON test expects as -30 threshold, 1.3 attack, 2000 release,
        // ratio 1.41, knee 2.5 and on.
        g.limiter = {45, 3, 6, 29, 25, 0};
    }
    p.groups[0].bands[2] = {38, 17, 100}; // -2.4 dB at 31.5 Hz, Q 10.25
    p.groups[0].delay = 12.5f;
    p.groups[1].volume = 79.6f;
    // A phase of 1 renders as "-", while CH1 keeps "+".
    p.groups[1].phase = 1;
    // With the EQ bypassed, CH2's eq reads "on": false in the JSON and "bypass" in the text.
    p.groups[1].eqBypass = 1;
    // Names are numbered from 1 on screen, so index k holds "Preset k+1"; the list test looks for
    // "Preset 3" and "Preset 10".
    for (int k = 0; k < 10; ++k)
        s.presetNames[std::size_t(k)] = "Preset " + std::to_string(k + 1);
    // Embedded quotes must be escaped by the JSON writer, yet appear as they are in the text
    // report.
    s.presetNames[1] = "Jazz \"live\"";
    return s;
}

// The fixture values are checked after a real parse, so a syntax error in the generated JSON fails
// the first assertion with the whole text printed.
TEST(StatusReport, JsonHoldsEverySettingUnderItsKey)
{
    const std::string json = StatusJson(Fixture());
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(json), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << json;
    const QJsonObject root = doc.object();
    // QJsonObject returns its keys sorted, so this pins the exact set of top-level keys; any added
    // or removed key fails here.
    EXPECT_EQ(root.keys(), (QStringList{"ch1", "ch2", "master", "masterLimit", "pink", "preset"}));
    EXPECT_EQ(root["master"].toInt(), 42);
    EXPECT_EQ(root["masterLimit"].toInt(), 80);
    EXPECT_EQ(root["pink"]["level"].toInt(), -12);
    EXPECT_EQ(root["pink"]["1"]["on"].toBool(), true);
    EXPECT_EQ(root["pink"]["2"]["on"].toBool(), false);
    EXPECT_EQ(root["preset"]["current"].toInt(), 3);
    EXPECT_EQ(root["preset"]["names"].toArray().size(), 10);
    EXPECT_EQ(root["preset"]["names"][1].toString(), "Jazz \"live\"");

    const QJsonObject ch1 = root["ch1"].toObject();
    EXPECT_EQ(ch1.keys(), (QStringList{"delay", "eq", "hp", "limiter", "lp", "phase", "volume"}));
    EXPECT_DOUBLE_EQ(ch1["delay"].toDouble(), 12.5);
    EXPECT_EQ(ch1["phase"].toString(), "+");
    EXPECT_EQ(ch1["eq"]["on"].toBool(), true);
    // Array index is the band number minus one, so bands[2] carries "band": 3.
    const QJsonArray bands = ch1["eq"]["bands"].toArray();
    ASSERT_EQ(bands.size(), 11);
    EXPECT_EQ(bands[2]["band"].toInt(), 3);
    EXPECT_DOUBLE_EQ(bands[2]["freq"].toDouble(), 31.5);
    EXPECT_DOUBLE_EQ(bands[2]["gain"].toDouble(), -2.4);
    EXPECT_DOUBLE_EQ(bands[2]["q"].toDouble(), 10.25);
    EXPECT_DOUBLE_EQ(bands[0]["q"].toDouble(), 0.65);
    // QJsonObject equality compares every key, so an extra field in hp or lp fails as well as a
    // wrong value.
    EXPECT_EQ(ch1["hp"].toObject(),
              (QJsonObject{{"freq", 1025}, {"slope", "-24dB/Oct"}, {"on", true}}));
    EXPECT_EQ(ch1["lp"].toObject(),
              (QJsonObject{{"freq", 6000}, {"slope", "-12dB/Oct"}, {"on", false}}));
    EXPECT_EQ(ch1["limiter"].toObject(), (QJsonObject{{"threshold", -30},
                                                      {"attack", 1.3},
                                                      {"release", 2000},
                                                      {"ratio", 1.41},
                                                      {"knee", 2.5},
                                                      {"on", true}}));

    const QJsonObject ch2 = root["ch2"].toObject();
    // The float's shortest text, which reads back as the same float.
    EXPECT_EQ(float(ch2["volume"].toDouble()), 79.6f);
    EXPECT_EQ(ch2["phase"].toString(), "-");
    EXPECT_EQ(ch2["eq"]["on"].toBool(), false);
}

TEST(StatusReport, ValuesWithoutAReadingAreNull)
{
    AmplifierStatus s = Fixture();
    // A current preset of 0 counts as no reading and must become null rather than 0.
    s.parameters.system.currentPreset = 0;
    s.parameters.groups[0].highPass.corner = 255; // erased flash
    // A NaN volume has no JSON number form and must come out as null.
    s.parameters.groups[0].volume = std::numeric_limits<float>::quiet_NaN();
    const QJsonObject root =
        QJsonDocument::fromJson(QByteArray::fromStdString(StatusJson(s))).object();
    EXPECT_TRUE(root["preset"]["current"].isNull());
    EXPECT_TRUE(root["ch1"]["hp"]["freq"].isNull());
    EXPECT_TRUE(root["ch1"]["volume"].isNull());
    // The text keeps the key line of a value without a reading, so a missing value never drops its
    // line.
    EXPECT_NE(StatusText(s).find("ch1.hp.freq"), std::string::npos);
}

TEST(StatusReport, TextIsOneKeyLinePerSetting)
{
    // key -> value, and the column every value starts at.
    std::map<std::string, std::string> values;
    // Every value must start in the same column, so this set must end with one entry.
    std::set<std::size_t> columns;
    std::istringstream lines(StatusText(Fixture()));
    for (std::string line; std::getline(lines, line);) {
        // The key ends at the first space; the value starts at the first non-space after it, which
        // is the padded column.
        const std::size_t end = line.find(' ');
        const std::size_t column = line.find_first_not_of(' ', end);
        ASSERT_NE(column, std::string::npos) << line;
        // emplace fails on a key already seen, so each key must appear on exactly one line.
        EXPECT_TRUE(values.emplace(line.substr(0, end), line.substr(column)).second) << line;
        columns.insert(column);
    }
    EXPECT_EQ(columns.size(), 1u);
    EXPECT_EQ(values.size(), 103u + 11);
    const std::map<std::string, std::string> expected = {
        {"master", "42 dB"},       {"ch1.eq.3.gain", "-2.4 dB"},
        {"ch1.delay", "12.5 ms"},  {"ch2.phase", "-"},
        {"ch2.eq", "bypass"},      {"ch1.limiter.ratio", "1.41:1"},
        {"pink.level", "-12 dB"},  {"ch1.hp.slope", "-24dB/Oct"},
        {"preset", "3"},           {"preset.2", "Jazz \"live\""},
        {"ch2.volume", "79.6 dB"},
    };
    // values[key] inserts an empty string for an absent key, so a missing line fails as a mismatch
    // against "" instead of throwing.
    for (const auto& [key, value] : expected)
        EXPECT_EQ(values[key], value) << key;
}

TEST(StatusReport, PresetNamesLoseTheirFillOnly)
{
    // Trailing spaces and NUL fill are removed, but the leading and inner spaces of the last case
    // stay.
    EXPECT_EQ(PresetNameText(std::string_view("DSP Preset 01   ", 16)), "DSP Preset 01");
    EXPECT_EQ(PresetNameText(std::string_view("Jazz\0\0\0\0\0\0\0\0\0\0\0\0", 16)), "Jazz");
    EXPECT_EQ(PresetNameText(std::string_view("\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 16)), "");
    // A byte above 0x7F is taken as Latin-1 and converted to its two-byte UTF-8 form.
    EXPECT_EQ(PresetNameText(std::string_view(" a b\xE9", 5)), " a b\xC3\xA9");
}

TEST(StatusReport, PresetListMarksTheCurrentPreset)
{
    const std::string list = PresetListText(Fixture());
    // Preset 3 is current in the fixture and carries the star. Numbers are right-aligned in two
    // columns, so "10" has no leading space and " 3" has one.
    EXPECT_NE(list.find("\n 3 * Preset 3\n"), std::string::npos) << list;
    EXPECT_NE(list.find("10   Preset 10\n"), std::string::npos) << list;
}

} // namespace
} // namespace veltra::test
