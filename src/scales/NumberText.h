#pragma once

#include <string>

namespace veltra {

// A number with a fixed count of decimals, like the display formats "0", "0.0" and "0.00".
// The value is first taken to 15 significant digits, so binary noise such as
// 0.6000000000000001 does not show, then rounded with halves away from zero (12.5 -> "13").
// A result of zero carries no minus sign; a value that is not finite shows as zero.
std::string FormatFixed(double value, int decimals);

// A table entry written without trailing zeros ("20.5", "1000", "1.12"); entries have at most
// two decimals.
std::string PlainNumberText(double value);

} // namespace veltra
