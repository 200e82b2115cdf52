/*
 * Formats doubles as decimal text by working on their printed digits, not on the binary value.
 * FormatFixed prints 15 significant digits with snprintf and keeps the digits up to the requested
 * decimal place. It rounds up through Increment when the next digit is 5 or more, then rebuilds
 * the sign, integer part and fraction. PlainNumberText trims that result.
 */
#include "scales/NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace veltra {

namespace {

constexpr int SignificantDigits = 15;

// Adds one to a string of decimal digits.
void Increment(std::string& digits)
{
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    // All nines carry into a new leading digit: "999" becomes "1000".
    digits.insert(digits.begin(), '1');
}

} // namespace

std::string FormatFixed(double value, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    if (!std::isfinite(value))
        value = 0.0;

    // d.dddddddddddddde+XX: the value's first 15 significant digits and its exponent.
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.*e", SignificantDigits - 1, std::fabs(value));
    std::string significant(1, buffer[0]);
    significant.append(buffer + 2, SignificantDigits - 1);
    const int exponent = std::atoi(std::strchr(buffer, 'e') + 1);

    // Leading digits that stay: the integer digits plus the decimals.
    const int keep = exponent + 1 + decimals;
    std::string kept;
    bool roundUp = false;
    if (keep >= 0) {
        for (int i = 0; i < keep; ++i)
            kept += i < SignificantDigits ? significant[i] : '0';
        roundUp = keep < SignificantDigits && significant[keep] >= '5';
    }
    // Example: 0.006 with 2 decimals has exponent -3, so keep is 0 and the first significant digit
    // alone decides. Its '6' rounds the fallback "0" up to "1", which is padded to "001" and read
    // as "0.01".
    if (kept.empty())
        kept = "0";
    if (roundUp)
        Increment(kept);
    // Left zero padding guarantees at least one integer digit ahead of the decimals.
    if (static_cast<int>(kept.size()) < decimals + 1)
        kept.insert(0, decimals + 1 - kept.size(), '0');

    const bool zero = kept.find_first_not_of('0') == std::string::npos;
    std::string text = (value < 0 && !zero) ? "-" : "";
    text += kept.substr(0, kept.size() - decimals);
    if (decimals > 0)
        text += "." + kept.substr(kept.size() - decimals);
    return text;
}

std::string PlainNumberText(double value)
{
    std::string text = FormatFixed(value, 2);
    // Trailing zeros go first, then a bare point: "20.50" becomes "20.5", and "1000.00" becomes
    // "1000." and then "1000".
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
        text.pop_back();
    return text;
}

} // namespace veltra
