/*
 * Tests the image tool's show, diff and convert commands by calling RunImageTool in this process
 * and checking its exit status, standard output and error text. Most tests use the small image
 * that Fixture builds, which ImageToolTest saves fresh before each test, and then overwrite a few
 * bytes. The convert tests use the shipped factory workbook and image instead. Across these cases,
 * status 0 is success, 1 a refused input and 2 a usage error, and every refusal in
 * RefusesWhatIsNotAnImage must leave standard output empty.
 */
#include "device/ImageLayout.h"
#include "device/ValueCodec.h"
#include "platform/LimitedProcess.h"
#include "support/SpecialFiles.h"
#include "support/TempFolder.h"
#include "tools/ImageTool.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <sstream>

using namespace veltra;
using namespace veltra::layout;

namespace {

struct ToolRun
{
    int status;
    std::string out;
    std::string err;
};

// Runs the tool with string streams in place of standard output and error, so each test sees the
// exact text written to each.
ToolRun Tool(const std::vector<std::string>& args)
{
    std::ostringstream out, err;
    const int status = tools::RunImageTool(args, out, err);
    return {status, out.str(), err.str()};
}

void Save(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Copies the bytes from codec::FloatToBytes into b from address at onward, as the image stores a
// float field. b must already reach past them.
void PutFloat(std::vector<std::uint8_t>& b, Address at, float value)
{
    const auto bytes = codec::FloatToBytes(value);
    std::copy(bytes.begin(), bytes.end(), b.begin() + at);
}

// A small image: system values, two names, the stamp and a few values in
// preset 2 (CH1 and CH2).
std::vector<std::uint8_t> Fixture()
{
    // Starts from kTransferSize zero bytes, a whole image, so every field not set below reads as
    // zero.
    std::vector<std::uint8_t> b(kTransferSize, 0);
    b[sys::kCurrentPreset] = 2;
    b[sys::kSelectedGroup] = 1;
    b[sys::kLinkFlag] = 1;
    b[sys::kMasterVolume] = 60;
    b[sys::kMasterVolumeLimit] = 95; // above 80: shown as 80
    b[sys::kPinkNoise2] = 1;
    b[sys::kPinkNoiseLevel] = 40;
    const std::string stamp = "Effect2015-08-15";
    std::copy(stamp.begin(), stamp.end(), b.begin() + kDatabaseStampAddress);
    const std::string name = "DSP Preset 01   ";
    std::copy(name.begin(), name.end(), b.begin() + PresetNameAddress(1));
    b[PresetNameAddress(2)] = 'J';
    b[PresetNameAddress(2) + 1] = 0xE9; // é in the single-byte code page

    // The values go into slot 2, which show labels preset 2. Group 0 is CH1 and group 1 is CH2, as
    // the expected output in the tests below confirms.
    const Address s = SlotBase(2);
    // Gain steps are 0.2 dB. Step -1 shows as -0.2(dB), and steps 50 and 128 in later tests show
    // as 10.0 and 25.6.
    b[s + slot::EqBand(1, 3) + band::kGain] = 0xFF; // step -1
    b[s + slot::EqBand(1, 3) + band::kFrequency] = 145;
    // Q is 0.25 plus 0.1 per step. Step 4 shows as 0.65, and step 200 in a later test shows as
    // 20.25.
    b[s + slot::EqBand(1, 3) + band::kQ] = 4;
    b[s + slot::EqBypass(1)] = 1;
    b[s + slot::HighPass(1) + crossover::kCorner] = 19;
    b[s + slot::HighPass(1) + crossover::kSlope] = 1;
    b[s + slot::LowPass(1) + crossover::kCorner] = 29;
    b[s + slot::LowPass(1) + crossover::kSlope] = 2;
    b[s + slot::LowPass(1) + crossover::kBypass] = 1;
    PutFloat(b, s + slot::Delay(1), 12.5f);
    PutFloat(b, s + slot::Volume(0), 80.0f);
    b[s + slot::Phase(0)] = 1;
    const std::uint8_t limiter[] = {90, 3, 7, 12, 25, 0}; // threshold above 83: recalled as 0
    // A shown threshold is 75 below its step. The recalled 0 shows as -75(dB), and step 80 in a
    // later test shows as 5(dB).
    std::copy(std::begin(limiter), std::end(limiter), b.begin() + s + slot::Limiter(0));
    return b;
}

class ImageToolTest : public ::testing::Test
{
protected:
    TempFolder folder;
    std::string image = folder.file("image.VELTRA");
    // Every test starts from the fixture. A test that needs other bytes saves over image.
    void SetUp() override { Save(image, Fixture()); }
};

TEST_F(ImageToolTest, ShowPrintsTheDecodedValues)
{
    const ToolRun r = Tool({"show", image});
    ASSERT_EQ(r.status, 0) << r.err;
    // Each chunk is searched for on its own, so the lines inside a chunk must be adjacent, but the
    // order of the chunks is not checked. Group 1's volume shows 0 because the fixture never
    // writes it. The last chunk, slot 10 group 3, shows that slots with no fixture data are
    // printed too.
    const char* expected[] = {
        "System\n  Current preset: 2\n  Selected group: group 1 (CH2)\n  Linked CH1+CH2: yes\n"
        "  Master volume: 60\n  Master volume limit: 80\n  Pink noise 1: on\n"
        "  Pink noise 2: off\n  Pink noise level: -20(dB)\n",
        "  Database stamp: \"Effect2015-08-15\"\n",
        "  Preset 1: \"DSP Preset 01   \"\n  Preset 2: \"J\xC3\xA9\"\n",
        "Slot 2 (preset 2), group 0 (CH1)\n",
        "  Volume: 80\n  Phase: -\n  Limiter: threshold -75(dB), ratio 1.41(:1), attack 2.2(ms), "
        "release 160(ms), knee 2.5(dB), on\n",
        "Slot 2 (preset 2), group 1 (CH2)\n  Equaliser: bypassed\n",
        "  Band 4: 1000(Hz) -0.2(dB) 0.65(Q)\n",
        "  High-pass: 1025(Hz) -12dB/Oct on\n  Low-pass: 6000(Hz) -18dB/Oct bypassed\n"
        "  Delay ms: 12.5\n  Volume: 0\n  Phase: +\n",
        "Slot 10 (preset 10), group 3\n",
    };
    for (const char* text : expected)
        EXPECT_NE(r.out.find(text), std::string::npos) << "missing:\n" << text;
}

// A name reaches the terminal only as printable text: control bytes (also the
// code page's undefined bytes, which are C1 controls) as \xNN, a backslash
// doubled so the text "\x1B" cannot pass for the byte.
TEST_F(ImageToolTest, ShowEscapesControlBytesAndBackslashesInNames)
{
    const struct
    {
        std::string bytes;
        std::string shown;
    } cases[] = {
        {"Live\x1B[2J", "\"Live\\x1B[2J\""},
        {"\\x1B text", "\"\\\\x1B text\""},
        {"a\x81"
         "b\x9D"
         "c\x7F",
         "\"a\\x81b\\x9Dc\\x7F\""},
        {"\x80\xE9 ok", "\"\xE2\x82\xAC\xC3\xA9 ok\""}, // euro sign and e acute are text
    };
    // The names go to presets 3 to 6 (k + 3), so the fixture's names for presets 1 and 2 stay as
    // they are.
    std::vector<std::uint8_t> bytes = Fixture();
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        std::string name = cases[k].bytes;
        // The name is padded with NUL to the full name size. The expected line closes the quote
        // right after the text, so trailing NULs must not show.
        name.resize(kPresetNameSize, '\0');
        std::copy(name.begin(), name.end(), bytes.begin() + PresetNameAddress(int(k) + 3));
    }
    Save(image, bytes);
    const ToolRun r = Tool({"show", image});
    ASSERT_EQ(r.status, 0) << r.err;
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const std::string line = "  Preset " + std::to_string(k + 3) + ": " + cases[k].shown + "\n";
        EXPECT_NE(r.out.find(line), std::string::npos) << line << r.out;
    }
}

// The words of `veltra status --json`, then what only an image holds.
TEST_F(ImageToolTest, JsonHasTheDocumentedShape)
{
    const ToolRun r = Tool({"show", "--json", image});
    ASSERT_EQ(r.status, 0) << r.err;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(r.out), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    const QJsonObject root = doc.object();

    EXPECT_EQ(root["master"].toInt(), 60);
    EXPECT_EQ(root["masterLimit"].toInt(), 80);
    EXPECT_TRUE(root["pink"]["1"]["on"].toBool());
    EXPECT_FALSE(root["pink"]["2"]["on"].toBool());
    EXPECT_EQ(root["pink"]["level"].toInt(), -20);
    EXPECT_EQ(root["preset"]["current"].toInt(), 2);
    EXPECT_EQ(root["preset"]["names"][1].toString(), QString("J\u00e9"));
    EXPECT_EQ(root["selectedGroup"].toInt(), 1);
    EXPECT_TRUE(root["linked"].toBool());
    EXPECT_EQ(root["databaseStamp"].toString(), "Effect2015-08-15");
    // A plain substring search over the whole JSON text, so none of these words may appear
    // anywhere, whether as a key or inside a value.
    for (const char* gone : {"system", "eqBypassed", "frequencyHz", "highPass"})
        EXPECT_FALSE(r.out.find(gone) != std::string::npos) << gone;

    const QJsonArray slotList = root["slots"].toArray();
    // Slot 0 is the working slot and slots 1 to 10 are the presets, giving 11 entries. The working
    // slot has no name, so its name is null.
    ASSERT_EQ(slotList.size(), 11);
    EXPECT_TRUE(slotList[0].toObject()["name"].isNull());
    EXPECT_EQ(slotList[2].toObject()["name"].toString(), QString("J\u00e9"));
    const QJsonObject slot2 = slotList[2].toObject();
    EXPECT_EQ(slot2["slot"].toInt(), 2);
    const QJsonArray groups = slot2["groups"].toArray();
    // Each slot lists four groups, and each group's equaliser lists 11 bands.
    ASSERT_EQ(groups.size(), 4);

    const QJsonObject ch1 = groups[0].toObject();
    EXPECT_EQ(ch1["phase"].toString(), "-");
    EXPECT_DOUBLE_EQ(ch1["volume"].toDouble(), 80);
    const QJsonObject limiter = ch1["limiter"].toObject();
    EXPECT_EQ(limiter["threshold"].toInt(), -75);
    EXPECT_DOUBLE_EQ(limiter["ratio"].toDouble(), 1.41);
    EXPECT_DOUBLE_EQ(limiter["attack"].toDouble(), 2.2);
    EXPECT_DOUBLE_EQ(limiter["release"].toDouble(), 160);
    EXPECT_DOUBLE_EQ(limiter["knee"].toDouble(), 2.5);
    EXPECT_TRUE(limiter["on"].toBool());

    const QJsonObject ch2 = groups[1].toObject();
    EXPECT_FALSE(ch2["eq"]["on"].toBool());
    const QJsonArray bands = ch2["eq"]["bands"].toArray();
    ASSERT_EQ(bands.size(), 11);
    EXPECT_EQ(bands[3].toObject()["band"].toInt(), 4);
    EXPECT_DOUBLE_EQ(bands[3].toObject()["freq"].toDouble(), 1000);
    EXPECT_DOUBLE_EQ(bands[3].toObject()["gain"].toDouble(), -0.2);
    EXPECT_DOUBLE_EQ(bands[3].toObject()["q"].toDouble(), 0.65);
    const QJsonObject lowPass = ch2["lp"].toObject();
    EXPECT_DOUBLE_EQ(lowPass["freq"].toDouble(), 6000);
    EXPECT_EQ(lowPass["slope"].toString(), "-18dB/Oct");
    EXPECT_FALSE(lowPass["on"].toBool());
    EXPECT_TRUE(ch2["hp"]["on"].toBool());
    EXPECT_DOUBLE_EQ(ch2["delay"].toDouble(), 12.5);
    EXPECT_EQ(ch2["phase"].toString(), "+");

    // The working slot's channels are the status document's ch1 and ch2.
    const QJsonArray working = slotList[0].toObject()["groups"].toArray();
    EXPECT_EQ(working[0].toObject(), root["ch1"].toObject());
    EXPECT_EQ(working[1].toObject(), root["ch2"].toObject());
}

TEST_F(ImageToolTest, ShortFileReadsAsZerosBeyondItsEnd)
{
    auto bytes = Fixture();
    // Cut at SlotBase(3), so the file ends before slot 3. The padded copy fills out to kSectorSize
    // with zeros and must show the same text and diff as equal.
    bytes.resize(SlotBase(3)); // ends before slot 3
    Save(image, bytes);
    bytes.resize(kSectorSize, 0);
    Save(folder.file("padded.bin"), bytes);
    const ToolRun shortRun = Tool({"show", image});
    ASSERT_EQ(shortRun.status, 0);
    EXPECT_EQ(shortRun.out, Tool({"show", folder.file("padded.bin")}).out);
    EXPECT_EQ(Tool({"diff", image, folder.file("padded.bin")}).out, "No differences.\n");
    EXPECT_NE(shortRun.err.find("warning: " + image + " has " + std::to_string(SlotBase(3)) +
                                " bytes, fewer than the 6912 of an image: addresses " +
                                std::to_string(SlotBase(3)) + " to 6911 are missing"),
              std::string::npos)
        << shortRun.err;
    // A file of kSectorSize bytes still warns from address 4096 on, so a sector alone falls short
    // of the 6912 bytes of an image.
    EXPECT_NE(Tool({"show", folder.file("padded.bin")}).err.find("addresses 4096 to 6911"),
              std::string::npos)
        << "sector 0 alone is still short of an image";

    // Three bytes still succeed with status 0. Only the warning on standard error tells that the
    // rest of the image is missing.
    Save(image, {0x01, 0x02, 0x03});
    const ToolRun three = Tool({"show", "--json", image});
    EXPECT_EQ(three.status, 0);
    EXPECT_NE(three.err.find("addresses 3 to 6911 are missing"), std::string::npos) << three.err;
    auto full = Fixture();
    Save(image, full);
    EXPECT_EQ(Tool({"show", image}).err, "") << "a whole image is shown without a warning";
}

TEST_F(ImageToolTest, RefusesWhatIsNotAnImage)
{
    // One byte past kFlashSize, the 524288 bytes named in the expected message.
    Save(folder.file("big.bin"), std::vector<std::uint8_t>(kFlashSize + 1, 0));
    Save(folder.file("empty.bin"), {});
    ASSERT_TRUE(MakeFifo(folder.file("fifo.bin")));
    // Opening a FIFO can block until a writer appears. If the tool waits on it, the guard's alarm
    // ends the whole test program rather than letting the run hang.
    HangGuard guard;
    const struct
    {
        std::vector<std::string> args;
        int status;
        const char* message;
    } cases[] = {
        {{"show", folder.file("big.bin")}, 1, "larger than the 524288-byte flash"},
        {{"show", "--json", folder.file("missing.bin")}, 1, "missing.bin"},
        {{"show", folder.path().toStdString()}, 1, "Not a regular file"},
        {{"show", folder.file("fifo.bin")}, 1, "Not a regular file"},
        {{"show", folder.file("empty.bin")}, 1, "the file is empty"},
        {{"diff", folder.file("empty.bin"), image}, 1, "the file is empty"},
        {{"diff", image, folder.file("big.bin")}, 1, "not a parameter image"},
        {{"show"}, 2, "usage"},
        {{"show", "--xml", image}, 2, "usage"},
        {{"diff", image}, 2, "usage"},
    };
    // Each refusal is checked for its status and for its message in the error text, and must print
    // nothing on standard output.
    for (const auto& c : cases) {
        const ToolRun r = Tool(c.args);
        EXPECT_EQ(r.status, c.status) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
}

TEST_F(ImageToolTest, DiffListsTheFieldsThatDiffer)
{
    auto other = Fixture();
    const Address s = SlotBase(2);
    // 0x32 is step 50, which shows as 10.0(dB) at 0.2 dB a step.
    other[s + slot::EqBand(1, 3) + band::kGain] = 0x32; // +10 dB
    other[s + slot::Limiter(0) + limiter::kOff] = 1;
    other[sys::kMasterVolume] = 10;
    other[3400] = 7; // not interpreted
    Save(folder.file("other.VELTRA"), other);

    // Each changed field prints as one line of the form old -> new, followed by a count of the
    // bytes that differ. The three changed fields plus the uninterpreted byte 3400 make 4.
    const ToolRun r = Tool({"diff", image, folder.file("other.VELTRA")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "System, Master volume: 60 -> 10\n"
              "Slot 2 (preset 2), group 0 (CH1), Limiter: threshold -75(dB), ratio 1.41(:1), "
              "attack 2.2(ms), release 160(ms), knee 2.5(dB), on -> threshold -75(dB), ratio "
              "1.41(:1), attack 2.2(ms), release 160(ms), knee 2.5(dB), off\n"
              "Slot 2 (preset 2), group 1 (CH2), Band 4: 1000(Hz) -0.2(dB) 0.65(Q) -> 1000(Hz) "
              "10.0(dB) 0.65(Q)\n"
              "4 byte(s) differ in all, the first at address 9\n");

    // A file compared with itself reports no differences at all.
    EXPECT_EQ(Tool({"diff", image, image}).out, "No differences.\n");
    // Only bytes no field shows differ: said so, and still counted.
    auto unread = Fixture();
    unread[3400] = 7;
    Save(folder.file("unread.VELTRA"), unread);
    EXPECT_EQ(Tool({"diff", image, folder.file("unread.VELTRA")}).out,
              "No differences in the decoded fields.\n"
              "1 byte(s) differ in all, the first at address 3400\n");
}

TEST_F(ImageToolTest, ValuesOutsideTheirRangesAreShownWithoutFailing)
{
    auto b = Fixture();
    const Address s = SlotBase(0);
    b[s + slot::EqBand(0, 0) + band::kGain] = 0x80; // step 128
    b[s + slot::EqBand(0, 0) + band::kQ] = 200;
    // Slope 7 has no name in the table, so it prints as its number. A slope of 0 in the same group
    // prints as -6dB/Oct.
    b[s + slot::HighPass(0) + crossover::kSlope] = 7;
    // Corner 40 lies past the frequency table. The text output names the raw corner, and the JSON
    // output gives null.
    b[s + slot::LowPass(0) + crossover::kCorner] = 40;
    b[s + slot::Limiter(0) + limiter::kThreshold] = 80; // passes the recall limit
    // NaN prints as nan in the text output and becomes null in the JSON output.
    PutFloat(b, s + slot::Delay(0), std::numeric_limits<float>::quiet_NaN());
    // An out-of-range selected group of 200 shows as group 0 in both the text and the JSON output.
    b[sys::kSelectedGroup] = 200;
    Save(image, b);

    const ToolRun text = Tool({"show", image});
    ASSERT_EQ(text.status, 0);
    EXPECT_NE(text.out.find("Selected group: group 0 (CH1)"), std::string::npos);
    EXPECT_NE(text.out.find("Band 1: 20(Hz) 25.6(dB) 20.25(Q)"), std::string::npos);
    EXPECT_NE(text.out.find("High-pass: 20(Hz) slope 7 on"), std::string::npos);
    EXPECT_NE(text.out.find("Low-pass: corner 40 (outside the table) -6dB/Oct on"),
              std::string::npos);
    EXPECT_NE(text.out.find("Limiter: threshold 5(dB)"), std::string::npos);
    EXPECT_NE(text.out.find("Delay ms: nan"), std::string::npos);

    const ToolRun json = Tool({"show", "--json", image});
    ASSERT_EQ(json.status, 0);
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(json.out));
    ASSERT_TRUE(doc.isObject());
    const QJsonObject ch1 = doc["slots"][0]["groups"][0].toObject();
    EXPECT_TRUE(ch1["delay"].isNull());
    EXPECT_TRUE(ch1["lp"]["freq"].isNull());
    EXPECT_DOUBLE_EQ(ch1["eq"]["bands"][0]["gain"].toDouble(), 25.6);
    EXPECT_EQ(doc["selectedGroup"].toInt(), 0);
}

} // namespace

namespace {

std::vector<std::uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as bytes. A file that cannot be opened gives an empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(ImageToolConvert, ShippedFactoryDatabaseReadsAsItsWorkbookChose)
{
    // This is the factory image the build ships. Its system section differs from the fixture's: no
    // current preset, group 0, and the channels not linked.
    const ToolRun r = Tool({"show", VELTRA_FACTORY_FILE});
    ASSERT_EQ(r.status, 0) << r.err;
    const char* expected[] = {
        "System\n  Current preset: none\n  Selected group: group 0 (CH1)\n"
        "  Linked CH1+CH2: no\n  Master volume: 60\n  Master volume limit: 80\n"
        "  Pink noise 1: off\n  Pink noise 2: off\n  Pink noise level: -20(dB)\n",
        "  Database stamp: \"Effect2015-08-15\"\n",
        "  Preset 1: \"DSP Preset 01   \"\n",
        "  Preset 10: \"DSP Preset 10   \"\n",
    };
    for (const char* text : expected)
        EXPECT_NE(r.out.find(text), std::string::npos) << "missing:\n" << text;

    // Every slot and group: flat octave bands, bypassed filters and limiter,
    // volume 80, no delay.
    const std::string group =
        "  Equaliser: on\n"
        "  Band 1: 31.5(Hz) 0.0(dB) 1.65(Q)\n  Band 2: 63(Hz) 0.0(dB) 1.65(Q)\n"
        "  Band 3: 125(Hz) 0.0(dB) 1.65(Q)\n  Band 4: 250(Hz) 0.0(dB) 1.65(Q)\n"
        "  Band 5: 500(Hz) 0.0(dB) 1.65(Q)\n  Band 6: 1000(Hz) 0.0(dB) 1.65(Q)\n"
        "  Band 7: 2018(Hz) 0.0(dB) 1.65(Q)\n  Band 8: 4000(Hz) 0.0(dB) 1.65(Q)\n"
        "  Band 9: 8000(Hz) 0.0(dB) 1.65(Q)\n  Band 10: 12640(Hz) 0.0(dB) 1.65(Q)\n"
        "  Band 11: 16000(Hz) 0.0(dB) 1.65(Q)\n"
        "  High-pass: 20(Hz) -12dB/Oct bypassed\n  Low-pass: 6000(Hz) -12dB/Oct bypassed\n"
        "  Delay ms: 0\n  Volume: 80\n  Phase: +\n"
        "  Limiter: threshold 0(dB), ratio 10(:1), attack 10(ms), release 100(ms), "
        "knee 0.0(dB), off\n";
    // Counts each exact occurrence of the group block. One per slot and group means every group of
    // every slot holds the same factory values.
    std::size_t count = 0;
    for (std::size_t at = r.out.find(group); at != std::string::npos;
         at = r.out.find(group, at + 1))
        ++count;
    EXPECT_EQ(count, std::size_t(kSlotCount * kGroupCount));
}

TEST(ImageToolConvert, WritesBothFilesFromAWorkbook)
{
    TempFolder folder;
    // The folder made/here does not exist yet, so the run passes only if convert creates it before
    // writing.
    const std::string out = folder.file("made/here");
    const ToolRun r = Tool({"convert", VELTRA_FACTORY_WORKBOOK, out});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(out + "/SST25VF04.bin"), std::string::npos) << r.out;
    const auto image = ReadBytes(out + "/SST25VF04.bin");
    EXPECT_EQ(image.size(), std::size_t(kTransferSize));
    // Both output files must hold the same kTransferSize bytes, equal to the image the build
    // ships.
    EXPECT_EQ(ReadBytes(out + "/Factory.VELTRA"), image);
    EXPECT_EQ(image, ReadBytes(VELTRA_FACTORY_FILE)); // what the build ships
}

TEST(ImageToolConvert, RefusedWorkbooksChangeNoFile)
{
    TempFolder folder;
    // Both output files are filled with 0x5A as a marker. Every refused conversion must leave them
    // exactly so.
    const std::vector<std::uint8_t> old(kTransferSize, 0x5A);
    Save(folder.file("SST25VF04.bin"), old);
    Save(folder.file("Factory.VELTRA"), old);
    const std::string fixtures = VELTRA_WORKBOOK_FIXTURES;
    // One flipped byte makes the workbook reader fault: only its child ends.
    std::vector<std::uint8_t> damaged = ReadBytes(VELTRA_FACTORY_WORKBOOK);
    // The index must lie inside the workbook before the byte there is overwritten.
    ASSERT_GT(damaged.size(), 15188u);
    damaged[15188] = 0xFF;
    Save(folder.file("damaged.xls"), damaged);
    const struct
    {
        std::string workbook;
        int status;
        std::vector<std::string> messages;
    } cases[] = {
        {fixtures + "/refused.xls",
         1,
         {"no file was changed", "sheet 3, row 21, column 12: (empty)",
          "sheet 4, row 5, column 6: \"x\"", "sheet 7, row 3, column 3: 20000",
          "sheet 12, row 4, column 6: 0"}},
        {fixtures + "/short.xls", 1, {"It has 5 sheet(s); the conversion needs 12"}},
        {folder.file("missing.xls"), 1, {"missing.xls"}},
        {folder.file("SST25VF04.bin"), 1, {"not an .xls workbook"}},
        {folder.file("damaged.xls"), 1, {"damaged.xls was not converted", "The reader stopped"}},
        // Sheets that claim 65536 x 256 cells each: the reader's child runs out of
        // its memory, this process does not.
        {fixtures + "/huge.xls", 1, {"declare more cells than fit in memory"}},
    };
    for (const auto& c : cases) {
        // Without a memory limit on the child process, the reader would read every cell of the
        // huge workbook, so that case is skipped.
        if (!kChildMemoryIsLimited && c.workbook.ends_with("huge.xls"))
            continue; // nothing stops the reader: it reads every cell
        // The marker files sit in the output folder itself, so any write, even a partial one,
        // would change them.
        const ToolRun r = Tool({"convert", c.workbook, folder.path().toStdString()});
        EXPECT_EQ(r.status, c.status) << c.workbook;
        for (const std::string& m : c.messages)
            EXPECT_NE(r.err.find(m), std::string::npos) << m << "\n" << r.err;
        EXPECT_EQ(ReadBytes(folder.file("SST25VF04.bin")), old);
        EXPECT_EQ(ReadBytes(folder.file("Factory.VELTRA")), old);
    }
    // Without an output folder, convert is a usage error.
    EXPECT_EQ(Tool({"convert", fixtures + "/refused.xls"}).status, 2);
}
