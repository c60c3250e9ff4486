// SPDX-License-Identifier: MIT
//
// libFuzzer target for the number texts. Each input is used twice:
//  - as a text, read with a point, a comma and U+00B7 as separator; what is accepted must be what
//    glibc's strtod reads from the same number, and a text must read alike under every separator
//    once the separators are swapped;
//  - its first 8 bytes as a double, written with formatValue and checked against the tests'
//    independent rounding of the double's exact decimal expansion, then read back.
// Any mismatch aborts, so the fuzzer keeps the input as a crash.
#include "numbers/number_text.h"

#include "tests/support/exact_rounding.h"
#include "tests/support/same_bits.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

using halorin::formatValue;
using halorin::parseValue;
using halorin::test_support::exactlyRoundedText;
using halorin::test_support::sameBits;

constexpr double largestReadable = 1.7e308;

[[noreturn]] void fail(const char *what, std::string_view text, char32_t separator)
{
    std::fprintf(stderr, "%s (separator U+%04X): \"", what, static_cast<unsigned>(separator));
    for (unsigned char c : text.substr(0, 200)) {
        if (c >= 0x20 && c < 0x7F)
            std::fputc(c, stderr);
        else
            std::fprintf(stderr, "\\x%02X", c);
    }
    std::fprintf(stderr, "\"%s\n", text.size() > 200 ? "..." : "");
    std::abort();
}

// A sentinel that no successful read can produce: a NaN with a payload.
double sentinel()
{
    const std::uint64_t bits = 0x7FF4'2424'2424'2424;
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

struct Reading
{
    bool ok;
    double value;
};

Reading read(std::string_view text, char32_t separator)
{
    double value = sentinel();
    const bool ok = parseValue(text, separator, value);
    if (!ok && !sameBits(value, sentinel()))
        fail("a failed read changed the value", text, separator);
    if (ok && !(std::isfinite(value) && std::fabs(value) <= largestReadable))
        fail("a read gave a value outside the readable range", text, separator);
    return {ok, value};
}

// What a text with '.' as separator should read as, judged with strtod. The accepted form is
// spaces, sign, digits, '.', digits, 'E' or 'e', sign, digits, spaces, with a digit or the
// separator in the mantissa; an exponent without digits counts as zero.
Reading expectedReading(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    for (char c : text) {
        if (!std::strchr("0123456789+-.eE", c) || c == '\0')
            return {false, 0};
    }
    std::string number(text);
    // An exponent marker without digits, optionally signed, is dropped.
    for (std::size_t cut : {std::size_t {1}, std::size_t {2}}) {
        if (number.size() < cut)
            break;
        const std::string tail = number.substr(number.size() - cut);
        if (tail == "e" || tail == "E"
            || (cut == 2 && (tail[0] == 'e' || tail[0] == 'E')
                && (tail[1] == '+' || tail[1] == '-'))) {
            // Only the first marker starts an exponent.
            if (number.find_first_of("eE") == number.size() - cut)
                number.resize(number.size() - cut);
            break;
        }
    }
    std::size_t p = 0;
    const bool negative = !number.empty() && number[0] == '-';
    if (!number.empty() && (number[0] == '+' || number[0] == '-'))
        ++p;
    // A mantissa of a lone separator reads as zero, with or without an exponent.
    if (p < number.size() && number[p] == '.'
        && (p + 1 == number.size() || !std::isdigit(static_cast<unsigned char>(number[p + 1])))) {
        std::string_view rest = std::string_view(number).substr(p + 1);
        if (rest.empty())
            return {true, negative ? -0.0 : 0.0};
        if (rest[0] != 'e' && rest[0] != 'E')
            return {false, 0};
        rest.remove_prefix(1);
        if (!rest.empty() && (rest[0] == '+' || rest[0] == '-'))
            rest.remove_prefix(1);
        if (rest.empty())
            return {false, 0}; // cannot happen: a bare marker was dropped above
        for (char c : rest) {
            if (!std::isdigit(static_cast<unsigned char>(c)))
                return {false, 0};
        }
        return {true, negative ? -0.0 : 0.0};
    }
    if (p == number.size()
        || !(std::isdigit(static_cast<unsigned char>(number[p])) || number[p] == '.'))
        return {false, 0};
    char *end = nullptr;
    const double value = std::strtod(number.c_str(), &end);
    if (end != number.c_str() + number.size())
        return {false, 0};
    if (!std::isfinite(value) || std::fabs(value) > largestReadable)
        return {false, 0};
    return {true, value};
}

// The text with its separator (as UTF-8 bytes) and '.' exchanged.
std::string swapSeparator(std::string_view text, std::string_view separator)
{
    std::string out;
    out.reserve(text.size() * 2);
    for (std::size_t i = 0; i < text.size();) {
        if (text.substr(i).starts_with(separator)) {
            out += '.';
            i += separator.size();
        } else if (text[i] == '.') {
            out += separator;
            ++i;
        } else {
            out += text[i++];
        }
    }
    return out;
}

void checkText(std::string_view text)
{
    const Reading point = read(text, U'.');
    const Reading expected = expectedReading(text);
    if (point.ok != expected.ok)
        fail(point.ok ? "accepted a text strtod does not read in full" : "refused a number", text,
             U'.');
    if (point.ok && !sameBits(point.value, expected.value))
        fail("read a different value than strtod", text, U'.');

    const struct
    {
        char32_t code;
        std::string_view bytes;
    } others[] = {{U',', ","}, {U'\u00B7', "\xC2\xB7"}};
    for (const auto &other : others) {
        // With the separators exchanged, the text reads as the point version does.
        const std::string swapped = swapSeparator(text, other.bytes);
        const Reading r = read(swapped, other.code);
        if (r.ok != point.ok || (r.ok && !sameBits(r.value, point.value)))
            fail("reads differently from the same text with a point", swapped, other.code);
    }
}

void checkValue(double value)
{
    const struct
    {
        char32_t code;
        std::string_view bytes;
    } separators[] = {{U'.', "."}, {U',', ","}, {U'\u00B7', "\xC2\xB7"}};
    if (!std::isfinite(value)) {
        const std::string text = formatValue(value, U'.');
        if (text != (std::isnan(value) ? "NAN" : value < 0 ? "-INF" : "INF"))
            fail("wrong text for a non-finite value", text, U'.');
        return;
    }
    const std::string expected = exactlyRoundedText(value, ".");
    for (const auto &separator : separators) {
        const std::string text = formatValue(value, separator.code);
        if (text != swapSeparator(expected, separator.bytes))
            fail("formatValue differs from the exact rounding", text, separator.code);
        // The value shown: the double nearest the decimal text.
        const std::string pointText = swapSeparator(text, separator.bytes);
        const double shown = std::strtod(pointText.c_str(), nullptr);
        const Reading r = read(text, separator.code);
        if (std::fabs(shown) > largestReadable) {
            // Known and documented: from 1.70000000001E308 up the text is written but not read.
            if (r.ok)
                fail("read a text above 1.7E308", text, separator.code);
            continue;
        }
        if (!r.ok || !sameBits(r.value, shown))
            fail("a written text does not read back to the value shown", text, separator.code);
        if (formatValue(r.value, separator.code) != text)
            fail("the value read back is written differently", text, separator.code);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    checkText(std::string_view(reinterpret_cast<const char *>(data), size));
    if (size >= sizeof(double)) {
        double value;
        std::memcpy(&value, data, sizeof value);
        checkValue(value);
    }
    return 0;
}
