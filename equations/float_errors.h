// SPDX-License-Identifier: MIT
//
// Floating-point overflow, division by zero and invalid operations raise errors in the
// calculator; underflow and inexact results do not. The processor only sets sticky flags, so
// each computation that may fail runs through checkedFloat, which clears the flags before it and
// raises FloatingPointError when one of the three is set after it. Pure C++, no Qt.
#pragma once

#include "equations/float_flags.h"

#include <cmath>
#include <stdexcept>

namespace halorin {

class FloatingPointError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Raises FloatingPointError for the first of overflow, division by zero, invalid operation set
// in flags (float_flags), with the toolkit's text for it.
inline void raiseFloatErrors(int flags)
{
    if (flags & float_flags::overflow)
        throw FloatingPointError("Floating point overflow");
    if (flags & float_flags::divisionByZero)
        throw FloatingPointError("Floating point division by zero");
    if (flags & float_flags::invalid)
        throw FloatingPointError("Invalid floating point operation");
}

namespace detail {

// An empty asm that takes the value as operand: the compiler must have the value ready here, and
// cannot move the computation across the flag calls (GCC 12 at -O2 otherwise does).
template<class T> inline void pin(T &x)
{
    asm volatile("" : "+g"(x)::"memory");
}

// Without the processor's flags (WebAssembly) plain double arithmetic flags nothing; its result
// still tells: infinite from finite arguments is an overflow (the calculator's plain products
// divide by no variable), NaN from numbers is invalid. Where the processor keeps flags, it has
// set them for both already.
template<class... Args> int flagsOfResult(double result, Args... args)
{
    if (std::isinf(result) && (std::isfinite(double(args)) && ...))
        return float_flags::overflow;
    if (std::isnan(result) && (!std::isnan(double(args)) && ...))
        return float_flags::invalid;
    return 0;
}

} // namespace detail

// Returns f(args...), raising FloatingPointError if the computation overflowed, divided by zero
// or was invalid. Arguments are taken by value and pinned after the flags are cleared, so no
// part of the computation can be hoisted above the clear.
template<class F, class... Args> double checkedFloat(F &&f, Args... args)
{
    float_flags::clear();
    (detail::pin(args), ...);
    double result = f(args...);
    detail::pin(result);
    int flags = float_flags::test();
    if (flags == 0)
        flags = detail::flagsOfResult(result, args...);
    raiseFloatErrors(flags);
    return result;
}

} // namespace halorin
