// SPDX-License-Identifier: MIT
// The processor's own flags, through the C floating-point environment.
#include "equations/float_flags.h"

#include <cfenv>

namespace halorin::float_flags {

void clear()
{
    // Also drops underflow and inexact, which test() never reports.
    std::feclearexcept(FE_ALL_EXCEPT);
}

void raise(int flags)
{
    int e = 0;
    if (flags & overflow)
        e |= FE_OVERFLOW;
    if (flags & divisionByZero)
        e |= FE_DIVBYZERO;
    if (flags & invalid)
        e |= FE_INVALID;
    // Adds to flags already set; with flags 0, e stays 0 and nothing is raised.
    std::feraiseexcept(e);
}

int test()
{
    const int e = std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID);
    // The FE_ values vary by processor, so each bit is translated: on x86 FE_OVERFLOW is 8 and
    // comes back as 1.
    return (e & FE_OVERFLOW ? overflow : 0) | (e & FE_DIVBYZERO ? divisionByZero : 0)
        | (e & FE_INVALID ? invalid : 0);
}

bool keptByProcessor()
{
    return true;
}

} // namespace halorin::float_flags
