// SPDX-License-Identifier: MIT
#include "equations/seawater_equations.h"

#include "bench/double_reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>
#include <random>

using namespace halorin::seawater;

namespace {

// A published value holds to the digits it is printed with: within half a unit of the last.
::testing::AssertionResult matchesPrinted(double actual, double printed, int decimals)
{
    const double halfUnit = 0.5 * std::pow(10.0, -decimals);
    if (std::fabs(actual - printed) <= halfUnit)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::setprecision(17) << actual << " is not " << printed
                                         << " to " << decimals << " decimals";
}

double below(double x)
{
    return std::nextafter(x, -std::numeric_limits<double>::infinity());
}

struct Sal78Check
{
    const char *source;
    double value, temperature, pressure;
    int mode;
    double printed;
    int decimals;
    int corrections; // Newton corrections stated for mode 1; -1 where none is stated
};

const Sal78Check sal78Checks[] = {
    {"UNESCO check, ratio to salinity", 1.888091, 40, 10000, 0, 39.99999622, 8, -1},
    {"UNESCO check, salinity to ratio", 40, 40, 10000, 1, 1.888091161, 9, 2},
    {"standard seawater, ratio 1", 1, 15, 0, 0, 34.99999992, 8, -1},
    {"standard seawater, salinity 35", 35, 15, 0, 1, 1.0000000019, 10, 1},
    {"mode 0 trap threshold itself", 0.0005, 15, 0, 0, 0.01706495840, 11, -1},
    {"mode 1 trap threshold itself", 0.2, 15, 0, 1, 0.007787866611, 12, 2},
    {"correction cap met after 9", 10000, 15, 0, 1, 29.87625829, 8, 9},
    {"correction cap stops at 10", 100000, 15, 0, 1, 74.48267038, 8, 10},
    {"negative Rt taken by its absolute value", 1, 15, -100000, 0, 5.731221357, 9, -1},
};

} // namespace

TEST(Sal78, MeetsPublishedValues)
{
    for (const auto &c : sal78Checks) {
        SCOPED_TRACE(c.source);
        EXPECT_TRUE(matchesPrinted(sal78(c.value, c.temperature, c.pressure, c.mode), c.printed,
                                   c.decimals));
        if (c.corrections >= 0) {
            const auto inv = detail::ratioFromSalinity(c.value, c.temperature, c.pressure);
            EXPECT_EQ(inv.corrections, c.corrections);
            EXPECT_EQ(inv.ratio, sal78(c.value, c.temperature, c.pressure, 1));
        }
    }
}

TEST(Sal78, CapStopsNewtonBeforeTolerance)
{
    const auto inv = detail::ratioFromSalinity(100000, 15, 0);
    EXPECT_EQ(inv.corrections, 10);
    EXPECT_NEAR(inv.dels, 1630, 5);
}

TEST(Sal78, Rt35AtFifteenDegrees)
{
    EXPECT_TRUE(matchesPrinted(rt35(15), 1.0000000019, 10));
}

TEST(Sal78, RpCHasNoConstantTerm)
{
    EXPECT_EQ(rpC(0), 0.0);
}

// The thresholds are compared in extended precision: the doubles 0.0005 and 0.2 pass, the
// next smaller doubles are trapped. A double threshold would trap 0.0005 and 0.2 as well.
TEST(Sal78, ZeroTrapLiesJustBelowTheThresholds)
{
    struct Case
    {
        double value;
        int mode;
        bool trapped;
    };
    const Case cases[] = {
        {0.0005, 0, false}, {below(0.0005), 0, true},
        {0.0, 0, true},     {-0.0, 0, true},
        {-1.0, 0, true},    {-std::numeric_limits<double>::infinity(), 0, true},
        {0.2, 1, false},    {below(0.2), 1, true},
        {0.02, 1, true},    {0.0, 1, true},
        {-35.0, 1, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hexfloat << c.value << " mode " << c.mode);
        const double result = sal78(c.value, 15, 0, c.mode);
        if (c.trapped)
            EXPECT_EQ(result, 0.0);
        else
            EXPECT_GT(result, 0.0);
    }
}

TEST(Sal78, OtherModesGiveZero)
{
    for (int mode : {2, -1, 100, std::numeric_limits<int>::min()})
        for (double value : {0.0, 0.0005, 1.0, 35.0, 1e6}) {
            SCOPED_TRACE(::testing::Message() << "mode " << mode << " value " << value);
            EXPECT_EQ(sal78(value, 15, 0, mode), 0.0);
        }
}

// Mode 1 inverts mode 0 up to the Newton tolerance on the salinity.
TEST(Sal78, InverseRoundTripWithinNewtonTolerance)
{
    std::mt19937_64 rng(20261216);
    std::uniform_real_distribution<double> salinity(2, 42), temperature(-2, 40),
        pressure(0.01, 12000);
    for (int i = 0; i < 2000; ++i) {
        const double S = salinity(rng), T = temperature(rng), P = pressure(rng);
        SCOPED_TRACE(::testing::Message() << "S " << S << " T " << T << " P " << P);
        const double R = sal78(S, T, P, 1);
        EXPECT_NEAR(sal78(R, T, P, 0), S, 1e-4);
    }
}

TEST(Depth, MeetsPublishedValues)
{
    struct Case
    {
        double pressure, latitude, anomaly, printed;
        int decimals;
    };
    const Case cases[] = {
        {10000, 30, 0, 9712.653072, 6}, // UNESCO check value
        {10000, -30, 0, 9712.653072, 6},
        {10000, 0, 0, 9725.470875, 6},
        {10000, 90, 0, 9674.231441, 6},
        {10000, 30, 9.81, 9713.653072, 6}, // 9.81 J/kg add one metre
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.pressure << " dbar, " << c.latitude << " N, " << c.anomaly << " J/kg");
        EXPECT_TRUE(matchesPrinted(depthFromPressure(c.pressure, c.latitude, c.anomaly), c.printed,
                                   c.decimals));
    }
}

TEST(Depth, LatitudeEntersOnlyThroughTheSquaredSine)
{
    for (double lat : {0.0, 12.5, 30.0, 45.0, 66.6, 90.0})
        for (double p : {0.01, 1000.0, 10000.0})
            EXPECT_EQ(depthFromPressure(p, lat, 0), depthFromPressure(p, -lat, 0));
}

TEST(Depth, SurfaceIsZeroAtEveryLatitude)
{
    for (double lat : {-90.0, -30.0, 0.0, 45.0, 90.0})
        EXPECT_EQ(depthFromPressure(0, lat, 0), 0.0);
}

TEST(FreezingPoint, MeetsPublishedValues)
{
    struct Case
    {
        double salinity, pressure, printed;
        int decimals;
    };
    const Case cases[] = {
        {40, 500, -2.588567466, 9}, // UNESCO check value
        {40, 10000, -9.742067466, 9},
        {35, 0, -1.922301341, 9},
        {-35, 0, 1.394327321, 9}, // S^1.5 taken as S * sqrt(|S|)
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << "S " << c.salinity << " P " << c.pressure);
        EXPECT_TRUE(matchesPrinted(freezingPoint(c.salinity, c.pressure), c.printed, c.decimals));
    }
    EXPECT_EQ(freezingPoint(0, 0), 0.0);
}

TEST(SoundSpeed, MeetsPublishedValues)
{
    struct Case
    {
        double salinity, temperature, pressure, printed;
        int decimals;
    };
    const Case cases[] = {
        {40, 40, 10000, 1731.995394, 6}, // UNESCO check value
        {35, 0, 0, 1449.138828, 6},
        {35, 15, 0, 1506.663263, 6},
        {-35, 0, 0, 1359.868322, 6}, // sqrt(|S|)
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "S " << c.salinity << " T " << c.temperature << " P " << c.pressure);
        EXPECT_TRUE(matchesPrinted(soundSpeed(c.salinity, c.temperature, c.pressure), c.printed,
                                   c.decimals));
    }
    // C00 alone: exact to the double nearest 1402.388.
    EXPECT_EQ(soundSpeed(0, 0, 0), 1402.388);
}

// The extended evaluation and a plain double one differ only by rounding: about 14 significant
// digits agree. A transcription slip in either would show as a far larger difference.
TEST(Equations, AgreeWithPlainDoubleEvaluation)
{
    std::mt19937_64 rng(1978);
    std::uniform_real_distribution<double> ratio(0.01, 4), salinity(0.3, 60), temperature(-2, 40),
        pressure(0.01, 12000), latitude(-90, 90);
    const auto expectClose = [](double actual, double reference) {
        EXPECT_LE(std::fabs(actual - reference), 1e-13 * std::fabs(reference))
            << std::setprecision(17) << actual << " vs " << reference;
    };
    for (int i = 0; i < 5000; ++i) {
        const double R = ratio(rng), S = salinity(rng), T = temperature(rng), P = pressure(rng),
                     lat = latitude(rng);
        SCOPED_TRACE(::testing::Message() << std::setprecision(17) << "R " << R << " S " << S
                                          << " T " << T << " P " << P << " lat " << lat);
        expectClose(sal78(R, T, P, 0), double_reference::sal78(R, T, P, 0));
        expectClose(sal78(S, T, P, 1), double_reference::sal78(S, T, P, 1));
        expectClose(depthFromPressure(P, lat, 0), double_reference::depthFromPressure(P, lat, 0));
        expectClose(freezingPoint(S, P), double_reference::freezingPoint(S, P));
        expectClose(soundSpeed(S, T, P), double_reference::soundSpeed(S, T, P));
    }
}
