#pragma once
// Every command the control application sends, with what the amplifier makes of
// it: class and command byte, what byte 2 addresses, how long the sender waits
// for the acknowledgement, whether CH1+CH2 repeats it for CH2, and what the
// amplifier answers. The payload builders (protocol/), the senders (app/) and
// the emulator all read these facts from here.
#include <array>
#include <cstdint>
#include <vector>

namespace veltra::cmd {

inline constexpr std::uint8_t kClassDsp = 0x01;
inline constexpr std::uint8_t kClassSystem = 0x05;

// Command bytes.
inline constexpr std::uint8_t kEq = 0x1A;
inline constexpr std::uint8_t kHighPass = 0x26;
inline constexpr std::uint8_t kLowPass = 0x27;
inline constexpr std::uint8_t kVolume = 0x28;
inline constexpr std::uint8_t kRecall = 0x29;
inline constexpr std::uint8_t kStore = 0x2A;
inline constexpr std::uint8_t kDelay = 0x2C;
inline constexpr std::uint8_t kLimiter = 0x2D;
inline constexpr std::uint8_t kKeepAlive = 0x33;
inline constexpr std::uint8_t kVersion = 0x0B;
inline constexpr std::uint8_t kSoftwareDate = 0x0C;
inline constexpr std::uint8_t kEffectInfo = 0x0D;
inline constexpr std::uint8_t kFadeIn = 0x0E;
inline constexpr std::uint8_t kImage = 0x2F;

// Targets (payload byte 2).
inline constexpr std::uint8_t kChannel1 = 0;
inline constexpr std::uint8_t kChannel2 = 1;
inline constexpr std::uint8_t kTargetBypassFlags = 0xFF; // with kEq
inline constexpr std::uint8_t kTargetMaster = 0xFF;      // with kVolume
inline constexpr std::uint8_t kTargetPinkNoise = 0xFE;   // with kVolume
inline constexpr std::uint8_t kVersionAnswer = 0xFF;     // with kVersion, from the amplifier

// Sub-commands of kImage (payload byte 2).
inline constexpr std::uint8_t kImageDump = 0x00;
inline constexpr std::uint8_t kImageWrite = 0x01;
inline constexpr std::uint8_t kImageWorking = 0x02;
inline constexpr std::uint8_t kImageAck = 0xFF; // both directions
inline constexpr std::uint8_t kWorkingAck = 0xFE;
inline constexpr std::uint8_t kImageVerified = 0xFD;

// A reply whose first payload byte is this acknowledges the last command.
inline constexpr std::uint8_t kAcknowledgement = 0xFF;

enum class Command
{
    SetEqBands,
    SetEqBypass,
    SetHighPass,
    SetLowPass,
    SetMasterVolume,
    SetPinkNoise,
    SetOutputVolume,
    RecallPreset,
    StorePreset,
    SetDelay,
    SetLimiter,
    KeepAlive,
    ReadVersion,
    RequestImageDump,
    WriteImageBlock,
    RequestWorkingBlock,
    AckImageBlock,
    AckWorkingBlock,
    ConfirmImageVerified,
};

// What payload byte 2 holds.
enum class Target
{
    None,         // no byte 2, or a fixed sub-command
    Channel,      // 0 = CH1, 1 = CH2
    BothChannels, // one payload with the flags of both channels
    Global,       // a fixed target (master volume, pink noise)
    Preset,       // preset number 1..10
};

// Time limit of the acknowledgement wait after a send; limitMs 0 = no wait.
// Without pumping the wait is a fixed pause in which no other handler runs.
struct AckWait
{
    int limitMs;
    bool pumpEvents;
};

// What the amplifier sends back.
enum class Answer
{
    None,            // nothing expected
    Acknowledgement, // a reply beginning FF
    ImageBlocks,     // 05 2F 00 blocks, each acknowledged with AckImageBlock
    WorkingBlocks,   // 05 2F 02 blocks, each acknowledged with AckWorkingBlock
    UploadAck,       // a reply beginning 05 2F FF
    VersionName,     // 05 0B FF and the firmware's file name
};

struct CommandFacts
{
    Command command;
    std::uint8_t commandClass;
    std::uint8_t code;
    Target target;
    AckWait wait;
    bool repeatedForChannel2; // in CH1+CH2 sent again with target 1 after CH1's values are copied
    Answer answer;
};

inline constexpr std::array<CommandFacts, 19> kCommands{{
    {Command::SetEqBands,
     kClassDsp,
     kEq,
     Target::Channel,
     {50, false},
     true,
     Answer::Acknowledgement},
    {Command::SetEqBypass,
     kClassDsp,
     kEq,
     Target::BothChannels,
     {1000, true},
     false,
     Answer::Acknowledgement},
    {Command::SetHighPass,
     kClassDsp,
     kHighPass,
     Target::Channel,
     {20000, true},
     true,
     Answer::Acknowledgement},
    {Command::SetLowPass,
     kClassDsp,
     kLowPass,
     Target::Channel,
     {20000, true},
     true,
     Answer::Acknowledgement},
    {Command::SetMasterVolume,
     kClassDsp,
     kVolume,
     Target::Global,
     {1000, true},
     false,
     Answer::Acknowledgement},
    {Command::SetPinkNoise,
     kClassDsp,
     kVolume,
     Target::Global,
     {1000, true},
     false,
     Answer::Acknowledgement},
    {Command::SetOutputVolume,
     kClassDsp,
     kVolume,
     Target::Channel,
     {1000, true},
     true,
     Answer::Acknowledgement},
    {Command::RecallPreset,
     kClassDsp,
     kRecall,
     Target::Preset,
     {0, false},
     false,
     Answer::Acknowledgement},
    {Command::StorePreset,
     kClassDsp,
     kStore,
     Target::Preset,
     {0, false},
     false,
     Answer::Acknowledgement},
    {Command::SetDelay,
     kClassDsp,
     kDelay,
     Target::Channel,
     {1000, true},
     true,
     Answer::Acknowledgement},
    // The sliders' wait; the On/Bypass pair uses kLimiterSwitchWait.
    {Command::SetLimiter,
     kClassDsp,
     kLimiter,
     Target::Channel,
     {5000, true},
     true,
     Answer::Acknowledgement},
    {Command::KeepAlive,
     kClassDsp,
     kKeepAlive,
     Target::None,
     {0, false},
     false,
     Answer::Acknowledgement},
    {Command::ReadVersion,
     kClassSystem,
     kVersion,
     Target::None,
     {0, false},
     false,
     Answer::VersionName},
    {Command::RequestImageDump,
     kClassSystem,
     kImage,
     Target::None,
     {0, false},
     false,
     Answer::ImageBlocks},
    {Command::WriteImageBlock,
     kClassSystem,
     kImage,
     Target::None,
     {40000, true},
     false,
     Answer::UploadAck},
    {Command::RequestWorkingBlock,
     kClassSystem,
     kImage,
     Target::None,
     {0, false},
     false,
     Answer::WorkingBlocks},
    {Command::AckImageBlock, kClassSystem, kImage, Target::None, {0, false}, false, Answer::None},
    {Command::AckWorkingBlock, kClassSystem, kImage, Target::None, {0, false}, false, Answer::None},
    {Command::ConfirmImageVerified,
     kClassSystem,
     kImage,
     Target::None,
     {0, false},
     false,
     Answer::None},
}};

constexpr const CommandFacts& Facts(Command c)
{
    return kCommands[static_cast<std::size_t>(c)];
}

constexpr AckWait AckWaitFor(Command c)
{
    return Facts(c).wait;
}

// The limiter's On/Bypass sends SetLimiter with a shorter wait than its sliders.
inline constexpr AckWait kLimiterSwitchWait{500, false};

constexpr bool SentAgainForChannel2(Command c)
{
    return Facts(c).repeatedForChannel2;
}

// The targets a channel command goes to, in order: the edited channel, or in
// CH1+CH2 mode CH1 and then CH2. Empty for commands without a channel.
std::vector<std::uint8_t> TargetsFor(Command c, std::uint8_t editedChannel, bool linked);

} // namespace veltra::cmd
