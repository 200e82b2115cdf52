// The command line: commands, operands and options, and the usage errors that
// stop a command before anything reaches an amplifier.
#include "cli/Arguments.h"

#include <gtest/gtest.h>

namespace veltra::cli {
namespace {

// Takes the arguments by value, so callers can pass brace lists.
std::variant<Invocation, UsageError> Parse(std::vector<std::string> args)
{
    return ParseArguments(args);
}

// On a usage error it records a failure with the message and returns a default Invocation, so the
// caller's later expectations fail instead of std::get throwing bad_variant_access.
Invocation Accepted(std::vector<std::string> args)
{
    auto parsed = Parse(args);
    const UsageError* error = std::get_if<UsageError>(&parsed);
    EXPECT_FALSE(error) << (error ? error->message : "");
    return error ? Invocation{} : std::get<Invocation>(parsed);
}

TEST(Arguments, CommandsAndTheirOperands)
{
    EXPECT_EQ(Accepted({"list", "--json"}).command, Command::List);
    // Options may stand before the command word as well as after it.
    EXPECT_TRUE(Accepted({"--json", "list"}).json);

    const Invocation status = Accepted({"status", "--device", "/dev/hidraw3"});
    EXPECT_EQ(status.command, Command::Status);
    EXPECT_EQ(status.device, "/dev/hidraw3");
    // --device takes its value either as the next word or after '='.
    EXPECT_EQ(Accepted({"status", "--device=/tmp/amp.sock"}).device, "/tmp/amp.sock");
    EXPECT_TRUE(Accepted({"status", "--all"}).all);

    const Invocation get = Accepted({"get", "ch1.eq.3.gain", "--json"});
    EXPECT_EQ(get.command, Command::Get);
    EXPECT_EQ(get.key.name, "ch1.eq.3.gain");

    // Negative numbers and the minus phase are values, not options.
    const Invocation set =
        Accepted({"set", "ch1.eq.3.gain", "-3", "ch2.phase", "-", "master", "20"});
    // The size check guards the indexing below; the "-" phase shows up as settings[1].on being
    // true.
    ASSERT_EQ(set.settings.size(), 3u);
    EXPECT_EQ(set.settings[0].number, -3);
    EXPECT_TRUE(set.settings[1].on);
    EXPECT_EQ(set.settings[2].key.name, "master");

    EXPECT_EQ(Accepted({"preset", "list"}).command, Command::PresetList);
    // 10 is the highest preset number accepted; 0 and 11 are refused in UsageErrors.
    EXPECT_EQ(Accepted({"preset", "recall", "10"}).preset, 10);
    const Invocation store = Accepted({"preset", "store", "2", "Jazz"});
    EXPECT_EQ(store.preset, 2);
    EXPECT_EQ(store.presetName, "Jazz");
    // This 15-character name with an accented letter is kept as typed, while the 17-character
    // "seventeen chars.." is refused below.
    EXPECT_EQ(Accepted({"preset", "store", "3", "Café 16 chars.."}).presetName, "Café 16 chars..");
    EXPECT_EQ(Accepted({"effect", "save", "night.VELTRA"}).file, "night.VELTRA");
    // --all is accepted for effect load, though UsageErrors refuses it for effect save.
    EXPECT_EQ(Accepted({"effect", "load", "--all", "a.VELTRA"}).command, Command::EffectLoad);
    // The ending as people type it.
    for (const char* typed : {"a.veltra", "b.Veltra", "dir.x/c.vELTRa"})
        EXPECT_EQ(Accepted({"effect", "load", typed}).file, typed);
    EXPECT_EQ(Accepted({"factory-default", "--all"}).command, Command::FactoryDefault);
    // Both forms land in presetKey: preset.N for a preset's name, bare "preset" for the current
    // preset, as the status test reads them.
    EXPECT_EQ(Accepted({"get", "preset.10"}).presetKey, "preset.10");
    EXPECT_EQ(Accepted({"get", "preset"}).presetKey, "preset");

    const Invocation import =
        Accepted({"eq", "import", "room.txt", "--channel", "both", "--dry-run"});
    EXPECT_EQ(import.command, Command::EqImport);
    // The channel is kept as text; "both" is allowed for import, while export refuses it.
    EXPECT_EQ(import.channel, "both");
    EXPECT_TRUE(import.dryRun);
    const Invocation exported = Accepted({"eq", "export", "--channel", "2", "--format", "apo"});
    EXPECT_EQ(exported.format, "apo");
    // Without --format, export uses rew; --channel also takes the '=' form.
    EXPECT_EQ(Accepted({"eq", "export", "--channel=1"}).format, "rew");
}

TEST(Arguments, HelpForEveryCommand)
{
    const Invocation overview = Accepted({"--help"});
    EXPECT_EQ(overview.command, Command::Help);
    // helpOn stays empty for the general help, whether it is asked for by --help or by the help
    // command.
    EXPECT_FALSE(overview.helpOn);
    EXPECT_FALSE(Accepted({"help"}).helpOn);
    EXPECT_EQ(Accepted({"set", "--help"}).helpOn, Command::Set);
    // The help command takes a two-word command and maps it to a single Command value.
    EXPECT_EQ(Accepted({"help", "preset", "store"}).helpOn, Command::PresetStore);
    // -h works as --help, even ahead of the command words.
    EXPECT_EQ(Accepted({"-h", "eq", "export"}).helpOn, Command::EqExport);
    // Help is given even where the rest of the line would be refused.
    EXPECT_EQ(Accepted({"get", "nonsense", "--help"}).helpOn, Command::Get);

    // HelpText with no command gives the overview; each fragment must appear in it, and a failure
    // names the missing one.
    const std::string overviewText = HelpText(std::nullopt);
    for (const char* usage :
         {"veltra list", "veltra status", "veltra get KEY", "veltra set KEY",
          "veltra preset recall N", "veltra effect load FILE", "veltra eq import FILE",
          "CH.eq.N.gain", "31.5 to 20000 Hz", "Exit status"})
        EXPECT_NE(overviewText.find(usage), std::string::npos) << usage;
    EXPECT_NE(HelpText(Command::Set).find("CH.limiter.ratio      1 to 10:1"), std::string::npos);
    // "help keys" sets keyList, not helpOn.
    EXPECT_TRUE(Accepted({"help", "keys"}).keyList);
    const std::string keys = KeyListText();
    // Keys are printed one per line, so the newlines around each search make it match a whole
    // line.
    EXPECT_NE(keys.find("\nboth.eq.11.q\n"), std::string::npos);
    EXPECT_NE(keys.find("\nch2.limiter.on\n"), std::string::npos);
    // No both.phase line directly follows another, so that key is not listed twice.
    EXPECT_EQ(keys.find("both.phase\nboth.phase"), std::string::npos);
    EXPECT_NE(HelpText(Command::EffectLoad).find("usage: veltra effect load FILE"),
              std::string::npos);
}

// A command line that must be refused, with the exact message ParseArguments has to give for it.
struct UsageCase
{
    std::vector<std::string> args;
    const char* message;
};

TEST(Arguments, UsageErrors)
{
    // Each line must fail to parse with exactly this message. --listen is refused for a bare port,
    // an IPv6-style address and a port above 65535. An option that is valid for another command is
    // named as no option of this one. Value ranges are checked during parsing, as ch1.delay 200
    // against 0 to 100 ms shows.
    const UsageCase cases[] = {
        {{}, "no command given (see veltra --help)"},
        {{"stats"}, "unknown command \"stats\" (see veltra --help)"},
        {{"preset"}, "preset needs one of: list, recall, store"},
        {{"effect", "open", "x.VELTRA"}, "effect needs one of: save, load"},
        {{"status", "--verbose"}, "unknown option --verbose"},
        {{"status", "--device"}, "--device needs a value"},
        {{"status", "--json=yes"}, "--json takes no value"},
        // A repeated option is refused, not silently the last one taken.
        {{"status", "--device", "a", "--device", "b"}, "--device is given twice"},
        {{"status", "--json", "--json"}, "--json is given twice"},
        {{"serve", "--listen", "7730"},
         "--listen takes ADDRESS:PORT, such as 127.0.0.1:7730 or "
         "0.0.0.0:7730, not \"7730\""},
        {{"serve", "--listen", "::1:7730"},
         "--listen takes ADDRESS:PORT, such as 127.0.0.1:7730 or "
         "0.0.0.0:7730, not \"::1:7730\""},
        {{"serve", "--listen", "127.0.0.1:70000"},
         "--listen takes ADDRESS:PORT, such as "
         "127.0.0.1:7730 or 0.0.0.0:7730, not "
         "\"127.0.0.1:70000\""},
        {{"set", "--json", "master", "3"}, "--json is no option of veltra set"},
        {{"list", "--all"}, "--all is no option of veltra list"},
        {{"status", "--listen", "0.0.0.0:1"}, "--listen is no option of veltra status"},
        {{"status", "--network"}, "--network is no option of veltra status"},
        {{"effect", "save", "--all", "a.VELTRA"}, "--all is no option of veltra effect save"},
        {{"status", "--all", "--device", "x"}, "--device and --all exclude each other"},
        {{"status", "extra"}, "usage: veltra status [--json] [--device PATH | --all]"},
        {{"get"}, "usage: veltra get KEY [--json] [--device PATH | --all]"},
        {{"get", "ch1.eq.3.gains"}, "unknown key \"ch1.eq.3.gains\" (see veltra get --help)"},
        {{"get", "preset.11"}, "unknown key \"preset.11\" (see veltra get --help)"},
        // After "--" every word is an operand.
        {{"get", "--", "--json"}, "unknown key \"--json\" (see veltra get --help)"},
        {{"get", "both.delay"}, "both. keys are for set; read delay of ch1. and ch2."},
        {{"set", "master"}, "usage: veltra set KEY VALUE [KEY VALUE ...] [--device PATH | --all]"},
        // One bad pair refuses the whole line, so nothing is sent.
        {{"set", "master", "20", "ch1.delay", "200"},
         "ch1.delay: 200 is outside the range 0 to 100 ms"},
        {{"preset", "recall", "0"}, "\"0\" is no preset number (1 to 10)"},
        {{"preset", "recall", "11"}, "\"11\" is no preset number (1 to 10)"},
        {{"preset", "recall", "2x"}, "\"2x\" is no preset number (1 to 10)"},
        {{"preset", "store", "2"}, "usage: veltra preset store N NAME [--device PATH | --all]"},
        {{"preset", "store", "2", "seventeen chars.."},
         "the preset name \"seventeen chars..\" is longer than 16 characters"},
        {{"preset", "store", "2", "爵士"},
         "the preset name \"爵士\" has characters the amplifier cannot store"},
        {{"effect", "load", "a.veltra.bak"},
         "\"a.veltra.bak\": an effect file name ends in .VELTRA"},
        {{"effect", "save", "a.bin"}, "\"a.bin\": an effect file name ends in .VELTRA"},
        {{"eq", "import", "f.txt"}, "--channel must be 1, 2 or both"},
        {{"eq", "export", "--channel", "both"}, "--channel must be 1 or 2"},
        {{"eq", "export", "--channel", "1", "--format", "csv"}, "--format must be rew or apo"},
    };
    // Joins the words with spaces for the trace, so a failing case shows its command line.
    for (const UsageCase& c : cases) {
        std::string line;
        for (const std::string& a : c.args)
            line += a + " ";
        SCOPED_TRACE(line);
        auto parsed = Parse(c.args);
        // ASSERT ends the loop at the first line that parses, since std::get<UsageError> below
        // would otherwise throw.
        ASSERT_TRUE(std::holds_alternative<UsageError>(parsed));
        EXPECT_EQ(std::get<UsageError>(parsed).message, c.message);
    }
}

} // namespace
} // namespace veltra::cli
