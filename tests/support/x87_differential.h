// SPDX-License-Identifier: MIT
//
// Extended against this machine's x87 unit, one operation at a time: the same operands through
// long double and through the software format, compared by their bits and by the three errors
// the calculator reports (overflow, division by zero, invalid). Operand makers cover the
// special values, ties, both ends of the exponent range and random bit patterns. Shared by the
// bounded test and the long run in bench/. x86 only.
#pragma once

#include "equations/bit_cast.h"
#include "equations/software_extended.h"

#include <array>
#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace halorin::x87_check {

static_assert(std::numeric_limits<long double>::digits == 64, "needs the x87's long double");

constexpr int errorFlags = FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID;

inline long double toLongDouble(const Extended &x)
{
    long double r = 0; // the padding bytes zeroed
    const std::uint64_t s = x.significand();
    const std::uint16_t e = x.signExponent();
    std::memcpy(&r, &s, 8);
    std::memcpy(reinterpret_cast<char *>(&r) + 8, &e, 2);
    return r;
}

inline Extended toExtended(long double x)
{
    std::uint64_t s;
    std::uint16_t e;
    std::memcpy(&s, &x, 8);
    std::memcpy(&e, reinterpret_cast<const char *>(&x) + 8, 2);
    return Extended::fromBits(e, s);
}

enum class Operation {
    add,
    subtract,
    multiply,
    divide,
    squareRoot,
    negate,
    absolute,
    less,
    lessEqual,
    equal,
    fromDouble,
    toDouble,
};
inline constexpr std::array allOperations = {
    Operation::add,        Operation::subtract, Operation::multiply,   Operation::divide,
    Operation::squareRoot, Operation::negate,   Operation::absolute,   Operation::less,
    Operation::lessEqual,  Operation::equal,    Operation::fromDouble, Operation::toDouble,
};

inline const char *name(Operation op)
{
    constexpr const char *names[]
        = {"add",  "subtract", "multiply",   "divide", "sqrt",        "negate",
           "fabs", "less",     "less-equal", "equal",  "from-double", "to-double"};
    return names[static_cast<int>(op)];
}

// Operands of one case; fromDouble reads d, the others a and b.
struct Operands
{
    Extended a, b;
    double d = 0;
};

// A result as bits (an extended value, a double's bits in significand, or a truth value) and
// the error flags raised.
struct Outcome
{
    std::uint16_t signExponent = 0;
    std::uint64_t significand = 0;
    int flags = 0;
    bool operator==(const Outcome &) const = default;
};

namespace detail {

inline Outcome of(const Extended &x, int flags)
{
    return {x.signExponent(), x.significand(), flags};
}
inline Outcome of(double x, int flags)
{
    return {0, halorin::bitCast<std::uint64_t>(x), flags};
}
inline Outcome of(bool x, int flags)
{
    return {0, x ? 1u : 0u, flags};
}

} // namespace detail

// Through the x87 unit. Operands and result pass through volatile variables, so that the
// arithmetic stays between clearing and reading the flags.
inline Outcome onX87(Operation op, const Operands &in)
{
    volatile long double a = toLongDouble(in.a), b = toLongDouble(in.b);
    volatile double d = in.d;
    std::feclearexcept(FE_ALL_EXCEPT);
    const auto finish = [](auto result) {
        volatile auto kept = result;
        const int flags = std::fetestexcept(errorFlags);
        if constexpr (std::is_same_v<decltype(result), long double>)
            return detail::of(toExtended(kept), flags);
        else
            return detail::of(decltype(result)(kept), flags);
    };
    switch (op) {
    case Operation::add:
        return finish(a + b);
    case Operation::subtract:
        return finish(a - b);
    case Operation::multiply:
        return finish(a * b);
    case Operation::divide:
        return finish(a / b);
    case Operation::squareRoot:
        return finish(std::sqrt(a));
    case Operation::negate:
        return finish(-a);
    case Operation::absolute:
        return finish(std::fabs(a));
    case Operation::less:
        return finish(bool(a < b));
    case Operation::lessEqual:
        return finish(bool(a <= b));
    case Operation::equal:
        return finish(bool(a == b));
    case Operation::fromDouble:
        return finish(static_cast<long double>(d));
    case Operation::toDouble:
        return finish(static_cast<double>(a));
    }
    return {};
}

// Through the software format.
inline Outcome inSoftware(Operation op, const Operands &in)
{
    const Extended &a = in.a, &b = in.b;
    std::feclearexcept(FE_ALL_EXCEPT);
    const auto finish
        = [](auto result) { return detail::of(result, std::fetestexcept(errorFlags)); };
    switch (op) {
    case Operation::add:
        return finish(a + b);
    case Operation::subtract:
        return finish(a - b);
    case Operation::multiply:
        return finish(a * b);
    case Operation::divide:
        return finish(a / b);
    case Operation::squareRoot:
        return finish(sqrt(a));
    case Operation::negate:
        return finish(-a);
    case Operation::absolute:
        return finish(fabs(a));
    case Operation::less:
        return finish(bool(a < b));
    case Operation::lessEqual:
        return finish(bool(a <= b));
    case Operation::equal:
        return finish(bool(a == b));
    case Operation::fromDouble:
        return finish(Extended(in.d));
    case Operation::toDouble:
        return finish(a.toDouble());
    }
    return {};
}

// The special values: zeros, the ends of the subnormal and normal ranges, one and its
// neighbours, infinities, quiet and signalling NaNs of both signs, the double's limits as
// extended values and the halfway points next to them, and the encodings the x87 refuses.
inline std::vector<Extended> specialValues()
{
    constexpr std::uint64_t top = std::uint64_t {1} << 63, ones = ~std::uint64_t {0};
    std::vector<Extended> v;
    const auto both = [&v](std::uint16_t e, std::uint64_t s) {
        v.push_back(Extended::fromBits(e, s));
        v.push_back(Extended::fromBits(e | Extended::signBit, s));
    };
    both(0, 0); // zero
    both(0, 1); // smallest subnormal
    both(0, top - 1); // largest subnormal
    both(1, top); // smallest normal
    both(0x7FFE, ones); // largest finite
    both(0x3FFF, top); // one
    both(0x3FFF, top | 1); // one and an ulp
    both(0x3FFE, ones); // one less half an ulp
    both(0x3FBF, top); // 2^-64: half an ulp of one
    both(0x4000, top | (top >> 1)); // three
    both(0x7FFF, top); // infinity
    both(0x7FFF, top | (top >> 1)); // quiet NaN, the indefinite one negative
    both(0x7FFF, top | (top >> 1) | 0x1234); // quiet NaN with a payload
    both(0x7FFF, top | 1); // signalling NaN
    both(0x43FE, ones << 11); // DBL_MAX
    both(0x43FE, (ones << 10)); // DBL_MAX and half its ulp: overflows a double
    both(0x43FE, (ones << 10) - 1); // just below: rounds to DBL_MAX
    both(0x3C01, top); // DBL_MIN
    both(0x3BCD, top); // smallest subnormal double
    both(0x3BCC, top); // half of it: a tie that rounds to zero
    both(0x3BCC, top | 1); // above half: rounds to the smallest subnormal
    both(0x3BCD, top | (top >> 1)); // 1.5 times it: a tie that rounds to two
    both(0x4000, 0x4000'0000'0000'0000); // unnormal
    both(0x7FFF, 0); // pseudo-infinity
    both(0, top | 5); // pseudo-denormal
    return v;
}

// Random operands for op, from one of several families chosen at random.
class OperandMaker
{
public:
    explicit OperandMaker(std::uint64_t seed) : m_random(seed) { }

    Operands next(Operation op)
    {
        Operands o;
        switch (op) {
        case Operation::fromDouble:
            o.d = randomDouble();
            return o;
        case Operation::toDouble:
            o.a = nearDoubleRange();
            return o;
        default:
            break;
        }
        switch (m_random() % 6) {
        case 0: // anything
            o.a = anyValue();
            o.b = anyValue();
            break;
        case 1: // exponents close together: cancellation, carries
            o.a = normal(exponentIn(1, 0x7FFE));
            o.b = normal(clampExponent(exponentOf(o.a) + int(m_random() % 130) - 65));
            break;
        case 2: { // b is half, or a quarter, of a's last place, or close to it: ties
            o.a = normal(exponentIn(200, 0x7FFE));
            const int shift = 64 + int(m_random() % 2);
            o.b = Extended::fromBits(randomSign() | std::uint16_t(exponentOf(o.a) - shift),
                                     m_random() % 4 == 0 ? m_random() | top : top);
            break;
        }
        case 3: // short significands: exact products and quotients, ties of products
            o.a = shortSignificand(exponentIn(0x3F00, 0x4100));
            o.b = shortSignificand(exponentIn(0x3F00, 0x4100));
            break;
        case 4: // the ends of the range: overflow, underflow, subnormals
            o.a = normal(m_random() % 2 ? exponentIn(0x7F00, 0x7FFE) : exponentIn(1, 0x100));
            o.b = m_random() % 2 ? normal(exponentIn(0x3F00, 0x4100)) : subnormal();
            break;
        default: // small integers and zeros, in the doubles' range
            o.a = smallInteger();
            o.b = smallInteger();
            break;
        }
        if (m_random() % 2)
            std::swap(o.a, o.b);
        return o;
    }

private:
    static constexpr std::uint64_t top = std::uint64_t {1} << 63;

    std::uint16_t randomSign() { return m_random() % 2 ? Extended::signBit : 0; }
    static int exponentOf(const Extended &x) { return x.signExponent() & Extended::exponentMask; }
    static int clampExponent(int e) { return e < 1 ? 1 : e > 0x7FFE ? 0x7FFE : e; }
    int exponentIn(int low, int high) { return low + int(m_random() % unsigned(high - low + 1)); }

    Extended normal(int exponent)
    {
        return Extended::fromBits(randomSign() | std::uint16_t(exponent), m_random() | top);
    }
    Extended subnormal()
    {
        return Extended::fromBits(randomSign(), m_random() >> (1 + m_random() % 63));
    }
    Extended shortSignificand(int exponent)
    {
        const int bits = 1 + int(m_random() % 40);
        return Extended::fromBits(randomSign() | std::uint16_t(exponent),
                                  top | ((m_random() >> bits) << bits));
    }
    Extended smallInteger()
    {
        const auto n = static_cast<double>(static_cast<std::int64_t>(m_random() % 2001) - 1000);
        return Extended(n);
    }
    Extended anyValue()
    {
        const std::uint64_t r = m_random();
        if (r % 16 == 0)
            return subnormal();
        if (r % 64 == 1) {
            const auto specials = specialValues();
            return specials[(r >> 8) % specials.size()];
        }
        return normal(exponentIn(1, 0x7FFE));
    }
    double randomDouble()
    {
        const std::uint64_t r = m_random();
        return halorin::bitCast<double>(r % 4 == 0 ? r & 0x800F'FFFF'FFFF'FFFF : r);
    }
    // Around the double's range, with the bits below a double's last place often a tie.
    Extended nearDoubleRange()
    {
        const int e = m_random() % 4 ? exponentIn(0x3BC0, 0x3C10) // subnormal doubles
                                     : exponentIn(0x3C00, 0x4400);
        std::uint64_t s = m_random() | top;
        switch (m_random() % 3) {
        case 0:
            s = (s & ~std::uint64_t {0x7FF}) | 0x400;
            break; // a tie of normals
        case 1: { // a tie at a higher place: subnormal doubles keep fewer bits
            const int k = 1 + int(m_random() % 63);
            s = (s & ~((std::uint64_t {1} << k) - 1)) | (std::uint64_t {1} << (k - 1));
            break;
        }
        default:
            break;
        }
        return m_random() % 64 == 0 ? anyValue() : Extended::fromBits(randomSign() | e, s);
    }

    std::mt19937_64 m_random;
};

} // namespace halorin::x87_check
