#pragma once
// Numbers that come out the same to the last bit on every processor and C library, computed
// here from IEEE arithmetic alone: the browser build's C++ library reads no floating-point
// number (no std::from_chars for double), and the C libraries' sinf and cosf differ in the
// last bit on some angles.
#include <optional>
#include <string_view>

namespace loom {

// The whole text as one finite decimal number, rounded to the nearest double (ties to even),
// exactly as std::from_chars reads a double in its general format when it must take every
// byte: an optional minus sign (no plus), digits with an optional point ("5.", ".5"), an
// optional exponent ("e-3", "E+05"); nothing around them, no "inf", "nan" or hexadecimal.
// A number beyond the largest double, or one not zero that would round to zero, is refused.
// The locale plays no part.
std::optional<double> parseDecimal(std::string_view text);

// Sine and cosine of a float angle in radians, within about half a unit in the last place
// (the float nearest the exact value but for about one angle in half a billion) while
// |radians| < 10^6; further out still the same everywhere, but not accurate.
float sinOf(float radians);
float cosOf(float radians);

}  // namespace loom
