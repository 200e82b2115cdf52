#pragma once

// Fixed geometry of the response graph, in twips from the top left of its inner area.

#include <array>

namespace veltra {

inline constexpr int GraphInnerWidth = 10095;
inline constexpr int GraphInnerHeight = 4215;
inline constexpr double GraphZeroDbY = 2210;
inline constexpr double GraphTwipsPerDb = 100;

// Vertical position of a curve value: 0 dB at 2210, +20 dB at 210, -20 dB at 4210. Computed in
// single precision like the sums it comes from.
float CurveY(float gainDb);

// Axis captions placed over the background grid.
struct AxisCaption
{
    const char* text;
    int left;
    int top;
};

inline constexpr std::array<AxisCaption, 20> GraphAxisCaptions = {{
    {"+20", 0, 0},       {"+15", 0, 480},     {"+10", 0, 1080},    {"+5", 50, 1560},
    {"0", 75, 2040},     {"-5", 50, 2520},    {"-10", 0, 3120},    {"-15", 0, 3600},
    {"dB", 0, 3960},     {"20", 480, 3840},   {"50", 1440, 3840},  {"100", 2400, 3840},
    {"200", 3240, 3840}, {"500", 4560, 3840}, {"1K", 5400, 3840},  {"2K", 6240, 3840},
    {"5K", 7560, 3840},  {"10K", 8400, 3840}, {"20K", 9240, 3840}, {"Hz", 9600, 3480},
}};

} // namespace veltra
