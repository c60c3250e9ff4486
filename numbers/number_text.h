// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The texts of the numbers in the calculator's fields: one display format for every value written
// and one grammar for every value read. Texts are UTF-8. Both functions are locale-free and keep
// no state, so the decimal separator is always passed in.
//
// The decimal separator is a character code below 256 (',' '.' or U+00B7 '·', say); it is
// written and matched as its UTF-8 bytes, so U+00B7 takes two bytes. It must not be one of the
// grammar's own characters (a digit, '+', '-', 'E', 'e' or a space). Codes from 256 on are also
// written as their UTF-8; surrogates and codes beyond U+10FFFF stand for U+FFFD.

namespace halorin {

// Writes value rounded half away from zero, on its exact binary value, to at most 12 significant
// digits and at most 6 decimals.
// Below 10^12 after rounding: a minus sign for negative values, the integer digits (0 below 1),
// the separator and exactly six decimals; no thousands separators. A value that rounds to zero,
// -0.0 included, shows without a sign.
// From 10^12 on: the sign if negative, the significant digits with the separator after the first
// one when more follow (trailing zeros dropped), 'E' and the exponent without '+' or leading zeros.
// Non-finite values, which the calculator never shows, give "NAN", "INF" and "-INF".
//   formatValue(30, '.')                 == "30.000000"
//   formatValue(-9.742, '.')             == "-9.742000"
//   formatValue(0.0005, '.')             == "0.000500"
//   formatValue(1234567.1234567, '.')    == "1234567.123460"
//   formatValue(0.0078125, '.')          == "0.007813"    (an exact tie, rounded away from zero)
//   formatValue(-0.0, '.')               == "0.000000"
//   formatValue(999999999999.5, '.')     == "1E12"
//   formatValue(1.5e13, '.')             == "1.5E13"
//   formatValue(-1234567890123.0, ',')   == "-1,23456789012E12"
//   formatValue(30, U'\u00B7')           == "30\u00B7000000"  (bytes C2 B7)
std::string formatValue(double value, char32_t decimalSeparator);

// The same text written to text[0, maxValueText), without a string; returns its end. For writers
// of many values at a time.
inline constexpr std::size_t maxValueText = 32;
char *writeValue(char *text, double value, char32_t decimalSeparator);

// Reads text into value and tells whether it could; it never throws, and on failure value keeps
// what it held. The accepted form is: spaces (U+0020 only), an optional sign, digits, optionally
// the separator and digits, optionally 'E' or 'e' with an optional sign and digits, spaces.
// The mantissa needs a digit or the separator: a lone separator reads as zero, while an empty text,
// a lone sign and an exponent without mantissa fail. An exponent without digits counts as zero.
// Any other character fails: a second separator, the other separator, thousands separators,
// letters, tabs, no-break spaces.
// The value is the double nearest the decimal text, however long. A magnitude above 1.7 × 10^308
// (compared as doubles) fails; one too small for a double gives zero with the text's sign, while
// subnormal doubles are kept. A negative zero reads as -0.0.
// Every text formatValue writes for a finite value reads back to the value shown, as long as the
// separator is the same and the value shown is at most 1.7 × 10^308: from "1.70000000001E308" to
// "1.79769313486E308" formatValue writes texts that fail here.
//   parseValue(" -9,742 ", ',', v)     → true,  v == -9.742
//   parseValue("1.5E13", '.', v)       → true,  v == 1.5e13
//   parseValue(",", ',', v)            → true,  v == 0
//   parseValue("5e+", '.', v)          → true,  v == 5
//   parseValue("1E-400", '.', v)       → true,  v == 0
//   parseValue("1.7E308", '.', v)      → true,  v == 1.7e308
//   parseValue("1.8E308", '.', v)      → false, v unchanged
//   parseValue("1.5", ',', v)          → false, v unchanged
//   parseValue("1,000.5", '.', v)      → false, v unchanged
//   parseValue("E5", '.', v)           → false, v unchanged
//   parseValue("-", '.', v)            → false, v unchanged
bool parseValue(std::string_view text, char32_t decimalSeparator, double &value) noexcept;

} // namespace halorin
