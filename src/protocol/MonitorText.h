#pragma once
// The texts the monitor shows and writes for a logged frame, and the ten-line
// frame display with its scrolling and line splitting.
#include "protocol/MonitorLog.h"

#include <array>
#include <string>

namespace veltra {

// " " then two upper-case hex digits and a blank for each of the first k payload
// bytes; k is the length below 30, else 55.
std::string DisplayText(const MonitorRecord& record);
// "(05)->(A2)01 33 01 ": sequence in two hex digits, type without a leading zero,
// every payload byte. The block transfers read this line by character position.
std::string LogLine(const MonitorRecord& record);
// "S" or "R", the type in two hex digits, the display text, the reply text.
std::string DisplayLine(const MonitorRecord& record, const std::string& replyText);

// A payload byte shown as the character of that code (one byte each).
std::string BytesAsText(const MonitorRecord& record, std::size_t first, std::size_t count);

class FrameDisplay
{
public:
    static constexpr std::size_t kLines = 10;
    static constexpr std::size_t kSplitAt = 104;

    // Scrolls the line in at the bottom; lines of 105 characters or more are split.
    void addLine(const std::string& line);
    // Overwrites the bottom line without scrolling.
    void replaceLast(const std::string& line) { lines_[kLines - 1] = line; }
    void clear() { lines_.fill(std::string()); }
    const std::array<std::string, kLines>& lines() const { return lines_; }

private:
    void scrollIn(const std::string& line);
    std::array<std::string, kLines> lines_;
};

} // namespace veltra
