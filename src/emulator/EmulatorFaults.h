#pragma once
// Fault switches of the emulated amplifier. Each one reproduces something a
// real amplifier, cable or firmware may do, so that both programs can be tried
// against it. Counted faults (numbers from 1) fire once per emulator run.
#include <cstdint>

namespace veltra::emulator {

// Refusal of one block index: `times` refusals in a row, 0 = every time.
struct BlockRefusal
{
    int blockIndex = -1; // -1 = off
    int times = 1;

    bool enabled() const { return blockIndex >= 0; }
};

struct EmulatorFaults
{
    // The Nth acknowledgement (a reply starting FF, or 05 2F FF) is not sent.
    int dropAck = 0;
    // Every reply leaves this many milliseconds after its cause.
    int replyDelayMs = 0;
    // The Nth frame sent carries a wrong checksum.
    int corruptChecksum = 0;
    // The working-block stream sends this block index and the next in swapped
    // order (once).
    int outOfOrderBlock = -1;
    // The fade-in notice 05 0E goes out on every connection in application mode.
    bool fadeInNotice = false;
    // The version answer of the application names an older firmware.
    bool obsoleteFirmware = false;
    // The connection closes once this many blocks of transfers have moved
    // (sent or received; the last one is still handled).
    int disconnectAfterBlocks = 0;
    // Firmware block writes answered 05 2F FC.
    BlockRefusal refuseFirmware;
    // Database block writes answered 05 2F 00.
    BlockRefusal refuseDatabase;
    // Image and read-back streams differ from the flash in one byte.
    bool mismatchReadBack = false;
    // From the Nth parameter command (class 01) on, nothing is taken or answered any more,
    // as by an amplifier that hangs (or an emulator stopped with SIGSTOP).
    int silentFromCommand = 0;
    // Once this many blocks of transfers have moved, nothing more is taken or answered.
    int silentAfterBlocks = 0;
    // The connection closes when the Nth parameter command arrives, as when the amplifier
    // is unplugged (once).
    int disconnectAtCommand = 0;
};

} // namespace veltra::emulator
