// SPDX-License-Identifier: MIT
//
// The equations compute in the x87 extended format; on x86, in long double. The x87 unit rounds
// every arithmetic result to the precision its control word selects, whatever the type says: at 53
// bits long double silently computes as double. Linux starts every thread at 64 bits, and so does
// MinGW-w64's start-up code for the main thread (and winpthreads for std::thread); but threads made
// with CreateThread or _beginthreadex start at the Windows default of 53 bits, and a DLL may switch
// the unit of the thread that loads it. The equations run on the GUI thread; this is how that
// thread's precision is checked.
#pragma once

#include <cstdint>
#include <limits>

namespace halorin::seawater {

#if defined(__x86_64__) || defined(__i386__)
// The precision-control field, bits 8 and 9 of the x87 control word: 0 gives 24 bits, 2 gives
// 53 bits, 3 gives 64 bits (1 is reserved).
inline unsigned x87PrecisionControl()
{
    std::uint16_t controlWord = 0;
    asm volatile("fnstcw %0" : "=m"(controlWord));
    return (controlWord >> 8) & 3U;
}
#endif

// Whether the equations compute with the full 64-bit significand on the calling thread. The
// software format does so whatever the processor; long double only while the x87 unit is set
// to 64 bits.
inline bool extendedPrecisionActive()
{
#if HALORIN_SOFTWARE_EXTENDED
    return true;
#else
    static_assert(std::numeric_limits<long double>::digits == 64,
                  "long double must be the x87 extended format (64-bit significand)");
    return x87PrecisionControl() == 3;
#endif
}

} // namespace halorin::seawater
