// SPDX-License-Identifier: MIT
//
// The UNESCO 1983 seawater algorithms (Fofonoff & Millard, UNESCO Technical Papers in
// Marine Science 44): the Practical Salinity Scale 1978 in both directions, depth from
// pressure, the freezing point and the speed of sound after Chen & Millero.
//
// Arithmetic: arguments and results are doubles. Constants are held as long double (the
// x87 extended format, 64-bit significand), each function computes in that format, and every
// named intermediate of the UNESCO listings is rounded to double where it is assigned. The
// results are therefore reproducible to the bit, and the zero trap of sal78 sees the
// thresholds in extended precision.
//
// The functions are pure: no range checks, no error reporting, no state. Range checks belong
// to the caller.
#pragma once

namespace halorin::seawater {

// Standard conductivity C(35, 15, 0): seawater of practical salinity 35 at 15 degC and zero
// pressure [S/m]. conductivity = conductivity ratio * standardConductivity.
inline constexpr double standardConductivity = 4.2914;

// The conductivity of a conductivity ratio [S/m], and back; plain double arithmetic.
inline double conductivityFromRatio(double ratio)
{
    return ratio * standardConductivity;
}
inline double ratioFromConductivity(double conductivity)
{
    return conductivity / standardConductivity;
}

// ---- Practical salinity, PSS-78 (UNESCO 1983 SAL78 and its internal functions) ----

// salRt: practical salinity from the square root of Rt (UNESCO SAL).
//   xr  square root of Rt, the conductivity ratio at zero pressure over rt35(T)  [1]
//   xt  temperature minus 15                                                  [degC]
// Valid for 2 <= S <= 42 and -2 <= T <= 35 degC.
double salRt(double xr, double xt);

// dSalRt: derivative of salRt with respect to xr (UNESCO DSAL).
//   xr, xt  as for salRt
double dSalRt(double xr, double xt);

// rt35: conductivity ratio of salinity-35 seawater at temperature T and zero pressure to
// that at 15 degC (UNESCO RT35). rt35(15) = 1.0000000019.
//   temperature  [degC]
double rt35(double temperature);

// rpC: pressure polynomial C(P) of the pressure correction Rp; rpC(0) = 0.
//   pressure  sea pressure  [dbar]
double rpC(double pressure);

// rpB: temperature polynomial B(T) of the pressure correction Rp.
//   temperature  [degC]
double rpB(double temperature);

// rpA: temperature polynomial A(T) of the pressure correction Rp.
//   temperature  [degC]
double rpA(double temperature);

// sal78: the PSS-78 conversion (UNESCO SAL78).
//   value        mode 0: conductivity ratio R [1]; mode 1: practical salinity S [1]
//   temperature  [degC, IPTS-68]
//   pressure     sea pressure  [dbar]
//   mode         0: ratio to salinity; 1: salinity to ratio
// Returns the practical salinity (mode 0) or the conductivity ratio (mode 1). Returns 0 when
// the value is below 0.0005 (mode 0) or below 0.2 (mode 1) -- the zero trap -- and for any
// other mode. Mode 1 runs Newton corrections on salRt (at least 1, at most 10, until the
// salinity is met within 1e-4) and then solves the pressure correction's quadratic for R.
// UNESCO check values: sal78(1.888091, 40, 10000, 0) = 39.99999622,
//                      sal78(40, 40, 10000, 1) = 1.888091161.
double sal78(double value, double temperature, double pressure, int mode);

namespace detail {

// The inversion behind sal78 mode 1, with the Newton iteration's course exposed.
struct SalinityInversion
{
    double ratio; // conductivity ratio R [1]
    int corrections; // Newton corrections made, 1 to 10
    double dels; // |salRt - S| after the last correction
};

// The value must lie above the mode-1 zero trap; sal78 checks that.
SalinityInversion ratioFromSalinity(double salinity, double temperature, double pressure);

} // namespace detail

// ---- Depth, freezing point, sound speed ----

// depthFromPressure: depth of a pressure level (UNESCO DEPTH, with the geopotential anomaly
// term dD/9.81 added).
//   pressure   sea pressure  [dbar]
//   latitude   [degrees north]
//   anomaly    geopotential anomaly  [J/kg]
// Returns the depth [m]. UNESCO check value: depthFromPressure(10000, 30, 0) = 9712.653072.
double depthFromPressure(double pressure, double latitude, double anomaly);

// freezingPoint: freezing point of seawater (UNESCO TF).
//   salinity  practical salinity  [1]
//   pressure  sea pressure  [dbar]
// Returns the freezing temperature [degC]. Valid for 4 <= S <= 40 and P <= 500 dbar.
// UNESCO check value: freezingPoint(40, 500) = -2.588567466.
double freezingPoint(double salinity, double pressure);

// soundSpeed: speed of sound in seawater, Chen & Millero 1977 as printed in UNESCO 1983
// (SVEL).
//   salinity     practical salinity  [1]
//   temperature  [degC]
//   pressure     sea pressure  [dbar]; converted to bar inside
// Returns the speed of sound [m/s]. Valid for 0 <= S <= 40, 0 <= T <= 40 degC and
// 0 <= P <= 10000 dbar. UNESCO check value: soundSpeed(40, 40, 10000) = 1731.995394.
double soundSpeed(double salinity, double temperature, double pressure);

} // namespace halorin::seawater
