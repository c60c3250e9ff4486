// SPDX-License-Identifier: MIT
// With the C++ library's floating-point <charconv>.
#include "numbers/decimal_conversion.h"

#include <array>
#include <cfloat>
#include <charconv>
#include <cstdint>

namespace halorin::decimal {

namespace {

// The powers of ten that are exact doubles.
constexpr std::array<double, 23> exactPowersOf10
    = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Reads the short decimals of data files ("-1234.5678") without from_chars' general machinery:
// a text that is [-]digits[.digits] as a whole, with at least one digit, at most 19 digits in
// all, whose digits make an integer n <= 2^53 and with f <= 22 decimals, is n / 10^f. Both
// operands are exact doubles, so the one division, correctly rounded, gives the double nearest
// the decimal: the value from_chars gives. Anything else returns false and is left to it. Where
// double arithmetic is carried out in a wider format (FLT_EVAL_METHOD != 0) there is no such
// single rounding, and no fast path.
bool readShort(const char *first, const char *last, double &value)
{
#if FLT_EVAL_METHOD == 0
    const char *p = first;
    const bool negative = p != last && *p == '-';
    if (negative)
        ++p;
    std::uint64_t n = 0;
    int digits = 0;
    int decimals = 0;
    bool point = false;
    for (; p != last; ++p) {
        if (*p >= '0' && *p <= '9') {
            if (++digits > 19)
                return false;
            n = n * 10 + static_cast<std::uint64_t>(*p - '0');
            decimals += point ? 1 : 0;
        } else if (*p == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    if (digits == 0 || n > (std::uint64_t(1) << 53)
        || decimals >= static_cast<int>(exactPowersOf10.size()))
        return false;
    const double magnitude
        = static_cast<double>(n) / exactPowersOf10[static_cast<std::size_t>(decimals)];
    value = negative ? -magnitude : magnitude;
    return true;
#else
    (void)first;
    (void)last;
    (void)value;
    return false;
#endif
}

} // namespace

char *fixed(char *first, char *last, double value, int decimals)
{
    return std::to_chars(first, last, value, std::chars_format::fixed, decimals).ptr;
}

char *scientific(char *first, char *last, double value, int digits)
{
    return std::to_chars(first, last, value, std::chars_format::scientific, digits).ptr;
}

char *shortest(char *first, char *last, double value)
{
    return std::to_chars(first, last, value).ptr;
}

ReadStatus read(const char *first, const char *last, double &value)
{
    if (readShort(first, last, value))
        return ReadStatus::ok;
    const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ptr != last)
        return ReadStatus::invalid;
    if (ec == std::errc::result_out_of_range)
        return ReadStatus::outOfRange;
    return ec == std::errc() ? ReadStatus::ok : ReadStatus::invalid;
}

} // namespace halorin::decimal
