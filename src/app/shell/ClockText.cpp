/*
 * Builds the menu bar's clock line from ClockFields, and fills those fields from the system clock
 * in the local zone. LocalClock::Now re-reads the zone only when the minute count since the epoch
 * changes.
 */
#include "app/shell/ClockText.h"

#include <array>
#include <ctime>

namespace veltra {

namespace {

std::string TwoDigits(int value)
{
    std::string text = std::to_string(value);
    // Pads only one-character text: 5 gives "05", while 12 stays "12".
    return text.size() < 2 ? "0" + text : text;
}

} // namespace

std::string ClockText(const ClockFields& t, const std::string& effectFilePath)
{
    static constexpr std::array<const char*, 7> kDays = {"Sun.", "Mon.", "Tue.", "Wed.",
                                                         "Thu.", "Fri.", "Sat."};
    // Wraps any weekday into 0..6 before indexing: -1 gives ((-1 % 7) + 7) % 7 = 6, "Sat."; 8
    // gives 1, "Mon.".
    const char* day = kDays[static_cast<std::size_t>(((t.weekday % 7) + 7) % 7)];
    const std::string blanks = "   ";
    return blanks + "Time\xEF\xBC\x9A" + std::to_string(t.year) + "/" + std::to_string(t.month) +
           "/" + std::to_string(t.day) + " " + blanks + std::to_string(t.hour) + ":" +
           TwoDigits(t.minute) + ":" + TwoDigits(t.second) + " " + blanks + "Day:" + day + blanks +
           effectFilePath;
}

ClockFields LocalClock::Now(int* millisecond)
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const long long minute = static_cast<long long>(now.tv_sec) / 60;
    // zoneReadMinute_ starts at -1, so the first call reads the zone.
    if (minute != zoneReadMinute_) {
        tzset();
        zoneReadMinute_ = minute;
    }
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    if (millisecond)
        *millisecond = static_cast<int>(now.tv_nsec / 1000000);
    ClockFields fields;
    fields.year = local.tm_year + 1900;
    fields.month = local.tm_mon + 1;
    fields.day = local.tm_mday;
    fields.hour = local.tm_hour;
    fields.minute = local.tm_min;
    fields.second = local.tm_sec;
    fields.weekday = local.tm_wday;
    return fields;
}

} // namespace veltra
