// SPDX-License-Identifier: MIT
// The equations over long double, in a namespace of their own.
#undef HALORIN_PORTABLE_EXTENDED
#define HALORIN_PORTABLE_EXTENDED 0
#define seawater x87_seawater
#include "equations/seawater_equations.cpp"
#undef seawater

#include "tests/support/equation_variants.h"

namespace halorin::equation_variants {

const EquationSet x87Equations = {x87_seawater::sal78,         x87_seawater::depthFromPressure,
                                  x87_seawater::freezingPoint, x87_seawater::soundSpeed,
                                  x87_seawater::salRt,         x87_seawater::dSalRt};

} // namespace halorin::equation_variants
