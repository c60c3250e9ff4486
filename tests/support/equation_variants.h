// SPDX-License-Identifier: MIT
//
// The equations built twice into one test program, once over long double and once over the
// software format, to be compared on the same inputs. x86 only.
#pragma once

namespace halorin::equation_variants {

struct EquationSet
{
    double (*sal78)(double value, double temperature, double pressure, int mode);
    double (*depthFromPressure)(double pressure, double latitude, double anomaly);
    double (*freezingPoint)(double salinity, double pressure);
    double (*soundSpeed)(double salinity, double temperature, double pressure);
    double (*salRt)(double xr, double xt);
    double (*dSalRt)(double xr, double xt);
    // stateAnomalies' two members, each through a function of its own: the two builds' result
    // types are distinct.
    double (*specificVolumeAnomaly)(double salinity, double temperature, double pressure);
    double (*densityAnomaly)(double salinity, double temperature, double pressure);
    double (*inSituDensity)(double salinity, double temperature, double pressure);
    double (*specificHeat)(double salinity, double temperature, double pressure);
    double (*adiabaticLapseRate)(double salinity, double temperature, double pressure);
    double (*adiabaticLapseRatePer1000Decibar)(double salinity, double temperature,
                                               double pressure);
    double (*potentialTemperature)(double salinity, double temperature, double pressure,
                                   double referencePressure);
    double (*t68FromT90)(double t90);
    double (*t90FromT68)(double t68);
};

extern const EquationSet x87Equations;
extern const EquationSet softwareEquations;

} // namespace halorin::equation_variants
