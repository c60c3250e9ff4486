// SPDX-License-Identifier: MIT
// With the C library's printf and strtod, for C++ libraries without floating-point <charconv>.
// Only built where the C library is musl (emscripten): its conversions are exact and its
// locale's point is always '.'.
#include "numbers/decimal_conversion.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace halorin::decimal {

namespace {

char *print(char *first, char *last, const char *format, int precision, double value)
{
    const int size
        = std::snprintf(first, static_cast<std::size_t>(last - first), format, precision, value);
    return size < 0 || size >= last - first ? last : first + size;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// from_chars's general format: [-]digits[.digits][(e|E)[+|-]digits], at least one mantissa digit.
bool isDecimal(const char *p, const char *last, bool &nonZero)
{
    nonZero = false;
    if (p != last && *p == '-')
        ++p;
    int digits = 0;
    for (; p != last && isDigit(*p); ++p, ++digits)
        nonZero = nonZero || *p != '0';
    if (p != last && *p == '.')
        for (++p; p != last && isDigit(*p); ++p, ++digits)
            nonZero = nonZero || *p != '0';
    if (digits == 0)
        return false;
    if (p != last && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p != last && (*p == '+' || *p == '-'))
            ++p;
        if (p == last || !isDigit(*p))
            return false;
        while (p != last && isDigit(*p))
            ++p;
    }
    return p == last;
}

} // namespace

char *fixed(char *first, char *last, double value, int decimals)
{
    return print(first, last, "%.*f", decimals, value);
}

char *scientific(char *first, char *last, double value, int digits)
{
    return print(first, last, "%.*e", digits, value);
}

// printf has no shortest form: the first precision whose text reads back is it; 17 always does.
char *shortest(char *first, char *last, double value)
{
    char *end = last;
    for (int precision = 1; precision <= 17; ++precision) {
        end = print(first, last, "%.*g", precision, value);
        if (end != last && std::strtod(std::string(first, end).c_str(), nullptr) == value)
            break;
    }
    return end;
}

ReadStatus read(const char *first, const char *last, double &value)
{
    bool nonZero = false;
    if (!isDecimal(first, last, nonZero))
        return ReadStatus::invalid;
    const std::string text(first, last); // strtod wants a terminated string
    const double result = std::strtod(text.c_str(), nullptr);
    if (std::isinf(result) || (result == 0 && nonZero))
        return ReadStatus::outOfRange;
    value = result;
    return ReadStatus::ok;
}

} // namespace halorin::decimal
