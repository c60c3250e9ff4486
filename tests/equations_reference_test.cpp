// SPDX-License-Identifier: MIT
//
// Bit-for-bit comparison with tests/reference/equation_table.inc, which an exact-rational
// model of the extended-precision arithmetic wrote. "Close" is not enough here: every row
// must reproduce the same double, the sign of zero included.
#include "equations/seawater_equations.h"

#if defined(__x86_64__) || defined(__i386__)
#include "x87_precision_probe.h"
#endif
#include "tests/support/same_bits_assertion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iomanip>
#include <thread>

namespace {

// A sal78 row for either direction: with mode 0, value is a conductivity ratio and expected a
// salinity; with mode 1 it is the reverse. For instance 40 at 40 degrees and 10000 dbar in mode 1
// gives about 1.888091161.
struct Sal78Row
{
    double value, temperature, pressure;
    int mode;
    double expected;
    // Newton corrections the inversion must take. A negative count marks a row without one, and
    // then residual is not read either.
    int corrections;
    double residual;
};
struct SalRtRow
{
    double xr, xt, expected;
};
// The rt35, rpA, rpB and rpC arrays must hold exactly this type, because Sal78Auxiliaries walks
// them through UnaryRow pointers. The temperature scale tests read the same two fields.
struct UnaryRow
{
    double x, expected;
};
struct DepthRow
{
    // The anomaly is in J/kg and adds to the depth: 9.81 raises it by about one metre.
    double pressure, latitude, anomaly, expected;
};
struct FreezingRow
{
    double salinity, pressure, expected;
};
struct SoundSpeedRow
{
    double salinity, temperature, pressure, expected;
};
// One set of inputs carries three results, so the anomalies and the density are held to the same
// state.
struct StateRow
{
    double salinity, temperature, pressure, specificVolumeAnomaly, densityAnomaly, density;
};
// The rate per 1000 dbar has its own expected double, so its scaling and rounding are checked to
// the bit as well.
struct LapseRateRow
{
    double salinity, temperature, pressure, perDecibar, per1000Decibar;
};
struct ThetaRow
{
    double salinity, temperature, pressure, referencePressure, expected;
};
struct ConductivityRow
{
    double value;
    // Index into the units array of the ConductivityUnits test, used there without a range check,
    // so it must be 0, 1 or 2.
    int unit;
    // Both results start from the same value, so they are not a round trip. With unit 1, a value
    // of 42.914 is read as mS/cm for the first, about 4.2914, and as S/m for the second, about
    // 429.14.
    double toSiemensPerMetre, fromSiemensPerMetre;
};

#include "reference/equation_table.inc"

} // namespace

using namespace halorin::seawater;
using halorin::test_support::bitsMatch;

TEST(EquationsReference, Sal78)
{
    for (const auto &r : kSal78Rows) {
        // Hexadecimal floats print the inputs exactly, so a failing row can be repeated with the
        // very same doubles.
        SCOPED_TRACE(::testing::Message()
                     << std::hexfloat << "sal78(" << r.value << ", " << r.temperature << ", "
                     << r.pressure << ", " << r.mode << ")");
        EXPECT_TRUE(bitsMatch(sal78(r.value, r.temperature, r.pressure, r.mode), r.expected));
        // The final ratio alone could agree after a different number of steps, so the iteration
        // count and the last residual are compared too. The inversion is called directly and takes
        // no mode, so a count belongs only on a row whose value is a salinity.
        if (r.corrections >= 0) {
            const auto inv = detail::ratioFromSalinity(r.value, r.temperature, r.pressure);
            EXPECT_EQ(inv.corrections, r.corrections);
            EXPECT_TRUE(bitsMatch(inv.dels, r.residual));
        }
    }
}

TEST(EquationsReference, SalinityPolynomials)
{
    for (const auto &r : kSalRtRows) {
        SCOPED_TRACE(::testing::Message() << std::hexfloat << "salRt(" << r.xr << ", " << r.xt);
        EXPECT_TRUE(bitsMatch(salRt(r.xr, r.xt), r.expected));
    }
    for (const auto &r : kDSalRtRows) {
        SCOPED_TRACE(::testing::Message() << std::hexfloat << "dSalRt(" << r.xr << ", " << r.xt);
        EXPECT_TRUE(bitsMatch(dSalRt(r.xr, r.xt), r.expected));
    }
}

TEST(EquationsReference, Sal78Auxiliaries)
{
    // The arrays differ in length and so in type; a pair of pointers, the end one past the last
    // row, lets one loop serve all four functions.
    const struct
    {
        const char *name;
        double (*f)(double);
        const UnaryRow *begin, *end;
    } sets[] = {
        {"rt35", rt35, std::begin(kRt35Rows), std::end(kRt35Rows)},
        {"rpA", rpA, std::begin(kRpARows), std::end(kRpARows)},
        {"rpB", rpB, std::begin(kRpBRows), std::end(kRpBRows)},
        {"rpC", rpC, std::begin(kRpCRows), std::end(kRpCRows)},
    };
    for (const auto &set : sets)
        for (const UnaryRow *r = set.begin; r != set.end; ++r) {
            SCOPED_TRACE(::testing::Message() << std::hexfloat << set.name << "(" << r->x << ")");
            EXPECT_TRUE(bitsMatch(set.f(r->x), r->expected));
        }
}

TEST(EquationsReference, DepthFromPressure)
{
    for (const auto &r : kDepthRows) {
        SCOPED_TRACE(::testing::Message() << std::hexfloat << "depthFromPressure(" << r.pressure
                                          << ", " << r.latitude << ", " << r.anomaly << ")");
        EXPECT_TRUE(bitsMatch(depthFromPressure(r.pressure, r.latitude, r.anomaly), r.expected));
    }
}

TEST(EquationsReference, FreezingPoint)
{
    for (const auto &r : kFreezingRows) {
        SCOPED_TRACE(::testing::Message() << std::hexfloat << "freezingPoint(" << r.salinity << ", "
                                          << r.pressure << ")");
        EXPECT_TRUE(bitsMatch(freezingPoint(r.salinity, r.pressure), r.expected));
    }
}

TEST(EquationsReference, SoundSpeed)
{
    for (const auto &r : kSoundSpeedRows) {
        SCOPED_TRACE(::testing::Message() << std::hexfloat << "soundSpeed(" << r.salinity << ", "
                                          << r.temperature << ", " << r.pressure << ")");
        EXPECT_TRUE(bitsMatch(soundSpeed(r.salinity, r.temperature, r.pressure), r.expected));
    }
}

TEST(EquationsReference, StateAnomaliesAndDensity)
{
    for (const auto &r : kStateRows) {
        SCOPED_TRACE(::testing::Message() << std::hexfloat << "(" << r.salinity << ", "
                                          << r.temperature << ", " << r.pressure << ")");
        // A single call yields both anomalies, while the density below comes from its own
        // function. That is 1000 plus the density anomaly, rounded once: an anomaly of 59.82037
        // means about 1059.82037 kg/m3.
        const StateAnomalies a = stateAnomalies(r.salinity, r.temperature, r.pressure);
        EXPECT_TRUE(bitsMatch(a.specificVolumeAnomaly, r.specificVolumeAnomaly));
        EXPECT_TRUE(bitsMatch(a.densityAnomaly, r.densityAnomaly));
        EXPECT_TRUE(bitsMatch(inSituDensity(r.salinity, r.temperature, r.pressure), r.density));
    }
}

TEST(EquationsReference, SpecificHeat)
{
    for (const auto &r : kSpecificHeatRows) {
        SCOPED_TRACE(::testing::Message() << std::hexfloat << "specificHeat(" << r.salinity << ", "
                                          << r.temperature << ", " << r.pressure << ")");
        EXPECT_TRUE(bitsMatch(specificHeat(r.salinity, r.temperature, r.pressure), r.expected));
    }
}

TEST(EquationsReference, AdiabaticLapseRate)
{
    for (const auto &r : kLapseRateRows) {
        SCOPED_TRACE(::testing::Message() << std::hexfloat << "(" << r.salinity << ", "
                                          << r.temperature << ", " << r.pressure << ")");
        EXPECT_TRUE(
            bitsMatch(adiabaticLapseRate(r.salinity, r.temperature, r.pressure), r.perDecibar));
        EXPECT_TRUE(
            bitsMatch(adiabaticLapseRatePer1000Decibar(r.salinity, r.temperature, r.pressure),
                      r.per1000Decibar));
    }
}

TEST(EquationsReference, PotentialTemperature)
{
    // A reference pressure of 0 brings the water to the surface; one equal to the pressure leaves
    // the temperature unchanged.
    for (const auto &r : kThetaRows) {
        SCOPED_TRACE(::testing::Message()
                     << std::hexfloat << "potentialTemperature(" << r.salinity << ", "
                     << r.temperature << ", " << r.pressure << ", " << r.referencePressure << ")");
        EXPECT_TRUE(bitsMatch(
            potentialTemperature(r.salinity, r.temperature, r.pressure, r.referencePressure),
            r.expected));
    }
}

TEST(EquationsReference, TemperatureScales)
{
    // Each direction has its own rows, since a round trip is only close, not exact, and would let
    // an error common to both cancel out.
    for (const auto &r : kT68FromT90Rows) {
        SCOPED_TRACE(::testing::Message() << std::hexfloat << "t68FromT90(" << r.x << ")");
        EXPECT_TRUE(bitsMatch(t68FromT90(r.x), r.expected));
    }
    for (const auto &r : kT90FromT68Rows) {
        SCOPED_TRACE(::testing::Message() << std::hexfloat << "t90FromT68(" << r.x << ")");
        EXPECT_TRUE(bitsMatch(t90FromT68(r.x), r.expected));
    }
}

TEST(EquationsReference, ConductivityUnits)
{
    // The order gives ConductivityRow::unit its meaning; moving an entry would pair the rows with
    // the wrong units.
    const ConductivityUnit units[]
        = {ConductivityUnit::siemensPerMetre, ConductivityUnit::milliSiemensPerCentimetre,
           ConductivityUnit::microSiemensPerCentimetre};
    for (const auto &r : kConductivityRows) {
        SCOPED_TRACE(::testing::Message() << std::hexfloat << r.value << " unit " << r.unit);
        const ConductivityUnit unit = units[r.unit];
        EXPECT_TRUE(bitsMatch(conductivityToSiemensPerMetre(r.value, unit), r.toSiemensPerMetre));
        EXPECT_TRUE(
            bitsMatch(conductivityFromSiemensPerMetre(r.value, unit), r.fromSiemensPerMetre));
    }
}

#if defined(__x86_64__) || defined(__i386__)
namespace {

// Rows missed, counted per equation, because a single total would hide an equation that misses
// none.
struct Misses
{
    int sal78 = 0, depth = 0, freezing = 0, sound = 0, state = 0, heat = 0, lapse = 0, theta = 0;
};

// The rows each equation misses on a thread whose x87 unit is switched to 53 bits.
Misses missesAtDoublePrecision()
{
    // Yields a bool that adds 0 or 1 to a counter. A mismatch is data here, not yet a failure, so
    // no assertion is used.
    const auto differs = [](double actual, double expected) {
        return !halorin::test_support::sameBits(actual, expected);
    };
    Misses m;
    // Precision control belongs to a thread's own x87 state, so a short-lived thread keeps the
    // switch away from the other tests. The join at the end makes it correct to capture m by
    // reference and read it afterwards.
    std::thread([&] {
        // Must come before the first equation, or the rows ahead of it would run at the precision
        // the thread started with.
        halorin::precision_test::setX87PrecisionControl(2);
        for (const auto &r : kSal78Rows)
            m.sal78 += differs(sal78(r.value, r.temperature, r.pressure, r.mode), r.expected);
        for (const auto &r : kDepthRows)
            m.depth += differs(depthFromPressure(r.pressure, r.latitude, r.anomaly), r.expected);
        for (const auto &r : kFreezingRows)
            m.freezing += differs(freezingPoint(r.salinity, r.pressure), r.expected);
        for (const auto &r : kSoundSpeedRows)
            m.sound += differs(soundSpeed(r.salinity, r.temperature, r.pressure), r.expected);
        // Only the density is compared, so a row counts at most once; the two anomalies are left
        // out.
        for (const auto &r : kStateRows)
            m.state += differs(inSituDensity(r.salinity, r.temperature, r.pressure), r.density);
        for (const auto &r : kSpecificHeatRows)
            m.heat += differs(specificHeat(r.salinity, r.temperature, r.pressure), r.expected);
        for (const auto &r : kLapseRateRows)
            m.lapse
                += differs(adiabaticLapseRate(r.salinity, r.temperature, r.pressure), r.perDecibar);
        for (const auto &r : kThetaRows)
            m.theta += differs(
                potentialTemperature(r.salinity, r.temperature, r.pressure, r.referencePressure),
                r.expected);
    }).join();
    return m;
}

} // namespace

#if HALORIN_SOFTWARE_EXTENDED
// The software format does not depend on the x87 unit: on a thread switched to 53 bits, where
// long double misses rows of every equation, it still meets them all.
TEST(EquationsReference, HoldWhateverTheX87Precision)
{
    // The same count serves both builds and only the expectation is reversed. A nonzero number
    // here says how many rows changed with the unit's precision.
    const Misses m = missesAtDoublePrecision();
    EXPECT_EQ(m.sal78, 0);
    EXPECT_EQ(m.depth, 0);
    EXPECT_EQ(m.freezing, 0);
    EXPECT_EQ(m.sound, 0);
    EXPECT_EQ(m.state, 0);
    EXPECT_EQ(m.heat, 0);
    EXPECT_EQ(m.lapse, 0);
    EXPECT_EQ(m.theta, 0);
}
#else
// The rows hold only where the x87 unit computes at 64 bits. On a thread switched to 53 bits, as
// Windows starts the threads it makes, every equation misses some of them: what the precision
// check at start-up guards against.
TEST(EquationsReference, NeedTheExtendedPrecision)
{
    // One missed row per equation is enough. This depends on the table holding inputs whose result
    // changes at 53 bits, so trimming rows can fail the test with the equations untouched.
    const Misses m = missesAtDoublePrecision();
    EXPECT_GT(m.sal78, 0);
    EXPECT_GT(m.depth, 0);
    EXPECT_GT(m.freezing, 0);
    EXPECT_GT(m.sound, 0);
    EXPECT_GT(m.state, 0);
    EXPECT_GT(m.heat, 0);
    EXPECT_GT(m.lapse, 0);
    EXPECT_GT(m.theta, 0);
}
#endif
#endif
