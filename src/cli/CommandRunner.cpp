/*
 * Runs one parsed command line on the amplifiers it finds. RunCommand handles help, checks the
 * named files, takes network listing aside, then enumerates and chooses amplifier paths. From
 * there it serves them, hands the command to a service that already holds the amplifier, or calls
 * RunOn for each path. RunOn opens its own AmplifierSession, retrieves the working block when the
 * command reads parameters, and fills a Report. RunCommand merges the Reports into text or one
 * JSON document, and the exit status is the largest of their statuses.
 */
#include "cli/CommandRunner.h"

#include "cli/AmplifierChoice.h"
#include "cli/AmplifierSession.h"
#include "cli/CommandLineBackend.h"
#include "cli/EqCompareSlots.h"
#include "cli/NetworkList.h"
#include "cli/ServeCommand.h"
#include "cli/ServiceClient.h"
#include "cli/TransferMeter.h"
#include "filters/FilterImport.h"
#include "filters/FilterWriter.h"
#include "filters/ImportReport.h"
#include "link/LockingHidBackend.h"
#include "platform/DataFolder.h"
#include "session/KeyValues.h"
#include "session/StatusReport.h"
#include "store/EffectFile.h"
#include "json/JsonWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <sstream>

namespace veltra::cli {
namespace {

using json::JsonString;
using json::JsonWriter;

// What one amplifier gave: its text, and its members of the JSON document.
struct Report
{
    // Status and error of this amplifier's run; RunCommand keeps the largest status over all
    // amplifiers.
    Outcome outcome;
    // Printed only when the outcome is ok, except for Set, whose lines are printed even after a
    // failure.
    std::string text;
    // Does nothing by default, so commands without JSON members add none. RunCommand calls it only
    // on success, after RunOn has returned and the session is gone, so each lambda must capture
    // its data by value.
    std::function<void(JsonWriter&)> json = [](JsonWriter&) {};
};

std::string Hex4(unsigned value)
{
    // Four upper-case hex digits, zero-padded: 0x1A gives "001A".
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%04X", value);
    return buffer;
}

// The factory database the build puts beside the programs, or the one
// installed in the program folder.
QString FactoryFile()
{
    // A database beside the executable wins. The program-folder path is returned without any
    // existence check; CheckFiles is what finds it missing.
    const QString beside = QCoreApplication::applicationDirPath() + "/" + kFactoryFileName;
    if (QFileInfo::exists(beside))
        return beside;
    return QStringLiteral(VELTRA_PROGRAM_FOLDER "/") + kFactoryFileName;
}

// Checks that need no amplifier: a bad file refuses the command before any
// amplifier is touched.
std::optional<std::string> CheckFiles(const Invocation& inv)
{
    // Each check returns the first problem as a message, which RunCommand prints with exit status
    // 2 before any amplifier is opened.
    if (inv.command == Command::EffectLoad) {
        if (FileResult r = CheckImageFile(inv.file); !r)
            return "\"" + inv.file + "\" cannot be an effect database: " + r.error();
    }
    if (inv.command == Command::FactoryDefault) {
        if (FileResult r = CheckImageFile(FactoryFile().toStdString()); !r)
            return "no factory database: " + r.error();
    }
    if (inv.command == Command::EffectSave) {
        // Only the target's folder must exist and be writable; the file itself may be new or may
        // already exist.
        const QFileInfo folder(QFileInfo(QString::fromStdString(inv.file)).absolutePath());
        if (!folder.isDir() || !folder.isWritable())
            return "\"" + inv.file + "\" cannot be written: its folder " +
                   folder.filePath().toStdString() + " is missing or not writable";
    }
    if (inv.command == Command::EqImport) {
        // No amplifier has been read yet, so the file is parsed against empty channel bands, only
        // to see whether it can be read at all.
        const auto checked = filters::ImportFilterFile(inv.file, filters::ChannelBands{});
        if (!checked.ok())
            return "\"" + inv.file + "\": " + checked.error;
    }
    return std::nullopt;
}

// Commands that write this program's copy of the image into the data folder.
bool WritesDataFolder(Command command)
{
    // RunCommand refuses these commands when the data folder cannot be written, before the
    // amplifier is told anything.
    return command == Command::PresetStore || command == Command::EffectSave ||
           command == Command::EffectLoad || command == Command::FactoryDefault;
}

// The folder, or the nearest one above it that exists, can be written to.
bool CanWriteBelow(const QString& folder)
{
    // A folder that does not exist yet counts as writable when its nearest existing ancestor is.
    // For example, with ".../share/veltra" missing, ".../share" is checked instead, and the walk
    // goes on up to the root at most.
    QFileInfo at(QDir::cleanPath(QDir(folder).absolutePath()));
    while (!at.exists() && !at.isRoot())
        at = QFileInfo(at.absolutePath());
    return at.isDir() && at.isWritable();
}

bool NeedsWorkingBlock(Command command)
{
    // These commands read or change parameters through the session's Status, so RunOn retrieves
    // the working block right after Open. List, the effect commands and FactoryDefault skip that
    // transfer.
    switch (command) {
    case Command::Status:
    case Command::Get:
    case Command::Set:
    case Command::PresetList:
    case Command::PresetRecall:
    case Command::PresetStore:
    case Command::EqImport:
    case Command::EqExport:
    case Command::EqAb:
        return true;
    default:
        return false;
    }
}

std::string Lines(const std::vector<std::string>& lines)
{
    // Every line ends with a newline; an empty list gives an empty string.
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

void ReportList(AmplifierSession& s, Report& r)
{
    std::string version;
    // A failed firmware read still builds the text, but RunCommand then prints "not available" for
    // this path instead.
    r.outcome = s.ReadFirmwareVersion(version);
    const std::string ids = Hex4(DeviceLink::kVendorId) + ":" + Hex4(DeviceLink::kProductId);
    r.text = s.path() + "  " + ids + "  " + version + "\n";
    r.json = [version](JsonWriter& w) {
        w.Value("vendorId", JsonString(Hex4(DeviceLink::kVendorId)));
        w.Value("productId", JsonString(Hex4(DeviceLink::kProductId)));
        w.Value("firmware", JsonString(version));
    };
}

void ReportEqImport(const Invocation& inv, AmplifierSession& s, Report& r)
{
    // "2" selects group 1; any other value, including "1" and "both", selects group 0.
    const int channel = inv.channel == "2" ? 1 : 0;
    const bool both = inv.channel == "both";
    const AmplifierStatus status = s.Status();
    const auto& groups = status.parameters.groups;
    auto imported =
        filters::ImportFilterFile(inv.file, {groups[0].bands, groups[1].bands}, channel);
    if (!imported.ok()) {
        // Status 2: an unreadable file is a value error, and nothing has been sent.
        r.outcome = {2, "\"" + inv.file + "\": " + imported.error};
        return;
    }
    // Imports are sent in file order. A failed send returns at once: imports sent before it stay
    // on the amplifier, and later ones are neither reported nor sent.
    for (filters::FilterImport& import : imported.imports) {
        if (inv.fit)
            filters::FitImport(import);
        // ApplyBands gets the first target group and whether there are two, that is, whether both
        // channels receive the same bands.
        const std::vector<int> targets = filters::TargetGroups(import.target, channel, both);
        r.text += filters::ImportReport(import, targets);
        // A dry run still builds the full report and only skips the send.
        if (inv.dryRun)
            continue;
        r.outcome =
            s.ApplyBands(filters::ChosenBands(import, inv.fit), targets[0], targets.size() == 2);
        if (!r.outcome.ok())
            return;
        r.text += "set on " + filters::ChannelsName(targets) + "\n";
    }
    if (inv.dryRun)
        r.text += "dry run: nothing was sent\n";
}

Report RunOn(const Invocation& inv, const std::string& path, const RunEnvironment& env,
             std::ostream& err)
{
    // Each amplifier gets a backend limited to its own path and a data folder of its own, so runs
    // on several amplifiers never share an image file.
    auto backend = std::make_unique<OneDeviceBackend>(env.backend(inv.device), path);
    AmplifierSession s(std::move(backend), path, AmplifierDataFolder(env.dataBase, path),
                       env.timings.value_or(AmplifierSession::CommandLineTimings()));
    Report r;
    // If Open fails, the Report goes back with empty text and JSON, and only the error is printed.
    r.outcome = s.Open();
    if (!r.outcome.ok())
        return r;
    if (NeedsWorkingBlock(inv.command)) {
        r.outcome = s.RetrieveWorkingBlock();
        if (!r.outcome.ok())
            return r;
    }
    // Transfer progress from the session drives a meter on err; env.progressOnErr tells the meter
    // whether err is a terminal.
    TransferMeter meter(err, env.progressOnErr, "transfer");
    QObject::connect(&s.session(), &Session::progressChanged, &s.session(),
                     [&meter](bool, int value, int maximum) { meter.Update(value, maximum); });
    switch (inv.command) {
    case Command::List:
        ReportList(s, r);
        break;
    case Command::Status: {
        // The status is copied into the lambda because the lambda runs after this session is
        // destroyed.
        const AmplifierStatus status = s.Status();
        r.text = StatusText(status);
        r.json = [status](JsonWriter& w) { WriteStatusJson(w, status); };
        break;
    }
    case Command::Get: {
        const AmplifierStatus status = s.Status();
        // A preset key is read from the preset names and the current preset; any other key is read
        // from the parameter image.
        const KeyValue value = inv.presetKey.empty() ? ReadKey(status.parameters, inv.key)
                                                     : *ReadPresetKey(status, inv.presetKey);
        r.text = value.text + "\n";
        // The value and the key name are captured by copy for the same reason as in Status.
        r.json = [value,
                  key = inv.presetKey.empty() ? inv.key.name : inv.presetKey](JsonWriter& w) {
            w.Value("key", JsonString(key));
            w.Value("value", value.json);
            // Value takes JSON text: a bare "null" writes the literal, while JsonString quotes a
            // unit string.
            w.Value("unit", value.unit.empty() ? "null" : JsonString(value.unit));
        };
        break;
    }
    case Command::Set: {
        std::vector<std::string> said;
        // Apply fills said with one line per setting it handled, so a partial failure still shows
        // what was set.
        r.outcome = s.Apply(inv.settings, said);
        r.text = Lines(said);
        break;
    }
    case Command::PresetList: {
        const AmplifierStatus status = s.Status();
        r.text = PresetListText(status);
        r.json = [status](JsonWriter& w) { WritePresetListJson(w, status); };
        break;
    }
    case Command::PresetRecall:
        r.outcome = s.RecallPreset(inv.preset);
        // The preset number is 1-based: preset 3 names presetNames[2]. This text is printed only
        // when the recall succeeded.
        r.text = "preset " + std::to_string(inv.preset) +
                 " recalled: " + s.Status().presetNames[std::size_t(inv.preset - 1)] + "\n";
        break;
    case Command::PresetStore:
        r.outcome = s.StorePreset(inv.preset, QString::fromStdString(inv.presetName));
        r.text = "preset " + std::to_string(inv.preset) +
                 " stored; the amplifier keeps its old name (it takes names only with a whole "
                 "effect database), veltra's image has \"" +
                 inv.presetName + "\"\n";
        break;
    case Command::EffectSave:
        r.outcome = s.SaveEffect(QString::fromStdString(inv.file));
        r.text = "effect database of " + path + " saved in " + inv.file + "\n";
        break;
    case Command::EffectLoad:
        r.outcome = s.LoadEffect(QString::fromStdString(inv.file));
        r.text = inv.file + " uploaded to " + path + " and verified\n";
        break;
    case Command::FactoryDefault:
        r.outcome = s.FactoryDefault(FactoryFile());
        r.text = "factory database uploaded to " + path + " and verified\n";
        break;
    case Command::EqImport:
        ReportEqImport(inv, s, r);
        break;
    case Command::EqAb:
        // RunEqCompare writes its own text into the Report.
        r.outcome = RunEqCompare(inv, s, r.text);
        break;
    case Command::EqExport:
        r.text = filters::WriteChannelFilters(
            s.Status().parameters.groups[inv.channel == "2" ? 1 : 0], inv.format);
        break;
    case Command::Help:
    // Neither reaches RunOn: RunCommand answers Help before this and hands Serve to RunServe.
    case Command::Serve: // run by RunServe
        break;
    }
    return r;
}

} // namespace

int RunCommand(const Invocation& inv, const RunEnvironment& env, std::ostream& out,
               std::ostream& err)
{
    // Help needs neither files nor amplifiers and always exits 0.
    if (inv.command == Command::Help) {
        out << (inv.keyList ? KeyListText() : HelpText(inv.helpOn));
        return 0;
    }
    // File problems stop the command before any device is enumerated.
    if (const std::optional<std::string> bad = CheckFiles(inv)) {
        err << "veltra: " << *bad << "\n";
        return 2;
    }
    // Network listing browses announcements and prints its own output and status.
    if (inv.command == Command::List && inv.network)
        return ListNetworkServices(inv, out, err);
    // This backend only enumerates and probes; each run on an amplifier later creates a backend of
    // its own through env.backend.
    const std::unique_ptr<HidBackend> listing = env.backend(inv.device);
    std::vector<std::string> found = AmplifierPaths(listing->enumerate());
    // --all and list take every path found; other commands need a single amplifier.
    const bool every = inv.all || inv.command == Command::List;
    // Of several listed, those that answer: a socket path nobody serves is no second amplifier.
    if (found.size() > 1 && !every && !inv.device)
        std::erase_if(found, [&](const std::string& path) {
            // An open refused with EBUSY counts as present, because another process holds that
            // amplifier. Any other failure drops the path. This probe runs only when several paths
            // were found and neither --all, list nor a device was given.
            int error = 0;
            return !listing->open(path, error) && error != EBUSY;
        });
    const AmplifierChoice choice = ChooseAmplifiers(found, inv.device, every);
    if (choice.paths.empty()) {
        // An empty listing still prints an empty "amplifiers" array under --json, so a reader
        // always gets a document, and then exits 1.
        if (inv.command == Command::List && choice.exitStatus == 1) {
            // Nothing found is an answer of its own for a listing.
            out << (inv.json ? "{\n  \"amplifiers\": []\n}\n" : "");
            err << "veltra: " << choice.error << "\n";
            return 1;
        }
        err << "veltra: " << choice.error << "\n";
        return choice.exitStatus;
    }

    // Serve takes every chosen path itself. Another command on one amplifier held by a lock holder
    // first tries that holder's service, and runs directly when RunThroughService returns nothing.
    if (inv.command == Command::Serve)
        return RunServe(inv, choice.paths, env, out, err);
    // Held by a process that serves it (the window, veltra serve): through that service.
    if (!every && choice.paths.size() == 1 && !DeviceLockHolder(choice.paths[0]).isEmpty())
        if (const std::optional<int> status = RunThroughService(inv, choice.paths[0], out, err))
            return *status;

    // This program's copy of the image is written before the amplifier is told anything.
    if (WritesDataFolder(inv.command) && !CanWriteBelow(env.dataBase)) {
        // Exit 2, since nothing has been sent to any amplifier yet.
        err << "veltra: the data folder " << env.dataBase.toStdString()
            << " cannot be written (VELTRA_HOME names another)\n";
        return 2;
    }

    // One document for all, each amplifier its entry, when several may answer.
    const bool entries = every;
    // With several amplifiers each gets an object in the "amplifiers" array; a single amplifier's
    // members go straight into the top-level object.
    JsonWriter json;
    json.Open("", '{');
    if (entries)
        json.Open("amplifiers", '[');
    int status = 0;
    for (const std::string& path : choice.paths) {
        const Report r = RunOn(inv, path, env, err);
        // Largest status wins: one amplifier at 0 and another at 1 give 1, and a usage error (2)
        // outranks both.
        status = std::max(status, r.outcome.status);
        if (entries)
            json.Open("", '{');
        if (entries)
            json.Value("device", JsonString(path));
        // A failed amplifier adds no members of its own, but in an entry it still gets "device"
        // and "error".
        if (r.outcome.ok())
            r.json(json);
        if (entries) {
            json.Value("error", r.outcome.ok() ? "null" : JsonString(r.outcome.error));
            json.Close('}');
        }
        if (!r.outcome.ok())
            err << "veltra: " << (entries ? path + ": " : "") << r.outcome.error << "\n";
        if (!inv.json && !r.outcome.ok() && inv.command == Command::List)
            out << path << "  -  not available\n";
        // Set prints its lines even on failure, so the user sees which settings were taken before
        // the error.
        if (!inv.json && (r.outcome.ok() || inv.command == Command::Set)) {
            // Several amplifiers get a "[path]" header each, except for list, whose lines already
            // start with the path.
            if (entries && inv.command != Command::List)
                out << "[" << path << "]\n";
            out << r.text;
        }
    }
    if (entries)
        json.Close(']');
    json.Close('}');
    // A multi-amplifier document is always printed, since it carries each error. A single
    // amplifier's document is printed only when it succeeded, so a lone failure leaves out empty.
    if (inv.json && (entries || status == 0))
        out << json.Take();
    return status;
}

} // namespace veltra::cli
