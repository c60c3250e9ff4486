// SPDX-License-Identifier: MIT
#include "equations/seawater_equations.h"

#include "bench/double_reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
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

        // The equation of state, against the 1/rho form with the full constants. The listing's
        // anomaly form rounds the reference state (R3500 = 1028.1063 for 1028.106331, A0 =
        // 3.359406 for 3.35940552); measured over these ranges that moves the density by up to
        // 3.0e-9 of itself (3.1e-6 kg/m3 near 12000 dbar) and the specific volume anomaly by up
        // to 1.9e-4 (1e-8 m3/kg), 1.8e-4 of it already at P = 0, hence bounds of 5e-9 and 5e-4.
        // At P = 0 both forms are one polynomial and agree to rounding. A slipped coefficient
        // moves either far more.
        const double rho = double_reference::inSituDensity(S, T, P);
        EXPECT_LE(std::fabs(inSituDensity(S, T, P) - rho), 5e-9 * rho)
            << std::setprecision(17) << inSituDensity(S, T, P) << " vs " << rho;
        expectClose(inSituDensity(S, T, 0), double_reference::inSituDensity(S, T, 0));
        EXPECT_NEAR(stateAnomalies(S, T, P).specificVolumeAnomaly,
                    double_reference::specificVolumeAnomaly(S, T, P), 5e-4);
        expectClose(specificHeat(S, T, P), double_reference::specificHeat(S, T, P));
        // The lapse rate passes through zero near the freezing point, so its bound is absolute:
        // 1e-13 of a typical 1e-4 degC/dbar (measured: 1.6e-19).
        EXPECT_NEAR(adiabaticLapseRate(S, T, P), double_reference::adiabaticLapseRate(S, T, P),
                    1e-17);
        // The listing's decimal Runge-Kutta constants against their sqrt(2) forms: measured up to
        // 2.9e-9 degC, so 1e-8. Up to the surface, and down to 12000 dbar.
        EXPECT_NEAR(potentialTemperature(S, T, P, 0),
                    double_reference::potentialTemperature(S, T, P, 0), 1e-8);
        EXPECT_NEAR(potentialTemperature(S, T, P, 12000 - P),
                    double_reference::potentialTemperature(S, T, P, 12000 - P), 1e-8);
        expectClose(t68FromT90(T), double_reference::t68FromT90(T));
    }
}

// The 1980 equation of state. The paper computed its check values with 24-bit significands:
// SVAN's printed 981.30210 is one of them; double-precision ports give 981.3019 there.
TEST(StateAnomalies, MeetsPublishedValues)
{
    const auto check = stateAnomalies(40, 40, 10000);
    EXPECT_TRUE(matchesPrinted(check.densityAnomaly, 59.82037, 5));
    EXPECT_TRUE(matchesPrinted(check.specificVolumeAnomaly, 981.3019, 4));
    EXPECT_LE(std::fabs(check.specificVolumeAnomaly - 981.30210), 2.5e-4);

    // The reference state itself: no anomaly of specific volume at any pressure, sigma 28.1063
    // at the surface.
    for (const double P : {0.0, 5000.0, 10000.0}) {
        SCOPED_TRACE(P);
        EXPECT_TRUE(matchesPrinted(stateAnomalies(35, 0, P).specificVolumeAnomaly, 0.0, 2));
    }
    EXPECT_TRUE(matchesPrinted(stateAnomalies(35, 0, 0).densityAnomaly, 28.1063, 4));
}

// The EOS-80 check values the paper repeats from Unesco Report 38, met to their five printed
// decimals; but for one cell, which the anomaly form with the listing's rounded reference
// constants (R3500 = 1028.1063, A0 = 3.359406) misses by 1.3 units: 1044.1280134.
TEST(StateAnomalies, InSituDensityMeetsEos80CheckValues)
{
    struct Case
    {
        double salinity, temperature, pressure, density, tolerance;
    };
    const Case cases[] = {
        {0, 5, 0, 999.96675, 5e-6},    {0, 5, 10000, 1044.12802, 7e-6},
        {0, 25, 0, 997.04796, 5e-6},   {0, 25, 10000, 1037.90204, 5e-6},
        {35, 5, 0, 1027.67547, 5e-6},  {35, 5, 10000, 1069.48914, 5e-6},
        {35, 25, 0, 1023.34306, 5e-6}, {35, 25, 10000, 1062.53817, 5e-6},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "S " << c.salinity << " T " << c.temperature << " P " << c.pressure);
        const double density = inSituDensity(c.salinity, c.temperature, c.pressure);
        EXPECT_NEAR(density, c.density, c.tolerance);
        EXPECT_EQ(density,
                  inSituDensityFromAnomaly(
                      stateAnomalies(c.salinity, c.temperature, c.pressure).densityAnomaly));
        // 1000 + sigma rounded once: within half a unit in the last place of the density.
        EXPECT_NEAR(density - 1000,
                    stateAnomalies(c.salinity, c.temperature, c.pressure).densityAnomaly,
                    0.5 * (std::nextafter(density, 2e3) - density));
    }
}

TEST(SpecificHeat, MeetsPublishedValues)
{
    // Cp(S,t,0) and the pressure term for pure water, each as printed.
    EXPECT_TRUE(matchesPrinted(specificHeat(40, 40, 0), 3980.051, 3));
    EXPECT_TRUE(matchesPrinted(specificHeat(0, 40, 10000) - specificHeat(0, 40, 0), -177.985, 3));
    // The whole at (40, 40, 10000): 3849.500 printed from 24-bit arithmetic; with the paper's
    // a0 = -7.643575 double and extended give 3849.49948 (-7.64357 would give 3849.49968).
    const double cp = specificHeat(40, 40, 10000);
    EXPECT_TRUE(matchesPrinted(cp, 3849.49948, 5));
    EXPECT_LE(std::fabs(cp - 3849.500), 1e-3);
}

TEST(AdiabaticLapseRate, MeetsPublishedValues)
{
    EXPECT_TRUE(matchesPrinted(adiabaticLapseRate(40, 40, 10000), 3.255976e-4, 10));
    EXPECT_TRUE(matchesPrinted(adiabaticLapseRatePer1000Decibar(40, 40, 10000), 0.3256, 4));
}

TEST(PotentialTemperature, MeetsPublishedValues)
{
    EXPECT_TRUE(matchesPrinted(potentialTemperature(40, 40, 10000, 0), 36.89073, 5));
}

TEST(PotentialTemperature, NoStepLeavesTheTemperatureAsItIs)
{
    for (const double T : {-2.0, 0.0, 12.345678, 40.0})
        EXPECT_EQ(potentialTemperature(35, T, 4000, 4000), T);
}

// Down and back up over 10000 dbar: the paper bounds one step's integration error by 1e-4 degC.
TEST(PotentialTemperature, ReturnsWithinTheIntegrationError)
{
    for (const double T : {-1.0, 2.0, 15.0, 30.0}) {
        SCOPED_TRACE(T);
        const double theta = potentialTemperature(35, T, 10000, 0);
        EXPECT_LT(theta, T); // seawater warms as it is compressed at these temperatures
        EXPECT_NEAR(potentialTemperature(35, theta, 0, 10000), T, 2e-4);
    }
}

TEST(TemperatureScale, ConvertsByTheCommonFactor)
{
    EXPECT_EQ(t68FromT90(0), 0);
    EXPECT_DOUBLE_EQ(t68FromT90(10), 10.0024);
    EXPECT_DOUBLE_EQ(t68FromT90(-2), -2.00048);
    for (const double t : {-2.0, 0.5, 15.0, 29.9999, 40.0})
        EXPECT_NEAR(t90FromT68(t68FromT90(t)), t, 1e-15 * 40);
}

TEST(ConductivityUnit, ConvertsToAndFromSiemensPerMetre)
{
    using enum ConductivityUnit;
    struct Case
    {
        double value;
        ConductivityUnit unit;
    };
    const Case cases[] = {{4.2914, siemensPerMetre},
                          {42.914, milliSiemensPerCentimetre},
                          {42914, microSiemensPerCentimetre}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_DOUBLE_EQ(conductivityToSiemensPerMetre(c.value, c.unit), standardConductivity);
        EXPECT_DOUBLE_EQ(conductivityFromSiemensPerMetre(standardConductivity, c.unit), c.value);
    }
}

// The forms that share a step between several results give each of them to the bit, over
// surface, mid-range and extreme points, the sign of zero and a nonzero reference pressure
// included.
TEST(Equations, SharedStepsGiveTheSameBitsAsEachFunction)
{
    struct Case
    {
        double salinity, temperature, pressure, latitude, referencePressure;
    };
    const Case cases[] = {
        {35, 15, 0, 45, 0},    {35, 15, -0.0, -45, 0},       {34.5678, 2.1234, 1234.5, 25.5, 0},
        {0, 0, 10000, 90, 0},  {40, 40, 10000, 30, 0},       {40, 40, 10000, -89.9, 1000},
        {2, -2, 0.5, 0, 4000}, {42, 35, 7500.25, 60, 10000}, {35, 30, 3000, 12.3, 3000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << "S " << c.salinity << " T " << c.temperature << " P "
                                          << c.pressure << " lat " << c.latitude);
        const auto bitsEqual
            = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
        EXPECT_TRUE(bitsEqual(depthFromPressureAt(c.pressure, depthLatitudeTerm(c.latitude), 0),
                              depthFromPressure(c.pressure, c.latitude, 0)));

        const auto both = stateAnomaliesWithSurface(c.salinity, c.temperature, c.pressure);
        const auto atPressure = stateAnomalies(c.salinity, c.temperature, c.pressure);
        const auto surface = stateAnomalies(c.salinity, c.temperature, 0);
        EXPECT_TRUE(bitsEqual(both.atPressure.densityAnomaly, atPressure.densityAnomaly));
        EXPECT_TRUE(
            bitsEqual(both.atPressure.specificVolumeAnomaly, atPressure.specificVolumeAnomaly));
        EXPECT_TRUE(bitsEqual(both.surface.densityAnomaly, surface.densityAnomaly));
        EXPECT_TRUE(bitsEqual(both.surface.specificVolumeAnomaly, surface.specificVolumeAnomaly));

        const auto theta = potentialTemperatureWithLapseRate(c.salinity, c.temperature, c.pressure,
                                                             c.referencePressure);
        EXPECT_TRUE(bitsEqual(
            theta.potentialTemperature,
            potentialTemperature(c.salinity, c.temperature, c.pressure, c.referencePressure)));
        EXPECT_TRUE(
            bitsEqual(theta.lapseRate, adiabaticLapseRate(c.salinity, c.temperature, c.pressure)));
        EXPECT_TRUE(
            bitsEqual(lapseRatePer1000Decibar(theta.lapseRate),
                      adiabaticLapseRatePer1000Decibar(c.salinity, c.temperature, c.pressure)));
    }
}
