// SPDX-License-Identifier: MIT
// The equations over long double, in a namespace of their own.
#undef HALORIN_SOFTWARE_EXTENDED
// The included source is compiled a second time here, so both macros must be set before it.
#define HALORIN_SOFTWARE_EXTENDED 0
#define seawater x87_seawater
#include "equations/seawater_equations.cpp"
#undef seawater

#include "tests/support/equation_variants.h"

namespace halorin::equation_variants {

// Entries are matched to the members of EquationSet by position, and several share a signature, so
// two swapped ones would still compile.
const EquationSet x87Equations = {
    x87_seawater::sal78,
    x87_seawater::depthFromPressure,
    x87_seawater::freezingPoint,
    x87_seawater::soundSpeed,
    x87_seawater::salRt,
    x87_seawater::dSalRt,
    [](double s, double t, double p) {
        // stateAnomalies yields both anomalies at once; each of these two entries keeps one.
        return x87_seawater::stateAnomalies(s, t, p).specificVolumeAnomaly;
    },
    [](double s, double t, double p) {
        return x87_seawater::stateAnomalies(s, t, p).densityAnomaly;
    },
    x87_seawater::inSituDensity,
    x87_seawater::specificHeat,
    x87_seawater::adiabaticLapseRate,
    x87_seawater::adiabaticLapseRatePer1000Decibar,
    x87_seawater::potentialTemperature,
    x87_seawater::t68FromT90,
    x87_seawater::t90FromT68,
};

} // namespace halorin::equation_variants
