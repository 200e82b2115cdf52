/*
 * Keeps the low part of the amplifier image in memory and reaches the rest through the image file.
 * Reads below kWorkingBlockSize come from memory_ and reads above it come from the file. Every
 * file change goes through ApplyToFile, which reads the whole file, patches it and replaces it
 * atomically. params_ is decoded from memory_ by LoadSystemValues, RecallSlot and DecodeEqBands.
 * So LoadImage, or CopyIntoMemory followed by those decoders, must run before the decoded values
 * mean anything.
 */
#include "store/ParameterImage.h"

#include "device/ValueCodec.h"
#include "files/SafeFile.h"
#include "store/ImageDecode.h"

#include <algorithm>
#include <filesystem>

namespace veltra {

using namespace layout;

ParameterImage::ParameterImage(std::string dataFolder)
    : folder_(std::move(dataFolder)), memory_(kImageSize, 0)
{
}

std::string ParameterImage::filePath() const
{
    // An empty folder gives a bare file name; "data" and "data/" both give "data/" followed by the
    // file name.
    if (folder_.empty())
        return kImageFileName;
    return folder_ + (folder_.back() == '/' ? "" : "/") + kImageFileName;
}

bool ParameterImage::InMemory(Address start, std::size_t count) const
{
    // Written as a subtraction so that a huge count cannot wrap start + count; start equal to the
    // block size with a count of 0 is accepted.
    return start <= memory_.size() && count <= memory_.size() - start;
}

// The file mirrors the 512 KiB flash; a range past its end would only grow the
// file by gigabytes (or fail to allocate) on a stray address.
static bool InFlash(std::uint64_t fileAddress, std::size_t count)
{
    // Same overflow-free form as InMemory, against kFlashSize instead of the memory size.
    return count <= kFlashSize && fileAddress <= kFlashSize - count;
}

void ParameterImage::SetByte(Address address, std::uint8_t value)
{
    if (address < memory_.size())
        memory_[address] = value;
}

std::uint8_t ParameterImage::ReadByte(Address address) const
{
    // A failed read gives 0, so callers cannot tell a read error from a stored zero.
    std::vector<std::uint8_t> byte;
    if (!ReadRange(address, 1, byte))
        return 0;
    return byte[0];
}

FileResult ParameterImage::ReadRange(Address start, std::size_t count,
                                     std::vector<std::uint8_t>& out) const
{
    // Zero-filled first, so bytes the file does not supply, for example past its end, read as 0.
    std::vector<std::uint8_t> bytes(count, 0);
    // The part below the working-block end comes from memory, the rest from
    // the file.
    const std::size_t fromMemory =
        start < kWorkingBlockSize ? std::min<std::size_t>(count, kWorkingBlockSize - start) : 0;
    if (fromMemory > 0)
        std::copy_n(memory_.begin() + start, fromMemory, bytes.begin());
    if (fromMemory < count) {
        std::vector<std::uint8_t> fileBytes;
        FileResult r = ReadFileBytes(filePath(), std::uint64_t(start) + fromMemory,
                                     count - fromMemory, fileBytes);
        if (!r)
            return r;
        std::copy(fileBytes.begin(), fileBytes.end(), bytes.begin() + fromMemory);
    }
    out = std::move(bytes);
    return FileResult::Success();
}

void ParameterImage::CopyIntoMemory(Address start, std::span<const std::uint8_t> bytes)
{
    if (start >= memory_.size())
        return;
    // Bytes past the end of memory_ are dropped without an error; a start past the end copies
    // nothing.
    const std::size_t n = std::min<std::size_t>(bytes.size(), memory_.size() - start);
    std::copy_n(bytes.begin(), n, memory_.begin() + start);
}

void ParameterImage::SetFloat(Address address, float value)
{
    CopyIntoMemory(address, codec::FloatToBytes(value));
}

float ParameterImage::MemoryFloat(Address address) const
{
    if (!InMemory(address, 4))
        return 0.0f;
    // Returns 0.0f when fewer than four bytes remain at address.
    return codec::FloatFromBytes(memory_.data() + address);
}

FileResult ParameterImage::ApplyToFile(const std::vector<Patch>& patches)
{
    // The file mirrors the flash: one larger than that is not ours to read
    // whole and rewrite.
    std::vector<std::uint8_t> content;
    // A missing file counts as empty, so the first write creates it from the patches alone.
    FileResult r = ReadWholeFile(filePath(), content, /*missingIsEmpty=*/true, kFlashSize);
    if (!r)
        return r;
    for (const Patch& p : patches) {
        // Patches are applied in order, so where two overlap the later one wins; gaps created by
        // growing the file are zero-filled.
        const std::size_t end = std::size_t(p.fileAddress) + p.bytes.size();
        if (content.size() < end)
            content.resize(end, 0);
        std::copy(p.bytes.begin(), p.bytes.end(), content.begin() + p.fileAddress);
    }
    return WriteFileAtomically(filePath(), content);
}

FileResult ParameterImage::WriteFileRange(Address fileAddress, std::size_t count,
                                          Address memoryAddress)
{
    // Both ranges are checked before the file is touched, so a rejected call leaves the file
    // unchanged.
    if (!InMemory(memoryAddress, count))
        return FileResult::Failure("Image range outside the memory block");
    if (!InFlash(fileAddress, count))
        return FileResult::Failure("File range beyond the flash");
    auto from = memory_.begin() + memoryAddress;
    return ApplyToFile({Patch{fileAddress, std::vector<std::uint8_t>(from, from + count)}});
}

FileResult ParameterImage::EraseFileRange(Address fileAddress, std::size_t count)
{
    if (!InFlash(fileAddress, count))
        return FileResult::Failure("File range beyond the flash");
    return ApplyToFile({Patch{fileAddress, std::vector<std::uint8_t>(count, 0xFF)}});
}

FileResult ParameterImage::LoadFileRange(Address start, std::size_t count)
{
    if (!InMemory(start, count))
        return FileResult::Failure("Image range outside the memory block");
    std::vector<std::uint8_t> bytes;
    FileResult r = ReadFileBytes(filePath(), start, count, bytes);
    if (!r)
        return r;
    // Memory is written only after a successful read, so a failure leaves memory_ as it was.
    std::copy(bytes.begin(), bytes.end(), memory_.begin() + start);
    return FileResult::Success();
}

FileResult ParameterImage::LoadImage()
{
    // Only the first kSectorSize bytes are loaded; a read failure returns before decoding, so
    // params_ keeps its old values.
    FileResult r = LoadFileRange(0, kSectorSize);
    if (!r)
        return r;
    LoadSystemValues();
    return FileResult::Success();
}

void ParameterImage::LoadSystemValues()
{
    params_.system = DecodeSystemValues(std::span(memory_).first(kSystemBlockSize));
    // The volume bytes are written back into memory, but the preset byte is left as stored and
    // clamped only in the decoded values.
    if (memory_[sys::kMasterVolumeLimit] > kMaxMasterVolume)
        SetByte(sys::kMasterVolumeLimit, kMaxMasterVolume);
    if (memory_[sys::kMasterVolume] > kMaxMasterVolume)
        SetByte(sys::kMasterVolume, kMaxMasterVolume);
}

FileResult ParameterImage::RecallSlot(int n)
{
    if (n < 0 || n >= kSlotCount)
        return FileResult::Failure("No preset slot " + std::to_string(n));
    std::vector<std::uint8_t> src;
    // Slot 0 lies in the working slot itself: it is read from memory onto
    // itself and the file is not touched.
    FileResult r = ReadRange(SlotBase(n), kSlotSize, src);
    if (!r)
        return r;

    auto copy = [&](Address offset, Address size) {
        // Offsets inside the slot map to the same offsets in the working slot; any field not
        // listed below keeps its working-slot bytes.
        std::copy_n(src.begin() + offset, size, memory_.begin() + Working(offset));
    };
    for (int g = 0; g < kGroupCount; ++g)
        copy(slot::Eq(g), slot::kEqGroupSize);
    for (int g = 0; g < kGroupCount; ++g) {
        copy(slot::EqBypass(g), 1);
        copy(slot::HighPass(g), slot::kCrossoverSize);
        copy(slot::LowPass(g), slot::kCrossoverSize);
        copy(slot::Delay(g), 4);
        copy(slot::Volume(g), 4);
        copy(slot::Phase(g), 1);
        copy(slot::Limiter(g), slot::kLimiterSize);
    }

    const auto working = std::span(memory_).subspan(kWorkingSlotBase, kSlotSize);
    for (int g = 0; g < kGroupCount; ++g) {
        GroupParameters p = DecodeGroup(working, g);
        std::array<bool, slot::kLimiterSize> replaced{};
        // DecodeGroup already filled in the limiter; it is decoded again here to obtain the
        // replaced flags.
        p.limiter = DecodeLimiter(working.subspan(slot::Limiter(g), slot::kLimiterSize), &replaced);
        for (Address i = 0; i < slot::kLimiterSize; ++i)
            if (replaced[i])
                SetByte(Working(slot::Limiter(g)) + i, limiter::kRecallLimits[i].replacement);
        // What the boxes show is what the next step starts from and what is
        // sent, so a delay or volume the controls cannot hold is taken in here.
        // The bytes stay as they are until the value is edited.
        p.delay = WithinRange(p.delay, kMaxDelay);
        p.volume = WithinRange(p.volume, kMaxOutputVolume);
        params_.groups[g] = p;
    }
    return FileResult::Success();
}

FileResult ParameterImage::StoreSlot(int n)
{
    if (n < 0 || n >= kSlotCount)
        return FileResult::Failure("No preset slot " + std::to_string(n));
    const std::uint8_t previous = memory_[sys::kCurrentPreset];
    // The preset byte is set before the system block is copied into the patch, so the saved block
    // names slot n.
    SetByte(sys::kCurrentPreset, std::uint8_t(n));
    const auto from = memory_.begin();
    FileResult r = ApplyToFile({
        Patch{SlotBase(n), std::vector<std::uint8_t>(from + kWorkingSlotBase,
                                                     from + kWorkingSlotBase + kSlotSize)},
        Patch{kSystemBlockBase, std::vector<std::uint8_t>(from, from + kSystemBlockSize)},
    });
    if (!r)
        SetByte(sys::kCurrentPreset, previous);
    return r;
}

FileResult ParameterImage::SaveWorkingBlock()
{
    const auto from = memory_.begin();
    return ApplyToFile({
        Patch{kSystemBlockBase, std::vector<std::uint8_t>(from, from + kSystemBlockSize)},
        Patch{kWorkingSlotBase, std::vector<std::uint8_t>(from + kWorkingSlotBase,
                                                          from + kWorkingSlotBase + kSlotSize)},
    });
}

void ParameterImage::DecodeEqBands(int group)
{
    if (group < 0 || group >= kGroupCount)
        return;
    const auto working = std::span(memory_).subspan(kWorkingSlotBase, kSlotSize);
    for (int b = 0; b < kBandCount; ++b)
        params_.groups[group].bands[b] =
            DecodeEqBand(working.subspan(slot::EqBand(group, b), slot::kEqBandSize));
}

std::string ParameterImage::PresetNameTable() const
{
    std::string table;
    // The result is kPresetCount names of kPresetNameSize bytes each, preset 1 first, which is the
    // layout RestorePresetNameTable expects.
    for (int k = 1; k <= kPresetCount; ++k)
        table += PresetName(k);
    return table;
}

FileResult ParameterImage::RestorePresetNameTable(const std::string& table)
{
    // Memory and file use the same address, because the name table lies at the same offset in
    // both.
    const Address first = PresetNameAddress(1);
    for (std::size_t i = 0; i < table.size(); ++i)
        SetByte(first + Address(i), std::uint8_t(table[i]));
    return WriteFileRange(first, table.size(), first);
}

std::string ParameterImage::PresetName(int k) const
{
    if (k < 1 || k > kPresetCount)
        return {};
    std::error_code noFile;
    // An error while checking for the file counts as no file, and the names then come from memory.
    if (!std::filesystem::exists(filePath(), noFile)) {
        const auto sent = std::span(memory_).subspan(PresetNameAddress(k), kPresetNameSize);
        return std::string(sent.begin(), sent.end());
    }
    std::vector<std::uint8_t> bytes;
    if (!ReadRange(PresetNameAddress(k), kPresetNameSize, bytes))
        return std::string(kPresetNameSize, '\0');
    return std::string(bytes.begin(), bytes.end());
}

} // namespace veltra
