// SPDX-License-Identifier: MIT
#include "numbers/number_text.h"

#include "equations/bit_cast.h"
#include "tests/support/exact_rounding.h"
#include "tests/support/same_bits_assertion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ios>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

using halorin::formatValue;
using halorin::parseValue;
using halorin::test_support::bitsMatch;
using halorin::test_support::exactlyRoundedText;

namespace {

constexpr char32_t kMiddleDot = U'\u00B7';
constexpr double kSentinel = -12345.678;

struct Separator
{
    char32_t code;
    std::string utf8;
};

const Separator kSeparators[] = {{U'.', "."}, {U',', ","}, {kMiddleDot, "\xC2\xB7"}};

// Rewrites a text written with '.' as the separator (and ',' as "the other one") for another
// separator: with ',' the two swap, with any other separator '.' is replaced and ',' stays.
std::string withSeparator(std::string_view dotText, const Separator &separator)
{
    std::string text;
    for (const char c : dotText) {
        if (c == '.')
            text += separator.utf8;
        else if (c == ',' && separator.code == U',')
            text += '.';
        else
            text += c;
    }
    return text;
}

// The double nearest a text formatValue wrote with '.', from exact arithmetic where that is
// possible: at most 13 significant digits (below 2^53) divided or multiplied by a power of ten up
// to 10^22, both exact doubles, so the one IEEE operation rounds correctly. Elsewhere strtod.
double nearestDouble(const std::string &dotText)
{
    std::string digits;
    long exponent = 0;
    const std::size_t e = dotText.find('E');
    const std::string mantissa = dotText.substr(0, e);
    if (e != std::string::npos)
        std::from_chars(dotText.data() + e + 1, dotText.data() + dotText.size(), exponent);
    const std::size_t point = mantissa.find('.');
    for (const char c : mantissa) {
        if (c >= '0' && c <= '9')
            digits += c;
    }
    if (point != std::string::npos)
        exponent -= static_cast<long>(mantissa.size() - point - 1);
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
        ++exponent;
    }
    const bool negative = dotText[0] == '-';
    if (digits.size() <= 13 && exponent >= -22 && exponent <= 22) {
        std::uint64_t integer = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), integer);
        const auto n = static_cast<double>(integer);
        double power = 1;
        for (long i = 0; i < std::labs(exponent); ++i)
            power *= 10;
        const double magnitude = exponent < 0 ? n / power : n * power;
        return negative ? -magnitude : magnitude;
    }
    // The C library's correctly rounded reading; this program never sets its locale.
    return std::strtod(dotText.c_str(), nullptr);
}

TEST(NumberText, HeaderExamples)
{
    struct FormatCase
    {
        double value;
        char32_t separator;
        std::string_view text;
    };
    const FormatCase formats[] = {
        {30, U'.', "30.000000"},
        {-9.742, U'.', "-9.742000"},
        {0.0005, U'.', "0.000500"},
        {1234567.1234567, U'.', "1234567.123460"},
        {0.0078125, U'.', "0.007813"},
        {-0.0, U'.', "0.000000"},
        {999999999999.5, U'.', "1E12"},
        {1.5e13, U'.', "1.5E13"},
        {-1234567890123.0, U',', "-1,23456789012E12"},
        {30, kMiddleDot, "30\u00B7000000"},
    };
    for (const auto &c : formats)
        EXPECT_EQ(formatValue(c.value, c.separator), c.text) << c.value;

    struct ParseCase
    {
        std::string_view text;
        char32_t separator;
        bool ok;
        double value;
    };
    const ParseCase parses[] = {
        {" -9,742 ", U',', true, -9.742},
        {"1.5E13", U'.', true, 1.5e13},
        {",", U',', true, 0},
        {"5e+", U'.', true, 5},
        {"1E-400", U'.', true, 0},
        {"1.7E308", U'.', true, 1.7e308},
        {"1.8E308", U'.', false, 0},
        {"1.5", U',', false, 0},
        {"1,000.5", U'.', false, 0},
        {"E5", U'.', false, 0},
        {"-", U'.', false, 0},
    };
    for (const auto &c : parses) {
        double value = kSentinel;
        EXPECT_EQ(parseValue(c.text, c.separator, value), c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : kSentinel) << c.text;
    }
}

TEST(NumberText, FormatTable)
{
    // Expected texts use '.'; each row is checked with '.', ',' and U+00B7.
    struct Case
    {
        double value;
        std::string_view text;
    };
    const Case cases[] = {
        // Plain fixed texts.
        {0, "0.000000"},
        {1, "1.000000"},
        {-1, "-1.000000"},
        {0.1, "0.100000"},
        {35, "35.000000"},
        {1727.831764, "1727.831764"},
        {123456789.123456789, "123456789.123000"},
        {999999999999.4, "999999999999.000000"},
        // Exact ties go away from zero, at 6 decimals and at 12 significant digits.
        {0.0078125, "0.007813"},
        {-0.0078125, "-0.007813"},
        {0.5, "0.500000"},
        {1234567.015625, "1234567.015630"},
        {12345678.03125, "12345678.031300"},
        {100000000000.5, "100000000001.000000"},
        {-100000000000.5, "-100000000001.000000"},
        // Not ties: the exact binary value lies on one side.
        {0.1234565, "0.123456"},
        {0.9999995, "1.000000"},
        {999999.9999995, "999999.999999"},
        {1.0000015, "1.000001"},
        {9999999.9999996, "10000000.000000"},
        {5e-7, "0.000000"},
        {0x1.0c6f7a0b5ed8ep-21, "0.000001"}, // the double just above 5e-7
        // Zero, with no sign however it was reached.
        {-0.0, "0.000000"},
        {1e-300, "0.000000"},
        {-4e-7, "0.000000"},
        {-5e-7, "0.000000"},
        {std::numeric_limits<double>::denorm_min(), "0.000000"},
        {-std::numeric_limits<double>::denorm_min(), "0.000000"},
        // The switch to scientific notation at 10^12, after rounding.
        {999999999999.5, "1E12"},
        {-999999999999.5, "-1E12"},
        {1e12, "1E12"},
        {1000000000000.5, "1E12"},
        {1234567890123, "1.23456789012E12"},
        {1000000000005, "1.00000000001E12"},
        {-2000000000025, "-2.00000000003E12"},
        {9999999999995, "1E13"},
        {1.000000000005e17, "1.00000000001E17"},
        {1.5e13, "1.5E13"},
        {-1.5e13, "-1.5E13"},
        {1e23, "1E23"},
        {6.02214076e23, "6.02214076E23"},
        {1e100, "1E100"},
        {1.7e308, "1.7E308"},
        {DBL_MAX, "1.79769313486E308"},
        {-DBL_MAX, "-1.79769313486E308"},
    };
    for (const auto &separator : kSeparators) {
        for (const auto &c : cases) {
            EXPECT_EQ(formatValue(c.value, separator.code), withSeparator(c.text, separator))
                << c.text;
        }
    }
}

TEST(NumberText, FormatNonFinite)
{
    EXPECT_EQ(formatValue(std::numeric_limits<double>::quiet_NaN(), U'.'), "NAN");
    EXPECT_EQ(formatValue(-std::numeric_limits<double>::quiet_NaN(), U'.'), "NAN");
    EXPECT_EQ(formatValue(std::numeric_limits<double>::infinity(), U','), "INF");
    EXPECT_EQ(formatValue(-std::numeric_limits<double>::infinity(), U','), "-INF");
}

TEST(NumberText, SeparatorsBeyondLatin1AreUtf8)
{
    EXPECT_EQ(formatValue(1.5, U'\u066B'), "1\u066B500000");
    EXPECT_EQ(formatValue(1.5, char32_t(0xD800)), "1\uFFFD500000");
    double value = 0;
    EXPECT_TRUE(parseValue("2\u066B25", U'\u066B', value));
    EXPECT_EQ(value, 2.25);
}

TEST(NumberText, FormatMatchesExactReference)
{
    std::mt19937_64 random(20240611);
    std::vector<double> values;

    // Random magnitudes over the whole range, each decade alike.
    std::uniform_real_distribution<double> unit(1.0, 10.0);
    std::uniform_int_distribution<int> decade(-9, 308);
    for (int i = 0; i < 3000; ++i) {
        const double v = unit(random) * std::pow(10.0, decade(random));
        if (std::isfinite(v))
            values.push_back(i % 2 ? -v : v);
    }
    // Random bit patterns.
    for (int i = 0; i < 1000; ++i) {
        const double v = halorin::bitCast<double>(random());
        if (std::isfinite(v))
            values.push_back(v);
    }
    // Exact ties at the last kept digit, and their neighbours: k·2^-(q+1) rounds at q decimals,
    // which is where values with 12 - q integer digits (q < 6) or below 10^6 (q = 6) round.
    for (int decimals = 0; decimals <= 6; ++decimals) {
        const double scale = std::ldexp(1.0, -(decimals + 1));
        const double low = decimals == 6 ? 0 : std::pow(10.0, 11 - decimals);
        const double high = decimals == 6 ? 1e6 : std::pow(10.0, 12 - decimals);
        std::uniform_real_distribution<double> range(low, high);
        for (int i = 0; i < 300; ++i) {
            const double tie = (2 * std::floor(range(random) / scale / 2) + 1) * scale;
            values.push_back(tie);
            values.push_back(std::nextafter(tie, 0.0));
            values.push_back(std::nextafter(tie, 2 * high));
        }
    }
    // Ties at 12 significant digits from 10^12 on: 5·j·10^k with j odd and 5·j of 13 digits,
    // exact doubles for k <= 5.
    std::uint64_t powerOf5 = 1;
    for (int k = 0; k <= 5; ++k) {
        powerOf5 *= 5; // 5^(k+1): j·5^(k+1) must stay below 2^53
        const std::uint64_t jLimit
            = std::min<std::uint64_t>(2'000'000'000'000, (std::uint64_t(1) << 53) / powerOf5);
        std::uniform_int_distribution<std::uint64_t> half(100'000'000'000, (jLimit - 1) / 2 - 1);
        for (int i = 0; i < 200; ++i) {
            const std::uint64_t j = 2 * half(random) + 1;
            const double tie = static_cast<double>(5 * j) * std::pow(10.0, k);
            values.push_back(tie);
            values.push_back(-std::nextafter(tie, 0.0));
            values.push_back(std::nextafter(tie, DBL_MAX));
            // The same shape with 12 or 14 digits is no tie at the twelfth digit.
            values.push_back(static_cast<double>(5 * ((j / 10) | 1)) * std::pow(10.0, k + 1));
            values.push_back(static_cast<double>(5 * (j * 10 + 1)) * std::pow(10.0, k));
        }
    }
    // Values whose shortest decimal form ends in 5 at the rounding digit, but whose binary
    // value sits on either side of it.
    std::uniform_int_distribution<long> millions(0, 9'999'999);
    for (int i = 0; i < 1000; ++i)
        values.push_back(static_cast<double>(millions(random)) / 1e7 + 0.00000005);

    for (const double v : values) {
        ASSERT_EQ(formatValue(v, U'.'), exactlyRoundedText(v, ".")) << std::hexfloat << v;
        ASSERT_EQ(formatValue(v, kMiddleDot), exactlyRoundedText(v, "\xC2\xB7"))
            << std::hexfloat << v;
    }
}

TEST(NumberText, ParseTable)
{
    // Texts use '.' as the separator and ',' as the other one; each row is checked with '.',
    // ',' (the two swapped) and U+00B7 (',' still foreign).
    struct Case
    {
        std::string text;
        bool ok;
        double value;
    };
    const double tiny = std::numeric_limits<double>::denorm_min();
    const std::string zeros(400, '0');
    const std::vector<Case> cases = {
        // Accepted forms.
        {"0", true, 0},
        {"5", true, 5},
        {"007", true, 7},
        {"+5", true, 5},
        {"-5", true, -5},
        {"  12.5   ", true, 12.5},
        {".5", true, 0.5},
        {"-.5", true, -0.5},
        {"5.", true, 5},
        {"1.5E13", true, 1.5e13},
        {"1.5e13", true, 1.5e13},
        {"1.5E+13", true, 1.5e13},
        {"-1.5E-3", true, -0.0015},
        {"100000E-5", true, 1},
        {"-9.742000", true, -9.742},
        // Short decimals are n / 10^f, one correctly rounded division while n <= 2^53 and
        // f <= 22; beyond either the general reading, to the same nearest double.
        {"0.3", true, 0.3},
        {"-1234.5678", true, -1234.5678},
        {"9007199254740992", true, 9007199254740992.0},
        {"9007199254740993", true, 9007199254740993.0},
        {"900719925474099.3", true, 900719925474099.3},
        {"900719925474099.5", true, 900719925474099.5},
        {"1234567890.123456789", true, 1234567890.123456789},
        {"6440186562.48137285", true, 6440186562.48137285}, // n / 10^f would be a unit off
        {"12345678901234567890", true, 12345678901234567890.0},
        {"0.0000000000000000000001", true, 1e-22},
        {"0.00000000000000000000001", true, 1e-23},
        {"0.00000006458800775479450", true, 6.45880077547945e-08}, // n / 10^23 would be off
        {"0.00000000000000000000012", true, 1.2e-22},
        // A lone separator is zero, and so is an exponent without digits.
        {".", true, 0},
        {" . ", true, 0},
        {"-.", true, -0.0},
        {"+.", true, 0},
        {".E5", true, 0},
        {"-0", true, -0.0},
        {"5E", true, 5},
        {"5e+", true, 5},
        {"5E-", true, 5},
        {"5.E", true, 5},
        // Limits.
        {"1.7E308", true, 1.7e308},
        {"-1.7E308", true, -1.7e308},
        {"1.70000000000000003E308", true, 1.7e308}, // above 1.7 × 10^308, the same double
        {"1E308", true, 1e308},
        {"1E-400", true, 0},
        {"-1E-400", true, -0.0},
        {"4.9406564584124654E-324", true, tiny},
        {"3E-324", true, tiny},
        {"2.4703282292062328E-324", true, tiny}, // just above half the smallest subnormal
        {"2.4703282292062327E-324", true, 0}, // just below it
        {"2.2250738585072014E-308", true, DBL_MIN},
        {"0." + zeros + "1", true, 0},
        {"1" + zeros + "E-400", true, 1},
        {"0E99999999999", true, 0},
        {"0E99999999999999999999999", true, 0},
        {"-0.0E99999999999999999999999", true, -0.0},
        {"1E-999999999999", true, 0},
        {"1E-99999999999999999999999", true, 0},
        // Rejected forms.
        {"", false, 0},
        {"   ", false, 0},
        {"-", false, 0},
        {"+", false, 0},
        {" - ", false, 0},
        {"E", false, 0},
        {"e", false, 0},
        {"E5", false, 0},
        {"-E5", false, 0},
        {"1..5", false, 0},
        {"1.5.", false, 0},
        {"..", false, 0},
        {"1,5", false, 0},
        {",", false, 0},
        {"1,000", false, 0},
        {"1,000.5", false, 0},
        {"1 000", false, 0},
        {"1E5.5", false, 0},
        {"1E5E5", false, 0},
        {"1E+-5", false, 0},
        {"1e 5", false, 0},
        {"1 e5", false, 0},
        {"--1", false, 0},
        {"+-1", false, 0},
        {"1-", false, 0},
        {"1a", false, 0},
        {"abc", false, 0},
        {"0x10", false, 0},
        {"inf", false, 0},
        {"nan", false, 0},
        {"\t1", false, 0},
        {"1\t", false, 0},
        {"1\n", false, 0},
        {"\u00A01", false, 0}, // no-break space
        {"1\xC2", false, 0}, // the first byte of U+00B7 alone
        {std::string("1\0", 2), false, 0},
        {"1.8E308", false, 0},
        {"-1.8E308", false, 0},
        {"1.7000000000000001E308", false, 0}, // the next double up
        {"1.7976931348623157E308", false, 0},
        {"-1.75E308", false, 0},
        {"1E309", false, 0},
        {"1" + zeros, false, 0},
        {"0.000000000000000000001E330", false, 0},
        {"1E99999999999999999999", false, 0},
        {"-1E99999999999999999999", false, 0},
    };
    for (const auto &separator : kSeparators) {
        for (const auto &c : cases) {
            const std::string text = withSeparator(c.text, separator);
            double value = kSentinel;
            EXPECT_EQ(parseValue(text, separator.code, value), c.ok) << text;
            if (c.ok)
                EXPECT_TRUE(bitsMatch(value, c.value)) << text;
            else
                EXPECT_TRUE(bitsMatch(value, kSentinel)) << text << " changed the value";
        }
    }
}

TEST(NumberText, ParseLongTexts)
{
    const std::string megabyteOfZeros(1 << 20, '0');
    const std::string megabyteOfNines(1 << 20, '9');
    const std::string megabyteOfThrees(1 << 20, '3');
    const std::string megabyteOfSpaces(1 << 20, ' ');
    // The exact tie between 1 and the next double, pushed just above it by a far digit.
    const std::string tie = "1.00000000000000011102230246251565404236316680908203125";
    struct Case
    {
        std::string text;
        bool ok;
        double value;
    };
    const std::vector<Case> cases = {
        {"0." + megabyteOfThrees, true, 1.0 / 3.0},
        {"0." + megabyteOfZeros + "1E1048577", true, 1},
        {"0." + megabyteOfZeros + "1E1048575", true, 0.01},
        {"1" + megabyteOfZeros + "E-1048576", true, 1},
        {megabyteOfZeros + "42.5" + megabyteOfZeros, true, 42.5},
        {tie, true, 1},
        {tie + megabyteOfZeros + "1", true, std::nextafter(1.0, 2.0)},
        {"-" + tie + megabyteOfZeros + "1", true, -std::nextafter(1.0, 2.0)},
        {megabyteOfSpaces + "7.25" + megabyteOfSpaces, true, 7.25},
        // Out of range either way, told apart by where the leading digit sits.
        {"1" + megabyteOfZeros + "E-1049000", true, 0},
        {"1" + megabyteOfZeros + "E-1048000", false, 0},
        {"-0." + megabyteOfZeros + "1E1048000", true, -0.0},
        {"0." + megabyteOfZeros + "1E1049000", false, 0},
        {"1E-" + megabyteOfNines, true, 0},
        {"0E" + megabyteOfNines, true, 0},
        {"1E" + megabyteOfNines, false, 0},
        {"1" + megabyteOfZeros, false, 0},
        {megabyteOfZeros + ".5.", false, 0},
    };
    std::vector<Case> allCases = cases;
    // Around the size of the copy kept on the stack.
    std::string mantissa = "-2.5";
    mantissa.append(120, '0');
    for (; mantissa.size() <= 134; mantissa += '0')
        allCases.push_back({mantissa + "E-1", true, -0.25});
    for (const auto &separator : kSeparators) {
        for (const auto &c : allCases) {
            const std::string text = withSeparator(c.text, separator);
            double value = kSentinel;
            EXPECT_EQ(parseValue(text, separator.code, value), c.ok) << text.substr(0, 40);
            EXPECT_TRUE(bitsMatch(value, c.ok ? c.value : kSentinel)) << text.substr(0, 40);
        }
    }
}

TEST(NumberText, FormattedTextsReadBack)
{
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> typical(-2000.0, 2000.0);
    std::uniform_real_distribution<double> logMagnitude(-8.0, 16.0);
    constexpr int kSamples = 200'000;
    for (int i = 0; i < kSamples; ++i) {
        double x = 0;
        switch (i % 3) {
        case 0:
            x = halorin::bitCast<double>(random());
            if (!std::isfinite(x))
                continue;
            break;
        case 1:
            x = typical(random);
            break;
        default:
            x = std::pow(10.0, logMagnitude(random)) * (i % 2 ? -1 : 1);
            break;
        }
        const Separator &separator = kSeparators[(i / 3) % 3];
        const std::string text = formatValue(x, separator.code);
        std::string dotText = text;
        if (const std::size_t at = text.find(separator.utf8); at != std::string::npos)
            dotText = text.substr(0, at) + "." + text.substr(at + separator.utf8.size());
        const double shown = nearestDouble(dotText);

        double read = kSentinel;
        const bool ok = parseValue(text, separator.code, read);
        if (std::fabs(shown) > 1.7e308) {
            ASSERT_FALSE(ok) << text;
            ASSERT_TRUE(bitsMatch(read, kSentinel)) << text;
            continue;
        }
        ASSERT_TRUE(ok) << text;
        ASSERT_EQ(read, shown) << text;
        ASSERT_EQ(formatValue(read, separator.code), text);
    }
}

} // namespace
