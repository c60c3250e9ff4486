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

// The same in two steps, for many depths at one latitude: the listing's X = sin^2(latitude),
// rounded to double as the listing assigns it, then the depth from X.
// depthFromPressure(P, lat, dD) == depthFromPressureAt(P, depthLatitudeTerm(lat), dD), to the bit.
double depthLatitudeTerm(double latitude);
double depthFromPressureAt(double pressure, double latitudeTerm, double anomaly);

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

// ---- The 1980 equation of state, specific heat, lapse rate, potential temperature ----
// All take IPTS-68 temperatures, as the UNESCO 1983 formulas do; see t68FromT90.

// The anomalies of the 1980 equation of state (UNESCO SVAN with its SIGMA argument).
struct StateAnomalies
{
    // Specific volume anomaly: V(S,T,P) - V(35,0,P)  [1e-8 m3/kg]
    double specificVolumeAnomaly;
    // Density anomaly: rho(S,T,P) - 1000  [kg/m3]; sigma-t at P = 0
    double densityAnomaly;
};

// stateAnomalies: the 1980 equation of state (EOS-80) in the anomaly form of UNESCO SVAN, with
// the secant bulk modulus.
//   salinity     practical salinity  [1]
//   temperature  [degC, IPTS-68]
//   pressure     sea pressure  [dbar]; converted to bar inside
// Valid for 0 <= S <= 42, -2 <= T <= 40 degC, 0 <= P <= 10000 dbar.
// UNESCO check values at (40, 40, 10000): 981.30210e-8 m3/kg (24-bit arithmetic; 981.3019 in
// double or extended) and 59.82037 kg/m3.
StateAnomalies stateAnomalies(double salinity, double temperature, double pressure);

// The anomalies at the pressure and at the surface from one evaluation: the listing computes the
// surface's on its way. surface == stateAnomalies(S, T, 0), atPressure == stateAnomalies(S, T, P),
// to the bit.
struct StateAnomaliesWithSurface
{
    StateAnomalies atPressure;
    StateAnomalies surface;
};
StateAnomaliesWithSurface stateAnomaliesWithSurface(double salinity, double temperature,
                                                    double pressure);

// inSituDensity: rho(S,T,P) = 1000 + the density anomaly  [kg/m3].
double inSituDensity(double salinity, double temperature, double pressure);

// The same from a density anomaly that stateAnomalies gave [kg/m3], for a caller that needs
// both: inSituDensity(S, T, P) == inSituDensityFromAnomaly(stateAnomalies(S, T, P)
// .densityAnomaly), to the bit.
double inSituDensityFromAnomaly(double densityAnomaly);

// specificHeat: specific heat of seawater at constant pressure (UNESCO CPSW, Millero et al.).
//   salinity [1], temperature [degC, IPTS-68], pressure [dbar]; converted to bar inside
// Returns cp [J/(kg degC)]. UNESCO check value at (40, 40, 10000): 3849.500 (24-bit arithmetic;
// 3849.49948 in double or extended).
double specificHeat(double salinity, double temperature, double pressure);

// adiabaticLapseRate: adiabatic temperature gradient (UNESCO ATG, Bryden 1973).
//   salinity [1], temperature [degC, IPTS-68], pressure [dbar]
// Returns the lapse rate [degC/dbar]. UNESCO check value:
// adiabaticLapseRate(40, 40, 10000) = 3.255976e-4.
double adiabaticLapseRate(double salinity, double temperature, double pressure);

// The same lapse rate per 1000 dbar [degC/1000 dbar], the unit of the UNESCO tables and of
// processing software: six decimals of it keep what six decimals per dbar would lose.
double adiabaticLapseRatePer1000Decibar(double salinity, double temperature, double pressure);
// The same from a lapse rate per dbar: adiabaticLapseRatePer1000Decibar(S, T, P) ==
// lapseRatePer1000Decibar(adiabaticLapseRate(S, T, P)), to the bit.
double lapseRatePer1000Decibar(double lapseRatePerDecibar);

// potentialTemperature: the temperature a parcel would have if moved adiabatically from
// pressure to referencePressure (UNESCO THETA, fourth-order Runge-Kutta over
// adiabaticLapseRate in one step, with the listing's decimal constants).
//   salinity [1], temperature [degC, IPTS-68], pressure and referencePressure [dbar]
// Returns the potential temperature [degC, IPTS-68]. UNESCO check value:
// potentialTemperature(40, 40, 10000, 0) = 36.89073.
double potentialTemperature(double salinity, double temperature, double pressure,
                            double referencePressure);

// The potential temperature and the lapse rate at (S, T, P) from one evaluation: the
// Runge-Kutta's first step is that lapse rate. potentialTemperature and adiabaticLapseRate of the
// same arguments, to the bit.
struct PotentialTemperatureWithLapseRate
{
    double potentialTemperature; // [degC, IPTS-68]
    double lapseRate; // at (S, T, P) [degC/dbar]
};
PotentialTemperatureWithLapseRate potentialTemperatureWithLapseRate(double salinity,
                                                                    double temperature,
                                                                    double pressure,
                                                                    double referencePressure);

// ---- Temperature scales and conductivity units ----

// T68 = 1.00024 * T90, the conversion in common use for oceanographic temperatures
// (Saunders 1990); t90FromT68 is its inverse, T68 / 1.00024.
double t68FromT90(double t90);
double t90FromT68(double t68);

enum class ConductivityUnit {
    siemensPerMetre,
    milliSiemensPerCentimetre, // 1 mS/cm = 0.1 S/m
    microSiemensPerCentimetre, // 1 uS/cm = 1e-4 S/m
};

// A conductivity in the given unit as S/m, and back; divisions and products by the exact
// powers of ten, each rounded once to double.
double conductivityToSiemensPerMetre(double value, ConductivityUnit unit);
double conductivityFromSiemensPerMetre(double siemensPerMetre, ConductivityUnit unit);

} // namespace halorin::seawater
