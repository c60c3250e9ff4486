// SPDX-License-Identifier: MIT
//
// The equations over the software format give the bits and the errors of the equations over the
// x87 unit: inside the ranges the calculator lets through, at the zero traps, and on arbitrary
// doubles, infinities and NaNs included.
#include "tests/support/equation_variants.h"

#include "equations/bit_cast.h"
#include "equations/float_errors.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cstdint>
#include <limits>
#include <random>

using halorin::equation_variants::EquationSet;
using halorin::equation_variants::softwareEquations;
using halorin::equation_variants::x87Equations;

namespace {

constexpr int errorFlags = FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID;

// A NaN result's sign and payload follow the order in which the compiler hands two NaN operands
// to the x87, which changes with the optimisation level; no result shows them (an invalid
// operation is reported, the flags compared), so any NaN matches any other. The software
// format's own propagation is held to the x87's operation by operation in software_extended_test.
struct Outcome
{
    std::uint64_t bits;
    int flags;
    bool operator==(const Outcome &other) const
    {
        const auto isNaN
            = [](std::uint64_t b) { return (b & 0x7FFF'FFFF'FFFF'FFFF) > 0x7FF0'0000'0000'0000; };
        return flags == other.flags && (bits == other.bits || (isNaN(bits) && isNaN(other.bits)));
    }
};

template<class F> Outcome run(F f)
{
    std::feclearexcept(FE_ALL_EXCEPT);
    volatile double result = f();
    return {halorin::bitCast<std::uint64_t>(double(result)), std::fetestexcept(errorFlags)};
}

// Each equation through both sets; returns the number of inputs on which they differ.
class Comparison
{
public:
    int misses = 0;

    void all(double a, double b, double c, double d)
    {
        SCOPED_TRACE(::testing::Message()
                     << std::hexfloat << "inputs " << a << ", " << b << ", " << c << ", " << d);
        for (int mode : {0, 1})
            check(mode == 0 ? "sal78 mode 0" : "sal78 mode 1",
                  [&](const EquationSet &e) { return e.sal78(a, b, c, mode); });
        check("depthFromPressure",
              [&](const EquationSet &e) { return e.depthFromPressure(a, b, c); });
        check("freezingPoint", [&](const EquationSet &e) { return e.freezingPoint(a, c); });
        check("soundSpeed", [&](const EquationSet &e) { return e.soundSpeed(a, b, c); });
        check("salRt", [&](const EquationSet &e) { return e.salRt(a, d); });
        check("dSalRt", [&](const EquationSet &e) { return e.dSalRt(a, d); });
        check("specificVolumeAnomaly",
              [&](const EquationSet &e) { return e.specificVolumeAnomaly(a, b, c); });
        check("densityAnomaly", [&](const EquationSet &e) { return e.densityAnomaly(a, b, c); });
        check("inSituDensity", [&](const EquationSet &e) { return e.inSituDensity(a, b, c); });
        check("specificHeat", [&](const EquationSet &e) { return e.specificHeat(a, b, c); });
        check("adiabaticLapseRate",
              [&](const EquationSet &e) { return e.adiabaticLapseRate(a, b, c); });
        check("adiabaticLapseRatePer1000Decibar",
              [&](const EquationSet &e) { return e.adiabaticLapseRatePer1000Decibar(a, b, c); });
        check("potentialTemperature",
              [&](const EquationSet &e) { return e.potentialTemperature(a, b, c, d); });
        check("t68FromT90", [&](const EquationSet &e) { return e.t68FromT90(b); });
        check("t90FromT68", [&](const EquationSet &e) { return e.t90FromT68(b); });
    }

private:
    template<class F> void check(const char *what, F f)
    {
        const Outcome x87 = run([&] { return f(x87Equations); });
        const Outcome software = run([&] { return f(softwareEquations); });
        if (x87 == software || misses >= 10)
            return;
        ++misses;
        ADD_FAILURE() << what << ": x87 " << std::hex << x87.bits << " flags " << x87.flags
                      << ", software " << software.bits << " flags " << software.flags;
    }
};

TEST(EquationsAgainstX87, InsideTheCalculatorsRanges)
{
    std::mt19937_64 random(35);
    std::uniform_real_distribution<double> ratio(0.0005, 4.5), salinity(0.2, 42),
        temperature(-2, 40), pressure(0, 12000), latitude(-90, 90);
    Comparison c;
    for (int i = 0; i < 20'000 && c.misses == 0; ++i) {
        SCOPED_TRACE(i);
        const double T = temperature(random), P = pressure(random);
        c.all(ratio(random), T, P, T - 15);
        c.all(salinity(random), T, P, latitude(random));
        // depthFromPressure reads its second argument as the latitude.
        c.all(P, latitude(random), 0.0, T);
        // potentialTemperature reads the fourth as the reference pressure; the surface most
        // often, as the calculator takes it.
        c.all(salinity(random), T, P, i % 2 == 0 ? 0.0 : pressure(random));
    }
    EXPECT_EQ(c.misses, 0);
}

// The zero traps and the ends of the validators' ranges, with their neighbouring doubles.
TEST(EquationsAgainstX87, AtTheTrapsAndRangeEnds)
{
    Comparison c;
    for (double edge :
         {0.0005, 0.2, 0.02, 0.0, 2.0, 42.0, -2.0, 35.0, 40.0, 12000.0, 10000.0, 90.0, -90.0})
        for (double x : {std::nextafter(edge, -1e300), edge, std::nextafter(edge, 1e300)})
            for (double t : {-2.0, 15.0, 40.0})
                c.all(x, t, x, t);
    // The equation of state's return at P = 0 and the pressures beside it.
    for (double p : {0.0, -0.0, 0x1p-1000, 0.01, -0.01})
        for (double s : {0.0, 35.0, -35.0, 42.0})
            c.all(s, 10.0, p, 0.0);
    EXPECT_EQ(c.misses, 0);
}

// Any double, the overflows, divisions by zero and invalid operations the calculator reports
// included.
TEST(EquationsAgainstX87, OnArbitraryDoubles)
{
    std::mt19937_64 random(1978);
    const double specials[] = {0.0,
                               -0.0,
                               1e308,
                               -1e308,
                               1e-308,
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN(),
                               7.4e174,
                               1e70,
                               -15.0};
    const auto any = [&] {
        const std::uint64_t r = random();
        if (r % 8 == 0)
            return specials[(r >> 8) % std::size(specials)];
        if (r % 8 == 1) // moderate magnitudes of either sign
            return std::ldexp(static_cast<double>(r >> 11) * 0x1p-53, int(r % 200) - 100)
                * (r & 4 ? -1 : 1);
        // Quiet NaNs only: GCC loads arguments onto the x87 stack ahead of the branches that use
        // them, and loading a signalling NaN flags invalid even where the path never reads it.
        // The calculator hands the equations no NaN of either kind.
        return halorin::bitCast<double>(
            (r & 0x7FF0'0000'0000'0000) == 0x7FF0'0000'0000'0000 ? r | 0x0008'0000'0000'0000 : r);
    };
    Comparison c;
    for (int i = 0; i < 20'000 && c.misses == 0; ++i)
        c.all(any(), any(), any(), any());
    EXPECT_EQ(c.misses, 0);
}

} // namespace
