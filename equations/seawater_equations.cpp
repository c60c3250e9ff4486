// SPDX-License-Identifier: MIT
#include "equations/seawater_equations.h"

#include <cmath>
#include <limits>

namespace halorin::seawater {

namespace {

// The algorithms are defined on the x87 extended format; with GCC or Clang on x86 that is
// long double. A 53-bit long double (MSVC, or an x87 unit switched to double precision)
// would move the zero trap of sal78.
static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the x87 extended format (64-bit significand)");

using ext = long double;

// Every named intermediate of the UNESCO listings is a double: rounding happens here, once.
constexpr double toDouble(ext x)
{
    return static_cast<double>(x);
}

// PSS-78 SAL (UNESCO 1983, p. 11).
constexpr ext a0 = 0.0080L, a1 = -0.1692L, a2 = 25.3851L, a3 = 14.0941L, a4 = -7.0261L,
              a5 = 2.7081L;
constexpr ext b0 = 0.0005L, b1 = -0.0056L, b2 = -0.0066L, b3 = -0.0375L, b4 = 0.0636L,
              b5 = -0.0144L;
constexpr ext k = 0.0162L;

// PSS-78 DSAL: the listing's own literals for i * ai and i * bi. As extended values -0.1125L
// and 3 * -0.0375L differ by one unit in the last place; the listing's literal is used.
constexpr ext da5 = 13.5405L, da4 = -28.1044L, da3 = 42.2823L, da2 = 50.7702L;
constexpr ext db5 = -0.0720L, db4 = 0.2544L, db3 = -0.1125L, db2 = -0.0132L;

// PSS-78 RT35.
constexpr ext c0 = 0.6766097L, c1 = 2.00564e-2L, c2 = 1.104259e-4L, c3 = -6.9698e-7L,
              c4 = 1.0031e-9L;

// PSS-78 pressure correction Rp: C(P), B(T), A(T).
constexpr ext e1 = 2.070e-5L, e2 = -6.370e-10L, e3 = 3.989e-15L;
constexpr ext d1 = 3.426e-2L, d2 = 4.464e-4L, d3 = 4.215e-1L, d4 = -3.107e-3L;

// SAL78 driver. The trap thresholds as extended values lie just below the doubles 0.0005
// and 0.2, so those doubles themselves are converted. 0.2 for mode 1 is this program's
// choice; the UNESCO listing traps at 0.02.
constexpr ext ratioTrap = 0.0005L;
constexpr ext salinityTrap = 0.2L;
constexpr ext newtonTolerance = 1.0e-4L;
constexpr int maxCorrections = 10;

// DEPTH (UNESCO 1983, p. 28).
constexpr ext degreesPerRadian = 57.29578L;
constexpr ext g0 = 9.780318L, g1 = 5.2788e-3L, g2 = 2.36e-5L, g3 = 1.092e-6L;
constexpr ext z1 = 9.72659L, z2 = -2.2512e-5L, z3 = 2.279e-10L, z4 = -1.82e-15L;
constexpr ext anomalyGravity = 9.81L;

// TF (UNESCO 1983, p. 30).
constexpr ext tfA0 = -0.0575L, tfA1 = 1.710523e-3L, tfA2 = -2.154996e-4L, tfB = -7.53e-4L;

// SVEL, Chen & Millero 1977 (UNESCO 1983, p. 49); pressure in bar.
constexpr ext C00 = 1402.388L, C01 = 5.03711L, C02 = -5.80852e-2L, C03 = 3.3420e-4L,
              C04 = -1.47800e-6L, C05 = 3.1464e-9L;
constexpr ext C10 = 0.153563L, C11 = 6.8982e-4L, C12 = -8.1788e-6L, C13 = 1.3621e-7L,
              C14 = -6.1185e-10L;
constexpr ext C20 = 3.1260e-5L, C21 = -1.7107e-6L, C22 = 2.5974e-8L, C23 = -2.5335e-10L,
              C24 = 1.0405e-12L;
constexpr ext C30 = -9.7729e-9L, C31 = 3.8504e-10L, C32 = -2.3643e-12L;
constexpr ext A00 = 1.389L, A01 = -1.262e-2L, A02 = 7.164e-5L, A03 = 2.006e-6L, A04 = -3.21e-8L;
constexpr ext A10 = 9.4742e-5L, A11 = -1.2580e-5L, A12 = -6.4885e-8L, A13 = 1.0507e-8L,
              A14 = -2.0122e-10L;
constexpr ext A20 = -3.9064e-7L, A21 = 9.1041e-9L, A22 = -1.6002e-10L, A23 = 7.988e-12L;
constexpr ext A30 = 1.100e-10L, A31 = 6.649e-12L, A32 = -3.389e-13L;
constexpr ext B00 = -1.922e-2L, B01 = -4.42e-5L, B10 = 7.3637e-5L, B11 = 1.7945e-7L;
constexpr ext D00 = 1.727e-3L, D10 = -7.9836e-6L;
constexpr ext decibarsPerBar = 10.0L;

// The temperature factor shared by SAL and DSAL.
inline ext temperatureFactor(ext xt)
{
    return xt / (k * xt + 1.0L);
}

} // namespace

double salRt(double xr, double xt)
{
    const ext x = xr;
    const ext aPart = ((((a5 * x + a4) * x + a3) * x + a2) * x + a1) * x + a0;
    const ext f = temperatureFactor(xt);
    const ext bPart = ((((b5 * x + b4) * x + b3) * x + b2) * x + b1) * x + b0;
    return toDouble(aPart + f * bPart);
}

double dSalRt(double xr, double xt)
{
    const ext x = xr;
    const ext aPart = (((da5 * x + da4) * x + da3) * x + da2) * x + a1;
    const ext f = temperatureFactor(xt);
    const ext bPart = (((db5 * x + db4) * x + db3) * x + db2) * x + b1;
    return toDouble(aPart + f * bPart);
}

double rt35(double temperature)
{
    const ext t = temperature;
    return toDouble((((c4 * t + c3) * t + c2) * t + c1) * t + c0);
}

double rpC(double pressure)
{
    const ext p = pressure;
    return toDouble(((e3 * p + e2) * p + e1) * p);
}

double rpB(double temperature)
{
    const ext t = temperature;
    return toDouble((d2 * t + d1) * t + 1.0L);
}

double rpA(double temperature)
{
    const ext t = temperature;
    return toDouble(d4 * t + d3);
}

namespace detail {

SalinityInversion ratioFromSalinity(double salinity, double temperature, double pressure)
{
    const ext S = salinity;
    const double DT = toDouble(temperature - 15.0L);

    double xr = toDouble(std::sqrt(S / 35.0L));
    double SI = salRt(xr, DT);
    int n = 0;
    double DELS;
    do {
        xr = toDouble(xr + (S - SI) / dSalRt(xr, DT));
        SI = salRt(xr, DT);
        ++n;
        DELS = toDouble(std::fabs(SI - S));
    } while (!(DELS < newtonTolerance) && n < maxCorrections);

    // Solve A*R^2 + (B - RTT*A)*R - RTT*(B + C) = 0 for the ratio R.
    const double RTT = toDouble(ext(rt35(temperature)) * xr * xr);
    const double AT = rpA(temperature);
    double BT = rpB(temperature);
    double CP = rpC(pressure);
    CP = toDouble((ext(CP) + BT) * RTT);
    BT = toDouble(BT - ext(RTT) * AT);
    const double R = toDouble(std::sqrt(std::fabs(ext(BT) * BT + (4.0L * AT) * CP)) - BT);
    return {toDouble(0.5L * R / AT), n, DELS};
}

} // namespace detail

double sal78(double value, double temperature, double pressure, int mode)
{
    switch (mode) {
    case 0: {
        if (ratioTrap >= value)
            return 0.0;
        const ext R = value;
        const double DT = toDouble(temperature - 15.0L);
        const ext rp = 1.0L + rpC(pressure) / (rpA(temperature) * R + rpB(temperature));
        const double Rt = toDouble(R / (rt35(temperature) * rp));
        const double xr = toDouble(std::sqrt(std::fabs(ext(Rt))));
        return salRt(xr, DT);
    }
    case 1:
        if (salinityTrap >= value)
            return 0.0;
        return detail::ratioFromSalinity(value, temperature, pressure).ratio;
    default:
        return 0.0;
    }
}

double depthFromPressure(double pressure, double latitude, double anomaly)
{
    const ext P = pressure;
    double X = toDouble(std::sin(latitude / degreesPerRadian));
    X = toDouble(ext(X) * X);
    const double GR = toDouble(g0 * ((g2 * X + g1) * X + 1.0L) + g3 * P);
    const double Z = toDouble((((z4 * P + z3) * P + z2) * P + z1) * P);
    return toDouble(ext(Z) / GR + anomaly / anomalyGravity);
}

double freezingPoint(double salinity, double pressure)
{
    const ext S = salinity;
    return toDouble(((tfA1 * std::sqrt(std::fabs(S)) + tfA0) + tfA2 * S) * S + tfB * pressure);
}

double soundSpeed(double salinity, double temperature, double pressure)
{
    const ext S = salinity;
    const ext T = temperature;
    const double P = toDouble(pressure / decibarsPerBar);
    const double SR = toDouble(std::sqrt(std::fabs(S)));

    const double D = toDouble(D00 + D10 * P);

    const double B1 = toDouble(B10 + B11 * T);
    const double B0 = toDouble(B00 + B01 * T);
    const double B = toDouble(B0 + ext(B1) * P);

    const double A3 = toDouble((A32 * T + A31) * T + A30);
    const double A2 = toDouble(((A23 * T + A22) * T + A21) * T + A20);
    const double A1 = toDouble((((A14 * T + A13) * T + A12) * T + A11) * T + A10);
    const double A0 = toDouble((((A04 * T + A03) * T + A02) * T + A01) * T + A00);
    const double A = toDouble(((ext(A3) * P + A2) * P + A1) * P + A0);

    const double C3 = toDouble((C32 * T + C31) * T + C30);
    const double C2 = toDouble((((C24 * T + C23) * T + C22) * T + C21) * T + C20);
    const double C1 = toDouble((((C14 * T + C13) * T + C12) * T + C11) * T + C10);
    const double C0 = toDouble(((((C05 * T + C04) * T + C03) * T + C02) * T + C01) * T + C00);
    const double C = toDouble(((ext(C3) * P + C2) * P + C1) * P + C0);

    return toDouble(((ext(B) * SR + A) + ext(D) * S) * S + C);
}

} // namespace halorin::seawater
