// SPDX-License-Identifier: MIT
// With the C++ library's floating-point <charconv>.
#include "numbers/decimal_conversion.h"

#include <charconv>

namespace halorin::decimal {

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
    const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ptr != last)
        return ReadStatus::invalid;
    if (ec == std::errc::result_out_of_range)
        return ReadStatus::outOfRange;
    return ec == std::errc() ? ReadStatus::ok : ReadStatus::invalid;
}

} // namespace halorin::decimal
