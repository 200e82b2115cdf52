#pragma once
// The command line of `veltra`: which command, its operands and options,
// checked completely before anything reaches an amplifier. Only words that
// begin with "--" (and -h) are options, so values such as -3 or - (phase) are
// operands.
#include "session/ValueKeys.h"
#include "session/ValueRules.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace veltra::cli {

enum class Command
{
    Help,
    List,
    Status,
    Get,
    Set,
    PresetList,
    PresetRecall,
    PresetStore,
    EffectSave,
    EffectLoad,
    FactoryDefault,
    EqImport,
    EqExport,
    EqAb,
    Serve,
};

struct Invocation
{
    Command command = Command::Help;
    std::optional<Command> helpOn; // Help: the command asked about; none = overview
    bool keyList = false;          // Help: "help keys", every key name one a line
    bool json = false;
    bool all = false;
    std::optional<std::string> device;
    Key key;                               // Get
    std::string presetKey;                 // Get: "preset" or "preset.N" in place of key
    std::vector<Setting> settings;         // Set, in the order given
    int preset = 0;                        // PresetRecall, PresetStore: 1..10
    std::string presetName;                // PresetStore, UTF-8, at most 16 single-byte characters
    std::string file;                      // EffectSave, EffectLoad, EqImport
    std::string channel;                   // Eq: "1", "2" or "both" (import only)
    std::string format = "rew";            // EqExport: "rew" or "apo"
    bool dryRun = false;                   // EqImport
    bool network = false;                  // List: the services announced on the network
    bool fit = false;                      // EqImport: fit the bands instead of copying
    std::string abAction;                  // EqAb: "hold" or "switch"
    std::string abSlot;                    // EqAb hold: "a" or "b"
    std::string listen = "127.0.0.1:7730"; // Serve: ADDRESS:PORT ([ADDRESS]:PORT for IPv6)
    std::string tlsCertificate;            // Serve: PEM file of the certificate (with --tls-key)
    std::string tlsKey;                    // Serve: PEM file of its private key
};

struct UsageError
{
    std::string message;
};

std::variant<Invocation, UsageError> ParseArguments(const std::vector<std::string>& args);

// The address and port of --listen; nothing for a text that is not one.
std::optional<std::pair<std::string, std::uint16_t>> ListenAddress(const std::string& text);

// The help of one command, and the overview of all of them.
std::string HelpText(std::optional<Command> command);
// Every key name, one a line (for completion and scripts).
std::string KeyListText();

} // namespace veltra::cli
