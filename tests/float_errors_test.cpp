// SPDX-License-Identifier: MIT
#include "equations/float_errors.h"

#include "equations/seawater_equations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using halorin::checkedFloat;
using halorin::FloatingPointError;

namespace {

double square(double x)
{
    return x * x;
}
double quotient(double a, double b)
{
    return a / b;
}
double root(double x)
{
    return std::sqrt(x);
}

void expectError(const char *what, auto &&computation)
{
    try {
        computation();
        ADD_FAILURE() << "no error for " << what;
    } catch (const FloatingPointError &error) {
        EXPECT_STREQ(error.what(), what);
    }
}

} // namespace

TEST(FloatErrors, OverflowDivisionByZeroAndInvalidRaise)
{
    expectError("Floating point overflow", [] { checkedFloat(square, 1e200); });
    expectError("Floating point division by zero", [] { checkedFloat(quotient, 1.0, 0.0); });
    expectError("Invalid floating point operation", [] { checkedFloat(root, -1.0); });
    expectError("Invalid floating point operation", [] { checkedFloat(quotient, 0.0, 0.0); });
}

// Inline arithmetic is where the compiler likes to move the operation past the flag test.
TEST(FloatErrors, InlineArithmeticIsCaughtToo)
{
    volatile double big = 1e308;
    expectError("Floating point overflow",
                [&] { checkedFloat([](double x) { return x * 4.2914; }, double(big)); });
    expectError("Floating point overflow",
                [&] { checkedFloat(halorin::seawater::conductivityFromRatio, double(big)); });
}

// The extended-precision equations overflow when their result is rounded to double.
TEST(FloatErrors, EquationOverflowOnRoundingToDouble)
{
    expectError("Floating point overflow",
                [] { checkedFloat(halorin::seawater::freezingPoint, 7.4e174, 10000.0); });
    EXPECT_NO_THROW(checkedFloat(halorin::seawater::sal78, 1e70, 40.0, 10000.0, 0));
}

TEST(FloatErrors, UnderflowAndInexactDoNotRaise)
{
    EXPECT_EQ(checkedFloat(square, 1e-200), 0.0);
    EXPECT_EQ(checkedFloat(quotient, 1.0, 3.0), 1.0 / 3.0);
    EXPECT_EQ(checkedFloat(quotient, std::numeric_limits<double>::denorm_min(), 2.0), 0.0);
}

// Flags left over from before do not count against the next computation.
TEST(FloatErrors, StaleFlagsAreCleared)
{
    volatile double zero = 0.0;
    volatile double stale = 1.0 / zero;
    (void)stale;
    EXPECT_EQ(checkedFloat(quotient, 6.0, 3.0), 2.0);
}
