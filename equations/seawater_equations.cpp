// SPDX-License-Identifier: MIT
#include "equations/seawater_equations.h"

#include <cmath>
#include <limits>

#if HALORIN_SOFTWARE_EXTENDED
#include "equations/software_extended.h"
#endif

namespace halorin::seawater {

namespace {

// The algorithms are defined on the x87 extended format. With GCC or Clang on x86 that is
// long double, the fast path; elsewhere long double is another format (binary128 on arm64 and
// WebAssembly, double with MSVC) and Extended computes the x87's results in software.
#if HALORIN_SOFTWARE_EXTENDED
using ext = Extended;
// Each constant is written once: the x87 build reads it as a long double literal, the software
// format the same digits at run time; both round them to nearest at 64 bits.
#define X87(literal) ::halorin::Extended::fromDecimal(#literal)
#define X87_CONSTANT const
// Opens each public function: MPFR is set up once per call, not per operation.
using Scope = Extended::Scope;
#else
static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the x87 extended format (64-bit significand); "
              "configure with -DHALORIN_SOFTWARE_EXTENDED=ON");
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

// EOS-80 in the anomaly form of the SVAN listing (UNESCO 1983, pp. 15-21); pressure in bar.
// The listing's bracketed constants replace a0, e0, h0 and k0, so that it computes differences
// from the reference state (35, 0, p): a0 - rho(35,0,0), e0 - K0, h0 - A0, k0 - B0.
namespace eos {
// Pure water at one atmosphere, Bigg 1967 (eq. 14).
X87_CONSTANT ext a0 = X87(-28.263737), a1 = X87(6.793952e-2), a2 = X87(-9.095290e-3),
                 a3 = X87(1.001685e-4), a4 = X87(-1.120083e-6), a5 = X87(6.536332e-9);
// Salinity terms at one atmosphere (eq. 13); d0 is the listing's R4.
X87_CONSTANT ext b0 = X87(8.24493e-1), b1 = X87(-4.0899e-3), b2 = X87(7.6438e-5),
                 b3 = X87(-8.2467e-7), b4 = X87(5.3875e-9);
X87_CONSTANT ext c0 = X87(-5.72466e-3), c1 = X87(1.0227e-4), c2 = X87(-1.6546e-6);
X87_CONSTANT ext d0 = X87(4.8314e-4);
// Secant bulk modulus of pure water: Kw, Aw, Bw (eq. 19).
X87_CONSTANT ext e0 = X87(-1930.06), e1 = X87(148.4206), e2 = X87(-2.327105), e3 = X87(1.360477e-2),
                 e4 = X87(-5.155288e-5);
X87_CONSTANT ext h0 = X87(-0.1194975), h1 = X87(1.43713e-3), h2 = X87(1.16092e-4),
                 h3 = X87(-5.77905e-7);
X87_CONSTANT ext k0 = X87(3.47718e-5), k1 = X87(-6.12293e-6), k2 = X87(5.2787e-8);
// Its salinity terms at P = 0 (eq. 16) and in A and B (eqs. 17-18). j0 is a variable of the
// listing (D) holding one constant; it is kept as a constant here.
X87_CONSTANT ext f0 = X87(54.6746), f1 = X87(-0.603459), f2 = X87(1.09987e-2), f3 = X87(-6.1670e-5);
X87_CONSTANT ext g0 = X87(7.944e-2), g1 = X87(1.6483e-2), g2 = X87(-5.3009e-4);
X87_CONSTANT ext i0 = X87(2.2838e-3), i1 = X87(-1.0981e-5), i2 = X87(-1.6078e-6);
X87_CONSTANT ext j0 = X87(1.91075e-4);
X87_CONSTANT ext m0 = X87(-9.9348e-7), m1 = X87(2.0816e-8), m2 = X87(9.1697e-10);
// The reference state as the listing writes it: K(35,0,p) = (B0 p + A0) p + K0 with the
// listing's A0 = 3.359406 (the text prints 3.35940552); R3500 = 1028.1063 and DR350 = 28.106331.
X87_CONSTANT ext K0 = X87(21582.27), A0 = X87(3.359406), B0 = X87(5.03217e-5);
X87_CONSTANT ext rho3500 = X87(1028.1063), sigma3500 = X87(28.106331);
X87_CONSTANT ext anomalyScale = X87(1.0e8), thousand = X87(1000.0);

StateAnomaliesWithSurface anomalies(double salinity, double temperature, double pressure)
{
    const ext S = salinity;
    const ext T = temperature;
    const double P = toDouble(pressure / decibarsPerBar);
    const double SR = toDouble(sqrt(fabs(S)));

    // rho(S,T,0) - rho(35,0,0) at one atmosphere.
    const double R1 = toDouble(((((a5 * T + a4) * T + a3) * T + a2) * T + a1) * T + a0);
    const double R2 = toDouble((((b4 * T + b3) * T + b2) * T + b1) * T + b0);
    const double R3 = toDouble((c2 * T + c1) * T + c0);
    const double SIG = toDouble((d0 * S + ext(R3) * SR + R2) * S + R1);

    double V350P = toDouble(one / rho3500);
    double SVA = toDouble(-ext(SIG) * V350P / (rho3500 + SIG));
    double SIGMA = toDouble(SIG + sigma3500);
    double SVAN = toDouble(ext(SVA) * anomalyScale);
    const StateAnomalies surface {SVAN, SIGMA};
    if (P == 0.0)
        return {surface, surface};

    // The secant bulk modulus as the difference DK = K(S,T,P) - K(35,0,P).
    const double E = toDouble((m2 * T + m1) * T + m0);
    const double BW = toDouble((k2 * T + k1) * T + k0);
    const double B = toDouble(BW + ext(E) * S);
    const double C = toDouble((i2 * T + i1) * T + i0);
    const double AW = toDouble(((h3 * T + h2) * T + h1) * T + h0);
    const double A = toDouble((j0 * SR + C) * S + AW);
    const double B1 = toDouble((g2 * T + g1) * T + g0);
    const double A1 = toDouble(((f3 * T + f2) * T + f1) * T + f0);
    const double KW = toDouble((((e4 * T + e3) * T + e2) * T + e1) * T + e0);
    const double K0S = toDouble((ext(B1) * SR + A1) * S + KW);
    const double DK = toDouble((ext(B) * P + A) * P + K0S);
    const double K35 = toDouble((B0 * P + A0) * P + K0);
    const double GAM = toDouble(ext(P) / K35);
    const double PK = toDouble(one - GAM);
    SVA = toDouble(ext(SVA) * PK + (ext(V350P) + SVA) * P * DK / (ext(K35) * (ext(K35) + DK)));
    SVAN = toDouble(ext(SVA) * anomalyScale);

    // The density anomaly from the reference's and the specific volume anomaly's parts.
    V350P = toDouble(ext(V350P) * PK);
    const double DR35P = toDouble(ext(GAM) / V350P);
    const double DVAN = toDouble(ext(SVA) / (ext(V350P) * (ext(V350P) + SVA)));
    SIGMA = toDouble(sigma3500 + DR35P - DVAN);
    return {{SVAN, SIGMA}, surface};
}
} // namespace eos

// CPSW, Millero et al. 1973 (UNESCO 1983, pp. 31-36); pressure in bar. a0 is the paper's
// -7.643575; some ports carry -7.64357.
namespace cp {
// Cp(S,t,0) (eq. 26).
X87_CONSTANT ext a0 = X87(-7.643575), a1 = X87(0.1072763), a2 = X87(-1.38385e-3);
X87_CONSTANT ext b0 = X87(0.1770383), b1 = X87(-4.07718e-3), b2 = X87(5.148e-5);
X87_CONSTANT ext c0 = X87(4217.4), c1 = X87(-3.720283), c2 = X87(0.1412855), c3 = X87(-2.654387e-3),
                 c4 = X87(2.093236e-5);
// Delta-1 Cp(0,t,p) (eq. 28).
X87_CONSTANT ext p1a0 = X87(-0.49592), p1a1 = X87(1.45747e-2), p1a2 = X87(-3.13885e-4),
                 p1a3 = X87(2.0357e-6), p1a4 = X87(1.7168e-8);
X87_CONSTANT ext p1b0 = X87(2.4931e-4), p1b1 = X87(-1.08645e-5), p1b2 = X87(2.87533e-7),
                 p1b3 = X87(-4.0027e-9), p1b4 = X87(2.2956e-11);
X87_CONSTANT ext p1c0 = X87(-5.422e-8), p1c1 = X87(2.6380e-9), p1c2 = X87(-6.5637e-11),
                 p1c3 = X87(6.136e-13);
// Delta-2 Cp(S,t,p) (eq. 29); j1 carries the listing's minus sign.
X87_CONSTANT ext d0 = X87(4.9247e-3), d1 = X87(-1.28315e-4), d2 = X87(9.802e-7),
                 d3 = X87(2.5941e-8), d4 = X87(-2.9179e-10);
X87_CONSTANT ext e0 = X87(-1.2331e-4), e1 = X87(-1.517e-6), e2 = X87(3.122e-8);
X87_CONSTANT ext f0 = X87(-2.9558e-6), f1 = X87(1.17054e-7), f2 = X87(-2.3905e-9),
                 f3 = X87(1.8448e-11);
X87_CONSTANT ext g0 = X87(9.971e-8);
X87_CONSTANT ext h0 = X87(5.540e-10), h1 = X87(-1.7682e-11), h2 = X87(3.513e-13);
X87_CONSTANT ext j1 = X87(-1.4300e-12);

double specificHeat(double salinity, double temperature, double pressure)
{
    const ext S = salinity;
    const ext T = temperature;
    const double P = toDouble(pressure / decibarsPerBar);
    const double SR = toDouble(sqrt(fabs(S)));

    // Cp(S,T,0).
    double A = toDouble((a2 * T + a1) * T + a0);
    double B = toDouble((b2 * T + b1) * T + b0);
    double C = toDouble((((c4 * T + c3) * T + c2) * T + c1) * T + c0);
    const double CP0 = toDouble((ext(B) * SR + A) * S + C);

    // The pressure terms at S = 0.
    A = toDouble((((p1a4 * T + p1a3) * T + p1a2) * T + p1a1) * T + p1a0);
    B = toDouble((((p1b4 * T + p1b3) * T + p1b2) * T + p1b1) * T + p1b0);
    C = toDouble(((p1c3 * T + p1c2) * T + p1c1) * T + p1c0);
    const double CP1 = toDouble(((ext(C) * P + B) * P + A) * P);

    // The pressure terms for S > 0.
    A = toDouble((((d4 * T + d3) * T + d2) * T + d1) * T + d0);
    B = toDouble((e2 * T + e1) * T + e0);
    A = toDouble((ext(A) + ext(B) * SR) * S);
    B = toDouble(((f3 * T + f2) * T + f1) * T + f0);
    B = toDouble((ext(B) + g0 * SR) * S);
    C = toDouble((h2 * T + h1) * T + h0);
    C = toDouble((ext(C) + j1 * T * SR) * S);
    const double CP2 = toDouble(((ext(C) * P + B) * P + A) * P);

    return toDouble(ext(CP0) + CP1 + CP2);
}
} // namespace cp

// ATG, Bryden 1973 (UNESCO 1983, pp. 38-40); pressure in dbar.
namespace atg {
X87_CONSTANT ext a0 = X87(3.5803e-5), a1 = X87(8.5258e-6), a2 = X87(-6.8360e-8),
                 a3 = X87(6.6228e-10);
X87_CONSTANT ext b0 = X87(1.8932e-6), b1 = X87(-4.2393e-8);
X87_CONSTANT ext c0 = X87(1.8741e-8), c1 = X87(-6.7795e-10), c2 = X87(8.7330e-12),
                 c3 = X87(-5.4481e-14);
X87_CONSTANT ext d0 = X87(-1.1351e-10), d1 = X87(2.7759e-12);
X87_CONSTANT ext e0 = X87(-4.6206e-13), e1 = X87(1.8676e-14), e2 = X87(-2.1687e-16);
X87_CONSTANT ext perThousandDecibar = X87(1000.0);

double lapseRate(double salinity, double temperature, double pressure)
{
    const ext T = temperature;
    const ext P = pressure;
    const double DS = toDouble(salinity - thirtyFive);
    return toDouble(
        (((e2 * T + e1) * T + e0) * P + ((d1 * T + d0) * DS + ((c3 * T + c2) * T + c1) * T + c0))
            * P
        + (b1 * T + b0) * DS + ((a3 * T + a2) * T + a1) * T + a0);
}
} // namespace atg

// THETA (UNESCO 1983, pp. 42-44): the listing's decimals of the Runge-Kutta-Gill constants
// 1 - 1/sqrt2, 2 - sqrt2, -2 + 3/sqrt2, 1 + 1/sqrt2, 2 + sqrt2 and 2 + 3/sqrt2, as printed.
namespace theta {
X87_CONSTANT ext r1 = X87(0.29289322), r2 = X87(0.58578644), r3 = X87(0.121320344),
                 r4 = X87(1.707106781), r5 = X87(3.414213562), r6 = X87(4.121320344);
X87_CONSTANT ext two = X87(2.0), six = X87(6.0);

PotentialTemperatureWithLapseRate potentialTemperature(double salinity, double temperature,
                                                       double pressure, double referencePressure)
{
    double P = pressure;
    double T = temperature;
    const double H = toDouble(referencePressure - ext(P));
    const double start = atg::lapseRate(salinity, T, P);
    double XK = toDouble(ext(H) * start);
    T = toDouble(T + half * XK);
    double Q = XK;
    P = toDouble(P + half * H);
    XK = toDouble(ext(H) * atg::lapseRate(salinity, T, P));
    T = toDouble(T + r1 * (ext(XK) - Q));
    Q = toDouble(r2 * XK + r3 * Q);
    XK = toDouble(ext(H) * atg::lapseRate(salinity, T, P));
    T = toDouble(T + r4 * (ext(XK) - Q));
    Q = toDouble(r5 * XK - r6 * Q);
    P = toDouble(P + half * H);
    XK = toDouble(ext(H) * atg::lapseRate(salinity, T, P));
    return {toDouble(T + (ext(XK) - two * Q) / six), start};
}
} // namespace theta

// T68 = 1.00024 T90 (Saunders 1990).
X87_CONSTANT ext t68PerT90 = X87(1.00024);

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

namespace {
double sineSquared(double latitude)
{
    const double X = toDouble(sin(latitude / degreesPerRadian));
    return toDouble(ext(X) * X);
}

double depth(double pressure, double X, double anomaly)
{
    const ext P = pressure;
    const double GR = toDouble(g0 * ((g2 * X + g1) * X + one) + g3 * P);
    const double Z = toDouble((((z4 * P + z3) * P + z2) * P + z1) * P);
    return toDouble(ext(Z) / GR + anomaly / anomalyGravity);
}
} // namespace

double depthFromPressure(double pressure, double latitude, double anomaly)
{
    [[maybe_unused]] const Scope scope {};
    return depth(pressure, sineSquared(latitude), anomaly);
}

double depthLatitudeTerm(double latitude)
{
    [[maybe_unused]] const Scope scope {};
    return sineSquared(latitude);
}

double depthFromPressureAt(double pressure, double latitudeTerm, double anomaly)
{
    [[maybe_unused]] const Scope scope {};
    return depth(pressure, latitudeTerm, anomaly);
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

StateAnomalies stateAnomalies(double salinity, double temperature, double pressure)
{
    [[maybe_unused]] const Scope scope {};
    return eos::anomalies(salinity, temperature, pressure).atPressure;
}

StateAnomaliesWithSurface stateAnomaliesWithSurface(double salinity, double temperature,
                                                    double pressure)
{
    [[maybe_unused]] const Scope scope {};
    return eos::anomalies(salinity, temperature, pressure);
}

double inSituDensity(double salinity, double temperature, double pressure)
{
    [[maybe_unused]] const Scope scope {};
    return inSituDensityFromAnomaly(
        eos::anomalies(salinity, temperature, pressure).atPressure.densityAnomaly);
}

double inSituDensityFromAnomaly(double densityAnomaly)
{
    [[maybe_unused]] const Scope scope {};
    return toDouble(eos::thousand + densityAnomaly);
}

double specificHeat(double salinity, double temperature, double pressure)
{
    [[maybe_unused]] const Scope scope {};
    return cp::specificHeat(salinity, temperature, pressure);
}

double adiabaticLapseRate(double salinity, double temperature, double pressure)
{
    [[maybe_unused]] const Scope scope {};
    return atg::lapseRate(salinity, temperature, pressure);
}

double adiabaticLapseRatePer1000Decibar(double salinity, double temperature, double pressure)
{
    [[maybe_unused]] const Scope scope {};
    return toDouble(atg::perThousandDecibar * atg::lapseRate(salinity, temperature, pressure));
}

double lapseRatePer1000Decibar(double lapseRatePerDecibar)
{
    [[maybe_unused]] const Scope scope {};
    return toDouble(atg::perThousandDecibar * lapseRatePerDecibar);
}

double potentialTemperature(double salinity, double temperature, double pressure,
                            double referencePressure)
{
    [[maybe_unused]] const Scope scope {};
    return theta::potentialTemperature(salinity, temperature, pressure, referencePressure)
        .potentialTemperature;
}

PotentialTemperatureWithLapseRate potentialTemperatureWithLapseRate(double salinity,
                                                                    double temperature,
                                                                    double pressure,
                                                                    double referencePressure)
{
    [[maybe_unused]] const Scope scope {};
    return theta::potentialTemperature(salinity, temperature, pressure, referencePressure);
}

double t68FromT90(double t90)
{
    [[maybe_unused]] const Scope scope {};
    return toDouble(t68PerT90 * t90);
}

double t90FromT68(double t68)
{
    [[maybe_unused]] const Scope scope {};
    return toDouble(t68 / t68PerT90);
}

// Plain double arithmetic by exact powers of ten: each result is the correctly rounded one on
// every processor, as for conductivityFromRatio.
double conductivityToSiemensPerMetre(double value, ConductivityUnit unit)
{
    switch (unit) {
    case ConductivityUnit::milliSiemensPerCentimetre:
        return value / 10.0;
    case ConductivityUnit::microSiemensPerCentimetre:
        return value / 10000.0;
    case ConductivityUnit::siemensPerMetre:
        break;
    }
    return value;
}

double conductivityFromSiemensPerMetre(double siemensPerMetre, ConductivityUnit unit)
{
    switch (unit) {
    case ConductivityUnit::milliSiemensPerCentimetre:
        return siemensPerMetre * 10.0;
    case ConductivityUnit::microSiemensPerCentimetre:
        return siemensPerMetre * 10000.0;
    case ConductivityUnit::siemensPerMetre:
        break;
    }
    return siemensPerMetre;
}

} // namespace halorin::seawater
