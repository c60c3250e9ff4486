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
    // Without the processor's flags (WebAssembly) a plain division by zero shows only in its
    // result, an infinity from finite numbers, which reads as an overflow.
    expectError(halorin::float_flags::keptByProcessor() ? "Floating point division by zero"
                                                        : "Floating point overflow",
                [] { checkedFloat(quotient, 1.0, 0.0); });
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

// The software extended format raises its errors through float_flags; checkedFloat reads them
// whether the processor keeps flags or not.
TEST(FloatErrors, RaisedFlagsAreReadBack)
{
    using namespace halorin;
    const struct
    {
        int flags;
        const char *what;
    } cases[] = {{float_flags::overflow, "Floating point overflow"},
                 {float_flags::divisionByZero, "Floating point division by zero"},
                 {float_flags::invalid, "Invalid floating point operation"}};
    for (const auto &c : cases) {
        expectError(c.what, [&] {
            checkedFloat(
                [&](double x) {
                    float_flags::raise(c.flags);
                    return x;
                },
                1.0);
        });
        float_flags::clear();
        EXPECT_EQ(float_flags::test(), 0);
    }
}

// Where plain double arithmetic leaves no flag (WebAssembly), the result tells; everywhere, a
// non-finite result that came from non-finite arguments is no new error.
TEST(FloatErrors, ResultsOfPlainArithmetic)
{
    using halorin::detail::flagsOfResult;
    namespace flags = halorin::float_flags;
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(flagsOfResult(inf, 1e308, 4.2914), flags::overflow);
    EXPECT_EQ(flagsOfResult(-inf, -1e308), flags::overflow);
    EXPECT_EQ(flagsOfResult(inf, inf, 2.0), 0);
    EXPECT_EQ(flagsOfResult(nan, -1.0), flags::invalid);
    EXPECT_EQ(flagsOfResult(nan, inf, 0.0), flags::invalid); // inf * 0
    EXPECT_EQ(flagsOfResult(nan, nan, 1.0), 0);
    EXPECT_EQ(flagsOfResult(0.5, 1.0, 2.0, 3.0, 0), 0);
}
