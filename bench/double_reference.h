// SPDX-License-Identifier: MIT
//
// The same UNESCO 1983 formulas evaluated entirely in double: the arithmetic floor that the
// extended-precision equations are measured against. Benchmark use only; the program never
// calls these.
#pragma once

#include <cmath>

namespace double_reference {

inline double salRt(double xr, double xt)
{
    const double f = xt / (0.0162 * xt + 1.0);
    return (((((2.7081 * xr - 7.0261) * xr + 14.0941) * xr + 25.3851) * xr - 0.1692) * xr + 0.0080)
        + f
        * (((((-0.0144 * xr + 0.0636) * xr - 0.0375) * xr - 0.0066) * xr - 0.0056) * xr + 0.0005);
}

inline double dSalRt(double xr, double xt)
{
    const double f = xt / (0.0162 * xt + 1.0);
    return ((((13.5405 * xr - 28.1044) * xr + 42.2823) * xr + 50.7702) * xr - 0.1692)
        + f * ((((-0.0720 * xr + 0.2544) * xr - 0.1125) * xr - 0.0132) * xr - 0.0056);
}

inline double rt35(double t)
{
    return (((1.0031e-9 * t - 6.9698e-7) * t + 1.104259e-4) * t + 2.00564e-2) * t + 0.6766097;
}
inline double rpC(double p)
{
    return ((3.989e-15 * p - 6.370e-10) * p + 2.070e-5) * p;
}
inline double rpB(double t)
{
    return (4.464e-4 * t + 3.426e-2) * t + 1.0;
}
inline double rpA(double t)
{
    return -3.107e-3 * t + 4.215e-1;
}

[[gnu::noinline]] inline double sal78(double value, double t, double p, int mode)
{
    const double dt = t - 15.0;
    if (mode == 0) {
        if (0.0005 >= value)
            return 0.0;
        const double rt = value / (rt35(t) * (1.0 + rpC(p) / (rpA(t) * value + rpB(t))));
        return salRt(std::sqrt(std::fabs(rt)), dt);
    }
    if (mode != 1 || 0.2 >= value)
        return 0.0;
    double xr = std::sqrt(value / 35.0);
    double si = salRt(xr, dt);
    int n = 0;
    double dels;
    do {
        xr = xr + (value - si) / dSalRt(xr, dt);
        si = salRt(xr, dt);
        ++n;
        dels = std::fabs(si - value);
    } while (!(dels < 1.0e-4) && n < 10);
    const double rtt = rt35(t) * xr * xr;
    const double at = rpA(t);
    double bt = rpB(t);
    double cp = rpC(p);
    cp = (cp + bt) * rtt;
    bt = bt - rtt * at;
    const double r = std::sqrt(std::fabs(bt * bt + (4.0 * at) * cp)) - bt;
    return 0.5 * r / at;
}

[[gnu::noinline]] inline double depthFromPressure(double p, double lat, double anomaly)
{
    double x = std::sin(lat / 57.29578);
    x = x * x;
    const double gr = 9.780318 * ((2.36e-5 * x + 5.2788e-3) * x + 1.0) + 1.092e-6 * p;
    const double z = (((-1.82e-15 * p + 2.279e-10) * p - 2.2512e-5) * p + 9.72659) * p;
    return z / gr + anomaly / 9.81;
}

[[gnu::noinline]] inline double freezingPoint(double s, double p)
{
    return ((1.710523e-3 * std::sqrt(std::fabs(s)) - 0.0575) - 2.154996e-4 * s) * s - 7.53e-4 * p;
}

[[gnu::noinline]] inline double soundSpeed(double s, double t, double p0)
{
    const double p = p0 / 10.0;
    const double sr = std::sqrt(std::fabs(s));
    const double d = 1.727e-3 - 7.9836e-6 * p;
    const double b1 = 7.3637e-5 + 1.7945e-7 * t;
    const double b0 = -1.922e-2 - 4.42e-5 * t;
    const double b = b0 + b1 * p;
    const double a3 = (-3.389e-13 * t + 6.649e-12) * t + 1.100e-10;
    const double a2 = ((7.988e-12 * t - 1.6002e-10) * t + 9.1041e-9) * t - 3.9064e-7;
    const double a1
        = (((-2.0122e-10 * t + 1.0507e-8) * t - 6.4885e-8) * t - 1.2580e-5) * t + 9.4742e-5;
    const double a0 = (((-3.21e-8 * t + 2.006e-6) * t + 7.164e-5) * t - 1.262e-2) * t + 1.389;
    const double a = ((a3 * p + a2) * p + a1) * p + a0;
    const double c3 = (-2.3643e-12 * t + 3.8504e-10) * t - 9.7729e-9;
    const double c2
        = (((1.0405e-12 * t - 2.5335e-10) * t + 2.5974e-8) * t - 1.7107e-6) * t + 3.1260e-5;
    const double c1
        = (((-6.1185e-10 * t + 1.3621e-7) * t - 8.1788e-6) * t + 6.8982e-4) * t + 0.153563;
    const double c0
        = ((((3.1464e-9 * t - 1.47800e-6) * t + 3.3420e-4) * t - 5.80852e-2) * t + 5.03711) * t
        + 1402.388;
    const double c = ((c3 * p + c2) * p + c1) * p + c0;
    return ((b * sr + a) + d * s) * s + c;
}

// EOS-80 the way public ports write it: rho(S,t,p) = rho(S,t,0) / (1 - p/K(S,t,p)), p in bar,
// with the full pure-water constants (999.842594, 19652.21, 3.239908, 8.50935e-5) where the
// listing's anomaly form takes differences from the reference state (35, 0, p).
inline double densityAtOneAtmosphere(double s, double t)
{
    const double t2 = t * t, t3 = t2 * t, t4 = t3 * t, t5 = t4 * t;
    const double water = 999.842594 + 6.793952e-2 * t - 9.095290e-3 * t2 + 1.001685e-4 * t3
        - 1.120083e-6 * t4 + 6.536332e-9 * t5;
    const double b = 8.24493e-1 - 4.0899e-3 * t + 7.6438e-5 * t2 - 8.2467e-7 * t3 + 5.3875e-9 * t4;
    const double c = -5.72466e-3 + 1.0227e-4 * t - 1.6546e-6 * t2;
    return water + b * s + c * s * std::sqrt(std::fabs(s)) + 4.8314e-4 * s * s;
}

inline double secantBulkModulus(double s, double t, double p)
{
    const double t2 = t * t, t3 = t2 * t, t4 = t3 * t;
    const double s15 = s * std::sqrt(std::fabs(s));
    const double kw = 19652.21 + 148.4206 * t - 2.327105 * t2 + 1.360477e-2 * t3 - 5.155288e-5 * t4;
    const double k0 = kw + (54.6746 - 0.603459 * t + 1.09987e-2 * t2 - 6.1670e-5 * t3) * s
        + (7.944e-2 + 1.6483e-2 * t - 5.3009e-4 * t2) * s15;
    const double aw = 3.239908 + 1.43713e-3 * t + 1.16092e-4 * t2 - 5.77905e-7 * t3;
    const double a = aw + (2.2838e-3 - 1.0981e-5 * t - 1.6078e-6 * t2) * s + 1.91075e-4 * s15;
    const double bw = 8.50935e-5 - 6.12293e-6 * t + 5.2787e-8 * t2;
    const double b = bw + (-9.9348e-7 + 2.0816e-8 * t + 9.1697e-10 * t2) * s;
    return k0 + a * p + b * p * p;
}

[[gnu::noinline]] inline double inSituDensity(double s, double t, double p0)
{
    const double p = p0 / 10.0;
    return densityAtOneAtmosphere(s, t) / (1.0 - p / secantBulkModulus(s, t, p));
}

// 1/rho(S,t,p) - 1/rho(35,0,p), in the calculator's unit of 1e-8 m3/kg.
[[gnu::noinline]] inline double specificVolumeAnomaly(double s, double t, double p0)
{
    return (1.0 / inSituDensity(s, t, p0) - 1.0 / inSituDensity(35.0, 0.0, p0)) * 1e8;
}

// Cp(S,t,p) = Cp(S,t,0) + delta1 Cp(0,t,p) + delta2 Cp(S,t,p) (Millero et al. 1973), p in bar,
// with the paper's a0 = -7.643575.
[[gnu::noinline]] inline double specificHeat(double s, double t, double p0)
{
    const double p = p0 / 10.0, p2 = p * p, p3 = p2 * p;
    const double t2 = t * t, t3 = t2 * t, t4 = t3 * t;
    const double s15 = s * std::sqrt(std::fabs(s));
    const double cp0 = 4217.4 - 3.720283 * t + 0.1412855 * t2 - 2.654387e-3 * t3 + 2.093236e-5 * t4
        + (-7.643575 + 0.1072763 * t - 1.38385e-3 * t2) * s
        + (0.1770383 - 4.07718e-3 * t + 5.148e-5 * t2) * s15;
    const double d1
        = (-4.9592e-1 + 1.45747e-2 * t - 3.13885e-4 * t2 + 2.0357e-6 * t3 + 1.7168e-8 * t4) * p
        + (2.4931e-4 - 1.08645e-5 * t + 2.87533e-7 * t2 - 4.0027e-9 * t3 + 2.2956e-11 * t4) * p2
        + (-5.422e-8 + 2.6380e-9 * t - 6.5637e-11 * t2 + 6.136e-13 * t3) * p3;
    const double d2
        = ((4.9247e-3 - 1.28315e-4 * t + 9.802e-7 * t2 + 2.5941e-8 * t3 - 2.9179e-10 * t4) * s
           + (-1.2331e-4 - 1.517e-6 * t + 3.122e-8 * t2) * s15)
            * p
        + ((-2.9558e-6 + 1.17054e-7 * t - 2.3905e-9 * t2 + 1.8448e-11 * t3) * s + 9.971e-8 * s15)
            * p2
        + ((5.540e-10 - 1.7682e-11 * t + 3.513e-13 * t2) * s - 1.4300e-12 * t * s15) * p3;
    return cp0 + d1 + d2;
}

// Bryden 1973, degC/dbar, p in dbar.
[[gnu::noinline]] inline double adiabaticLapseRate(double s, double t, double p)
{
    const double ds = s - 35.0, t2 = t * t, t3 = t2 * t;
    return 3.5803e-5 + 8.5258e-6 * t - 6.8360e-8 * t2 + 6.6228e-10 * t3
        + (1.8932e-6 - 4.2393e-8 * t) * ds
        + (1.8741e-8 - 6.7795e-10 * t + 8.7330e-12 * t2 - 5.4481e-14 * t3
           + (-1.1351e-10 + 2.7759e-12 * t) * ds)
        * p
        + (-4.6206e-13 + 1.8676e-14 * t - 2.1687e-16 * t2) * p * p;
}

// One fourth-order Runge-Kutta step (Gill's form) with the constants in their sqrt(2) form, as
// the text derives them; the listing prints them as decimals.
[[gnu::noinline]] inline double potentialTemperature(double s, double t0, double p0, double pr)
{
    const double root2 = std::sqrt(2.0);
    const double h = pr - p0;
    double dt = h * adiabaticLapseRate(s, t0, p0);
    double t = t0 + 0.5 * dt;
    double q = dt;
    double p = p0 + 0.5 * h;
    dt = h * adiabaticLapseRate(s, t, p);
    t = t + (1.0 - 1.0 / root2) * (dt - q);
    q = (2.0 - root2) * dt + (-2.0 + 3.0 / root2) * q;
    dt = h * adiabaticLapseRate(s, t, p);
    t = t + (1.0 + 1.0 / root2) * (dt - q);
    q = (2.0 + root2) * dt + (-2.0 - 3.0 / root2) * q;
    p = p0 + h;
    dt = h * adiabaticLapseRate(s, t, p);
    return t + (dt - 2.0 * q) / 6.0;
}

inline double t68FromT90(double t90)
{
    return 1.00024 * t90;
}

} // namespace double_reference
