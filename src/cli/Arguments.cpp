/*
 * Turns the words after `veltra` into a checked Invocation, or into a UsageError whose message is
 * shown to the user; nothing is thrown. ParseArguments first has SplitOptions separate options
 * from operands and record each option as one bit. It then takes off a leading `help`, matches the
 * command against the one- or two-word rows of kForms, and refuses any recorded option bit the row
 * does not allow. Last, ReadOperands checks the operands and option values that the command needs.
 * The same kForms rows supply the usage lines and help paragraphs that HelpText puts together.
 */
#include "cli/Arguments.h"

#include "device/ImageLayout.h"
#include "session/StatusReport.h"
#include "store/AnsiText.h"
#include "store/EffectFile.h"

#include <QHostAddress>
#include <array>
#include <charconv>

namespace veltra::cli {
namespace {

// Each option is its own power of two, so SplitOptions can collect them in one mask and each form
// can list the ones it allows in another. ParseArguments walks 1, 2, 4 … up to kLastOption. A new
// option therefore needs the next free bit, a new kLastOption and a case in OptionName.
enum Option : unsigned
{
    kJson = 1,
    kDevice = 2,
    kAll = 4,
    kChannel = 8,
    kFormat = 16,
    kDryRun = 32,
    kListen = 64,
    kFit = 128,
    kNetwork = 256,
    kTlsCertificate = 512,
    kTlsKey = 1024,
    kLastOption = kTlsKey,
};

// One row per command. words is matched against the first operand, or the first two joined by a
// single space. options is the mask of the options the command allows. usage and help are printed
// by HelpText.
struct CommandForm
{
    Command command;
    std::string_view words;
    unsigned options;
    std::string_view usage;
    std::string_view help;
};

// Commands whose options share any bit with this mask also get the kCommon paragraph in their
// help.
constexpr unsigned kAnyAmplifier = kDevice | kAll;

// The table order is the order of the usage lines in the overview, and of the subcommands
// UnknownCommand lists. Command::Help has no row.
constexpr std::array<CommandForm, 14> kForms{{
    {Command::List, "list", kJson | kNetwork, "veltra list [--json] [--network]",
     "Lists the amplifiers found: path, vendor and product id, firmware version.\n"
     "Emulators named in VELTRA_HID_SOCKETS are listed after the USB devices.\n"
     "--network lists instead the amplifier services announced on the local network\n"
     "(veltra serve, or a window's remote control, on a network address).\n"},
    {Command::Status, "status", kJson | kAnyAmplifier,
     "veltra status [--json] [--device PATH | --all]",
     "Retrieves the working settings from the amplifier and prints every one of them:\n"
     "master volume, pink noise, presets, and per channel volume, delay, phase, the\n"
     "11 equaliser bands, equaliser on/bypass, high and low pass, limiter.\n"
     "Text lines are \"key value unit\" with the keys of get and set.\n"},
    {Command::Get, "get", kJson | kAnyAmplifier, "veltra get KEY [--json] [--device PATH | --all]",
     "Prints one value in the units the window shows, e.g. veltra get ch1.eq.3.gain;\n"
     "preset and preset.1 .. preset.10 read the current preset and the names.\n"},
    {Command::Set, "set", kAnyAmplifier,
     "veltra set KEY VALUE [KEY VALUE ...] [--device PATH | --all]",
     "Changes settings through the same editing path as the window; both.KEY edits CH1\n"
     "and CH2 together. Values are in the window's units (Hz, dB, ms, Q, n:1); a value\n"
     "between two steps of the amplifier is taken at the nearest step, and every change\n"
     "is reported with the value set. A value outside the range is refused, naming it,\n"
     "and then nothing is sent. Switches take on or bypass, phase + or -, slopes -6,\n"
     "-12, -18 or -24. A master volume above master.limit is set to the limit.\n"},
    {Command::PresetList, "preset list", kJson | kAnyAmplifier,
     "veltra preset list [--json] [--device PATH | --all]",
     "Lists the ten presets with their names; * marks the current one.\n"},
    {Command::PresetRecall, "preset recall", kAnyAmplifier,
     "veltra preset recall N [--device PATH | --all]",
     "Recalls preset N (1..10) and retrieves the settings it brings.\n"},
    {Command::PresetStore, "preset store", kAnyAmplifier,
     "veltra preset store N NAME [--device PATH | --all]",
     "Stores the current settings as preset N (1..10) named NAME (at most 16\n"
     "single-byte characters).\n"},
    {Command::EffectSave, "effect save", kDevice, "veltra effect save FILE [--device PATH]",
     "Reads the whole effect database from the amplifier into FILE (ending in .VELTRA).\n"
     "FILE is replaced only once the database has been read completely.\n"},
    {Command::EffectLoad, "effect load", kAnyAmplifier,
     "veltra effect load FILE [--device PATH | --all]",
     "Uploads the effect database FILE (ending in .VELTRA) into the amplifier, reads it\n"
     "back and compares, as the window's File Load does.\n"},
    {Command::FactoryDefault, "factory-default", kAnyAmplifier,
     "veltra factory-default [--device PATH | --all]",
     "Loads the factory effect database (Factory.VELTRA of the program's folder) into\n"
     "the amplifier, reads it back and compares, as the window's Factory Default does,\n"
     "without asking.\n"},
    {Command::EqImport, "eq import", kChannel | kDryRun | kFit | kAnyAmplifier,
     "veltra eq import FILE --channel 1|2|both [--fit] [--dry-run] [--device PATH | --all]",
     "Sets the equaliser bands from the filter text of a measurement tool\n"
     "(\"Filter 1: ON PK Fc 100 Hz Gain -3.0 dB Q 1.41\" lines). Without --fit each\n"
     "filter is copied onto the nearest steps; --fit finds the bands whose curve comes\n"
     "closest to the file's (smallest largest difference over 20 Hz to 20 kHz).\n"
     "A file with Channel: L / R sections sets CH1 from L and CH2 from R.\n"
     "--dry-run only shows what would be set.\n"},
    {Command::EqAb, "eq ab", kChannel | kDevice,
     "veltra eq ab hold a|b --channel 1|2 [--device PATH]\n"
     "veltra eq ab switch --channel 1|2 [--device PATH]",
     "A/B compare of a channel's equaliser: hold stores the eleven bands as they are now\n"
     "as A or B (in veltra's folder for the amplifier); switch sends the other of the two.\n"},
    {Command::EqExport, "eq export", kChannel | kFormat | kDevice,
     "veltra eq export --channel 1|2 [--format rew|apo] [--device PATH]",
     "Prints the channel's equaliser bands as filter text.\n"},
    {Command::Serve, "serve", kAnyAmplifier | kListen | kTlsCertificate | kTlsKey,
     "veltra serve [--device PATH | --all] [--listen ADDRESS:PORT] [--tls-cert FILE --tls-key "
     "FILE]",
     "Serves the amplifiers on the network until stopped (Ctrl+C): the API, its events\n"
     "and the web remote at http://ADDRESS:PORT/ (default 127.0.0.1:7730, this computer\n"
     "only; 0.0.0.0:PORT serves every network). Every request carries the access code,\n"
     "kept in ~/.config/veltra/remote-access-code and printed at start. With --tls-cert\n"
     "and --tls-key (PEM files: your certificate and its private key, without a\n"
     "passphrase) it speaks HTTPS and WSS only, and prints the certificate's fingerprint.\n"},
}};

// Appended to the overview, and to the help of every command that allows --device or --all.
constexpr std::string_view kCommon =
    "Without --device the only amplifier found is used; with several, veltra refuses\n"
    "and lists them. --all runs the command on every amplifier found.\n"
    "Exit status: 0 done, 1 the amplifier (not found, no access, no answer,\n"
    "verification failed), 2 bad usage or value, or a file or folder that cannot be\n"
    "used or written.\n";

// A linear search by exact text, so "preset list" only matches when both words are joined with one
// space. Returns null when no row matches.
const CommandForm* FindForm(std::string_view words)
{
    for (const CommandForm& form : kForms)
        if (form.words == words)
            return &form;
    return nullptr;
}

// A command without a row, such as Command::Help, falls back to the first row (list).
const CommandForm& FormOf(Command command)
{
    for (const CommandForm& form : kForms)
        if (form.command == command)
            return form;
    return kForms.front();
}

// Takes a single bit. kDryRun has no case of its own and is served by the default, as is any value
// not listed.
std::string OptionName(unsigned option)
{
    switch (option) {
    case kJson:
        return "--json";
    case kDevice:
        return "--device";
    case kAll:
        return "--all";
    case kChannel:
        return "--channel";
    case kFormat:
        return "--format";
    case kListen:
        return "--listen";
    case kFit:
        return "--fit";
    case kNetwork:
        return "--network";
    case kTlsCertificate:
        return "--tls-cert";
    case kTlsKey:
        return "--tls-key";
    default:
        return "--dry-run";
    }
}

// operands keeps the non-option words in order. seen is the mask of the options met. options holds
// the values read so far and becomes the start of the Invocation.
struct Split
{
    std::vector<std::string> operands;
    unsigned seen = 0;
    bool help = false;
    Invocation options;
};

// Separates options from operands; an option's value may follow it or '='.
std::variant<Split, UsageError> SplitOptions(const std::vector<std::string>& args)
{
    Split split;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Only "--…" and "-h" are options, so "-3" or "-" stay operands. After "--" every word is
        // an operand, even "--json".
        if (optionsEnded || !(arg.starts_with("--") || arg == "-h")) {
            split.operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            split.help = true;
            continue;
        }
        // For "--device=/dev/x" the name is "--device" and the value is "/dev/x". Without '=' the
        // find returns npos and substr takes the whole word as the name.
        const auto equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        // Without '=', the value is the next word, and i moves past it so the loop does not read
        // that word again as an operand. The next word is taken even if it begins with "--":
        // "--device --json" sets the device to "--json".
        auto value = [&]() -> std::optional<std::string> {
            if (equals != std::string::npos)
                return arg.substr(equals + 1);
            if (i + 1 < args.size())
                return args[++i];
            return std::nullopt;
        };
        Invocation& o = split.options;
        unsigned option = 0;
        if (name == "--json" || name == "--all" || name == "--dry-run" || name == "--fit" ||
            name == "--network") {
            // A flag written with '=' is refused, even "--json=" with nothing after it.
            if (equals != std::string::npos)
                return UsageError{name + " takes no value"};
            option = name == "--json"      ? kJson
                     : name == "--all"     ? kAll
                     : name == "--fit"     ? kFit
                     : name == "--network" ? kNetwork
                                           : kDryRun;
            o.json |= option == kJson;
            o.all |= option == kAll;
            o.dryRun |= option == kDryRun;
            o.fit |= option == kFit;
            o.network |= option == kNetwork;
        } else if (name == "--device" || name == "--channel" || name == "--format" ||
                   name == "--listen" || name == "--tls-cert" || name == "--tls-key") {
            const std::optional<std::string> v = value();
            // A missing value at the end, "--device=", or an empty word are all refused here.
            if (!v || v->empty())
                return UsageError{name + " needs a value"};
            // The nested conditional picks the Invocation field to assign. device is an optional,
            // so emplace() gives it a string before the value is stored.
            option = name == "--device"     ? kDevice
                     : name == "--channel"  ? kChannel
                     : name == "--format"   ? kFormat
                     : name == "--listen"   ? kListen
                     : name == "--tls-cert" ? kTlsCertificate
                                            : kTlsKey;
            (option == kDevice           ? o.device.emplace()
             : option == kChannel        ? o.channel
             : option == kFormat         ? o.format
             : option == kListen         ? o.listen
             : option == kTlsCertificate ? o.tlsCertificate
                                         : o.tlsKey) = *v;
        } else {
            return UsageError{"unknown option " + name};
        }
        // The last of two values would win unseen: say so instead.
        if (split.seen & option)
            return UsageError{name + " is given twice"};
        // Flags are marked too, so "--json --json" is refused like a repeated valued option.
        split.seen |= option;
    }
    return split;
}

// QHostAddress accepts only a literal IPv4 or IPv6 address; a host name such as "localhost" is
// refused, not resolved.
bool IsAddress(const std::string& text)
{
    QHostAddress address;
    return address.setAddress(QString::fromStdString(text));
}

// The whole text must be a number from 1 to layout::kPresetCount. "3x", " 3", "+3", "0" and a
// number above the count all give nothing.
std::optional<int> PresetNumber(const std::string& text)
{
    int n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (error != std::errc() || end != text.data() + text.size() || n < 1 ||
        n > layout::kPresetCount)
        return std::nullopt;
    return n;
}

std::optional<UsageError> CheckEffectFile(const std::string& file)
{
    // The window knows an effect file only by this ending; typed, in any letter case.
    if (!HasEffectSuffix(file, SuffixCase::Any))
        return UsageError{"\"" + file + "\": an effect file name ends in .VELTRA"};
    return std::nullopt;
}

// Runs only after every given option is known to be allowed for the command. It fills inv from the
// operands and returns the first problem found; nothing means the invocation is complete.
std::optional<UsageError> ReadOperands(Invocation& inv, const std::vector<std::string>& ops)
{
    const std::string usage = "usage: " + std::string(FormOf(inv.command).usage);
    // count checks the exact number of operands.
    auto count = [&](std::size_t n) { return ops.size() == n; };
    switch (inv.command) {
    case Command::List:
    case Command::Status:
    case Command::PresetList:
    case Command::FactoryDefault:
        if (!count(0))
            return UsageError{usage};
        return std::nullopt;
    case Command::Get: {
        if (!count(1))
            return UsageError{usage};
        // Preset keys are tried before ParseKey, so "preset" and "preset.N" are kept as text in
        // presetKey and key stays unset.
        if (IsPresetKey(ops[0])) {
            inv.presetKey = ops[0];
            return std::nullopt;
        }
        const std::optional<Key> key = ParseKey(ops[0]);
        if (!key)
            return UsageError{"unknown key \"" + ops[0] + "\" (see veltra get --help)"};
        // get reads one channel only. substr(5) drops as many characters as "both." has, so the
        // message names the key without its prefix.
        if (key->both)
            return UsageError{"both. keys are for set; read " + key->name.substr(5) +
                              " of ch1. and ch2."};
        inv.key = *key;
        return std::nullopt;
    }
    case Command::Set:
        // Operands come in KEY VALUE pairs. None at all, or an odd count such as `set ch1.delay 2
        // ch2.delay`, gives the usage line.
        if (ops.empty() || ops.size() % 2 != 0)
            return UsageError{usage};
        // Every pair is parsed before anything is sent, and the first refusal stops the command.
        // Settings keep the order in which they were given.
        for (std::size_t i = 0; i < ops.size(); i += 2) {
            auto parsed = ParseSetting(ops[i], ops[i + 1]);
            if (auto* refusal = std::get_if<Refusal>(&parsed))
                return UsageError{refusal->message};
            inv.settings.push_back(std::get<Setting>(parsed));
        }
        return std::nullopt;
    case Command::PresetRecall:
    case Command::PresetStore: {
        // recall takes only N; store takes N and NAME.
        if (!count(inv.command == Command::PresetRecall ? 1 : 2))
            return UsageError{usage};
        const std::optional<int> n = PresetNumber(ops[0]);
        if (!n)
            return UsageError{"\"" + ops[0] + "\" is no preset number (1 to 10)"};
        inv.preset = *n;
        if (inv.command == Command::PresetRecall)
            return std::nullopt;
        // Utf8ToAnsi reports in replaced how many characters it could not convert. Any such
        // character refuses the name.
        std::size_t replaced = 0;
        const std::string stored = Utf8ToAnsi(ops[1], &replaced);
        if (replaced != 0)
            return UsageError{"the preset name \"" + ops[1] +
                              "\" has characters the amplifier cannot store"};
        // The length is measured on the converted single-byte text, not on the UTF-8 bytes of
        // ops[1].
        if (stored.size() > layout::kPresetNameSize)
            return UsageError{"the preset name \"" + ops[1] + "\" is longer than 16 characters"};
        // The name is kept as UTF-8, as typed; only its check used the conversion.
        inv.presetName = ops[1];
        return std::nullopt;
    }
    case Command::EffectSave:
    case Command::EffectLoad:
        if (!count(1))
            return UsageError{usage};
        inv.file = ops[0];
        return CheckEffectFile(inv.file);
    case Command::EqImport:
        if (!count(1))
            return UsageError{usage};
        // --channel is checked here, not when it is read. Left out, channel stays empty and fails
        // with this message.
        inv.file = ops[0];
        if (inv.channel != "1" && inv.channel != "2" && inv.channel != "both")
            return UsageError{"--channel must be 1, 2 or both"};
        return std::nullopt;
    case Command::EqAb:
        // The accepted forms are "hold a", "hold b" and "switch", with nothing more. Checking
        // ops.empty() first keeps ops[0] from being read on an empty list.
        if (ops.empty() || !((ops[0] == "hold" && count(2) && (ops[1] == "a" || ops[1] == "b")) ||
                             (ops[0] == "switch" && count(1))))
            return UsageError{usage};
        inv.abAction = ops[0];
        // abSlot stays empty for switch.
        inv.abSlot = ops[0] == "hold" ? ops[1] : "";
        if (inv.channel != "1" && inv.channel != "2")
            return UsageError{"--channel must be 1 or 2"};
        return std::nullopt;
    case Command::EqExport:
        if (!count(0))
            return UsageError{usage};
        if (inv.channel != "1" && inv.channel != "2")
            return UsageError{"--channel must be 1 or 2"};
        // format starts as "rew", so leaving out --format passes.
        if (inv.format != "rew" && inv.format != "apo")
            return UsageError{"--format must be rew or apo"};
        return std::nullopt;
    case Command::Serve:
        if (!count(0))
            return UsageError{usage};
        if (!ListenAddress(inv.listen))
            return UsageError{"--listen takes ADDRESS:PORT, such as 127.0.0.1:7730 or "
                              "0.0.0.0:7730, not \"" +
                              inv.listen + "\""};
        // Either both files are given or neither, so HTTPS is never half set up.
        if (inv.tlsCertificate.empty() != inv.tlsKey.empty())
            return UsageError{"--tls-cert and --tls-key go together"};
        return std::nullopt;
    case Command::Help:
        return std::nullopt;
    }
    // Reached only for a Command value outside the ones listed.
    return std::nullopt;
}

// The command named by the first one or two operands, which it removes.
const CommandForm* TakeCommand(std::vector<std::string>& ops)
{
    if (ops.empty())
        return nullptr;
    // A one-word match wins. Only when the first word alone is no command is it joined with the
    // second, as for "preset list". No command has three words.
    std::size_t used = 1;
    const CommandForm* form = FindForm(ops[0]);
    if (!form && ops.size() > 1) {
        form = FindForm(ops[0] + " " + ops[1]);
        used = 2;
    }
    // Operands are removed only on a match, so UnknownCommand still sees the word as it was typed.
    if (form)
        ops.erase(ops.begin(), ops.begin() + std::ptrdiff_t(used));
    return form;
}

// Called only with at least one operand left. For a group word it names the subcommands in table
// order; for example, "eq" gives "eq needs one of: import, ab, export".
UsageError UnknownCommand(const std::vector<std::string>& ops)
{
    const std::string& first = ops.front();
    if (first == "preset" || first == "effect" || first == "eq") {
        std::string subcommands;
        for (const CommandForm& form : kForms)
            if (form.words.starts_with(first + " "))
                subcommands += (subcommands.empty() ? "" : ", ") +
                               std::string(form.words.substr(first.size() + 1));
        return {first + " needs one of: " + subcommands};
    }
    return {"unknown command \"" + first + "\" (see veltra --help)"};
}

std::string KeysHelp()
{
    std::string text = "Keys (CH is ch1, ch2 or both; N is a band, 1 to 11):\n";
    // Values are aligned in a column 22 characters from the indent: a 10-character pattern gets 12
    // spaces. A pattern of 22 characters or more gets a single space.
    for (const KeyPattern& p : KeyPatterns())
        text += "  " + p.pattern +
                std::string(p.pattern.size() < 22 ? 22 - p.pattern.size() : 1, ' ') +
                ValuesTaken(p.quantity) + "\n";
    return text + KeyRulesText();
}

} // namespace

// rfind takes the last colon, so "[::1]:7730" splits before the port. colon == 0 refuses ":7730",
// which has no address.
std::optional<std::pair<std::string, std::uint16_t>> ListenAddress(const std::string& text)
{
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0)
        return std::nullopt;
    std::string address = text.substr(0, colon);
    // The address is not empty here, because the colon is past position 0. "[]" is stripped to an
    // empty text that IsAddress refuses.
    if (address.front() == '[' && address.back() == ']')
        address = address.substr(1, address.size() - 2);
    else if (address.find(':') != std::string::npos)
        return std::nullopt; // an IPv6 address goes in brackets
    // from_chars on an int takes a leading '-', so "-1" parses and is then refused by the range
    // check. An empty port fails to parse. Port 0 is accepted.
    int port = 0;
    const std::string digits = text.substr(colon + 1);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    if (error != std::errc() || end != digits.data() + digits.size() || port < 0 || port > 65535)
        return std::nullopt;
    if (!IsAddress(address))
        return std::nullopt;
    return std::pair{address, std::uint16_t(port)};
}

std::variant<Invocation, UsageError> ParseArguments(const std::vector<std::string>& args)
{
    auto splitOrError = SplitOptions(args);
    if (auto* error = std::get_if<UsageError>(&splitOrError))
        return *error;
    // Both the error and the split come from the same variant; at this point it is known to hold a
    // Split.
    Split split = std::get<Split>(std::move(splitOrError));
    std::vector<std::string>& ops = split.operands;

    // inv starts with command Help and the option values SplitOptions read.
    Invocation inv = split.options;
    const bool helpCommand = !ops.empty() && ops[0] == "help";
    if (helpCommand)
        ops.erase(ops.begin());
    // Only the exact words "help keys" ask for the key list; "keys" elsewhere goes on to the
    // command search.
    if (helpCommand && ops.size() == 1 && ops[0] == "keys") {
        inv.keyList = true;
        return inv;
    }
    if (ops.empty()) {
        // No command, but --help or help, gives the overview: command stays Help and helpOn stays
        // empty.
        if (split.help || helpCommand)
            return inv;
        return UsageError{"no command given (see veltra --help)"};
    }
    const CommandForm* form = TakeCommand(ops);
    if (!form)
        return UnknownCommand(ops);
    // Asking for help about a command skips the check of allowed options and operands, so "veltra
    // set --help" or "veltra help set x" both show set's help. Unknown options were already
    // refused by SplitOptions.
    if (split.help || helpCommand) {
        inv.command = Command::Help;
        inv.helpOn = form->command;
        return inv;
    }
    inv.command = form->command;
    // Bits are walked from the lowest, so when several options are not allowed, the one with the
    // lowest bit is named.
    for (unsigned option = 1; option <= kLastOption; option <<= 1)
        if ((split.seen & option) && !(form->options & option))
            return UsageError{OptionName(option) + " is no option of veltra " +
                              std::string(form->words)};
    // The table allows both options for most commands, so their exclusion is checked here.
    if (inv.all && inv.device)
        return UsageError{"--device and --all exclude each other"};
    if (std::optional<UsageError> error = ReadOperands(inv, ops))
        return *error;
    return inv;
}

std::string KeyListText()
{
    std::string text;
    for (const std::string& name : WritableKeyNames())
        text += name + "\n";
    // "master.limit" is added after the names from WritableKeyNames.
    return text + "master.limit\n";
}

std::string HelpText(std::optional<Command> command)
{
    // No command, or Command::Help, gives the overview below.
    if (command && *command != Command::Help) {
        const CommandForm& form = FormOf(*command);
        std::string text = "usage: " + std::string(form.usage) + "\n\n" + std::string(form.help);
        if (*command == Command::Get || *command == Command::Set)
            text += "\n" + KeysHelp();
        // Any shared bit counts, so commands with only --device, such as effect save, eq ab and eq
        // export, get the common paragraph too.
        if (form.options & kAnyAmplifier)
            text += "\n" + std::string(kCommon);
        return text;
    }
    std::string text = "veltra: the VELTRAMKII amplifier from the command line\n\n";
    for (const CommandForm& form : kForms)
        text += "  " + std::string(form.usage) + "\n";
    text += "  veltra help COMMAND | veltra COMMAND --help\n  veltra help keys\n\n";
    text += KeysHelp();
    return text + "\n" + std::string(kCommon);
}

} // namespace veltra::cli
