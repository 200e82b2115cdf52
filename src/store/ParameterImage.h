#pragma once
// The parameter image: an 8097-byte memory block over the image file
// SST25VF04.bin in the data folder. Addresses below 768 (system block and
// working slot) are live in memory; every read from 768 on goes to the file.
// Each file operation opens and closes the file; nothing stays open.
//
// File failures never crash and never half-write the file: the operation
// returns a FileResult with a message, and memory stays as it was.
#include "device/ChannelParameters.h"
#include "device/ImageLayout.h"
#include "files/FileResult.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace veltra {

class ParameterImage
{
public:
    using Address = layout::Address;

    // dataFolder holds SST25VF04.bin; it is not created here.
    explicit ParameterImage(std::string dataFolder);

    const std::string& dataFolder() const { return folder_; }
    std::string filePath() const;

    // memory[address] = value. Addresses beyond the block are ignored.
    void SetByte(Address address, std::uint8_t value);
    // Below 768 from memory, otherwise from the file (0 beyond its end, and 0
    // when the file cannot be read).
    std::uint8_t ReadByte(Address address) const;
    // count bytes from start with the same rule as ReadByte, in one file access.
    FileResult ReadRange(Address start, std::size_t count, std::vector<std::uint8_t>& out) const;

    // Copies bytes into memory at start (e.g. a retrieved working block, 4097
    // bytes at 0). Bytes beyond the block are dropped.
    void CopyIntoMemory(Address start, std::span<const std::uint8_t> bytes);
    // Little-endian float in memory (delay, volume).
    void SetFloat(Address address, float value);
    float MemoryFloat(Address address) const;
    // The whole memory block (8097 bytes).
    std::span<const std::uint8_t> memory() const { return memory_; }

    // File offset fileAddress + i = memory[memoryAddress + i], growing the file
    // with zeros as needed.
    FileResult WriteFileRange(Address fileAddress, std::size_t count, Address memoryAddress);
    // 0xFF over the file range.
    FileResult EraseFileRange(Address fileAddress, std::size_t count);
    // memory[start + i] = file byte start + i.
    FileResult LoadFileRange(Address start, std::size_t count);

    // LoadFileRange(0, 4096), then LoadSystemValues.
    FileResult LoadImage();
    // Decodes the system values from memory; volumes above 80 are written back
    // as 80, a preset number above 10 is taken as 10 in the decoded values only.
    void LoadSystemValues();
    // Copies slot n (0..10) into the working slot and decodes it; limiter bytes
    // above their recall limits are replaced in the working slot too. Delays
    // and volumes outside their ranges (or no number) are decoded as the
    // nearest end of the range, NaN as 0; their bytes are kept. Offsets
    // 168..191 and 252..255 of the working slot are kept.
    FileResult RecallSlot(int n);
    // Writes the working slot into slot n (0..10), sets address 1 to n and
    // saves the system block; both land in the file in one replacement.
    FileResult StoreSlot(int n);
    // The exit save: the system block to 0..511 and the working slot as slot 0,
    // both in one replacement of the file, so no moment holds one without the
    // other.
    FileResult SaveWorkingBlock();
    // Decodes the equaliser bands of group g from the working slot (the
    // window's refresh does this for the selected group after edits).
    void DecodeEqBands(int group);

    // 16 name bytes of preset k (1..10) as stored, fill bytes included: this
    // program's copy of the names in the file, which a preset store writes
    // (the amplifier's store command carries no name, so the amplifier's own
    // table keeps the older one). Without a file, the names the amplifier
    // sent with the working block. Every front end lists these.
    std::string PresetName(int k) const;
    // Every preset's name bytes as PresetName gives them, preset 1 first.
    std::string PresetNameTable() const;
    // The table written back into memory and the file: names this program stored outlive a
    // read of the whole database, whose own table never learns them.
    FileResult RestorePresetNameTable(const std::string& table);

    ChannelParameters& parameters() { return params_; }
    const ChannelParameters& parameters() const { return params_; }

private:
    struct Patch
    {
        Address fileAddress;
        std::vector<std::uint8_t> bytes;
    };
    FileResult ApplyToFile(const std::vector<Patch>& patches);
    bool InMemory(Address start, std::size_t count) const;

    std::string folder_;
    std::vector<std::uint8_t> memory_;
    ChannelParameters params_;
};

} // namespace veltra
