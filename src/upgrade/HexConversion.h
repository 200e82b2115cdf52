#pragma once
// HEX-to-binary conversion: "打开文件" chooses the HEX file, "Hex转BIN" asks for the output
// file and writes every data byte at the offset equal to its address (base included).
// The output is never shortened (bytes not converted keep their old values) and is replaced
// in one safe write, so a rejected HEX file or a failed write leaves it as it was.
#include "upgrade/HexLineReader.h"
#include "upgrade/UpgradeTexts.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace veltra::upgrade {

struct ConversionResult
{
    enum class Outcome
    {
        Converted,  // the output holds the converted bytes
        Rejected,   // a bad line: nothing written (scan says where and why)
        NoInput,    // no HEX file chosen (or it was already converted)
        WriteFailed // the output could not be written; it is unchanged
    };
    Outcome outcome = Outcome::NoInput;
    HexScan scan;        // scan.status is the status line text when the reading stopped
    UserMessage message; // the message box to show at the end
    bool beep = false;   // sound the system beep after the message
    std::string error;   // WriteFailed: the system's reason, for the diagnostics list
};

class HexConversion
{
public:
    // "打开文件" with a file chosen: reads it now, as the tool always opened it at once.
    // Returns the message to show when the file cannot be read (nothing is chosen then).
    std::optional<UserMessage> choose(const std::filesystem::path& hexFile);
    bool hasInput() const { return input_.has_value(); }

    // "Hex转BIN" before the save dialog: the message to show, and no dialog, when no file
    // has been chosen.
    std::optional<UserMessage> checkReady() const;

    // The save dialog was cancelled: the message to show; the chosen file is kept.
    static UserMessage cancelledMessage();

    // Converts into `outFile`. `onData` runs after each data record with the address of its
    // last byte, so the window can show it and let events run. The chosen input is used up
    // (a second conversion needs "打开文件" again).
    using Progress = std::function<void(std::uint32_t lastAddress)>;
    ConversionResult convert(const std::filesystem::path& outFile, const Progress& onData = {});

private:
    std::optional<std::string> input_;
};

} // namespace veltra::upgrade
