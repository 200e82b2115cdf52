#pragma once
// The clock text of the main window's menu bar: date, time, weekday and the
// effect file last recorded.
#include <string>

namespace veltra {

struct ClockFields
{
    int year = 0, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    int weekday = 0; // 0 = Sunday .. 6 = Saturday
};

// "   Time：2024/3/5    9:05:07    Day:Tue.   /path/to/file.VELTRA": year,
// month, day and hour without leading zeros, minute and second with two digits.
std::string ClockText(const ClockFields& time, const std::string& effectFilePath);

// The wall clock in the local time zone, read every second for the menu bar: one
// system clock read and one conversion. The zone is read again (a file check) when
// the minute turns, so a zone set while the program runs shows from the next minute.
class LocalClock
{
public:
    // The time now, and the milliseconds into its second.
    ClockFields Now(int* millisecond = nullptr);

private:
    long long zoneReadMinute_ = -1;
};

} // namespace veltra
