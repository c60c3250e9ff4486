// SPDX-License-Identifier: MIT
//
// The software extended format against this machine's x87 unit: every operation the equations
// use, bit for bit and error for error, on the special values and on random operands. The long
// run of the same comparison is bench/x87_differential.
#include "equations/software_extended.h"

#include "equations/bit_cast.h"
#include "equations/gnu_mpfr.h"
#include "tests/support/x87_differential.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

using namespace halorin;
using namespace halorin::x87_check;

namespace {

std::string describe(const Extended &x)
{
    char text[64];
    std::snprintf(text, sizeof text, "%04x:%016llx", x.signExponent(),
                  static_cast<unsigned long long>(x.significand()));
    return text;
}

std::string describe(const Outcome &o)
{
    char text[80];
    std::snprintf(text, sizeof text, "%04x:%016llx flags %d", o.signExponent,
                  static_cast<unsigned long long>(o.significand), o.flags);
    return text;
}

// Compares one case and reports it, with the operands, when the two differ.
bool agree(Operation op, const Operands &in)
{
    const Outcome x87 = onX87(op, in), software = inSoftware(op, in);
    if (x87 == software)
        return true;
    ADD_FAILURE() << name(op) << "(" << describe(in.a) << ", " << describe(in.b) << ", "
                  << std::hexfloat << in.d << "): x87 " << describe(x87) << ", software "
                  << describe(software);
    return false;
}

bool isUnary(Operation op)
{
    return op == Operation::squareRoot || op == Operation::negate || op == Operation::absolute
        || op == Operation::toDouble;
}

// The misses of one operation on the special operands: all of them, or all pairs.
int specialMisses(Operation op)
{
    static const auto specials = specialValues();
    int misses = 0;
    if (op == Operation::fromDouble) {
        for (double d :
             {0.0, -0.0, 1.0, -1.0, 0x1p-1074, -0x1p-1074, 0x1p-1022, 0x0.fffffffffffffp-1022,
              std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity(),
              -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
              -std::numeric_limits<double>::quiet_NaN(),
              std::numeric_limits<double>::signaling_NaN(),
              halorin::bitCast<double>(std::uint64_t {0xFFF0'0000'0000'0001})})
            misses += !agree(op, {{}, {}, d});
    } else if (isUnary(op)) {
        for (const Extended &a : specials)
            misses += !agree(op, {a, {}, 0});
    } else {
        for (const Extended &a : specials)
            for (const Extended &b : specials)
                misses += !agree(op, {a, b, 0});
    }
    return misses;
}

TEST(ExtendedAgainstX87, SpecialValues)
{
    for (Operation op : allOperations) {
        SCOPED_TRACE(name(op));
        EXPECT_EQ(specialMisses(op), 0);
    }
}

TEST(ExtendedAgainstX87, RandomOperands)
{
    constexpr int perOperation = 100'000;
    OperandMaker maker(20261216);
    for (Operation op : allOperations) {
        SCOPED_TRACE(name(op));
        int misses = 0;
        for (int i = 0; i < perOperation && misses < 10; ++i)
            misses += !agree(op, maker.next(op));
        EXPECT_EQ(misses, 0);
    }
}

// Inside a Scope, MPFR is set up once for many operations: each must still give the x87's bits
// and flags whatever ran before it (an overflow, a conversion with the double's range), and
// whatever range and flags the caller had; the caller gets them back when the scope ends.
TEST(ExtendedAgainstX87, InsideAScope)
{
    const mpfr_exp_t savedEmin = mpfr_get_emin(), savedEmax = mpfr_get_emax();
    const mpfr_exp_t callerEmin = -100, callerEmax = 100;
    mpfr_set_emin(callerEmin);
    mpfr_set_emax(callerEmax);
    mpfr_clear_flags();
    mpfr_set_inexflag();
    {
        const Extended::Scope scope;
        {
            const Extended::Scope nested;
            for (Operation op : allOperations) {
                SCOPED_TRACE(name(op));
                EXPECT_EQ(specialMisses(op), 0);
            }
        }
        OperandMaker maker(1983);
        int misses = 0;
        for (int i = 0; i < 10'000 && misses < 10; ++i)
            for (Operation op : allOperations)
                misses += !agree(op, maker.next(op));
        EXPECT_EQ(misses, 0);
    }
    EXPECT_EQ(mpfr_get_emin(), callerEmin);
    EXPECT_EQ(mpfr_get_emax(), callerEmax);
    EXPECT_EQ(mpfr_flags_save(), MPFR_FLAGS_INEXACT);

    // An operation outside a scope gives them back too.
    (void)(Extended(0x1p1000) * Extended(0x1p1000));
    EXPECT_EQ(mpfr_get_emin(), callerEmin);
    EXPECT_EQ(mpfr_get_emax(), callerEmax);
    EXPECT_EQ(mpfr_flags_save(), MPFR_FLAGS_INEXACT);

    mpfr_set_emin(savedEmin);
    mpfr_set_emax(savedEmax);
    mpfr_clear_flags();
}

// The constants of the equations are read from decimal text: as the C library's correctly
// rounded strtold reads it for the x87, and as the compiler reads an L literal.
TEST(ExtendedAgainstX87, DecimalTextRoundsAsTheCompilerDoes)
{
    const struct
    {
        const char *text;
        long double literal;
    } literals[] = {{"0.0080", 0.0080L},
                    {"-0.1692", -0.1692L},
                    {"2.00564e-2", 2.00564e-2L},
                    {"-6.370e-10", -6.370e-10L},
                    {"57.29578", 57.29578L},
                    {"1.0405e-12", 1.0405e-12L},
                    {"0.2", 0.2L},
                    {"1.0e-4", 1.0e-4L},
                    {"1402.388", 1402.388L}};
    for (const auto &l : literals)
        EXPECT_EQ(describe(Extended::fromDecimal(l.text)), describe(toExtended(l.literal)))
            << l.text;

    std::mt19937_64 random(1983);
    for (int i = 0; i < 20'000; ++i) {
        const std::string text
            = std::to_string(static_cast<long long>(random() % 100'000'000) - 50'000'000) + "e"
            + std::to_string(static_cast<int>(random() % 80) - 50);
        ASSERT_EQ(describe(Extended::fromDecimal(text)),
                  describe(toExtended(std::strtold(text.c_str(), nullptr))))
            << text;
    }
    EXPECT_THROW(Extended::fromDecimal("1.5x"), std::invalid_argument);
    EXPECT_THROW(Extended::fromDecimal(""), std::invalid_argument);
}

} // namespace
