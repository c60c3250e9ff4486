// SPDX-License-Identifier: MIT
// For processors without floating-point flags (WebAssembly): a word of this program's.
#include "equations/float_flags.h"

namespace halorin::float_flags {

namespace {
thread_local int word = 0;
}

void clear()
{
    word = 0;
}

void raise(int flags)
{
    word |= flags & (overflow | divisionByZero | invalid);
}

int test()
{
    return word;
}

bool keptByProcessor()
{
    return false;
}

} // namespace halorin::float_flags
