#pragma once

// The two roundings the amplifier's scales use. Typed values become indices with ties going to
// the even neighbour; the "0"-style display formats and the graph drag round halves away from
// zero. Keeping both named avoids silently mixing them up.

namespace veltra {

// Nearest whole number, a tie going to the even neighbour (2.5 -> 2, -1.5 -> -2).
double RoundHalfEven(double value);

// Nearest whole number, a tie going away from zero (12.5 -> 13, -0.5 -> -1).
double RoundHalfAway(double value);

// A rounded value as an int limited to [low, high]; NaN gives low. Keeps casts defined for
// any input, typed or stored.
int ClampToInt(double value, int low, int high);

} // namespace veltra
