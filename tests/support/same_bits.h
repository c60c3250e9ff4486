// SPDX-License-Identifier: MIT
//
// Doubles compared by their bits: the sign of zero and a NaN's payload count, as they do for the
// number texts and the reference table. Pure C++, for the fuzzer too.
#pragma once

#include <bit>
#include <cstdint>

namespace halorin::test_support {

constexpr bool sameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

} // namespace halorin::test_support
