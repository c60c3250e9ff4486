// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace halorin::precision_test {

// 1 + 2^-63, less 1: exactly 2^-63 with a 64-bit significand, 0 when the sum is rounded to
// 53 bits. volatile keeps the compiler from working it out at compile time.
inline long double smallestStepAboveOne()
{
    volatile long double one = 1.0L;
    volatile long double step = 0x1p-63L;
    const long double sum = one + step;
    return sum - one;
}

// Sets the precision-control field of the calling thread's x87 control word.
inline void setX87PrecisionControl(unsigned field)
{
    std::uint16_t controlWord = 0;
    asm volatile("fnstcw %0" : "=m"(controlWord));
    controlWord = static_cast<std::uint16_t>((controlWord & ~0x300U) | (field & 3U) << 8);
    asm volatile("fldcw %0" : : "m"(controlWord));
}

} // namespace halorin::precision_test
