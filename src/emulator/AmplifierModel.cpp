/*
 * Emulates the amplifier's firmware as a state machine: receive turns each incoming payload into
 * ModelActions, using the application handler or the boot-loader handler depending on the current
 * mode. Parameter commands edit the flash through ApplyParameterCommand, and uploaded image and
 * firmware blocks are written into flash_ and firmware_. Reads are served as a Stream of 32-byte
 * blocks: the first block is sent at once and each matching acknowledgement sends the next. Fault
 * settings are checked at fixed points (acknowledge, blockMoved, refuse, sendStreamBlock). Their
 * counters survive connections and restarts, because those reset only stream_.
 */
#include "emulator/AmplifierModel.h"

#include "device/CommandTable.h"
#include "device/ImageLayout.h"
#include "emulator/FactoryFlash.h"
#include "emulator/ParameterCommands.h"

#include <algorithm>
#include <cstring>

namespace veltra::emulator {

namespace {

namespace L = layout;
namespace P = cmd;

constexpr std::uint8_t kAck = P::kAcknowledgement;
constexpr std::uint8_t kBoot = 0xA0; // boot-loader commands (after class 05)
constexpr std::uint8_t kBootReadRequest = 0x00;
constexpr std::uint8_t kBootWrite = 0x01;
constexpr std::uint8_t kBootDownloadStart = 0x07;
constexpr std::uint8_t kBootRestart = 0xFD;
constexpr std::uint8_t kFirmwareBlockFailed = 0xFC;
constexpr std::uint8_t kDatabaseBlockRepeat = 0x00;
constexpr std::uint8_t kFadeInNotice = P::kFadeIn;

// Start and count are read as little-endian 32-bit values at offsets 3 and 7, so a request shorter
// than this is not served.
constexpr std::size_t kRequestSize = 11; // 05 2F 0x start(4) count(4)
// A block write carries its target address at offset 11 and 32 data bytes from offset 19, so 19 +
// 32 = 51 is the shortest frame accepted.
constexpr std::size_t kBlockWriteSize = 51;
constexpr std::size_t kBlockAddressOffset = 11;
constexpr std::size_t kBlockDataOffset = 19;
constexpr std::size_t kBlock = L::kTransferBlockSize;
// A stream block carries its index in one byte.
constexpr int kMaxStreamBlocks = 256;

// No bounds check here: callers first compare the payload size with kRequestSize or
// kBlockWriteSize.
std::uint32_t U32(std::span<const std::uint8_t> p, std::size_t at)
{
    return std::uint32_t(p[at]) | std::uint32_t(p[at + 1]) << 8 | std::uint32_t(p[at + 2]) << 16 |
           std::uint32_t(p[at + 3]) << 24;
}

bool Starts(std::span<const std::uint8_t> p, std::uint8_t a, std::uint8_t b, std::uint8_t c)
{
    return p.size() >= 3 && p[0] == a && p[1] == b && p[2] == c;
}

ModelAction SendAction(std::vector<std::uint8_t> payload)
{
    return ModelAction{ModelAction::Send, std::move(payload), {}};
}

ModelAction NoteAction(std::string text)
{
    return ModelAction{ModelAction::Note, {}, std::move(text)};
}

// A read of `length` bytes goes out as length / 32 + 1 blocks: the firmware
// always sends one block beyond the requested range.
int StreamBlockCount(std::uint32_t length)
{
    // For example, length 4096 gives 4096 / 32 + 1 = 129 blocks, and length 0 still sends one
    // block. Any length from 8160 up is capped at 256, so the one-byte index in a block header
    // stays distinct.
    return int(std::min<std::uint32_t>(length / kBlock + 1, kMaxStreamBlocks));
}

} // namespace

const char* ModeName(AmplifierMode mode)
{
    return mode == AmplifierMode::Application ? "application" : "boot loader";
}

AmplifierModel::AmplifierModel(std::string flashPath, std::string firmwarePath, AmplifierMode mode,
                               EmulatorFaults faults, std::string factoryFile)
    : flash_(std::move(flashPath), layout::kFlashSize),
      firmware_(std::move(firmwarePath), kFirmwareCapacity), factoryFile_(std::move(factoryFile)),
      mode_(mode), faults_(faults)
{
}

FileResult AmplifierModel::open()
{
    bool existed = false;
    FileResult result = flash_.load(existed);
    if (!result)
        return result;
    if (!existed) {
        std::vector<std::uint8_t> content;
        if (result = NewFlashContent(factoryFile_, content); !result)
            return result;
        flash_.assign(std::move(content));
    }
    bool firmwareExisted = false;
    result = firmware_.load(firmwareExisted);
    if (!result)
        return result;
    // Ends by saving both memories, so a failed save also makes open fail.
    return persist();
}

FileResult AmplifierModel::persist()
{
    FileResult flash = flash_.save();
    FileResult firmware = firmware_.save();
    // Both saves run even when the first fails. The flash error is returned when both fail,
    // otherwise the firmware result.
    return flash ? firmware : flash;
}

ModelActions AmplifierModel::connected()
{
    // A new link starts without a stream, so acknowledgements from an earlier connection cannot
    // advance one.
    stream_ = {};
    ModelActions out;
    // The notice is sent unprompted at connect time and only in application mode.
    if (mode_ == AmplifierMode::Application && faults_.fadeInNotice) {
        out.push_back(NoteAction("fault: fade-in notice"));
        out.push_back(SendAction({P::kClassSystem, kFadeInNotice}));
    }
    return out;
}

void AmplifierModel::disconnected()
{
    stream_ = {};
}

void AmplifierModel::restart()
{
    // Only the mode and the stream change; the fault counters and silent_ stay as they were.
    mode_ = mode_ == AmplifierMode::Application ? AmplifierMode::BootLoader
                                                : AmplifierMode::Application;
    stream_ = {};
}

ModelActions AmplifierModel::receive(std::span<const std::uint8_t> payload)
{
    // silent_ is never cleared, so once a fault sets it nothing is answered for the rest of the
    // run, in either mode.
    if (payload.size() < 2 || silent_)
        return {};
    return mode_ == AmplifierMode::Application ? receiveApplication(payload)
                                               : receiveBootLoader(payload);
}

ModelActions AmplifierModel::receiveApplication(std::span<const std::uint8_t> p)
{
    ModelActions out;
    if (silent_)
        return out;
    if (p[0] == P::kClassDsp) {
        // Every DSP-class payload is counted, including ones later rejected. With
        // silentFromCommand 3, the third parameter command goes unanswered and silences the model.
        // If both faults name the same count, silence wins.
        ++parameterCommands_;
        if (faults_.silentFromCommand > 0 && parameterCommands_ >= faults_.silentFromCommand) {
            silent_ = true;
            out.push_back(NoteAction("fault: silent from parameter command " +
                                     std::to_string(parameterCommands_)));
            return out;
        }
        // The counter is at least 1 here, so a disconnectAtCommand of 0 never matches.
        if (faults_.disconnectAtCommand == parameterCommands_) {
            out.push_back(ModelAction{ModelAction::Close,
                                      {},
                                      "fault: connection closed at parameter command " +
                                          std::to_string(parameterCommands_)});
            return out;
        }
        // Applied commands get an acknowledgement echoing the command byte. Accepted ones get no
        // reply, and rejected ones produce only a note.
        switch (ApplyParameterCommand(flash_, p)) {
        case ParameterOutcome::Applied:
            acknowledge({kAck, P::kClassDsp, p[1]}, out);
            break;
        case ParameterOutcome::Accepted:
            break;
        case ParameterOutcome::Rejected:
            out.push_back(NoteAction("ignored: unknown or malformed parameter command"));
            break;
        }
        return out;
    }
    if (p[0] != P::kClassSystem)
        return out;
    // The version answer needs only p[1]. Every other branch also checks the third byte, and
    // request branches need the full kRequestSize for start and count.
    if (p[1] == P::kVersion) {
        versionAnswer(out);
    } else if (Starts(p, P::kClassSystem, P::kImage, P::kImageWorking) &&
               p.size() >= kRequestSize) {
        // Working and image streams both read flash_ from the requested start. They differ only in
        // the sub-command in each block header and in the acknowledgement that advances them.
        startStream(Stream::Working, U32(p, 3), StreamBlockCount(U32(p, 7)), out);
    } else if (Starts(p, P::kClassSystem, P::kImage, P::kImageDump) && p.size() >= kRequestSize) {
        startStream(Stream::Image, U32(p, 3), StreamBlockCount(U32(p, 7)), out);
    } else if (Starts(p, P::kClassSystem, P::kImage, P::kWorkingAck)) {
        continueStream(Stream::Working, out);
    } else if (Starts(p, P::kClassSystem, P::kImage, P::kImageAck)) {
        continueStream(Stream::Image, out);
    } else if (Starts(p, P::kClassSystem, P::kImage, P::kImageWrite) &&
               p.size() >= kBlockWriteSize) {
        // In application mode the database refusal fault is never consulted.
        writeImageBlock(p, false, out);
    } else if (Starts(p, P::kClassSystem, P::kImage, P::kImageVerified)) {
        out.push_back(NoteAction("image verified by the computer"));
    } else if (Starts(p, P::kClassSystem, kBoot, kBootRestart)) {
        out.push_back(ModelAction{ModelAction::Restart, {}, "restart into the boot loader"});
    }
    return out;
}

ModelActions AmplifierModel::receiveBootLoader(std::span<const std::uint8_t> p)
{
    ModelActions out;
    if (p[0] != P::kClassSystem)
        return out;
    if (p[1] == P::kVersion) {
        versionAnswer(out);
    } else if (Starts(p, P::kClassSystem, kBoot, kBootDownloadStart)) {
        // A new firmware replaces the old one completely.
        firmware_.assign({});
        // Sent through acknowledge, so the dropAck fault can also swallow this reply.
        acknowledge({kAck, kBoot, kBootDownloadStart}, out);
    } else if (Starts(p, P::kClassSystem, kBoot, kBootWrite) && p.size() >= kBlockWriteSize) {
        writeFirmwareBlock(p, out);
    } else if (Starts(p, P::kClassSystem, kBoot, kBootRestart)) {
        out.push_back(ModelAction{ModelAction::Restart, {}, "restart into the application"});
    } else if (Starts(p, P::kClassSystem, kBoot, kBootReadRequest)) {
        // A read-back always starts at flash address 0 and runs 3457 × 32 = 110624 bytes, whatever
        // else the request holds.
        startStream(Stream::ReadBack, 0, kReadBackBlocks, out);
    } else if (Starts(p, P::kClassSystem, P::kImage, P::kImageWrite) &&
               p.size() >= kBlockWriteSize) {
        writeImageBlock(p, true, out);
    } else if (Starts(p, P::kClassSystem, P::kImage, P::kImageAck)) {
        continueStream(Stream::ReadBack, out);
    }
    return out;
}

void AmplifierModel::versionAnswer(ModelActions& out) const
{
    // The boot loader's name takes precedence; the obsolete-firmware fault changes only the
    // application's answer.
    const char* name = mode_ == AmplifierMode::BootLoader ? kBootLoaderName
                       : faults_.obsoleteFirmware         ? kObsoleteApplicationName
                                                          : kApplicationName;
    std::vector<std::uint8_t> answer{P::kClassSystem, P::kVersion, kAck};
    // The name bytes follow without a terminator or length byte.
    answer.insert(answer.end(), name, name + std::strlen(name));
    out.push_back(SendAction(std::move(answer)));
}

void AmplifierModel::startStream(Stream::Kind kind, std::uint32_t start, int count,
                                 ModelActions& out)
{
    // Replaces any unfinished stream. The first block goes out without waiting for an
    // acknowledgement.
    stream_ = Stream{kind, start, 0, count};
    sendStreamBlock(out);
}

void AmplifierModel::continueStream(Stream::Kind acknowledged, ModelActions& out)
{
    // An acknowledgement of another kind, or with no stream, is ignored. With count 2, start sends
    // block 0, one acknowledgement sends block 1, and the next clears the stream.
    if (stream_.kind != acknowledged)
        return;
    if (stream_.position < stream_.count)
        sendStreamBlock(out);
    else
        stream_ = {};
}

void AmplifierModel::sendStreamBlock(ModelActions& out)
{
    int index = stream_.position;
    // Swaps a block with its successor once per run, on working streams only, and only when both
    // fit within count. With outOfOrderBlock 3, positions 3 and 4 send blocks 4 and 3, and the
    // header carries the swapped index too.
    if (stream_.kind == Stream::Working && !outOfOrderDone_ && faults_.outOfOrderBlock >= 0 &&
        faults_.outOfOrderBlock + 1 < stream_.count) {
        if (index == faults_.outOfOrderBlock) {
            index += 1;
            out.push_back(NoteAction("fault: working block sent out of order"));
        } else if (index == faults_.outOfOrderBlock + 1) {
            index -= 1;
            outOfOrderDone_ = true;
        }
    }
    // Reads start + index × 32; for example, start 512 and index 2 read addresses 576..607.
    auto data = flash_.read(stream_.start + std::size_t(index) * kBlock, kBlock);
    // There is no once flag here: every block 0 of an image or read-back stream has its first byte
    // inverted.
    if (faults_.mismatchReadBack && index == 0 && stream_.kind != Stream::Working) {
        data[0] ^= 0xFF;
        out.push_back(NoteAction("fault: read-back differs from the flash"));
    }

    std::vector<std::uint8_t> block{P::kClassSystem, P::kImage};
    // Read-back indexes run up to 3456 and are written as two little-endian bytes. The capped
    // image and working streams fit in one byte after a 0.
    if (stream_.kind == Stream::ReadBack) {
        block.insert(block.end(), {P::kImageDump, std::uint8_t(index), std::uint8_t(index >> 8)});
    } else {
        const std::uint8_t sub = stream_.kind == Stream::Working ? P::kImageWorking : P::kImageDump;
        block.insert(block.end(), {sub, 0, std::uint8_t(index)});
    }
    block.insert(block.end(), data.begin(), data.end());
    out.push_back(SendAction(std::move(block)));
    // The position advances after sending, and each sent block counts toward the block-moved
    // faults.
    ++stream_.position;
    blockMoved(out);
}

void AmplifierModel::writeImageBlock(std::span<const std::uint8_t> p, bool bootLoader,
                                     ModelActions& out)
{
    const std::uint32_t first = U32(p, kBlockAddressOffset);
    // Address 4096 gives block 128. The index is used only to match the database refusal.
    const int blockIndex = int(first / kBlock);
    // A refused block is not written and is answered with the repeat code instead of an
    // acknowledgement.
    if (bootLoader && refuse(faults_.refuseDatabase, databaseRefusals_, blockIndex)) {
        out.push_back(NoteAction("fault: database block refused"));
        out.push_back(SendAction({P::kClassSystem, P::kImage, kDatabaseBlockRepeat}));
    } else if (!flash_.write(first, p.subspan(kBlockDataOffset, kBlock))) {
        // Not acknowledged: the sender's wait runs out and it reports the failure.
        out.push_back(NoteAction("block beyond the end of the flash, not written"));
    } else {
        acknowledge({P::kClassSystem, P::kImage, P::kImageAck}, out);
    }
    // Refused, failed and written blocks all count toward the block-moved faults.
    blockMoved(out);
}

void AmplifierModel::writeFirmwareBlock(std::span<const std::uint8_t> p, ModelActions& out)
{
    const std::uint32_t start = U32(p, kBlockAddressOffset);
    // The subtraction runs only after start >= kFirmwareBase holds, so it cannot wrap. The last
    // accepted start leaves room for a whole 32-byte block.
    const bool inRange =
        start >= kFirmwareBase && start - kFirmwareBase <= kFirmwareCapacity - kBlock;
    // The -1 for out-of-range starts never reaches refuse, because that case is handled first.
    const int blockIndex = inRange ? int((start - kFirmwareBase) / kBlock) : -1;
    if (!inRange) {
        // Below the application lies the boot loader itself.
        out.push_back(NoteAction("firmware block outside the application area, refused"));
        out.push_back(SendAction({P::kClassSystem, P::kImage, kFirmwareBlockFailed}));
    } else if (refuse(faults_.refuseFirmware, firmwareRefusals_, blockIndex)) {
        out.push_back(NoteAction("fault: firmware block refused"));
        out.push_back(SendAction({P::kClassSystem, P::kImage, kFirmwareBlockFailed}));
    } else {
        // Offsets are relative to kFirmwareBase; for example, start 0x08004020 writes at offset
        // 32, which is block 1.
        firmware_.write(start - kFirmwareBase, p.subspan(kBlockDataOffset, kBlock));
        acknowledge({P::kClassSystem, P::kImage, P::kImageAck}, out);
    }
    blockMoved(out);
}

void AmplifierModel::acknowledge(std::vector<std::uint8_t> payload, ModelActions& out)
{
    // Numbered from 1 across the run, counting only replies sent through here and not stream
    // blocks or refusals. Only the reply whose number equals dropAck is withheld, and a dropAck of
    // 0 never matches.
    ++acksSent_;
    if (faults_.dropAck == acksSent_) {
        out.push_back(
            NoteAction("fault: acknowledgement " + std::to_string(acksSent_) + " dropped"));
        return;
    }
    out.push_back(SendAction(std::move(payload)));
}

void AmplifierModel::blockMoved(ModelActions& out)
{
    ++blocksMoved_;
    // The block that reaches the threshold has already been queued and is still sent; only later
    // payloads go unanswered.
    if (faults_.silentAfterBlocks > 0 && blocksMoved_ >= faults_.silentAfterBlocks && !silent_) {
        silent_ = true;
        out.push_back(
            NoteAction("fault: silent after " + std::to_string(blocksMoved_) + " blocks"));
    }
    // disconnectDone_ limits this close to once per run, even though blocksMoved_ keeps rising.
    if (faults_.disconnectAfterBlocks > 0 && !disconnectDone_ &&
        blocksMoved_ >= faults_.disconnectAfterBlocks) {
        disconnectDone_ = true;
        out.push_back(ModelAction{ModelAction::Close,
                                  {},
                                  "fault: connection closed after " + std::to_string(blocksMoved_) +
                                      " blocks"});
    }
}

bool AmplifierModel::refuse(const BlockRefusal& refusal, int& refusedSoFar, int blockIndex)
{
    // A times of 0 refuses the matching block on every attempt. Otherwise the first `times`
    // attempts at that index are refused and later ones pass: with times 2, the third attempt is
    // written.
    if (!refusal.enabled() || blockIndex != refusal.blockIndex)
        return false;
    if (refusal.times == 0)
        return true;
    if (refusedSoFar >= refusal.times)
        return false;
    ++refusedSoFar;
    return true;
}

} // namespace veltra::emulator
