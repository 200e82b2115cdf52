#pragma once
// Small value texts the inspector shares between its text and JSON output.
#include <cstdint>
#include <string>

namespace veltra {

// The shortest text that reads back as the same float ("12.5", "80"); "nan" or
// "inf" for values that are not numbers.
std::string FloatText(float value);

// The slope names of the crossover record (0..3); another stored value is
// shown as "slope " and its number, so it is visible without failing.
std::string SlopeName(std::uint8_t slope);

} // namespace veltra
