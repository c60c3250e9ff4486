# SPDX-License-Identifier: MIT
# GNU MPFR as the imported target MPFR::MPFR, over the GMP library or over GMP's mini-gmp built
# into MPFR's own library (scripts/build-libraries.sh web builds it so). Debian ships no CMake
# package for either; a cross build finds the target architecture's through its find root.
find_path(MPFR_INCLUDE_DIR mpfr.h)
find_library(MPFR_LIBRARY mpfr)

# Which base is decided by a link: over mini-gmp, mpfr.h wants MPFR_USE_MINI_GMP (then includes
# mini-gmp.h) and the library alone has mini-gmp's own names, such as mpz_init, which GMP's
# gmp.h renames and its library exports as __gmpz_init. Cached; a new library needs a new tree.
if(MPFR_INCLUDE_DIR AND MPFR_LIBRARY)
    include(CheckCXXSourceCompiles)
    include(CMakePushCheckState)
    cmake_push_check_state(RESET)
    set(CMAKE_REQUIRED_INCLUDES "${MPFR_INCLUDE_DIR}" "${PROJECT_SOURCE_DIR}")
    set(CMAKE_REQUIRED_DEFINITIONS -DMPFR_USE_MINI_GMP)
    set(CMAKE_REQUIRED_LIBRARIES "${MPFR_LIBRARY}")
    check_cxx_source_compiles([[
#include "equations/gnu_mpfr.h"
int main()
{
    mpz_t z;
    mpz_init_set_ui(z, 3);
    mpfr_t x;
    mpfr_init2(x, 64);
    const int inexact = mpfr_set_z(x, z, MPFR_RNDN);
    mpfr_clear(x);
    mpz_clear(z);
    return inexact;
}
]] MPFR_OVER_MINI_GMP)
    cmake_pop_check_state()
endif()

set(mpfr_required MPFR_LIBRARY MPFR_INCLUDE_DIR)
if(NOT MPFR_OVER_MINI_GMP)
    find_library(GMP_LIBRARY gmp)
    list(APPEND mpfr_required GMP_LIBRARY)
    mark_as_advanced(GMP_LIBRARY)
endif()
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(MPFR REQUIRED_VARS ${mpfr_required})

if(MPFR_FOUND AND NOT TARGET MPFR::MPFR)
    add_library(MPFR::MPFR UNKNOWN IMPORTED)
    set_target_properties(MPFR::MPFR PROPERTIES
        IMPORTED_LOCATION "${MPFR_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${MPFR_INCLUDE_DIR}")
    if(MPFR_OVER_MINI_GMP)
        set_target_properties(MPFR::MPFR PROPERTIES INTERFACE_COMPILE_DEFINITIONS MPFR_USE_MINI_GMP)
    else()
        add_library(MPFR::GMP UNKNOWN IMPORTED)
        set_target_properties(MPFR::GMP PROPERTIES IMPORTED_LOCATION "${GMP_LIBRARY}")
        set_target_properties(MPFR::MPFR PROPERTIES INTERFACE_LINK_LIBRARIES MPFR::GMP)
    endif()
endif()
mark_as_advanced(MPFR_INCLUDE_DIR MPFR_LIBRARY)
