// SPDX-License-Identifier: MIT
//
// <mpfr.h> over either base MPFR is built on: the GMP library, or GMP's mini-gmp compiled into
// MPFR itself (the WebAssembly build's; FindMPFR.cmake then defines MPFR_USE_MINI_GMP, with
// which mpfr.h includes mini-gmp.h). mini-gmp has no random state, yet mpfr.h declares its random
// functions with one: MPFR's notes on mini-gmp ask for this declaration. Nothing here draws
// random numbers from MPFR.
#pragma once

#ifdef MPFR_USE_MINI_GMP
typedef long int gmp_randstate_t[1];
#endif
#include <mpfr.h>
