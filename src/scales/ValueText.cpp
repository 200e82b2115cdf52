#include "scales/ValueText.h"

#include "scales/ValueFormats.h"

#include <charconv>
#include <cmath>

namespace veltra {

std::string FloatText(float value)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value > 0 ? "inf" : "-inf";
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string SlopeName(std::uint8_t slope)
{
    // The high-pass list holds the record's names exactly (the low-pass list
    // adds a display blank to one of them).
    const std::string name = HighPassSlopeText(slope);
    return name.empty() ? "slope " + std::to_string(slope) : name;
}

} // namespace veltra
