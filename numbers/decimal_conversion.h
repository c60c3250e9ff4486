// SPDX-License-Identifier: MIT
//
// Correctly rounded conversions between double and decimal text, as std::to_chars and
// std::from_chars make them where the C++ library has them for floating point (libstdc++,
// MSVC); where it has not (libc++ 14, in emscripten), the C library's printf and strtod make
// the same ones, which musl rounds exactly. Locale-free: the point is always '.'. Pure C++, no Qt.
#pragma once

namespace halorin::decimal {

// value >= 0, finite, rounded to nearest (exact ties to even) with `decimals` digits after the
// point: "123.456000". Returns the end of the text; the buffer holds at least 330 + decimals.
char *fixed(char *first, char *last, double value, int decimals);

// value >= 0, finite, rounded to nearest (exact ties to even) to 1 + `digits` significant digits:
// "1.23456e+12", "4.9e-324". Returns the end of the text.
char *scientific(char *first, char *last, double value, int digits);

// value finite, with the fewest significant digits that read back to the same double: "0.1",
// "-1234.5678", "1e+22", "5e-324". <charconv> picks the shorter of the fixed and exponent forms,
// printf's %g its own ("1e+02" for 100): the digits are the same, the form may differ. Returns
// the end of the text; the buffer holds at least 32.
char *shortest(char *first, char *last, double value);

enum class ReadStatus {
    ok,
    outOfRange, // the value overflows to infinity, or a non-zero value rounds to zero
    invalid, // the text is not [-]digits[.digits][e[-]digits] as a whole
};

// Reads [first, last), rounded to nearest. On outOfRange value is left as it was.
ReadStatus read(const char *first, const char *last, double &value);

} // namespace halorin::decimal
