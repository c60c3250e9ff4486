// SPDX-License-Identifier: MIT
//
// The x87 extended format in software, for processors whose long double is something else
// (arm64 and WebAssembly: binary128; MSVC: double). A value is held in the x87's own 80-bit
// layout: sign, 15-bit biased exponent, 64-bit significand with its explicit integer bit.
// Every operation rounds to nearest even at 64 bits over the x87's exponent range, subnormals
// included, as the x87 unit does at full precision; GNU MPFR does the rounding.
//
// Floating-point errors: where the x87 unit sets its overflow, division-by-zero or invalid flag,
// the operation raises the same flag (float_flags: the C floating-point environment's where
// there is one), which checkedFloat reads. Underflow and inexact, which the calculator does not
// report, are not raised. NaNs propagate as on the x87: a NaN operand gives a quiet NaN without a
// flag (the one with the larger significand of two), an invalid operation gives the negative
// "indefinite" NaN.
//
// Pure C++ with no Qt; MPFR stays inside software_extended.cpp.
#pragma once

#include <compare>
#include <cstdint>
#include <string_view>

namespace halorin {

class Extended
{
public:
    // Bits of the sign and the biased exponent.
    static constexpr std::uint16_t signBit = 0x8000;
    static constexpr std::uint16_t exponentMask = 0x7FFF;
    static constexpr int exponentBias = 16383;

    // Keeps MPFR's per-thread state set for the x87 over a run of operations, such as one
    // equation, instead of around each operation. Scopes nest; the thread's
    // MPFR exponent range and flags are as before when the outermost one ends.
    class Scope
    {
    public:
        Scope();
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;
    };

    constexpr Extended() = default;
    // Exact, as the x87's load of a double; a signalling NaN raises invalid and is quietened.
    Extended(double value); // NOLINT(google-explicit-constructor): as long double converts

    // The value of a decimal literal, rounded to nearest as a compiler rounds 1.5e-3L for the
    // x87: "0.0080", "-2.5335e-10".
    static Extended fromDecimal(std::string_view literal);
    static constexpr Extended fromBits(std::uint16_t signExponent, std::uint64_t significand)
    {
        Extended x;
        x.m_signExponent = signExponent;
        x.m_significand = significand;
        return x;
    }

    constexpr std::uint16_t signExponent() const { return m_signExponent; }
    constexpr std::uint64_t significand() const { return m_significand; }
    constexpr bool isNaN() const
    {
        return (m_signExponent & exponentMask) == exponentMask && (m_significand << 1) != 0;
    }
    constexpr bool isNegative() const { return (m_signExponent & signBit) != 0; }

    // Rounded to nearest double: a second rounding after the one to 64 bits, as storing an x87
    // register into a double does. Raises overflow where the double cannot hold it.
    double toDouble() const;

    friend Extended operator+(const Extended &a, const Extended &b);
    friend Extended operator-(const Extended &a, const Extended &b);
    friend Extended operator*(const Extended &a, const Extended &b);
    friend Extended operator/(const Extended &a, const Extended &b);
    // Sign changes only, no flags, NaNs included (fchs, fabs).
    friend constexpr Extended operator-(const Extended &a)
    {
        return fromBits(a.m_signExponent ^ signBit, a.m_significand);
    }
    friend constexpr Extended fabs(const Extended &a)
    {
        return fromBits(a.m_signExponent & exponentMask, a.m_significand);
    }
    friend Extended sqrt(const Extended &a);
    // Correctly rounded; the C library's sinl that the x87 build calls is not, so the two can
    // differ in the last bit.
    friend Extended sin(const Extended &a);

    // Ordered comparisons, as the x87's fcomi: a NaN on either side makes them false and raises
    // invalid. == and != are quiet (fucomi) and false, respectively true, for a NaN.
    friend bool operator<(const Extended &a, const Extended &b);
    friend bool operator<=(const Extended &a, const Extended &b);
    friend bool operator>(const Extended &a, const Extended &b) { return b < a; }
    friend bool operator>=(const Extended &a, const Extended &b) { return b <= a; }
    friend bool operator==(const Extended &a, const Extended &b);

private:
    std::uint16_t m_signExponent = 0;
    std::uint64_t m_significand = 0;
};

inline double toDouble(const Extended &x)
{
    return x.toDouble();
}

} // namespace halorin
