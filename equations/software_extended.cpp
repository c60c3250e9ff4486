// SPDX-License-Identifier: MIT
#include "equations/software_extended.h"

#include "equations/bit_cast.h"
#include "equations/float_flags.h"

#include "equations/gnu_mpfr.h"

#include <bit>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

namespace halorin {

namespace {

// The limbs' width, 32 or 64 bits. mini-gmp's header names none; GMP's GMP_NUMB_BITS says how
// many of a limb's bits hold the number, and the loads and stores below need all of them.
constexpr int limbBits = std::numeric_limits<mp_limb_t>::digits;
#ifdef GMP_NUMB_BITS
static_assert(GMP_NUMB_BITS == limbBits, "limbs must use all their bits");
#endif

constexpr mpfr_prec_t precision = 64;
// MPFR writes a value as 0.1xxx * 2^e. The x87's largest finite value is just below 2^16384, its
// smallest normal 2^-16382 = 0.1 * 2^-16381, its smallest subnormal 2^-16445 = 0.1 * 2^-16444.
constexpr mpfr_exp_t x87Emax = 16384;
constexpr mpfr_exp_t x87Emin = -16444;
constexpr mpfr_exp_t x87NormalEmin = -16381;
// The same for double, whose results MPFR rounds with 53 bits.
constexpr mpfr_prec_t doublePrecision = 53;
constexpr mpfr_exp_t doubleEmax = 1024;
constexpr mpfr_exp_t doubleEmin = -1073;

constexpr std::uint64_t integerBit = std::uint64_t {1} << 63;
constexpr std::uint64_t quietBit = std::uint64_t {1} << 62;
constexpr std::uint16_t maxExponent = Extended::exponentMask;

// The x87's default NaN, the result of every invalid operation.
constexpr Extended indefinite = Extended::fromBits(0xFFFF, integerBit | quietBit);

constexpr int limbCount = (precision + limbBits - 1) / limbBits;

// MPFR keeps a significand in limbs, the least significant first, its leading bit at the top of
// the last one. Both precisions used here, 64 and 53 bits, take 64 bits of limbs whether a limb
// has 32 or 64, so a significand moves between its limbs and one 64-bit word unshifted, its
// leading bit at bit 63.
template<std::size_t count> void toLimbs(std::uint64_t significand, mp_limb_t (&limbs)[count])
{
    static_assert(count * limbBits == 64);
    for (std::size_t i = 0; i < count; ++i)
        limbs[i] = static_cast<mp_limb_t>(significand >> (i * limbBits));
}

template<std::size_t count> std::uint64_t fromLimbs(const mp_limb_t (&limbs)[count])
{
    static_assert(count * limbBits == 64);
    std::uint64_t significand = 0;
    for (std::size_t i = 0; i < count; ++i)
        significand |= static_cast<std::uint64_t>(limbs[i]) << (i * limbBits);
    return significand;
}

void raiseInvalid()
{
    float_flags::raise(float_flags::invalid);
}

// Encodings the x87 refuses as operands (since the 387): a non-zero exponent without the integer
// bit, i.e. unnormals, pseudo-infinities and pseudo-NaNs.
constexpr bool unsupported(const Extended &x)
{
    return (x.signExponent() & maxExponent) != 0 && (x.significand() & integerBit) == 0;
}

constexpr bool signalling(const Extended &x)
{
    return x.isNaN() && (x.significand() & quietBit) == 0;
}

constexpr Extended quiet(const Extended &x)
{
    return Extended::fromBits(x.signExponent(), x.significand() | quietBit);
}

// The result of an operation with a NaN or an unsupported operand, if it has one: the x87 passes
// a NaN on quietened (of a quiet and a signalling one, the quiet one; else the one with the
// larger significand, the positive one of two equal), and flags invalid for a signalling NaN or
// an unsupported operand.
std::optional<Extended> nanResult(const Extended &a)
{
    if (unsupported(a)) {
        raiseInvalid();
        return indefinite;
    }
    if (!a.isNaN())
        return std::nullopt;
    if (signalling(a))
        raiseInvalid();
    return quiet(a);
}

std::optional<Extended> nanResult(const Extended &a, const Extended &b)
{
    if (unsupported(a) || unsupported(b)) {
        raiseInvalid();
        return indefinite;
    }
    if (!a.isNaN() && !b.isNaN())
        return std::nullopt;
    if (signalling(a) || signalling(b))
        raiseInvalid();
    if (!b.isNaN())
        return quiet(a);
    if (!a.isNaN())
        return quiet(b);
    if (signalling(a) != signalling(b))
        return signalling(a) ? b : a;
    const std::uint64_t sa = a.significand() | quietBit, sb = b.significand() | quietBit;
    if (sa != sb)
        return quiet(sa > sb ? a : b);
    return quiet(a.isNegative() ? b : a);
}

// An Extended as an MPFR number of 64 bits whose limbs live in the object: no allocation per
// operation.
struct MpfrExtended
{
    mpfr_t value;
    mp_limb_t limbs[limbCount];

    MpfrExtended() { mpfr_custom_init_set(value, MPFR_ZERO_KIND, 0, precision, limbs); }
    explicit MpfrExtended(const Extended &x) { load(x); }
    MpfrExtended(const MpfrExtended &) = delete;
    MpfrExtended &operator=(const MpfrExtended &) = delete;

    // x is neither a NaN nor unsupported.
    void load(const Extended &x)
    {
        const int sign = x.isNegative() ? -1 : 1;
        const unsigned exponent = x.signExponent() & maxExponent;
        std::uint64_t s = x.significand();
        if (exponent == maxExponent) {
            mpfr_custom_init_set(value, sign * MPFR_INF_KIND, 0, precision, limbs);
            return;
        }
        if (s == 0) {
            mpfr_custom_init_set(value, sign * MPFR_ZERO_KIND, 0, precision, limbs);
            return;
        }
        mpfr_exp_t e;
        if (exponent == 0) { // subnormal or pseudo-denormal: the exponent of the smallest normal
            const int shift = std::countl_zero(s);
            s <<= shift;
            e = x87NormalEmin - shift;
        } else {
            e = static_cast<mpfr_exp_t>(exponent) - (Extended::exponentBias - 1);
        }
        toLimbs(s, limbs);
        mpfr_custom_init_set(value, sign * MPFR_REGULAR_KIND, e, precision, limbs);
    }

    // The value in the x87 layout; it is rounded to 64 bits and within the x87's range.
    Extended store() const
    {
        const int kind = mpfr_custom_get_kind(value);
        const std::uint16_t sign = kind < 0 ? Extended::signBit : 0;
        switch (kind < 0 ? -kind : kind) {
        case MPFR_NAN_KIND:
            return indefinite;
        case MPFR_INF_KIND:
            return Extended::fromBits(sign | maxExponent, integerBit);
        case MPFR_ZERO_KIND:
            return Extended::fromBits(sign, 0);
        default:
            break;
        }
        const std::uint64_t s = fromLimbs(limbs);
        const mpfr_exp_t biased = mpfr_custom_get_exp(value) + (Extended::exponentBias - 1);
        if (biased >= 1)
            return Extended::fromBits(sign | static_cast<std::uint16_t>(biased), s);
        return Extended::fromBits(sign, s >> (1 - biased));
    }
};

// MPFR's exponent range and flags are per thread. An Extended::Scope sets the x87's range and
// gives the caller's range and flags back when it ends; an operation outside any scope opens one
// of its own, and inside one only clears the flags it reads.
struct ScopeState
{
    int depth = 0;
    mpfr_exp_t emin = 0, emax = 0;
    mpfr_flags_t flags = 0;
};
thread_local ScopeState scopeState;

void useX87Range()
{
    mpfr_set_emin(x87Emin);
    mpfr_set_emax(x87Emax);
}

// The MPFR state around one operation: the x87's exponent range (a scope of its own outside any
// Extended::Scope), the flags cleared, and the result rounded to the x87's subnormals with the
// errors the x87 would flag.
class OperationScope
{
public:
    OperationScope()
    {
        if (scopeState.depth == 0)
            m_ownScope.emplace();
        mpfr_clear_flags();
    }
    ~OperationScope()
    {
        if (!m_ownScope && m_doubleRange)
            useX87Range();
    }
    OperationScope(const OperationScope &) = delete;
    OperationScope &operator=(const OperationScope &) = delete;

    void useDoubleRange()
    {
        mpfr_set_emin(doubleEmin);
        mpfr_set_emax(doubleEmax);
        m_doubleRange = true;
    }

    // Rounds the result of an MPFR operation with its ternary value to the x87's subnormals,
    // raises the errors the x87 would and gives the result in the x87 layout.
    Extended roundAndRaise(MpfrExtended &r, int ternary) const
    {
        if (mpfr_nan_p(r.value)) {
            raiseInvalid();
            return indefinite;
        }
        mpfr_subnormalize(r.value, ternary, MPFR_RNDN);
        raiseErrors();
        return r.store();
    }

    void raiseErrors() const
    {
        if (mpfr_overflow_p())
            float_flags::raise(float_flags::overflow);
        if (mpfr_divby0_p())
            float_flags::raise(float_flags::divisionByZero);
    }

private:
    std::optional<Extended::Scope> m_ownScope; // outside any scope: one for this operation alone
    bool m_doubleRange = false;
};

using BinaryOperation = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);

Extended binary(const Extended &a, const Extended &b, BinaryOperation operation)
{
    if (auto nan = nanResult(a, b))
        return *nan;
    const OperationScope scope;
    const MpfrExtended x(a), y(b);
    MpfrExtended r;
    return scope.roundAndRaise(r, operation(r.value, x.value, y.value, MPFR_RNDN));
}

using UnaryOperation = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

Extended unary(const Extended &a, UnaryOperation operation)
{
    if (auto nan = nanResult(a))
        return *nan;
    const OperationScope scope;
    const MpfrExtended x(a);
    MpfrExtended r;
    return scope.roundAndRaise(r, operation(r.value, x.value, MPFR_RNDN));
}

// The sign of a - b, or none when the two are unordered: a NaN or an unsupported operand. Raises
// nothing; the comparison operators raise what their x87 instruction would.
std::optional<int> compareWithoutFlags(const Extended &a, const Extended &b)
{
    if (a.isNaN() || b.isNaN() || unsupported(a) || unsupported(b))
        return std::nullopt;
    const OperationScope scope;
    const MpfrExtended x(a), y(b);
    return mpfr_cmp(x.value, y.value);
}

// As fcomi: unordered operands raise invalid.
std::optional<int> compareSignalling(const Extended &a, const Extended &b)
{
    auto result = compareWithoutFlags(a, b);
    if (!result)
        raiseInvalid();
    return result;
}

} // namespace

Extended::Scope::Scope()
{
    if (scopeState.depth++ == 0) {
        scopeState.emin = mpfr_get_emin();
        scopeState.emax = mpfr_get_emax();
        scopeState.flags = mpfr_flags_save();
        useX87Range();
    }
}

Extended::Scope::~Scope()
{
    if (--scopeState.depth == 0) {
        mpfr_set_emin(scopeState.emin);
        mpfr_set_emax(scopeState.emax);
        mpfr_flags_restore(scopeState.flags, MPFR_FLAGS_ALL);
    }
}

Extended::Extended(double value)
{
    const auto bits = halorin::bitCast<std::uint64_t>(value);
    const std::uint16_t sign = (bits >> 63) != 0 ? signBit : 0;
    const auto exponent = static_cast<unsigned>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t {1} << 52) - 1);
    if (exponent == 0x7FF) {
        *this = fromBits(sign | maxExponent, integerBit | (fraction << 11));
        if (signalling(*this)) {
            raiseInvalid();
            *this = quiet(*this);
        }
    } else if (exponent == 0) {
        if (fraction == 0) {
            *this = fromBits(sign, 0);
        } else { // a subnormal double is a normal x87 value
            const int shift = std::countl_zero(fraction) - 11; // bring the leading 1 to bit 52
            *this = fromBits(sign | static_cast<std::uint16_t>(exponentBias - 1022 - shift),
                             (fraction << (shift + 11)));
        }
    } else {
        *this = fromBits(sign | static_cast<std::uint16_t>(exponent - 1023 + exponentBias),
                         integerBit | (fraction << 11));
    }
}

Extended Extended::fromDecimal(std::string_view literal)
{
    const std::string text(literal);
    const OperationScope scope;
    MpfrExtended r;
    char *end = nullptr;
    const int ternary = mpfr_strtofr(r.value, text.c_str(), &end, 10, MPFR_RNDN);
    if (text.empty() || end != text.c_str() + text.size() || mpfr_nan_p(r.value))
        throw std::invalid_argument("not a decimal number: " + text);
    return scope.roundAndRaise(r, ternary);
}

double Extended::toDouble() const
{
    if (unsupported(*this)) {
        raiseInvalid();
        return halorin::bitCast<double>(std::uint64_t {0xFFF8'0000'0000'0000});
    }
    const std::uint64_t sign = isNegative() ? std::uint64_t {1} << 63 : 0;
    if (isNaN()) {
        if (signalling(*this))
            raiseInvalid();
        return halorin::bitCast<double>(sign | (std::uint64_t {0x7FF} << 52)
                                        | ((m_significand | quietBit) & ~integerBit) >> 11);
    }
    OperationScope scope;
    const MpfrExtended x(*this);
    // Rounded to 53 bits in the x87's range, then brought into the double's, where a result that
    // became subnormal is rounded again without a double rounding (MPFR's ternary value).
    mpfr_t r;
    mp_limb_t limbs[(doublePrecision + limbBits - 1) / limbBits];
    mpfr_custom_init_set(r, MPFR_ZERO_KIND, 0, doublePrecision, limbs);
    int ternary = mpfr_set(r, x.value, MPFR_RNDN);
    scope.useDoubleRange();
    ternary = mpfr_check_range(r, ternary, MPFR_RNDN);
    mpfr_subnormalize(r, ternary, MPFR_RNDN);
    scope.raiseErrors();

    const int kind = mpfr_custom_get_kind(r);
    switch (kind < 0 ? -kind : kind) {
    case MPFR_INF_KIND:
        return halorin::bitCast<double>(sign | (std::uint64_t {0x7FF} << 52));
    case MPFR_ZERO_KIND:
        return halorin::bitCast<double>(sign);
    default:
        break;
    }
    const std::uint64_t s = fromLimbs(limbs); // the 53 bits at the top of 64
    const mpfr_exp_t e = mpfr_custom_get_exp(r); // value = 0.1xxx * 2^e
    const std::uint64_t significand = s >> 11; // 53 bits, the leading one at bit 52
    if (e >= -1021) // normal: biased exponent e - 1 + 1023
        return halorin::bitCast<double>(sign | (static_cast<std::uint64_t>(e + 1022) << 52)
                                        | (significand & ((std::uint64_t {1} << 52) - 1)));
    return halorin::bitCast<double>(sign | (significand >> (-1021 - e)));
}

Extended operator+(const Extended &a, const Extended &b)
{
    return binary(a, b, mpfr_add);
}

Extended operator-(const Extended &a, const Extended &b)
{
    return binary(a, b, mpfr_sub);
}

Extended operator*(const Extended &a, const Extended &b)
{
    return binary(a, b, mpfr_mul);
}

Extended operator/(const Extended &a, const Extended &b)
{
    return binary(a, b, mpfr_div);
}

Extended sqrt(const Extended &a)
{
    return unary(a, mpfr_sqrt);
}

Extended sin(const Extended &a)
{
    return unary(a, mpfr_sin);
}

bool operator<(const Extended &a, const Extended &b)
{
    const auto o = compareSignalling(a, b);
    return o && *o < 0;
}

bool operator<=(const Extended &a, const Extended &b)
{
    const auto o = compareSignalling(a, b);
    return o && *o <= 0;
}

bool operator==(const Extended &a, const Extended &b)
{
    if (signalling(a) || signalling(b) || unsupported(a) || unsupported(b))
        raiseInvalid();
    const auto o = compareWithoutFlags(a, b);
    return o && *o == 0;
}

} // namespace halorin
