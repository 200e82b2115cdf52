#include "app/shell/ClockText.h"

#include <array>

namespace veltra {

namespace {

std::string TwoDigits(int value)
{
    std::string text = std::to_string(value);
    return text.size() < 2 ? "0" + text : text;
}

} // namespace

std::string ClockText(const ClockFields& t, const std::string& effectFilePath)
{
    static constexpr std::array<const char*, 7> kDays = {"Sun.", "Mon.", "Tue.", "Wed.",
                                                         "Thu.", "Fri.", "Sat."};
    const char* day = kDays[static_cast<std::size_t>(((t.weekday % 7) + 7) % 7)];
    const std::string blanks = "   ";
    return blanks + "Time\xEF\xBC\x9A" + std::to_string(t.year) + "/" + std::to_string(t.month) +
           "/" + std::to_string(t.day) + " " + blanks + std::to_string(t.hour) + ":" +
           TwoDigits(t.minute) + ":" + TwoDigits(t.second) + " " + blanks + "Day:" + day + blanks +
           effectFilePath;
}

} // namespace veltra
