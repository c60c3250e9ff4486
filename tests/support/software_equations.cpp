// SPDX-License-Identifier: MIT
// The equations over the software format, in a namespace of their own.
#undef HALORIN_SOFTWARE_EXTENDED
// Compiles the equation source here with the software format selected and its namespace renamed by
// macro, so that its functions can link beside the long double build, then gathers them in a table
// of pointers.
#define HALORIN_SOFTWARE_EXTENDED 1
#define seawater software_seawater
#include "equations/seawater_equations.cpp"
#undef seawater

#include "tests/support/equation_variants.h"

namespace halorin::equation_variants {

// Filled by position, in the order of EquationSet: several members share one signature, so a
// swapped pair would still compile.
const EquationSet softwareEquations = {
    software_seawater::sal78,
    software_seawater::depthFromPressure,
    software_seawater::freezingPoint,
    software_seawater::soundSpeed,
    software_seawater::salRt,
    software_seawater::dSalRt,
    [](double s, double t, double p) {
        return software_seawater::stateAnomalies(s, t, p).specificVolumeAnomaly;
    },
    [](double s, double t, double p) {
        return software_seawater::stateAnomalies(s, t, p).densityAnomaly;
    },
    software_seawater::inSituDensity,
    software_seawater::specificHeat,
    software_seawater::adiabaticLapseRate,
    software_seawater::adiabaticLapseRatePer1000Decibar,
    software_seawater::potentialTemperature,
    software_seawater::t68FromT90,
    software_seawater::t90FromT68,
};

} // namespace halorin::equation_variants
