#pragma once
// Intel HEX line reader shared by firmware loading and the HEX-to-binary conversion.
//
// The reader follows the amplifier tools' long-standing rules rather than the strict format:
// the checksum covers n + 5 digit pairs (missing pairs count as 0), any record type above 1
// other than 4 is skipped, a type-4 record sets the base from the low byte of its upper
// address only (0800 -> 0, 0801 -> 0x10000), and record types 0 and 1 with data are both data.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veltra::upgrade {

// What one line means.
struct HexLine
{
    enum class Kind
    {
        Data,    // bytes to store at `address`
        End,     // exactly ":00000001FF"
        Nothing, // skipped record type, base change, or data record without data
        NotHex,  // first character is not ':'
        BadChecksum
    };
    Kind kind = Kind::Nothing;
    std::uint32_t address = 0;       // Data: address of the first byte, base included
    std::vector<std::uint8_t> bytes; // Data
    std::uint32_t base = 0;          // the base in force for the following lines
};

// Reads one line (without its line break) under the given base.
HexLine readHexLine(std::string_view line, std::uint32_t base);

// Status line text after storing the byte at `address`: upper-case hex, no leading zeros,
// two blanks, "Bytes".
std::string hexByteStatus(std::uint32_t address);

// The outcome of reading a whole HEX text.
struct HexScan
{
    enum class Outcome
    {
        EndRecord,   // stopped at ":00000001FF"
        EndOfText,   // read to the end without an end record
        NotHex,      // rejected
        BadChecksum, // rejected
        OutOfRange,  // rejected by the data sink (address does not fit)
        Unreadable,  // the file could not be read at all (set by file loaders)
        Missing,     // there is no such file (set by file loaders)
        Empty        // the file holds no bytes at all (set by file loaders)
    };
    Outcome outcome = Outcome::EndOfText;
    std::size_t line = 0; // 1-based line number of the rejected line (0 when accepted)
    std::string status;   // the status line text when reading stopped ("" if no data)
    std::size_t dataRecords = 0;

    bool accepted() const { return outcome == Outcome::EndRecord || outcome == Outcome::EndOfText; }
};

// Receives each data record; returns false to refuse it (its address does not fit), which
// rejects the file at that line with the out-of-range status.
using HexDataSink = std::function<bool(std::uint32_t address, std::span<const std::uint8_t>)>;

// Reads the lines of `text` in order (LF, CR LF or CR ends a line) until the end record,
// a rejected line or the end of the text.
HexScan scanHexText(std::string_view text, const HexDataSink& sink);

} // namespace veltra::upgrade
