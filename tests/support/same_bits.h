// SPDX-License-Identifier: MIT
//
// Doubles compared by their bits: the sign of zero and a NaN's payload count, as they do for the
// number texts and the reference table. Pure C++, for the fuzzer too.
#pragma once

#include "equations/bit_cast.h"

#include <bit>
#include <cstdint>

namespace halorin::test_support {

constexpr bool sameBits(double a, double b)
{
    return halorin::bitCast<std::uint64_t>(a) == halorin::bitCast<std::uint64_t>(b);
}

} // namespace halorin::test_support
