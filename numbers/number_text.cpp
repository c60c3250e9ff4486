// SPDX-License-Identifier: MIT
#include "numbers/number_text.h"

#include "equations/bit_cast.h"
#include "numbers/decimal_conversion.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <system_error>

namespace halorin {

namespace {

constexpr int maxDecimals = 6;
constexpr int maxSignificant = 12;
constexpr std::uint64_t scientificFrom = 1'000'000'000'000; // 10^12
constexpr double largestReadable = 1.7e308;

constexpr std::array<std::uint64_t, 23> powersOf5 = [] {
    std::array<std::uint64_t, 23> powers {};
    std::uint64_t p = 1;
    for (auto &power : powers) {
        power = p;
        p *= 5;
    }
    return powers;
}();

constexpr std::array<std::uint64_t, 7> powersOf10 = {1, 10, 100, 1000, 10000, 100000, 1000000};

struct Utf8Char
{
    char bytes[4];
    std::size_t size;
};

Utf8Char encodeUtf8(char32_t c)
{
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        c = 0xFFFD;
    if (c < 0x80)
        return {{static_cast<char>(c)}, 1};
    if (c < 0x800)
        return {{static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))}, 2};
    if (c < 0x10000) {
        return {{static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                 static_cast<char>(0x80 | (c & 0x3F))},
                3};
    }
    return {{static_cast<char>(0xF0 | (c >> 18)), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
             static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))},
            4};
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int digitCount(std::uint64_t n)
{
    int count = 1;
    while (n >= 10) {
        n /= 10;
        ++count;
    }
    return count;
}

// A decimal number digits × 10^exponent.
struct Decimal
{
    std::uint64_t digits;
    int exponent;
};

// Reads the digits of a decimal::fixed or decimal::scientific text, skipping its '.', into one
// integer.
std::uint64_t digitsOf(const char *first, const char *last)
{
    std::uint64_t n = 0;
    for (; first != last; ++first) {
        if (isDigit(*first))
            n = n * 10 + static_cast<std::uint64_t>(*first - '0');
    }
    return n;
}

// Rounds a finite, positive magnitude half away from zero to at most 12 significant digits and at
// most 6 decimals.
// Those round to nearest, but not exact ties away from zero (they pick the even digit),
// so ties are found and rounded here.
// With a = m·2^k, m odd, a lies exactly halfway between two multiples of 10^-q when 2·a·10^q is
// an odd integer, that is when m·5^q·2^(k+1+q) is odd (q >= 0) or m·2^(k+1-p)/5^p is odd
// (q = -p < 0). Both need k = -(q+1); the second also needs 5^p to divide m, so p <= 22.
Decimal roundMagnitude(double a)
{
    const auto bits = halorin::bitCast<std::uint64_t>(a);
    const auto biasedExponent = static_cast<int>(bits >> 52);
    std::uint64_t m = bits & ((std::uint64_t(1) << 52) - 1);
    int k = -1074;
    if (biasedExponent != 0) {
        m |= std::uint64_t(1) << 52;
        k = biasedExponent - 1075;
    }
    const int trailingZeros = std::countr_zero(m);
    m >>= trailingZeros;
    k += trailingZeros;

    char buffer[64];
    if (a < static_cast<double>(scientificFrom)) {
        int decimals = maxDecimals;
        // Below 10^6 there are at most six integer digits, and so six decimals.
        if (a >= 1e6) {
            const int integerDigits = digitCount(static_cast<std::uint64_t>(a));
            decimals = std::min(maxDecimals, maxSignificant - integerDigits);
        }
#ifdef __SIZEOF_INT128__
        // a·10^decimals = m·5^decimals·2^(k+decimals) exactly, below 10^12 and so within 64 bits
        // when the power of two is whole; otherwise m·5^decimals < 2^53·5^6 < 2^67 is shifted
        // right with half of its last bit added: rounding half away from zero, ties included, in
        // integers. The same digits as the correctly rounded text below, without a text.
        __extension__ using Uint128 = unsigned __int128;
        const int shift = k + decimals;
        const Uint128 scaled = static_cast<Uint128>(m) * powersOf5[decimals];
        if (shift >= 0)
            return {static_cast<std::uint64_t>(scaled << shift), -decimals};
        if (-shift >= 68) // a·10^decimals < 2^67·2^-68: below one half
            return {0, -decimals};
        const Uint128 half = Uint128(1) << (-shift - 1);
        return {static_cast<std::uint64_t>((scaled + half) >> -shift), -decimals};
#else
        // A tie needs k = -(decimals+1) >= -7, so m·5^decimals = 2·a·10^decimals < 2·10^12.
        if (k == -(decimals + 1))
            return {(m * powersOf5[decimals] + 1) / 2, -decimals};
        const char *const end = decimal::fixed(buffer, buffer + sizeof buffer, a, decimals);
        return {digitsOf(buffer, end), -decimals};
#endif
    }

    // From 10^12 on the last kept digit is 10^p with p = exponent - 11 >= 1. A tie there means
    // p = k + 1 and a = 5·j·10^k with j = m / 5^(k+1) odd, where 5·j has exactly 13 digits.
    if (k >= 0 && k + 1 < static_cast<int>(powersOf5.size()) && m % powersOf5[k + 1] == 0) {
        const std::uint64_t j = m / powersOf5[k + 1];
        if (5 * j >= scientificFrom && 5 * j < 10 * scientificFrom)
            return {(j + 1) / 2, k + 1};
    }
    char *const end = decimal::scientific(buffer, buffer + sizeof buffer, a, maxSignificant - 1);
    // The text is "d.ddddddddddde+XX".
    const char *e = std::find(buffer, end, 'e');
    int exponent = 0;
    std::from_chars(e + 2, end, exponent);
    if (e[1] == '-')
        exponent = -exponent;
    return {digitsOf(buffer, e), exponent - (maxSignificant - 1)};
}

// Writes all four bytes, a single store, and steps over those of the separator; the text has
// room, and what follows overwrites the rest.
char *writeSeparator(char *out, const Utf8Char &separator)
{
    std::memcpy(out, separator.bytes, sizeof separator.bytes);
    return out + separator.size;
}

// "00" to "99": decimals written two at a time.
constexpr std::array<char, 200> digitPairs = [] {
    std::array<char, 200> pairs {};
    for (int i = 0; i < 100; ++i) {
        pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// The six digits of fraction < 10^6, leading zeros included.
static_assert(maxDecimals == 6);
char *writeSixDigits(char *out, std::uint32_t fraction)
{
    const std::uint32_t low = fraction % 10000;
    std::memcpy(out, &digitPairs[2 * (fraction / 10000)], 2);
    std::memcpy(out + 2, &digitPairs[2 * (low / 100)], 2);
    std::memcpy(out + 4, &digitPairs[2 * (low % 100)], 2);
    return out + 6;
}

// Where the pieces of a number lie in its text, as offsets.
struct NumberParts
{
    bool negative = false;
    std::size_t integerBegin = 0;
    std::size_t integerEnd = 0;
    bool hasSeparator = false;
    std::size_t fractionBegin = 0;
    std::size_t fractionEnd = 0;
    // From 'E' to the last exponent digit; empty when the exponent has no digits, since that
    // counts as zero.
    std::size_t exponentBegin = 0;
    std::size_t exponentEnd = 0;
};

// Matches text against the grammar: spaces, sign, digits, separator and digits, 'E' or 'e' with
// sign and digits, spaces; the mantissa needs a digit or the separator.
bool splitNumber(std::string_view text, std::string_view separator, NumberParts &parts)
{
    const char *const s = text.data();
    std::size_t i = 0;
    std::size_t end = text.size();
    while (i < end && s[i] == ' ')
        ++i;
    while (end > i && s[end - 1] == ' ')
        --end;

    if (i < end && (s[i] == '+' || s[i] == '-')) {
        parts.negative = s[i] == '-';
        ++i;
    }
    parts.integerBegin = i;
    while (i < end && isDigit(s[i]))
        ++i;
    parts.integerEnd = i;
    parts.fractionBegin = i;
    if (text.substr(i, end - i).starts_with(separator)) {
        parts.hasSeparator = true;
        i += separator.size();
        parts.fractionBegin = i;
        while (i < end && isDigit(s[i]))
            ++i;
    }
    parts.fractionEnd = i;
    if (parts.integerEnd == parts.integerBegin && !parts.hasSeparator)
        return false;

    parts.exponentBegin = i;
    parts.exponentEnd = i;
    if (i < end && (s[i] == 'E' || s[i] == 'e')) {
        ++i;
        if (i < end && (s[i] == '+' || s[i] == '-'))
            ++i;
        const std::size_t exponentDigits = i;
        while (i < end && isDigit(s[i]))
            ++i;
        if (i > exponentDigits)
            parts.exponentEnd = i;
    }
    return i == end;
}

// Tells overflow from underflow, which decimal::read reports alike, for a text with a non-zero
// mantissa: the power of ten of the leading non-zero digit plus the exponent is >= 308 for one
// and <= -324 for the other. The exponent saturates at 10^18, far beyond any text length, so the
// sign of the sum stays right.
bool overflows(std::string_view text, const NumberParts &parts)
{
    const char *const s = text.data();
    long long leading = 0;
    std::size_t p = parts.integerBegin;
    while (p < parts.integerEnd && s[p] == '0')
        ++p;
    if (p < parts.integerEnd) {
        leading = static_cast<long long>(parts.integerEnd - p) - 1;
    } else {
        p = parts.fractionBegin;
        while (p < parts.fractionEnd && s[p] == '0')
            ++p;
        leading = -static_cast<long long>(p - parts.fractionBegin) - 1;
    }
    long long exponent = 0;
    bool negativeExponent = false;
    for (p = parts.exponentBegin + 1; p < parts.exponentEnd; ++p) {
        if (s[p] == '-')
            negativeExponent = true;
        else if (isDigit(s[p]) && exponent < 100'000'000'000'000'000)
            exponent = exponent * 10 + (s[p] - '0');
    }
    return leading + (negativeExponent ? -exponent : exponent) > 0;
}

} // namespace

char *writeValue(char *text, double value, char32_t decimalSeparator)
{
    if (!std::isfinite(value)) {
        const std::string_view word = std::isnan(value) ? "NAN" : value < 0 ? "-INF" : "INF";
        return std::copy(word.begin(), word.end(), text);
    }

    const Utf8Char separator = decimalSeparator < 0x80
        ? Utf8Char {{static_cast<char>(decimalSeparator)}, 1}
        : encodeUtf8(decimalSeparator);
    Decimal rounded {0, 0};
    if (value != 0)
        rounded = roundMagnitude(std::fabs(value));

    // Sign, 12 digits, a separator of up to 4 bytes and 6 decimals; or sign, 12 digits, separator,
    // 'E' and 4 exponent characters: at most 24 bytes.
    char *out = text;
    if (rounded.digits != 0 && std::signbit(value))
        *out++ = '-';

    const bool scientific
        = rounded.exponent > 0 || (rounded.exponent == 0 && rounded.digits >= scientificFrom);
    if (!scientific) {
        // In millionths the value stays below 10^18, within 64 bits.
        const std::uint64_t micros = rounded.digits * powersOf10[maxDecimals + rounded.exponent];
        out = std::to_chars(out, text + maxValueText, micros / 1'000'000).ptr;
        out = writeSeparator(out, separator);
        return writeSixDigits(out, static_cast<std::uint32_t>(micros % 1'000'000));
    }

    std::uint64_t digits = rounded.digits;
    int exponent = rounded.exponent;
    while (digits % 10 == 0) {
        digits /= 10;
        ++exponent;
    }
    char digitText[24] = {};
    char *const digitEnd = std::to_chars(digitText, digitText + sizeof digitText, digits).ptr;
    const auto count = static_cast<int>(digitEnd - digitText);
    *out++ = digitText[0];
    if (count > 1) {
        out = writeSeparator(out, separator);
        out = std::copy(digitText + 1, digitEnd, out);
    }
    *out++ = 'E';
    return std::to_chars(out, text + maxValueText, exponent + count - 1).ptr;
}

std::string formatValue(double value, char32_t decimalSeparator)
{
    char text[maxValueText];
    return std::string(text, writeValue(text, value, decimalSeparator));
}

bool parseValue(std::string_view text, char32_t decimalSeparator, double &value) noexcept
{
    const Utf8Char separatorChar = encodeUtf8(decimalSeparator);
    const std::string_view separator(separatorChar.bytes, separatorChar.size);
    NumberParts parts;
    if (!splitNumber(text, separator, parts))
        return false;
    const bool hasMantissaDigits
        = parts.integerEnd > parts.integerBegin || parts.fractionEnd > parts.fractionBegin;
    if (!hasMantissaDigits) {
        value = parts.negative ? -0.0 : 0.0;
        return true;
    }

    // decimal::read wants '.' and no '+'. With a '.' separator the text can be read in place;
    // otherwise a copy is made, on the stack for field-sized texts.
    const char *const s = text.data();
    const std::size_t exponentLength = parts.exponentEnd - parts.exponentBegin;
    const char *first;
    const char *last;
    char small[128];
    std::unique_ptr<char[]> large;
    if (separator == ".") {
        first = s + (parts.negative ? parts.integerBegin - 1 : parts.integerBegin);
        last = s + (exponentLength != 0 ? parts.exponentEnd : parts.fractionEnd);
    } else {
        const std::size_t length = (parts.negative ? 1 : 0)
            + (parts.integerEnd - parts.integerBegin) + (parts.hasSeparator ? 1 : 0)
            + (parts.fractionEnd - parts.fractionBegin) + exponentLength;
        char *copy = small;
        if (length > sizeof small) {
            large.reset(new (std::nothrow) char[length]);
            if (!large)
                return false;
            copy = large.get();
        }
        char *out = copy;
        if (parts.negative)
            *out++ = '-';
        out = std::copy(s + parts.integerBegin, s + parts.integerEnd, out);
        if (parts.hasSeparator)
            *out++ = '.';
        out = std::copy(s + parts.fractionBegin, s + parts.fractionEnd, out);
        out = std::copy(s + parts.exponentBegin, s + parts.exponentEnd, out);
        first = copy;
        last = out;
    }

    double result = 0;
    const decimal::ReadStatus status = decimal::read(first, last, result);
    if (status == decimal::ReadStatus::outOfRange) {
        if (overflows(text, parts))
            return false;
        value = parts.negative ? -0.0 : 0.0;
        return true;
    }
    if (status != decimal::ReadStatus::ok)
        return false;
    if (result > largestReadable || result < -largestReadable)
        return false;
    value = result;
    return true;
}

} // namespace halorin
