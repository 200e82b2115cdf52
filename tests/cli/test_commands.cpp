// veltra's commands against emulated amplifiers: what they print, what the
// amplifier receives, and the exit status.
#include "CommandFixture.h"
#include "emulator/FactoryFlash.h"
#include "link/LockingHidBackend.h"
#include "link/SocketHidBackend.h"
#include "service/AccessCode.h"
#include "service/ServiceDirectory.h"
#include "service/TlsFiles.h"
#include "session/StatusReport.h"
#include "store/ImageDecode.h"
#include "support/TestCertificate.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTest>
#include <thread>

namespace veltra::cli {
namespace {

using Bytes = std::vector<uint8_t>;
using test::InProcessAmplifier;

// Everything the amplifier received has arrived once our connection is gone.
void Settled(const InProcessAmplifier& amp)
{
    // Fails if the emulator has not seen the disconnect within 5000 ms. Because this is a helper,
    // the ASSERT returns only from Settled, and the calling test goes on to its checks.
    ASSERT_TRUE(amp.emu->waitFor(emulator::Disconnected(), 5000));
}

Bytes Slice(const Bytes& bytes, std::size_t at, std::size_t count)
{
    // Copies count bytes starting at offset at; at + count must not exceed bytes.size(). For
    // example, Slice(f, 746, 6) is CH2's six-byte limiter record.
    return Bytes(bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + count));
}

Bytes Concat(Bytes head, const Bytes& tail)
{
    // head is taken by value, so the caller's vector stays as it is and the tail is appended to
    // the copy.
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

QJsonObject JsonOf(const std::string& text)
{
    // On malformed text the expectation fails and shows the text, and an empty object is returned,
    // so later field lookups give null values instead of crashing.
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text;
    return doc.object();
}

using Commands = CommandFixture;

TEST_F(Commands, ListFindsEveryEmulator)
{
    InProcessAmplifier first, second;
    // Both sockets are named in VELTRA_HID_SOCKETS, and list must report them in that order, as
    // the indexed comparison below needs.
    SocketsInEnvironment sockets({first.socketPath(), second.socketPath()});
    const CommandResult r = Run({"list", "--json"});
    EXPECT_EQ(r.status, 0) << r.err;
    const QJsonArray found = JsonOf(r.out)["amplifiers"].toArray();
    ASSERT_EQ(found.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(found[i]["device"].toString().toStdString(),
                  (i == 0 ? first : second).socketPath());
        // The ids are printed as four hex digits; the text form below joins them as 0483:5750
        // after the device path.
        EXPECT_EQ(found[i]["vendorId"].toString(), "0483");
        EXPECT_EQ(found[i]["productId"].toString(), "5750");
        EXPECT_EQ(found[i]["firmware"].toString(), "VELTRAV01.hex");
        // A null error means the amplifier answered; the held-amplifier test shows the string form
        // of an error.
        EXPECT_TRUE(found[i]["error"].isNull());
    }
    const CommandResult text = Run({"list"});
    EXPECT_NE(text.out.find(first.socketPath() + "  0483:5750  VELTRAV01.hex\n"), std::string::npos)
        << text.out;
}

TEST_F(Commands, StatusIsWhatTheAmplifierHolds)
{
    // Starts from the factory image and changes single bytes, so several decoded fields of the
    // status are taken from these changed bytes.
    Bytes flash = emulator::FactoryFlash();
    flash[9] = 33;                       // master volume
    // 512 is the working slot, 33 bytes of EQ per group and three per band, so 512 + 33 + 6 is CH2
    // band 3's gain. 0xF4 is -12 as a signed byte, which is -2.4 dB at 0.2 dB a step.
    flash[512 + 33 + 3 * 2] = 0xF4;      // CH2 band 3: -2.4 dB
    // CH2's delay takes four bytes at 512 + 192 + 4; read as a little-endian IEEE float, the bytes
    // 00 00 48 41 are 12.5.
    flash[512 + 192 + 4 * 1 + 2] = 0x48; // CH2 delay 12.5 ms
    flash[512 + 192 + 4 * 1 + 3] = 0x41;
    // Clears the two low bytes, so the float is exactly 0x41480000.
    flash[512 + 192 + 4 * 1 + 0] = flash[512 + 192 + 4 * 1 + 1] = 0;
    // The limiter records start at 512 + 228; byte 0 of CH1's record is the threshold, 45, which
    // the status shows as -30 dB.
    flash[512 + 228 + 0] = 45;                         // CH1 threshold -30 dB
    flash[1] = 4;                                      // current preset
    // Preset k's 16-byte name starts at 3568 + 16k, so preset 2's name is at 3600, written here as
    // 3584 + 16.
    std::copy_n("Jazz", 4, flash.begin() + 3584 + 16); // preset 2's name
    // Zeroes the other 12 bytes of the name, so it reads as just "Jazz".
    std::fill_n(flash.begin() + 3584 + 20, 12, 0);
    InProcessAmplifier amp({}, flash);

    const CommandResult r = Run({"status", "--json", "--device", amp.socketPath()});
    ASSERT_EQ(r.status, 0) << r.err;
    // What the flash holds, decoded as the image decodes it.
    AmplifierStatus held;
    // Builds the expected status by decoding the same bytes with the store's decoders: the first
    // 512 bytes as system values, and the 256-byte working slot once for each of the four groups.
    held.parameters.system = DecodeSystemValues(std::span(flash).first(512));
    for (int g = 0; g < 4; ++g)
        held.parameters.groups[std::size_t(g)] = DecodeGroup(std::span(flash).subspan(512, 256), g);
    // Name slots 0 to 9 hold presets 1 to 10.
    for (int k = 1; k <= 10; ++k)
        held.presetNames[std::size_t(k - 1)] = PresetNameText(
            std::string_view(reinterpret_cast<const char*>(flash.data()) + 3568 + 16 * k, 16));
    // The printed JSON must equal StatusJson of this decoding byte for byte, so status adds
    // nothing and drops nothing.
    EXPECT_EQ(r.out, StatusJson(held));

    const QJsonObject doc = JsonOf(r.out);
    EXPECT_EQ(doc["master"].toInt(), 33);
    EXPECT_DOUBLE_EQ(doc["ch2"]["eq"]["bands"][2]["gain"].toDouble(), -2.4);
    EXPECT_DOUBLE_EQ(doc["ch2"]["delay"].toDouble(), 12.5);
    EXPECT_EQ(doc["ch1"]["limiter"]["threshold"].toInt(), -30);
    EXPECT_EQ(doc["preset"]["current"].toInt(), 4);
    // JSON arrays count from zero: names[1] is preset 2, just as bands[2] is band 3.
    EXPECT_EQ(doc["preset"]["names"][1].toString(), "Jazz");

    const CommandResult get = Run({"get", "ch2.eq.3.gain", "--device", amp.socketPath()});
    // In text mode get prints only the value and a newline; with --json it prints an object
    // holding the key and the value.
    EXPECT_EQ(get.out, "-2.4\n");
    // The preset lines of status are keys of get as well.
    EXPECT_EQ(Run({"get", "preset.2", "--device", amp.socketPath()}).out, "Jazz\n");
    EXPECT_EQ(Run({"get", "preset", "--device", amp.socketPath()}).out, "4\n");
    const CommandResult name = Run({"get", "preset.2", "--json", "--device", amp.socketPath()});
    EXPECT_EQ(JsonOf(name.out)["value"].toString(), "Jazz") << name.out;
    EXPECT_EQ(JsonOf(name.out)["key"].toString(), "preset.2") << name.out;
    Settled(amp);
    // Reading sends the working-block request and its acknowledgements, nothing else.
    EXPECT_TRUE(ParameterCommands(amp).empty());
}

// One set command line, the parameter commands it must send, and the text it must print.
struct SetCase
{
    std::vector<std::string> args;
    // The parameter commands expected, built from the factory flash.
    std::function<std::vector<Bytes>(const Bytes& flash)> sent;
    // When empty, the printed text is not checked.
    std::string said;
};

TEST_F(Commands, EachSetSendsWhatTheWindowSends)
{
    const Bytes factory = emulator::FactoryFlash();
    // The records of CH1 (group 0) and CH2 (group 1) in the working slot at 512.
    auto limiter = [](const Bytes& f, int g) { return Slice(f, 512 + 228 + 6 * g, 6); };
    // The limiter lambda above reads CH1's record at 740 and CH2's at 746. Here, group g's EQ
    // takes 33 bytes from 512 + 33g: eleven bands of three bytes each, gain first.
    auto eq = [](const Bytes& f, int g) { return Slice(f, 512 + 33 * g, 33); };
    const SetCase cases[] = {
        {{"ch2.delay", "12.5"},
         [](const Bytes&) {
             // The delay command 0x2C goes to channel index 1 (CH2) and carries the float 12.5 in
             // little-endian byte order.
             return std::vector<Bytes>{{0x01, 0x2C, 0x01, 0x00, 0x00, 0x48, 0x41}};
         },
         "ch2.delay set to 12.5 ms\n"},
        {{"ch1.volume", "80", "ch1.phase", "-"},
         [](const Bytes& f) {
             // Volume and phase travel together in one 0x28 command per channel. So the volume
             // command carries the factory phase byte at 512 + 224, cut to 0 or 1, and the phase
             // command resends volume 80 (A0 42, which is 80.0f) with phase 1.
             const uint8_t phase = f[512 + 224] == 1 ? 1 : 0;
             return std::vector<Bytes>{{0x01, 0x28, 0x00, 0x00, 0x00, 0xA0, 0x42, phase},
                                       {0x01, 0x28, 0x00, 0x00, 0x00, 0xA0, 0x42, 0x01}};
         },
         "ch1.volume set to 80 dB\nch1.phase set to -\n"},
        {{"both.delay", "3"},
         [](const Bytes&) {
             // A both. key sends one command per channel, channel 0 first, each with 00 00 40 40,
             // which is the float 3.0.
             return std::vector<Bytes>{{0x01, 0x2C, 0x00, 0x00, 0x00, 0x40, 0x40},
                                       {0x01, 0x2C, 0x01, 0x00, 0x00, 0x40, 0x40}};
         },
         "both.delay set to 3 ms on CH1 and CH2\n"},
        {{"both.limiter.threshold", "-30"},
         [&](const Bytes& f) {
             // Each channel's own record with the one value changed.
             Bytes first = limiter(f, 0), second = limiter(f, 1);
             // 0x2D is 45, the byte that the status test reads as -30 dB; the other five bytes
             // come from each channel's own factory record.
             first[0] = second[0] = 0x2D;
             return std::vector<Bytes>{Concat({0x01, 0x2D, 0x00}, first),
                                       Concat({0x01, 0x2D, 0x01}, second)};
         },
         "both.limiter.threshold set to -30 dB on CH1 and CH2\n"},
        {{"ch2.limiter.on", "bypass"},
         [&](const Bytes& f) {
             Bytes record = limiter(f, 1);
             // Byte 5 of the limiter record becomes 1 for bypass; the rest of CH2's record is
             // unchanged.
             record[5] = 0x01;
             return std::vector<Bytes>{Concat({0x01, 0x2D, 0x01}, record)};
         },
         "ch2.limiter.on set to bypass\n"},
        {{"ch1.hp.freq", "1025"},
         [](const Bytes& f) {
             // A factory slope byte above 3 is sent as 0, and the flag is sent as 0 unless it is
             // 1, so the expected bytes match whatever the factory image holds.
             const uint8_t slope = f[512 + 132 + 1] > 3 ? 0 : f[512 + 132 + 1];
             const uint8_t flag = f[512 + 132 + 2] == 1 ? 1 : 0;
             return std::vector<Bytes>{{0x01, 0x26, 0x00, 0x13, slope, flag, 0x03}};
         },
         "ch1.hp.freq set to 1025 Hz\n"},
        {{"ch1.eq.1.gain", "-0.2"},
         [&](const Bytes& f) {
             Bytes bands = eq(f, 0);
             // 0xFF is -1 as a signed byte, one 0.2 dB step down, which is -0.2 dB.
             bands[0] = 0xFF;
             return std::vector<Bytes>{Concat({0x01, 0x1A, 0x00}, bands)};
         },
         "ch1.eq.1.gain set to -0.2 dB\n"},
        {{"both.eq.2.freq", "19000"},
         [&](const Bytes& f) {
             Bytes first = eq(f, 0), second = eq(f, 1);
             // Index 3 + 1 is band 2's frequency byte; 254 is the step the output names, 19460 Hz,
             // the one nearest to 19000.
             first[3 + 1] = second[3 + 1] = 254;
             return std::vector<Bytes>{Concat({0x01, 0x1A, 0x00}, first),
                                       Concat({0x01, 0x1A, 0x01}, second)};
         },
         "both.eq.2.freq set to 19460 Hz (nearest step to 19000) on CH1 and CH2\n"},
        {{"both.eq", "bypass"},
         [](const Bytes&) {
             // Bypassing both equalisers is a single command with channel 0xFF, not one command
             // per channel.
             return std::vector<Bytes>{{0x01, 0x1A, 0xFF, 0x01, 0x01}};
         },
         "both.eq set to bypass on CH1 and CH2\n"},
        {{"master", "70"},
         [](const Bytes& f) {
             // Master uses channel 0xFF. The value sent is 70 unless the factory byte at offset 10
             // is smaller, which is why the printed text is left unchecked for this case.
             return std::vector<Bytes>{{0x01, 0x28, 0xFF, uint8_t(std::min<int>(70, f[10]))}};
         },
         ""},
        {{"pink.2.on", "on", "pink.level", "-12"},
         [](const Bytes& f) {
             // Both pink commands (channel 0xFE) carry byte 12 of the image, cut to 0 or 1. The
             // first keeps byte 14 as it is, and the second puts 48 there for pink.level -12.
             const uint8_t first = f[12] == 0 ? 0 : 1;
             return std::vector<Bytes>{{0x01, 0x28, 0xFE, first, 0x00, f[14]},
                                       {0x01, 0x28, 0xFE, first, 0x00, 48}};
         },
         "pink.2.on set to on\npink.level set to -12 dB\n"},
    };
    for (const SetCase& c : cases) {
        std::string line = "set";
        for (const std::string& a : c.args)
            line += " " + a;
        SCOPED_TRACE(line);
        // Each case gets a fresh amplifier, so every expectation is built from the unchanged
        // factory flash.
        InProcessAmplifier amp;
        std::vector<std::string> args{"set"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // --device follows the pairs, since options may come after the operands.
        args.insert(args.end(), {"--device", amp.socketPath()});
        const CommandResult r = Run(args);
        EXPECT_EQ(r.status, 0) << r.err;
        if (!c.said.empty()) {
            EXPECT_EQ(r.out, c.said);
        }
        Settled(amp);
        // Settled comes first, so the comparison sees every payload; the commands must match
        // exactly, in number and order.
        EXPECT_EQ(ParameterCommands(amp), c.sent(factory));
    }
}

// Also with the ending typed in other letters than the window's .VELTRA.
TEST_F(Commands, EffectLoadUploadsEveryBlockAndVerifies)
{
    // The factory image cut to the 6912-byte database, with the master volume changed so that the
    // flash comparison shows the upload took effect.
    Bytes database = emulator::FactoryFlash();
    database.resize(6912);
    database[9] = 21;
    for (const char* name : {"night.VELTRA", "night.veltra", "Night.Veltra"}) {
        SCOPED_TRACE(name);
        InProcessAmplifier amp;
        // Written puts the file in the fixture's temporary folder, once under each spelling of the
        // ending.
        const std::string file = Written(name, database);
        const CommandResult r = Run({"effect", "load", file, "--device", amp.socketPath()});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, file + " uploaded to " + amp.socketPath() + " and verified\n");
        Settled(amp);
        // The upload is 218 blocks of 05 2F 01, then a single 05 2F FD, which the read-back test
        // below shows is withheld when verification fails.
        EXPECT_EQ(amp.count({0x05, 0x2F, 0x01}), 218u);
        EXPECT_EQ(amp.count({0x05, 0x2F, 0xFD}), 1u);
        // Only the first 6912 bytes are compared, the length that was uploaded.
        EXPECT_EQ(Slice(amp.emu->flash(), 0, 6912), database);

        // Saving under yet another spelling of the ending must work as well.
        const std::string saved = data.file("copy.Veltra");
        const CommandResult save = Run({"effect", "save", saved, "--device", amp.socketPath()});
        EXPECT_EQ(save.status, 0) << save.err;
        // The saved file must hold at least the 6912 database bytes.
        EXPECT_GE(QFileInfo(QString::fromStdString(saved)).size(), 6912);
    }
}

TEST_F(Commands, EffectLoadThatDoesNotReadBackFails)
{
    emulator::EmulatorFaults faults;
    // The emulator answers the read-back with bytes other than the ones it stored.
    faults.mismatchReadBack = true;
    InProcessAmplifier amp(faults);
    Bytes database = emulator::FactoryFlash();
    database.resize(6912);
    const std::string file = Written("a.VELTRA", database);
    const CommandResult r = Run({"effect", "load", file, "--device", amp.socketPath()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("the database read back differs from the one uploaded"), std::string::npos)
        << r.err;
    // The command line speaks English, whatever the window's message says.
    EXPECT_TRUE(std::all_of(r.err.begin(), r.err.end(), [](char c) { return c > 0; })) << r.err;
    Settled(amp);
    // No closing 05 2F FD is sent after a failed verification.
    EXPECT_EQ(amp.count({0x05, 0x2F, 0xFD}), 0u);
}

// The window's Factory Default without its questions: the factory database
// beside the program goes up, is read back and compared; a read-back that
// differs is a failure, as for any upload.
TEST_F(Commands, FactoryDefaultUploadsTheFactoryDatabaseAndVerifies)
{
    // Factory.VELTRA is read from the folder of the test executable, which is the program's folder
    // in this process.
    QFile factoryFile(QCoreApplication::applicationDirPath() + "/Factory.VELTRA");
    ASSERT_TRUE(factoryFile.open(QIODevice::ReadOnly));
    const QByteArray factory = factoryFile.readAll();
    // The file must be exactly the 6912-byte database.
    ASSERT_EQ(factory.size(), 6912);
    Bytes flash = emulator::FactoryFlash();
    // These changes make the upload visible: afterwards, preset 2's name is the factory one again.
    flash[9] = 21;                                     // master volume
    std::copy_n("Jazz", 4, flash.begin() + 3584 + 16); // preset 2's name
    // The same run with a matching and with a differing read-back; all 218 blocks go up in both
    // cases.
    for (const bool mismatch : {false, true}) {
        SCOPED_TRACE(mismatch ? "read-back differs" : "taken");
        emulator::EmulatorFaults faults;
        faults.mismatchReadBack = mismatch;
        InProcessAmplifier amp(faults, flash);
        const CommandResult r = Run({"factory-default", "--device", amp.socketPath()});
        Settled(amp);
        EXPECT_EQ(amp.count({0x05, 0x2F, 0x01}), 218u);
        if (mismatch) {
            EXPECT_EQ(r.status, 1);
            EXPECT_NE(r.err.find("the database read back differs from the one uploaded"),
                      std::string::npos)
                << r.err;
            EXPECT_EQ(amp.count({0x05, 0x2F, 0xFD}), 0u);
            // The mismatch case ends here; the checks below are only for an upload that was taken.
            continue;
        }
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "factory database uploaded to " + amp.socketPath() + " and verified\n");
        EXPECT_EQ(amp.count({0x05, 0x2F, 0xFD}), 1u);
        // The amplifier's flash now holds the file's bytes.
        EXPECT_EQ(Slice(amp.emu->flash(), 0, 6912), Bytes(factory.begin(), factory.end()));
        const QJsonObject list =
            JsonOf(Run({"preset", "list", "--json", "--device", amp.socketPath()}).out);
        // Read back from the amplifier, preset 2's name is the one from the factory file.
        EXPECT_EQ(list["preset"]["names"][1].toString(), "DSP Preset 02");
    }
}

TEST_F(Commands, EffectLoadEndsWhenTheAmplifierVanishesOrFallsSilentMidTransfer)
{
    Bytes database = emulator::FactoryFlash();
    database.resize(6912);
    const std::string file = Written("a.VELTRA", database);
    for (const bool vanishes : {true, false}) {
        SCOPED_TRACE(vanishes ? "vanishes" : "falls silent");
        emulator::EmulatorFaults faults;
        // In the silent case the emulator stops answering after 20 blocks but keeps the connection
        // open.
        if (!vanishes)
            faults.silentAfterBlocks = 20;
        InProcessAmplifier amp(faults);
        // The amplifier unplugged (its emulator ended) twenty blocks into the upload.
        std::thread unplug([&] {
            // In the vanishing case the emulator is stopped once 20 payloads have arrived, closing
            // the link mid-upload; if they do not arrive within 20 s, nothing is stopped.
            if (vanishes && amp.emu->waitFor(emulator::ReceivedSinceStartAtLeast(20), 20000))
                amp.emu->stop();
        });
        QElapsedTimer took;
        took.start();
        const CommandResult r = Run({"effect", "load", file, "--device", amp.socketPath()});
        // Joined before the checks, so the thread has finished with amp before amp goes out of
        // scope.
        unplug.join();
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find("the effect database was not taken by " + amp.socketPath()),
                  std::string::npos)
            << r.err;
        // Not the window's 40 s for the block's acknowledgement: a lost link ends the wait at
        // once, silence at the 5 s stall limit. (A bound with a wide margin, not a speed.)
        EXPECT_LT(took.elapsed(), 20000);
    }
}

TEST_F(Commands, EffectSaveWritesTheAmplifiersDatabase)
{
    Bytes flash = emulator::FactoryFlash();
    // Offset 5000 lies past the working slot, so the saved file shows that the whole database was
    // read, not only the slot.
    flash[5000] = 0x5A; // in the second copy of the slots
    InProcessAmplifier amp({}, flash);
    const std::string file = data.file("backup.VELTRA");
    const CommandResult r = Run({"effect", "save", file, "--device", amp.socketPath()});
    EXPECT_EQ(r.status, 0) << r.err;
    QFile saved(QString::fromStdString(file));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    ASSERT_GE(bytes.size(), 6912);
    // The file's first 6912 bytes must equal the flash; anything after them is not checked.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 6912), Slice(flash, 0, 6912));
}

TEST_F(Commands, PresetRecallSendsTheRecallAndReadsWhatItBrought)
{
    InProcessAmplifier amp;
    const CommandResult r = Run({"preset", "recall", "3", "--device", amp.socketPath()});
    EXPECT_EQ(r.status, 0) << r.err;
    // rfind from position 0 can match only at the start, so this checks that the output begins
    // with this text.
    EXPECT_EQ(r.out.rfind("preset 3 recalled", 0), 0u) << r.out;
    Settled(amp);
    const auto sent = ParameterCommands(amp);
    ASSERT_FALSE(sent.empty());
    // The recall must be the last parameter command: 0x29 followed by the preset number.
    EXPECT_EQ(sent.back(), (Bytes{0x01, 0x29, 0x03}));
    // Two working-block requests: before the recall and for what it brought.
    EXPECT_EQ(amp.count({0x05, 0x2F, 0x02}), 2u);
    // Byte 1 of the emulator's flash, the current preset, now holds 3.
    EXPECT_EQ(amp.emu->flash()[1], 3);
}

TEST_F(Commands, PresetStoreSendsTheStore)
{
    InProcessAmplifier amp;
    const CommandResult r = Run({"preset", "store", "2", "Jazz", "--device", amp.socketPath()});
    EXPECT_EQ(r.status, 0) << r.err;
    Settled(amp);
    const auto sent = ParameterCommands(amp);
    ASSERT_FALSE(sent.empty());
    // The store is 0x2A followed by the preset number; it carries no name.
    EXPECT_EQ(sent.back(), (Bytes{0x01, 0x2A, 0x02}));
}

// The amplifier's store command carries no name: the name lives in this
// program's copy of the image, and every list, the status and a saved effect
// file show it, as the window's lists do.
TEST_F(Commands, AStoredPresetNameIsTheNameEveryListShows)
{
    Bytes flash = emulator::FactoryFlash();
    std::copy_n("Jazz", 4, flash.begin() + 3584 + 16); // preset 2's name on the amplifier
    std::fill_n(flash.begin() + 3584 + 20, 12, 0);
    InProcessAmplifier amp({}, flash);
    const std::string device = amp.socketPath();
    // The store runs first; every list below is read after it.
    ASSERT_EQ(Run({"preset", "store", "4", "Lobby", "--device", device}).status, 0);

    // Preset k's line of the list, without the current preset's mark.
    auto named = [&](int k) {
        const CommandResult list = Run({"preset", "list", "--device", device});
        EXPECT_EQ(list.status, 0) << list.err;
        // Reads k lines and keeps the k-th. A line such as " 3 * Lobby" has a five-character
        // prefix of number and current-preset mark, which substr(5) drops.
        std::istringstream lines(list.out);
        std::string line;
        for (int i = 0; i < k; ++i)
            std::getline(lines, line);
        return line.size() > 5 ? line.substr(5) : line;
    };
    EXPECT_EQ(named(4), "Lobby");
    EXPECT_EQ(named(2), "Jazz"); // the others keep the amplifier's names
    const CommandResult status = Run({"status", "--json", "--device", device});
    const QJsonObject document = JsonOf(status.out);
    // Index 3 of the JSON names is preset 4.
    EXPECT_EQ(document["preset"]["names"][3].toString(), "Lobby");

    const std::string saved = data.file("saved.VELTRA");
    const CommandResult save = Run({"effect", "save", saved, "--device", device});
    ASSERT_EQ(save.status, 0) << save.err;
    QFile file(QString::fromStdString(saved));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // In the saved file, preset 4's name is at 3568 + 64 = 3632: "Lobby" followed by eleven zero
    // bytes fills the 16.
    EXPECT_EQ(file.readAll().mid(3568 + 16 * 4, 16), QByteArray("Lobby", 5) + QByteArray(11, 0));
    // Read once more after the save, showing that saving left the name in place.
    EXPECT_EQ(named(4), "Lobby");
}

TEST_F(Commands, EqImportSendsTheFittedBandsUnlessADryRun)
{
    InProcessAmplifier amp;
    // A single active peaking filter, in the text form that the import reads.
    const std::string text = "Filter 1: ON PK Fc 100 Hz Gain -3.0 dB Q 1.41\n";
    const std::string file = Written("room.txt", Bytes(text.begin(), text.end()));
    const CommandResult dry =
        Run({"eq", "import", file, "--channel", "2", "--dry-run", "--device", amp.socketPath()});
    EXPECT_EQ(dry.status, 0) << dry.err;
    // The fitted band is printed beside the file's values; the amplifier's nearest Q is 1.45,
    // against the file's 1.41.
    EXPECT_NE(dry.out.find("band  1  100 Hz  -3.0 dB  Q 1.45   file: 100 Hz  -3 dB  Q 1.41\n"),
              std::string::npos)
        << dry.out;
    Settled(amp);
    // A dry run sends no parameter command at all.
    EXPECT_TRUE(ParameterCommands(amp).empty());

    const CommandResult r =
        Run({"eq", "import", file, "--channel", "2", "--device", amp.socketPath()});
    EXPECT_EQ(r.status, 0) << r.err;
    Settled(amp);
    const auto sent = ParameterCommands(amp);
    ASSERT_EQ(sent.size(), 1u);
    // One EQ command for channel index 1 (CH2). Band 1's gain byte 0xF1 is -15 steps of 0.2 dB,
    // which is -3.0 dB, followed by its two other bytes.
    EXPECT_EQ(Slice(sent[0], 0, 6), (Bytes{0x01, 0x1A, 0x01, 0xF1, 60, 12}));

    const CommandResult exported =
        Run({"eq", "export", "--channel", "2", "--device", amp.socketPath()});
    // Export reads CH2 back from the amplifier, so the imported 100 Hz band appears in it.
    EXPECT_NE(exported.out.find(" 100 Hz"), std::string::npos) << exported.out;
}

TEST_F(Commands, EqImportWithFitSendsTheFittedBandsAndChannelSectionsGoToTheirChannels)
{
    InProcessAmplifier amp;
    // The file has an L section and an R section.
    const std::string text = "Channel: L\n"
                             "Filter 1: ON LS Fc 80 Hz Gain 3 dB\n"
                             "Filter 2: ON PK Fc 1000 Hz Gain -3 dB Q 1.41\n"
                             "Channel: R\n"
                             "Filter 1: ON PK Fc 100 Hz Gain -3.0 dB Q 1.41\n";
    const std::string file = Written("stereo.txt", Bytes(text.begin(), text.end()));
    const CommandResult r =
        Run({"eq", "import", file, "--channel", "1", "--fit", "--device", amp.socketPath()});
    // Although --channel is 1, the file's sections send L to CH1 and R to CH2, as the printed
    // lines show.
    EXPECT_EQ(r.status, 0) << r.err;
    for (const char* said : {"The file's channel sections: CH1 (the file's L section)\n",
                             "The file's channel sections: CH2 (the file's R section)\n",
                             "Copied bands, largest difference from the file: 2.9",
                             "Fitted bands, largest "
                             "difference from the file: ",
                             "set on CH1\n", "set on CH2\n"})
        EXPECT_NE(r.out.find(said), std::string::npos) << said << "\n" << r.out;
    Settled(amp);
    const auto sent = ParameterCommands(amp);
    ASSERT_EQ(sent.size(), 2u);
    // CH1's command comes first, then CH2's.
    EXPECT_EQ(Slice(sent[0], 0, 3), (Bytes{0x01, 0x1A, 0x00}));
    EXPECT_EQ(Slice(sent[1], 0, 3), (Bytes{0x01, 0x1A, 0x01}));
    // The fit puts bands towards the shelf: more than the one copied band is used on CH1.
    int shaped = 0;
    for (int b = 0; b < 11; ++b)
        shaped += sent[0][std::size_t(3 + 3 * b)] != 0;
    EXPECT_GT(shaped, 1);
}

TEST_F(Commands, EqAbHoldsTwoSettingsAndEachSwitchSendsTheOther)
{
    InProcessAmplifier amp;
    const std::string device = amp.socketPath();
    // Switching before two settings have been held is refused with status 2.
    const CommandResult early = Run({"eq", "ab", "switch", "--channel", "1", "--device", device});
    EXPECT_EQ(early.status, 2);
    EXPECT_NE(early.err.find("hold two settings first"), std::string::npos) << early.err;

    ASSERT_EQ(Run({"eq", "ab", "hold", "a", "--channel", "1", "--device", device}).status, 0);
    ASSERT_EQ(Run({"set", "ch1.eq.1.gain", "-3", "--device", device}).status, 0);
    const CommandResult held = Run({"eq", "ab", "hold", "b", "--channel", "1", "--device", device});
    EXPECT_EQ(held.out, "CH1's equaliser held as B\n");
    Settled(amp);
    // Counts the commands sent so far, so that only the switches' commands are examined below.
    const std::size_t before = ParameterCommands(amp).size();

    for (const char* expected : {"A", "B", "A"}) {
        const CommandResult r = Run({"eq", "ab", "switch", "--channel", "1", "--device", device});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, std::string("CH1's equaliser now at ") + expected + "\n");
    }
    Settled(amp);
    const auto sent = ParameterCommands(amp);
    // Each switch sends exactly one EQ command for CH1.
    ASSERT_EQ(sent.size(), before + 3);
    // Band 1's gain byte: as it was (A), -3 dB (B, step -15), as it was.
    EXPECT_NE(sent[before][3], 0xF1);
    EXPECT_EQ(sent[before + 1][3], 0xF1);
    EXPECT_EQ(sent[before + 2], sent[before]);
    for (std::size_t i = before; i < sent.size(); ++i)
        EXPECT_EQ(Slice(sent[i], 0, 3), (Bytes{0x01, 0x1A, 0x00}));
}

TEST_F(Commands, AnEditTheAmplifierDoesNotAcknowledgeFailsNamingWhatWasNotConfirmed)
{
    std::vector<std::string> elevenGains{"set"};
    // Eleven gain settings for CH1 on one line, one per band.
    for (int band = 1; band <= 11; ++band) {
        elevenGains.push_back("ch1.eq." + std::to_string(band) + ".gain");
        elevenGains.push_back("-1");
    }
    std::string unconfirmedFromThird;
    // The expected list from band 3 on, joined by ", ": ch1.eq.3.gain, ch1.eq.4.gain and so on up
    // to band 11.
    for (int band = 3; band <= 11; ++band)
        unconfirmedFromThird +=
            (band == 3 ? "" : ", ") + std::string("ch1.eq.") + std::to_string(band) + ".gain";
    const std::string filter = "Filter 1: ON PK Fc 100 Hz Gain -3.0 dB Q 1.41\n";
    const std::string filterFile = Written("room.txt", Bytes(filter.begin(), filter.end()));

    struct Case
    {
        const char* what;
        emulator::EmulatorFaults faults;
        std::vector<std::string> args;
        std::size_t confirmedLines; // "set to" lines printed
        std::string unconfirmed;    // named in the error
    };
    // dropAck = 1 loses the first acknowledgement; the other two faults act at the third command,
    // after two bands have been confirmed.
    emulator::EmulatorFaults firstAckDropped, hungAtThird, unpluggedAtThird;
    firstAckDropped.dropAck = 1;
    hungAtThird.silentFromCommand = 3;
    unpluggedAtThird.disconnectAtCommand = 3;
    const Case cases[] = {
        {"one acknowledgement dropped",
         firstAckDropped,
         {"set", "ch1.volume", "35"},
         0,
         "ch1.volume"},
        {"amplifier hangs at the third frame", hungAtThird, elevenGains, 2, unconfirmedFromThird},
        {"amplifier gone at the third frame", unpluggedAtThird, elevenGains, 2,
         unconfirmedFromThird},
        {"import, acknowledgement dropped",
         firstAckDropped,
         {"eq", "import", filterFile, "--channel", "1"},
         0,
         "ch1.eq"},
        {"store, acknowledgement dropped",
         firstAckDropped,
         {"preset", "store", "2", "Jazz"},
         0,
         "preset 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InProcessAmplifier amp(c.faults);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--device", amp.socketPath()});
        const CommandResult r = Run(args);
        EXPECT_EQ(r.status, 1) << r.out << r.err;
        std::size_t lines = 0;
        // Counts the occurrences of " set to ", one per confirmed setting printed before the
        // failure.
        for (std::size_t at = r.out.find(" set to "); at != std::string::npos;
             at = r.out.find(" set to ", at + 1))
            ++lines;
        EXPECT_EQ(lines, c.confirmedLines) << r.out;
        // The error names what was not confirmed and ends with a newline.
        EXPECT_NE(r.err.find("did not confirm " + c.unconfirmed + "\n"), std::string::npos)
            << r.err;
    }
}

TEST_F(Commands, ServeHoldsTheAmplifierAndServesItUntilStopped)
{
    InProcessAmplifier amp;
    // Receives the HTTP status code from the reply; it stays 0 if the request never completes.
    int patched = 0;
    // The callback runs while serve is serving, and is given the URL and a function that stops the
    // service. The unique_ptr's deleter calls stop when the callback returns, even after an early
    // return from an ASSERT; &patched is passed only so that the pointer is not null and the
    // deleter runs.
    const CommandResult r =
        Run({"serve", "--device", amp.socketPath(), "--listen", "127.0.0.1:0"},
            [&](const QString& url, std::function<void()> stop) {
                // Whatever fails below, the command ends.
                const std::unique_ptr<void, std::function<void(void*)>> ends(
                    &patched, [&](void*) { stop(); });
                // The code every request carries, from the file serve made for it.
                QFile file(service::DefaultAccessCodePath());
                ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                // The access code file gives no read permission to group or others.
                EXPECT_EQ(file.permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
                const QByteArray code = file.readAll().trimmed();
                const QUrl address(url);
                QTcpSocket socket;
                // Listening on port 0 lets the system pick the port; the URL passed in holds the
                // port actually used.
                socket.connectToHost(address.host(), quint16(address.port()));
                ASSERT_TRUE(socket.waitForConnected(5000));
                const QByteArray body = R"({"master": 33})";
                // A PATCH that sets master to 33, authorised by the code as a bearer token;
                // Connection: close ends the exchange after one reply.
                socket.write("PATCH /api/v1/amplifiers/1/values HTTP/1.1\r\nHost: 127.0.0.1:" +
                             QByteArray::number(address.port()) + "\r\nAuthorization: Bearer " +
                             code + "\r\nContent-Length: " + QByteArray::number(body.size()) +
                             "\r\nConnection: close\r\n\r\n" + body);
                QByteArray reply;
                // qWaitFor keeps processing events and polling for up to 10 s, until the headers
                // and a JSON body ending in "}\n" have arrived.
                EXPECT_TRUE(QTest::qWaitFor(
                    [&] {
                        reply += socket.readAll();
                        return reply.contains("\r\n\r\n{") && reply.endsWith("}\n");
                    },
                    10000))
                    << reply.toStdString();
                // In "HTTP/1.1 200 ..." the status code is the three characters starting at offset
                // 9.
                patched = reply.mid(9, 3).toInt();
            });
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(patched, 200);
    // The output starts with the serving line; the URL is http because no certificate was given.
    EXPECT_EQ(r.out.rfind("serving " + amp.socketPath() + " at http://127.0.0.1:", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("\naccess code "), std::string::npos) << r.out;
    Settled(amp);
    const auto sent = ParameterCommands(amp);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), (Bytes{0x01, 0x28, 0xFF, 33}))
        << "the master volume, as the window sends it";
}

TEST_F(Commands, CommandsGoThroughTheServiceThatHoldsTheAmplifier)
{
    InProcessAmplifier amp;
    std::vector<CommandResult> through;
    const CommandResult serving =
        Run({"serve", "--device", amp.socketPath(), "--listen", "127.0.0.1:0"},
            [&](const QString&, std::function<void()> stop) {
                // Each Run inside the callback names the served amplifier while serve holds it, so
                // the command reaches the amplifier through the service.
                for (const std::vector<std::string>& args :
                     {std::vector<std::string>{"set", "master", "20.4", "ch2.delay", "3"},
                      {"get", "master", "--json"},
                      {"preset", "store", "3", "Lobby"},
                      {"preset", "list"}}) {
                    std::vector<std::string> withDevice = args;
                    withDevice.insert(withDevice.end(), {"--device", amp.socketPath()});
                    through.push_back(Run(withDevice));
                }
                stop();
            });
    ASSERT_EQ(serving.status, 0) << serving.err;
    ASSERT_EQ(through.size(), 4u);
    EXPECT_EQ(through[0].status, 0) << through[0].err;
    // 20.4 is rounded to the nearest step, 20 dB, and the output says so.
    EXPECT_EQ(through[0].out,
              "master set to 20 dB (nearest step to 20.4)\nch2.delay set to 3 ms\n");
    EXPECT_EQ(through[1].out,
              "{\n  \"key\": \"master\",\n  \"value\": 20,\n  \"unit\": \"dB\"\n}\n");
    EXPECT_EQ(through[2].status, 0) << through[2].err;
    // Preset 3, marked with *, now carries the name Lobby.
    EXPECT_NE(through[3].out.find(" 3 * Lobby\n"), std::string::npos) << through[3].out;
    Settled(amp);
    // Each of these commands reached the amplifier exactly once.
    EXPECT_EQ(amp.count({0x01, 0x28, 0xFF, 20}), 1u);
    EXPECT_EQ(amp.count({0x01, 0x2A, 0x03}), 1u);
}

TEST_F(Commands, FilterAndEffectCommandsGoThroughTheServiceWithTheOutputTheyHaveAlone)
{
    InProcessAmplifier amp;
    const std::string device = amp.socketPath();
    const std::string filter = "Filter 1: ON PK Fc 100 Hz Gain -3.0 dB Q 1.41\n"
                               "Filter 2: ON LS Fc 80 Hz Gain 2 dB Q 0.7\n";
    const std::string filterFile = Written("room.txt", Bytes(filter.begin(), filter.end()));
    Bytes database = emulator::FactoryFlash();
    database.resize(6912);
    database[9] = 21;
    const std::string effectFile = Written("night.VELTRA", database);
    // Commands whose output must be the same whether they run alone or through the service.
    const std::vector<std::vector<std::string>> same = {
        {"eq", "export", "--channel", "2", "--format", "apo"},
        {"eq", "import", filterFile, "--channel", "1", "--dry-run"},
        {"eq", "import", filterFile, "--channel", "both", "--fit", "--dry-run"},
    };
    const auto onDevice = [&](std::vector<std::string> args) {
        args.insert(args.end(), {"--device", device});
        return Run(args);
    };
    std::vector<CommandResult> alone, through;
    // Run before serve starts, so these reach the device directly.
    for (const auto& args : same)
        alone.push_back(onDevice(args));
    std::vector<CommandResult> changes;
    const CommandResult serving =
        Run({"serve", "--device", device, "--listen", "127.0.0.1:0"},
            [&](const QString&, std::function<void()> stop) {
                for (const auto& args : same)
                    through.push_back(onDevice(args));
                for (const std::vector<std::string>& args :
                     {std::vector<std::string>{"eq", "ab", "switch", "--channel", "1"},
                      {"eq", "ab", "hold", "a", "--channel", "1"},
                      {"eq", "import", filterFile, "--channel", "1"},
                      {"eq", "ab", "hold", "b", "--channel", "1"},
                      {"eq", "ab", "switch", "--channel", "1"},
                      {"effect", "save", data.file("read.VELTRA")},
                      {"effect", "load", effectFile}})
                    changes.push_back(onDevice(args));
                stop();
            });
    ASSERT_EQ(serving.status, 0) << serving.err;
    ASSERT_EQ(through.size(), same.size());
    for (std::size_t i = 0; i < same.size(); ++i) {
        // The trace shows the subcommand and the last word, such as "export apo".
        SCOPED_TRACE(same[i][1] + " " + same[i][same[i].size() - 1]);
        EXPECT_EQ(alone[i].status, 0) << alone[i].err;
        EXPECT_EQ(through[i].status, alone[i].status) << through[i].err;
        EXPECT_EQ(through[i].out, alone[i].out);
    }
    ASSERT_EQ(changes.size(), 7u);
    // The first switch comes before any hold, so it fails with status 2 and the exact hint.
    EXPECT_EQ(changes[0].status, 2);
    EXPECT_EQ(changes[0].err, "veltra: hold two settings first (veltra eq ab hold a --channel 1, "
                              "then hold b)\n");
    EXPECT_EQ(changes[1].out, "CH1's equaliser held as A\n");
    EXPECT_EQ(changes[2].status, 0) << changes[2].err;
    // The last 11 characters must be "set on CH1\n".
    EXPECT_EQ(changes[2].out.substr(changes[2].out.size() - 11), "set on CH1\n");
    EXPECT_EQ(changes[3].out, "CH1's equaliser held as B\n");
    // With A and B held, the switch moves to A.
    EXPECT_EQ(changes[4].out, "CH1's equaliser now at A\n");
    EXPECT_EQ(changes[5].out,
              "effect database of " + device + " saved in " + data.file("read.VELTRA") + "\n");
    EXPECT_GE(QFileInfo(QString::fromStdString(data.file("read.VELTRA"))).size(), 6912);
    EXPECT_EQ(changes[6].status, 0) << changes[6].err;
    EXPECT_EQ(changes[6].out, effectFile + " uploaded to " + device + " and verified\n");
    Settled(amp);
    // The effect load was the last change, so the flash ends up holding the uploaded database.
    EXPECT_EQ(Slice(amp.emu->flash(), 0, 6912), database);
}

TEST_F(Commands, AServiceWithACertificateIsReachedTrustingThatCertificateOnly)
{
    const TestCertificate certificate;
    // made is false when the certificate could not be created, and output shows why.
    ASSERT_TRUE(certificate.made) << certificate.output;
    InProcessAmplifier amp;
    const std::string device = amp.socketPath();
    // Read directly, with no service, as the reference for the trusted run.
    const CommandResult alone = Run({"get", "master", "--device", device});
    CommandResult trusted, foreign;
    const CommandResult serving =
        Run({"serve", "--device", device, "--listen", "127.0.0.1:0", "--tls-cert",
             certificate.certificate, "--tls-key", certificate.key},
            [&](const QString& url, std::function<void()> stop) {
                // This client trusts the certificate the service announced, and must get the same
                // answer as the direct read.
                trusted = Run({"get", "master", "--device", device});
                // A service that shows another certificate than its note names is not trusted.
                service::AnnounceService(device, url, "1", QString(95, 'A'));
                // The announcement for this device now keeps the URL but names a different
                // fingerprint, which the served certificate does not match.
                foreign = Run({"get", "master", "--device", device});
                stop();
            });
    ASSERT_EQ(serving.status, 0) << serving.err;
    EXPECT_EQ(serving.out.rfind("serving " + device + " at https://127.0.0.1:", 0), 0u)
        << serving.out;
    EXPECT_NE(serving.out.find("\ncertificate SHA-256 " +
                               service::Fingerprint(certificate.read()).toStdString() + "\n"),
              std::string::npos)
        << serving.out;
    EXPECT_EQ(trusted.status, 0) << trusted.err;
    EXPECT_EQ(trusted.out, alone.out);
    EXPECT_EQ(foreign.status, 1);
    // A certificate that is not trusted shows up as no answer from the service, with status 1.
    EXPECT_EQ(foreign.err, "veltra: no answer from the service that holds " + device + "\n");

    // Parsing alone refuses a certificate given without a key.
    const auto keyless = ParseArguments({"serve", "--tls-cert", certificate.certificate});
    ASSERT_TRUE(std::holds_alternative<UsageError>(keyless));
    EXPECT_EQ(std::get<UsageError>(keyless).message, "--tls-cert and --tls-key go together");
    const CommandResult wrongKey =
        Run({"serve", "--device", device, "--tls-cert", certificate.certificate, "--tls-key",
             certificate.certificate});
    // Giving the certificate file as the key is caught before serving, with status 2.
    EXPECT_EQ(wrongKey.status, 2);
    EXPECT_EQ(wrongKey.err, "veltra: " + certificate.certificate +
                                " holds no private key without a passphrase (PEM or DER)\n");
}

TEST_F(Commands, TheAmplifierInUseIsRefusedAndTheOthersStillAnswer)
{
    InProcessAmplifier held, free;
    SocketsInEnvironment sockets({held.socketPath(), free.socketPath()});
    // Another program holds the first one, as the window does while connected.
    LockingHidBackend window(
        std::make_unique<SocketHidBackend>(std::vector<std::string>{held.socketPath()}));
    int error = 0;
    // Opening the first socket through the locking backend holds that amplifier while the command
    // runs.
    auto open = window.open(held.socketPath(), error);
    ASSERT_TRUE(open);

    const CommandResult r = Run({"status", "--all", "--json"});
    // Status is 1 because one amplifier failed, yet the other amplifier's status is still printed.
    EXPECT_EQ(r.status, 1);
    const QJsonArray entries = JsonOf(r.out)["amplifiers"].toArray();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_TRUE(entries[0]["error"].toString().contains("is in use by"));
    // The held amplifier's entry carries only its error and no channel data.
    EXPECT_FALSE(entries[0].toObject().contains("ch1"));
    EXPECT_TRUE(entries[1]["error"].isNull());
    EXPECT_TRUE(entries[1]["ch1"].isObject());
    EXPECT_NE(r.err.find("veltra: " + held.socketPath() + ": the amplifier " + held.socketPath() +
                         " is in use by"),
              std::string::npos)
        << r.err;
    // Nothing reached the held amplifier from the command.
    EXPECT_EQ(held.emu->state().receivedPayloads().size(), 0u);
}

TEST_F(Commands, ASocketNobodyServesIsNoSecondAmplifierAndCommasGetAHint)
{
    InProcessAmplifier amp;
    {
        // stale.sock is never created, so nothing serves it; the search therefore counts one
        // amplifier, and get master succeeds.
        SocketsInEnvironment sockets({data.file("stale.sock"), amp.socketPath()});
        const CommandResult r = Run({"get", "master"});
        EXPECT_EQ(r.status, 0) << r.err;
    }
    // Set by hand, because SocketsInEnvironment joins paths with ':'; it is unset again by hand
    // after the Run.
    qputenv("VELTRA_HID_SOCKETS",
            QByteArray::fromStdString(amp.socketPath() + "," + data.file("b")));
    const CommandResult commas = Run({"status"});
    qunsetenv("VELTRA_HID_SOCKETS");
    // The comma-joined value is one path with no amplifier behind it, so status fails with 1 and
    // gives the hint.
    EXPECT_EQ(commas.status, 1);
    EXPECT_NE(commas.err.find("(VELTRA_HID_SOCKETS separates socket paths with ':', not ',')"),
              std::string::npos)
        << commas.err;
}

TEST_F(Commands, MissingAmplifiersAndBadFilesAreRefused)
{
    InProcessAmplifier first, second;
    {
        // VELTRA_HID_SOCKETS is not set here, so the search finds neither emulator.
        const CommandResult none = Run({"status"});
        EXPECT_EQ(none.status, 1);
        EXPECT_EQ(none.err, "veltra: no amplifier found\n");
    }
    {
        const CommandResult gone = Run({"status", "--device", data.file("gone.sock")});
        EXPECT_EQ(gone.status, 1);
        EXPECT_EQ(gone.err, "veltra: no amplifier at " + data.file("gone.sock") + "\n");
        // A device that could not be reached leaves no folder behind in the data path.
        EXPECT_TRUE(QDir(data.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot))
            << "no folder is left for an amplifier never reached";
    }
    SocketsInEnvironment sockets({first.socketPath(), second.socketPath()});
    {
        const CommandResult several = Run({"get", "master"});
        // With two found and no --device, get refuses with status 2 and lists both.
        EXPECT_EQ(several.status, 2);
        EXPECT_EQ(several.err, "veltra: several amplifiers found; name one with --device PATH or "
                               "use --all:\n  " +
                                   first.socketPath() + "\n  " + second.socketPath() + "\n");
    }
    {
        const CommandResult missing =
            Run({"effect", "load", data.file("none.VELTRA"), "--device", first.socketPath()});
        // A missing effect file is refused with status 2; only the start of the message is
        // checked.
        EXPECT_EQ(missing.status, 2);
        EXPECT_EQ(missing.err.rfind("veltra: \"" + data.file("none.VELTRA") +
                                        "\" cannot be an effect database: ",
                                    0),
                  0u)
            << missing.err;
    }
    {
        const CommandResult noFolder =
            Run({"effect", "save", data.file("no/such/x.VELTRA"), "--device", first.socketPath()});
        // Saving into a folder that does not exist is also status 2.
        EXPECT_EQ(noFolder.status, 2);
    }
    {
        // Two hundred shelves and no peaking filter: refused before the bands are touched.
        std::string shelves;
        for (int i = 0; i < 200; ++i)
            shelves += "Filter: ON LS Fc 80 Hz Gain 3 dB\n";
        const std::string file = Written("shelves.txt", Bytes(shelves.begin(), shelves.end()));
        const CommandResult r =
            Run({"eq", "import", file, "--channel", "1", "--device", first.socketPath()});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "veltra: \"" + file +
                             "\": The file holds no active peaking filter, the only kind the "
                             "amplifier's bands take; nothing was changed.\n");
    }
    // None of it reached an amplifier: the choice among several only looked at who answers
    // (one connection each, nothing sent).
    EXPECT_EQ(first.emu->state().connections, 1);
    EXPECT_EQ(second.emu->state().connections, 1);
    // No payload of any kind, not only no parameter command.
    EXPECT_TRUE(first.emu->state().receivedPayloads().empty());
    EXPECT_TRUE(second.emu->state().receivedPayloads().empty());
}

// A file or folder that cannot be written is a problem of the command line
// (exit status 2), found before the amplifier is changed.
TEST_F(Commands, FoldersThatCannotBeWrittenExitWithTwo)
{
    InProcessAmplifier amp;
    const std::string device = amp.socketPath();
    // A regular file in the data folder, so no folder can exist at a path beneath it.
    const std::string blocker = Written("a-file", Bytes{1});
    {
        // dataBase replaces the fixture's data folder for this Run; it is cleared afterwards so
        // later Runs use the temporary folder again.
        dataBase = QString::fromStdString(blocker + "/veltra");
        const CommandResult store = Run({"preset", "store", "2", "Jazz", "--device", device});
        EXPECT_EQ(store.status, 2);
        EXPECT_EQ(store.err, "veltra: the data folder " + blocker +
                                 "/veltra cannot be written (VELTRA_HOME names another)\n");
        dataBase.clear();
    }
    // A folder that exists but takes no files (even for root).
    const CommandResult save = Run({"effect", "save", "/proc/x.VELTRA", "--device", device});
    // /proc takes no new files, so the save fails with status 2 and the error names the path.
    EXPECT_EQ(save.status, 2) << save.err;
    EXPECT_NE(save.err.find("/proc/x.VELTRA"), std::string::npos) << save.err;
    Settled(amp);
    // Neither refused command sent a parameter command.
    EXPECT_TRUE(ParameterCommands(amp).empty()); // nothing was stored or changed
}

} // namespace
} // namespace veltra::cli
