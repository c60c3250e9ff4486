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

} // namespace double_reference
