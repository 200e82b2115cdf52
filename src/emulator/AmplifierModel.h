#pragma once
// The emulated amplifier's firmware: its parameter flash, the application and
// the boot loader. Each received payload becomes a list of actions (replies to
// send, a closed connection, a restart) for the transport to carry out. Plain
// C++: no sockets, no timers; the server owns those.
#include "emulator/EmulatorFaults.h"
#include "emulator/FlashMemory.h"
#include "files/FileResult.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace veltra::emulator {

enum class AmplifierMode
{
    Application,
    BootLoader,
};
const char* ModeName(AmplifierMode mode);

struct ModelAction
{
    enum Kind
    {
        Send,    // one reply frame with `payload`
        Close,   // drop the connection (a fault)
        Restart, // drop the connection and come back in the other mode
        Note,    // something worth telling the operator in verbose mode
    };
    Kind kind = Send;
    std::vector<std::uint8_t> payload;
    std::string note;
};
using ModelActions = std::vector<ModelAction>;

// Names the firmware reports (payload bytes 3.. of the version answer).
inline constexpr char kApplicationName[] = " VELTRAV01.hex";
inline constexpr char kObsoleteApplicationName[] = " VELTRAV00.hex";
inline constexpr char kBootLoaderName[] = "VELTRAISPV01.hex";

// Microcontroller address of firmware block 0; the firmware file holds the
// byte of address a at offset a - kFirmwareBase.
inline constexpr std::uint32_t kFirmwareBase = 0x08004000;
inline constexpr std::size_t kFirmwareCapacity = 0x08080000 - kFirmwareBase;
// Blocks of a read-back (05 A0 00).
inline constexpr int kReadBackBlocks = 3457;

class AmplifierModel
{
public:
    // firmwarePath may be empty: the firmware is then kept in memory only.
    // factoryFile gives a new flash file its content; empty: the built-in one.
    AmplifierModel(std::string flashPath, std::string firmwarePath, AmplifierMode mode,
                   EmulatorFaults faults = {}, std::string factoryFile = {});

    // Loads the flash file, or creates it with factory content when missing.
    FileResult open();
    // Writes the flash and firmware files if they changed.
    FileResult persist();
    bool dirty() const { return flash_.dirty() || firmware_.dirty(); }

    ModelActions connected();
    ModelActions receive(std::span<const std::uint8_t> payload);
    void disconnected();
    // Comes back from a restart in the other mode.
    void restart();

    AmplifierMode mode() const { return mode_; }
    const FlashMemory& flash() const { return flash_; }
    const FlashMemory& firmware() const { return firmware_; }
    const EmulatorFaults& faults() const { return faults_; }
    void setFaults(const EmulatorFaults& faults) { faults_ = faults; }

private:
    struct Stream
    {
        enum Kind
        {
            None,
            Working,  // 05 2F 02 blocks, acknowledged 05 2F FE
            Image,    // 05 2F 00 blocks, acknowledged 05 2F FF
            ReadBack, // boot loader: 05 2F 00 a b + data, acknowledged 05 2F FF
        };
        Kind kind = None;
        std::uint32_t start = 0;
        int position = 0; // blocks sent so far
        int count = 0;
    };

    ModelActions receiveApplication(std::span<const std::uint8_t> p);
    ModelActions receiveBootLoader(std::span<const std::uint8_t> p);
    void startStream(Stream::Kind kind, std::uint32_t start, int count, ModelActions& out);
    void continueStream(Stream::Kind acknowledged, ModelActions& out);
    void sendStreamBlock(ModelActions& out);
    void writeImageBlock(std::span<const std::uint8_t> p, bool bootLoader, ModelActions& out);
    void writeFirmwareBlock(std::span<const std::uint8_t> p, ModelActions& out);
    void versionAnswer(ModelActions& out) const;

    // Replies with fault handling.
    void acknowledge(std::vector<std::uint8_t> payload, ModelActions& out);
    void blockMoved(ModelActions& out);
    static bool refuse(const BlockRefusal& refusal, int& refusedSoFar, int blockIndex);

    FlashMemory flash_;
    FlashMemory firmware_;
    std::string factoryFile_;
    AmplifierMode mode_;
    EmulatorFaults faults_;
    Stream stream_;

    // Fault bookkeeping, for the whole run.
    int acksSent_ = 0;
    int parameterCommands_ = 0;
    bool silent_ = false;
    int blocksMoved_ = 0;
    bool outOfOrderDone_ = false;
    bool disconnectDone_ = false;
    int firmwareRefusals_ = 0;
    int databaseRefusals_ = 0;
};

} // namespace veltra::emulator
