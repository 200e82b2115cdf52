/*
 * Turns the emulator's argument list into an EmulatorCommandLine. QCommandLineParser declares
 * every option, and a parse failure, the help switch or a stray positional argument each return at
 * once. Otherwise each path setting takes the given value or falls back to a Default helper or
 * FirmwarePathBeside. Numeric and refusal options then go through Numbers, whose shared error
 * string keeps only the first bad value. Boolean switches are copied last, and a non-empty error
 * turns the outcome into Error while the settings already filled stay in the result.
 */
#include "emulator/EmulatorCommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <unistd.h>

namespace veltra::emulator {

namespace {

// Holds the parser and one error string by reference so every read reports into the same place; it
// must not outlive the locals of ParseEmulatorCommandLine that it binds.
struct Numbers
{
    QCommandLineParser& parser;
    std::string& error;

    // Reads a whole number >= minimum into target when the option is set.
    void read(const QString& name, int minimum, int& target)
    {
        // An unset option leaves target at its default (dropAck stays 0), and once an error exists
        // later options are not examined, so the message names the first bad option in read order.
        if (!parser.isSet(name) || !error.empty())
            return;
        bool ok = false;
        // toInt fails on text and on values outside int, so "--drop-ack 0" with minimum 1 and
        // "--pace-ms x" both become errors, while "--pace-ms 1" stores 1.
        const int value = parser.value(name).toInt(&ok);
        if (!ok || value < minimum)
            error = "--" + name.toStdString() + " needs a whole number of at least " +
                    std::to_string(minimum);
        else
            target = value;
    }

    // INDEX[:TIMES]
    void readRefusal(const QString& name, BlockRefusal& target)
    {
        if (!parser.isSet(name) || !error.empty())
            return;
        // Example: "3" gives index 3 and times 1; "3:0" gives times 0, which BlockRefusal takes as
        // every time; "3:x", "3:1:2", "-1" and an empty value all end in the error below.
        const QStringList parts = parser.value(name).split(':');
        // timesOk starts true so a value without a second part counts as valid.
        bool indexOk = false, timesOk = true;
        const int index = parts.value(0).toInt(&indexOk);
        const int times = parts.size() > 1 ? parts[1].toInt(&timesOk) : 1;
        if (parts.size() > 2 || !indexOk || !timesOk || index < 0 || times < 0)
            error = "--" + name.toStdString() + " needs INDEX or INDEX:TIMES";
        else
            target = BlockRefusal{index, times};
    }
};

} // namespace

std::string DefaultSocketPath()
{
    // An unset or empty XDG_RUNTIME_DIR falls back to /tmp with the numeric user id, e.g. uid 1000
    // gives /tmp/veltra-amp-1000.sock, so each user gets a separate socket there.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        return runtime.toStdString() + "/veltra-amp.sock";
    return "/tmp/veltra-amp-" + std::to_string(::getuid()) + ".sock";
}

std::string DefaultFlashPath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           "/veltra-amp-emulator";
    // The mkpath result is not checked; the same path is returned whether or not the folder could
    // be made.
    QDir().mkpath(folder);
    return (folder + "/flash.bin").toStdString();
}

std::string DefaultFactoryPath()
{
    const QFileInfo factory(QCoreApplication::applicationDirPath() + "/Factory.VELTRA");
    // An empty string means no factory file, which the help text maps to the built-in factory
    // settings.
    return factory.isFile() ? factory.absoluteFilePath().toStdString() : std::string();
}

std::string FirmwarePathBeside(const std::string& flashPath)
{
    const QFileInfo flash(QString::fromStdString(flashPath));
    // absolutePath is the folder of the flash file, resolving a relative one against the current
    // directory: "data/flash.bin" gives "<current dir>/data/firmware.bin".
    return (flash.absolutePath() + "/firmware.bin").toStdString();
}

EmulatorCommandLine ParseEmulatorCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Emulated VELTRAMKII amplifier on the socket HID transport.\n"
        "Point the programs at it with VELTRA_HID_SOCKETS=<socket path>.");
    // Kept as an object so isSet(help) can test it; it answers to both -h and --help.
    const QCommandLineOption help({"h", "help"}, "Show this help.");
    parser.addOption(help);
    parser.addOptions({
        {"socket", "Listen on PATH (default: $XDG_RUNTIME_DIR/veltra-amp.sock).", "PATH"},
        {"flash",
         "Parameter flash file; created with factory content when missing "
         "(default: flash.bin in the user's data folder).",
         "FILE"},
        {"flash-from",
         "Content of a new flash file (default: Factory.VELTRA beside this program, else "
         "built-in factory settings).",
         "FILE"},
        {"firmware", "File receiving programmed firmware (default: firmware.bin beside the flash).",
         "FILE"},
        {"mode", "Start in the application (app) or the boot loader (boot). Default: app.",
         "app|boot"},
        {"restart-ms", "Time away after a restart command (default 1000).", "MS"},
        {"pace-ms", "Smallest gap between input reports, e.g. 1 like USB full speed.", "MS"},
        {"usb-frames",
         "Full-speed USB frames: one report a millisecond each way, a request reaches the "
         "amplifier in the next frame and its answer leaves in the frame after."},
        {"verbose", "Print every frame received and sent, in hex."},
        {"drop-ack", "Fault: do not send the Nth acknowledgement.", "N"},
        {"delay-ms", "Fault: send every reply MS milliseconds late.", "MS"},
        {"corrupt-checksum", "Fault: send the Nth frame with a wrong checksum.", "N"},
        {"out-of-order-block", "Fault: swap working blocks INDEX and INDEX+1 (once).", "INDEX"},
        {"fade-in", "Fault: send the fade-in notice (05 0E) on every connection."},
        {"obsolete-firmware", "Fault: report an obsolete application firmware name."},
        {"disconnect-after-blocks", "Fault: close the connection after N transfer blocks (once).",
         "N"},
        {"refuse-firmware-block",
         "Fault: answer firmware block INDEX with 05 2F FC, TIMES times in a row "
         "(default 1, 0 = always).",
         "INDEX[:TIMES]"},
        {"refuse-database-block",
         "Fault: answer database block INDEX with 05 2F 00, TIMES times in a row "
         "(default 1, 0 = always).",
         "INDEX[:TIMES]"},
        {"mismatch-read-back", "Fault: image and read-back streams differ from the flash."},
        {"silent-after-blocks",
         "Fault: once N transfer blocks have moved, take and answer nothing.", "N"},
        {"silent-from-command",
         "Fault: from the Nth parameter command on, take and answer nothing (a hung amplifier).",
         "N"},
        {"disconnect-at-command",
         "Fault: close the connection when the Nth parameter command arrives (once).", "N"},
    });

    EmulatorCommandLine result;
    // parse only reports unknown options or missing values and never exits the process, so the
    // caller decides how to show the message.
    if (!parser.parse(arguments)) {
        result.outcome = EmulatorCommandLine::Error;
        result.message = parser.errorText().toStdString();
        return result;
    }
    if (parser.isSet(help)) {
        result.outcome = EmulatorCommandLine::Help;
        result.message = parser.helpText().toStdString();
        return result;
    }
    // parse treats arguments[0] as the program name, so anything left here was typed by the user.
    if (!parser.positionalArguments().isEmpty()) {
        result.outcome = EmulatorCommandLine::Error;
        result.message = "Unexpected argument: " + parser.positionalArguments()[0].toStdString();
        return result;
    }

    EmulatorSettings& s = result.settings;
    s.socketPath =
        parser.isSet("socket") ? parser.value("socket").toStdString() : DefaultSocketPath();
    s.flashPath = parser.isSet("flash") ? parser.value("flash").toStdString() : DefaultFlashPath();
    s.factoryPath = parser.isSet("flash-from") ? parser.value("flash-from").toStdString()
                                               : DefaultFactoryPath();
    // Must follow the flash path, so "--flash /x/f.bin" without --firmware gives /x/firmware.bin.
    s.firmwarePath = parser.isSet("firmware") ? parser.value("firmware").toStdString()
                                              : FirmwarePathBeside(s.flashPath);
    result.verbose = parser.isSet("verbose");

    std::string error;
    // Without --mode the mode keeps the settings' default.
    if (parser.isSet("mode")) {
        const QString mode = parser.value("mode");
        if (mode == "app")
            s.mode = AmplifierMode::Application;
        else if (mode == "boot")
            s.mode = AmplifierMode::BootLoader;
        else
            error = "--mode needs app or boot";
    }
    // The order of these reads is the order in which errors are reported.
    Numbers numbers{parser, error};
    numbers.read("restart-ms", 0, s.restartMs);
    numbers.read("pace-ms", 0, s.paceMs);
    EmulatorFaults& f = s.faults;
    numbers.read("drop-ack", 1, f.dropAck);
    numbers.read("delay-ms", 0, f.replyDelayMs);
    numbers.read("corrupt-checksum", 1, f.corruptChecksum);
    // Minimum 0 because block index 0 is a valid target; the counted faults need at least 1.
    numbers.read("out-of-order-block", 0, f.outOfOrderBlock);
    numbers.read("disconnect-after-blocks", 1, f.disconnectAfterBlocks);
    numbers.read("silent-after-blocks", 1, f.silentAfterBlocks);
    numbers.read("silent-from-command", 1, f.silentFromCommand);
    numbers.read("disconnect-at-command", 1, f.disconnectAtCommand);
    numbers.readRefusal("refuse-firmware-block", f.refuseFirmware);
    numbers.readRefusal("refuse-database-block", f.refuseDatabase);
    s.usbFrames = parser.isSet("usb-frames");
    f.fadeInNotice = parser.isSet("fade-in");
    f.obsoleteFirmware = parser.isSet("obsolete-firmware");
    f.mismatchReadBack = parser.isSet("mismatch-read-back");
    // Settings stay filled on error; callers must check outcome before using them.
    if (!error.empty()) {
        result.outcome = EmulatorCommandLine::Error;
        result.message = error;
    }
    return result;
}

} // namespace veltra::emulator
