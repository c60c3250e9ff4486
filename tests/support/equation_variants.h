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
};

extern const EquationSet x87Equations;
extern const EquationSet softwareEquations;

} // namespace halorin::equation_variants
