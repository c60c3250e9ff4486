// SPDX-License-Identifier: MIT
#include "tests/support/exact_rounding.h"

#include "numbers/decimal_conversion.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>

namespace halorin::test_support {

std::string exactlyRoundedText(double value, std::string_view separator)
{
    std::string zero = "0";
    zero.append(separator).append("000000");
    if (value == 0)
        return zero;
    // No double's expansion has more than 767 significant digits: with 800, it is written with
    // every one of them, then zeros.
    char buffer[820];
    const char *const written
        = decimal::scientific(buffer, buffer + sizeof buffer, std::fabs(value), 800);
    const std::string_view expansion(buffer, static_cast<std::size_t>(written - buffer));
    const std::size_t e = expansion.find('e');
    const std::string digits
        = std::string(1, expansion[0]) + std::string(expansion.substr(2, e - 2));
    int exponent = 0; // of the first digit
    std::from_chars(expansion.data() + e + 2, expansion.data() + expansion.size(), exponent);
    if (expansion[e + 1] == '-')
        exponent = -exponent;

    const int last = std::max(-6, exponent - 11); // the power of ten of the last kept digit
    const int kept = exponent - last + 1; // digits kept, none or fewer when below 10^-6
    std::string k = "0";
    bool roundUp = false;
    if (kept > 0) {
        k = digits.substr(0, static_cast<std::size_t>(kept));
        roundUp = digits[static_cast<std::size_t>(kept)] >= '5';
    } else {
        roundUp = kept == 0 && digits[0] >= '5';
    }
    // The expansion is exact, so a 5 at the first dropped digit means at least half.
    if (roundUp) {
        std::size_t i = k.size();
        while (i > 0 && k[i - 1] == '9')
            k[--i] = '0';
        if (i == 0)
            k.insert(k.begin(), '1');
        else
            ++k[i - 1];
    }
    k.erase(0, std::min(k.find_first_not_of('0'), k.size() - 1));
    if (k == "0")
        return zero;

    const std::string sign = value < 0 ? "-" : "";
    // The rounded value is k * 10^last.
    const int magnitude = static_cast<int>(k.size()) - 1 + last;
    if (magnitude < 12) {
        std::string millionths = k + std::string(static_cast<std::size_t>(last + 6), '0');
        if (millionths.size() < 7)
            millionths.insert(0, 7 - millionths.size(), '0');
        const std::size_t point = millionths.size() - 6;
        return sign + millionths.substr(0, point) + std::string(separator)
            + millionths.substr(point);
    }
    k.erase(k.find_last_not_of('0') + 1);
    std::string text = sign + k.substr(0, 1);
    if (k.size() > 1)
        text += std::string(separator) + k.substr(1);
    return text + "E" + std::to_string(magnitude);
}

} // namespace halorin::test_support
