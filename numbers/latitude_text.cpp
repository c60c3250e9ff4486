// SPDX-License-Identifier: MIT
#include "numbers/latitude_text.h"

#include "numbers/decimal_conversion.h"

#include <cmath>

namespace halorin {

namespace {

// Parses a latitude by narrowing one string_view from both ends: outer blanks, hemisphere letter,
// then sign, until degrees and optional minutes remain. Both numbers go through decimal::read. The
// sign is applied last, so the range checks work on the magnitude.
bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::optional<double> readDecimal(std::string_view text)
{
    double value = 0;
    if (text.empty()
        || decimal::read(text.data(), text.data() + text.size(), value) != decimal::ReadStatus::ok)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<double> readLatitude(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    int hemisphere = 0; // 1 north, -1 south
    if (!text.empty()
        && (text.back() == 'N' || text.back() == 'n' || text.back() == 'S' || text.back() == 's')) {
        hemisphere = (text.back() == 'S' || text.back() == 's') ? -1 : 1;
        text.remove_suffix(1);
        while (!text.empty() && isBlank(text.back()))
            text.remove_suffix(1);
    }
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // A minus is refused with either letter, "-45 N" as well as "-45 S"; a plus may stand with
    // one.
    if (negative && hemisphere != 0)
        return std::nullopt;

    std::string_view degreesText = text;
    std::string_view minutesText;
    // A blank right after the sign leaves degreesText empty, so "- 45" is refused below.
    const auto blank = text.find_first_of(" \t");
    if (blank != std::string_view::npos) {
        degreesText = text.substr(0, blank);
        minutesText = text.substr(blank);
        while (!minutesText.empty() && isBlank(minutesText.front()))
            minutesText.remove_prefix(1);
    }
    // read() takes a '-' of its own: the sign was taken above.
    if (degreesText.empty() || degreesText.front() == '-')
        return std::nullopt;
    const auto degrees = readDecimal(degreesText);
    if (!degrees)
        return std::nullopt;
    double value = *degrees;
    if (!minutesText.empty()) {
        // A further blank stays inside minutesText and fails the read, so "25 27 30" is refused.
        const auto minutes = readDecimal(minutesText);
        // Whole degrees with minutes; the minutes a fraction of a degree.
        if (!minutes || *minutes < 0 || *minutes >= 60 || *degrees != std::floor(*degrees))
            return std::nullopt;
        value += *minutes / 60;
    }
    // Tested after the minutes are added: "90 0" passes, "90 30" makes 90.5 and is refused.
    if (value > 90)
        return std::nullopt;
    return (negative || hemisphere < 0) ? -value : value;
}

} // namespace halorin
