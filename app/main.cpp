// SPDX-License-Identifier: MIT
#include "equations/seawater_equations.h"

#include <cstdio>

int main()
{
    std::fputs("Halorin: the seawater equations are built; the calculator window is not yet.\n",
               stderr);
    return 0;
}
