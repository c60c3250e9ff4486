// SPDX-License-Identifier: MIT
//
// The sticky flags of the three floating-point errors the calculator reports. Where the
// processor keeps them, these are the C floating-point environment's (FE_OVERFLOW and the
// like); WebAssembly keeps none, and there they are a word of this program's, per thread, which
// only the software extended format sets. One implementation file per kind. Pure C++, no Qt.
#pragma once

namespace halorin::float_flags {

enum : int {
    overflow = 1,
    divisionByZero = 2,
    invalid = 4,
};

// Clears all three.
void clear();
// Sets those given, as the processor would for an operation that failed so.
void raise(int flags);
// Those of the three that are set.
int test();
// Whether plain double arithmetic sets them, as the processor's own do; false for the word.
bool keptByProcessor();

} // namespace halorin::float_flags
