// SPDX-License-Identifier: MIT
// The equations over the software format, in a namespace of their own.
#undef HALORIN_PORTABLE_EXTENDED
#define HALORIN_PORTABLE_EXTENDED 1
#define seawater software_seawater
#include "equations/seawater_equations.cpp"
#undef seawater

#include "tests/support/equation_variants.h"

namespace halorin::equation_variants {

const EquationSet softwareEquations
    = {software_seawater::sal78,         software_seawater::depthFromPressure,
       software_seawater::freezingPoint, software_seawater::soundSpeed,
       software_seawater::salRt,         software_seawater::dSalRt};

} // namespace halorin::equation_variants
