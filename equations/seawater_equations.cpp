// SPDX-License-Identifier: MIT
#include "equations/seawater_equations.h"

#include <cmath>
#include <limits>

#if HALORIN_PORTABLE_EXTENDED
#include "equations/extended.h"
#endif

namespace halorin::seawater {

namespace {

// The algorithms are defined on the x87 extended format. With GCC or Clang on x86 that is
// long double, the fast path; elsewhere long double is another format (binary128 on arm64 and
// WebAssembly, double with MSVC) and Extended computes the x87's results in software.
#if HALORIN_PORTABLE_EXTENDED
using ext = Extended;
// Each constant is written once: the x87 build reads it as a long double literal, the portable
// one reads the same digits at run time; both round them to nearest at 64 bits.
#define X87(literal) ::halorin::Extended::fromDecimal(#literal)
#define X87_CONSTANT const
// Opens each public function: MPFR is set up once per call, not per operation.
using Scope = Extended::Scope;
#else
static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the x87 extended format (64-bit significand); "
              "configure with -DHALORIN_PORTABLE_EXTENDED=ON");
using ext = long double;
#define X87(literal) literal##L
#define X87_CONSTANT constexpr
struct Scope
{
};

// Every named intermediate of the UNESCO listings is a double: rounding happens here, once.
constexpr double toDouble(ext x)
{
    return static_cast<double>(x);
}
#endif

using std::fabs;
using std::sin;
using std::sqrt;

// The small whole numbers and the half the listings write inline.
X87_CONSTANT ext half = X87(0.5), one = X87(1.0), four = X87(4.0), fifteen = X87(15.0),
                 thirtyFive = X87(35.0);

// PSS-78 SAL (UNESCO 1983, p. 11).
X87_CONSTANT ext a0 = X87(0.0080), a1 = X87(-0.1692), a2 = X87(25.3851), a3 = X87(14.0941),
                 a4 = X87(-7.0261), a5 = X87(2.7081);
X87_CONSTANT ext b0 = X87(0.0005), b1 = X87(-0.0056), b2 = X87(-0.0066), b3 = X87(-0.0375),
                 b4 = X87(0.0636), b5 = X87(-0.0144);
X87_CONSTANT ext k = X87(0.0162);

// PSS-78 DSAL: the listing's own literals for i * ai and i * bi. As extended values -0.1125L
// and 3 * -0.0375L differ by one unit in the last place; the listing's literal is used.
X87_CONSTANT ext da5 = X87(13.5405), da4 = X87(-28.1044), da3 = X87(42.2823), da2 = X87(50.7702);
X87_CONSTANT ext db5 = X87(-0.0720), db4 = X87(0.2544), db3 = X87(-0.1125), db2 = X87(-0.0132);

// PSS-78 RT35.
X87_CONSTANT ext c0 = X87(0.6766097), c1 = X87(2.00564e-2), c2 = X87(1.104259e-4),
                 c3 = X87(-6.9698e-7), c4 = X87(1.0031e-9);

// PSS-78 pressure correction Rp: C(P), B(T), A(T).
X87_CONSTANT ext e1 = X87(2.070e-5), e2 = X87(-6.370e-10), e3 = X87(3.989e-15);
X87_CONSTANT ext d1 = X87(3.426e-2), d2 = X87(4.464e-4), d3 = X87(4.215e-1), d4 = X87(-3.107e-3);

// SAL78 driver. The trap thresholds as extended values lie just below the doubles 0.0005
// and 0.2, so those doubles themselves are converted. 0.2 for mode 1 is this program's
// choice; the UNESCO listing traps at 0.02.
X87_CONSTANT ext ratioTrap = X87(0.0005);
X87_CONSTANT ext salinityTrap = X87(0.2);
X87_CONSTANT ext newtonTolerance = X87(1.0e-4);
constexpr int maxCorrections = 10;

// DEPTH (UNESCO 1983, p. 28).
X87_CONSTANT ext degreesPerRadian = X87(57.29578);
X87_CONSTANT ext g0 = X87(9.780318), g1 = X87(5.2788e-3), g2 = X87(2.36e-5), g3 = X87(1.092e-6);
X87_CONSTANT ext z1 = X87(9.72659), z2 = X87(-2.2512e-5), z3 = X87(2.279e-10), z4 = X87(-1.82e-15);
X87_CONSTANT ext anomalyGravity = X87(9.81);

// TF (UNESCO 1983, p. 30).
X87_CONSTANT ext tfA0 = X87(-0.0575), tfA1 = X87(1.710523e-3), tfA2 = X87(-2.154996e-4),
                 tfB = X87(-7.53e-4);

// SVEL, Chen & Millero 1977 (UNESCO 1983, p. 49); pressure in bar.
X87_CONSTANT ext C00 = X87(1402.388), C01 = X87(5.03711), C02 = X87(-5.80852e-2),
                 C03 = X87(3.3420e-4), C04 = X87(-1.47800e-6), C05 = X87(3.1464e-9);
X87_CONSTANT ext C10 = X87(0.153563), C11 = X87(6.8982e-4), C12 = X87(-8.1788e-6),
                 C13 = X87(1.3621e-7), C14 = X87(-6.1185e-10);
X87_CONSTANT ext C20 = X87(3.1260e-5), C21 = X87(-1.7107e-6), C22 = X87(2.5974e-8),
                 C23 = X87(-2.5335e-10), C24 = X87(1.0405e-12);
X87_CONSTANT ext C30 = X87(-9.7729e-9), C31 = X87(3.8504e-10), C32 = X87(-2.3643e-12);
X87_CONSTANT ext A00 = X87(1.389), A01 = X87(-1.262e-2), A02 = X87(7.164e-5), A03 = X87(2.006e-6),
                 A04 = X87(-3.21e-8);
X87_CONSTANT ext A10 = X87(9.4742e-5), A11 = X87(-1.2580e-5), A12 = X87(-6.4885e-8),
                 A13 = X87(1.0507e-8), A14 = X87(-2.0122e-10);
X87_CONSTANT ext A20 = X87(-3.9064e-7), A21 = X87(9.1041e-9), A22 = X87(-1.6002e-10),
                 A23 = X87(7.988e-12);
X87_CONSTANT ext A30 = X87(1.100e-10), A31 = X87(6.649e-12), A32 = X87(-3.389e-13);
X87_CONSTANT ext B00 = X87(-1.922e-2), B01 = X87(-4.42e-5), B10 = X87(7.3637e-5),
                 B11 = X87(1.7945e-7);
X87_CONSTANT ext D00 = X87(1.727e-3), D10 = X87(-7.9836e-6);
X87_CONSTANT ext decibarsPerBar = X87(10.0);

// The temperature factor shared by SAL and DSAL.
inline ext temperatureFactor(ext xt)
{
    return xt / (k * xt + one);
}

} // namespace

double salRt(double xr, double xt)
{
    [[maybe_unused]] const Scope scope {};
    const ext x = xr;
    const ext aPart = ((((a5 * x + a4) * x + a3) * x + a2) * x + a1) * x + a0;
    const ext f = temperatureFactor(xt);
    const ext bPart = ((((b5 * x + b4) * x + b3) * x + b2) * x + b1) * x + b0;
    return toDouble(aPart + f * bPart);
}

double dSalRt(double xr, double xt)
{
    [[maybe_unused]] const Scope scope {};
    const ext x = xr;
    const ext aPart = (((da5 * x + da4) * x + da3) * x + da2) * x + a1;
    const ext f = temperatureFactor(xt);
    const ext bPart = (((db5 * x + db4) * x + db3) * x + db2) * x + b1;
    return toDouble(aPart + f * bPart);
}

double rt35(double temperature)
{
    [[maybe_unused]] const Scope scope {};
    const ext t = temperature;
    return toDouble((((c4 * t + c3) * t + c2) * t + c1) * t + c0);
}

double rpC(double pressure)
{
    [[maybe_unused]] const Scope scope {};
    const ext p = pressure;
    return toDouble(((e3 * p + e2) * p + e1) * p);
}

double rpB(double temperature)
{
    [[maybe_unused]] const Scope scope {};
    const ext t = temperature;
    return toDouble((d2 * t + d1) * t + one);
}

double rpA(double temperature)
{
    [[maybe_unused]] const Scope scope {};
    const ext t = temperature;
    return toDouble(d4 * t + d3);
}

namespace detail {

SalinityInversion ratioFromSalinity(double salinity, double temperature, double pressure)
{
    [[maybe_unused]] const Scope scope {};
    const ext S = salinity;
    const double DT = toDouble(temperature - fifteen);

    double xr = toDouble(sqrt(S / thirtyFive));
    double SI = salRt(xr, DT);
    int n = 0;
    double DELS;
    do {
        xr = toDouble(xr + (S - SI) / dSalRt(xr, DT));
        SI = salRt(xr, DT);
        ++n;
        DELS = toDouble(fabs(SI - S));
    } while (!(DELS < newtonTolerance) && n < maxCorrections);

    // Solve A*R^2 + (B - RTT*A)*R - RTT*(B + C) = 0 for the ratio R.
    const double RTT = toDouble(ext(rt35(temperature)) * xr * xr);
    const double AT = rpA(temperature);
    double BT = rpB(temperature);
    double CP = rpC(pressure);
    CP = toDouble((ext(CP) + BT) * RTT);
    BT = toDouble(BT - ext(RTT) * AT);
    const double R = toDouble(sqrt(fabs(ext(BT) * BT + (four * AT) * CP)) - BT);
    return {toDouble(half * R / AT), n, DELS};
}

} // namespace detail

double sal78(double value, double temperature, double pressure, int mode)
{
    [[maybe_unused]] const Scope scope {};
    switch (mode) {
    case 0: {
        if (ratioTrap >= value)
            return 0.0;
        const ext R = value;
        const double DT = toDouble(temperature - fifteen);
        const ext rp = one + rpC(pressure) / (rpA(temperature) * R + rpB(temperature));
        const double Rt = toDouble(R / (rt35(temperature) * rp));
        const double xr = toDouble(sqrt(fabs(ext(Rt))));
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
    [[maybe_unused]] const Scope scope {};
    const ext P = pressure;
    double X = toDouble(sin(latitude / degreesPerRadian));
    X = toDouble(ext(X) * X);
    const double GR = toDouble(g0 * ((g2 * X + g1) * X + one) + g3 * P);
    const double Z = toDouble((((z4 * P + z3) * P + z2) * P + z1) * P);
    return toDouble(ext(Z) / GR + anomaly / anomalyGravity);
}

double freezingPoint(double salinity, double pressure)
{
    [[maybe_unused]] const Scope scope {};
    const ext S = salinity;
    return toDouble(((tfA1 * sqrt(fabs(S)) + tfA0) + tfA2 * S) * S + tfB * pressure);
}

double soundSpeed(double salinity, double temperature, double pressure)
{
    [[maybe_unused]] const Scope scope {};
    const ext S = salinity;
    const ext T = temperature;
    const double P = toDouble(pressure / decibarsPerBar);
    const double SR = toDouble(sqrt(fabs(S)));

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
