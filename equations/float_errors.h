// SPDX-License-Identifier: MIT
//
// Floating-point overflow, division by zero and invalid operations raise errors in the
// calculator; underflow and inexact results do not. The processor only sets sticky flags, so
// each computation that may fail runs through checkedFloat, which clears the flags before it and
// raises FloatingPointError when one of the three is set after it. Pure C++, no Qt.
#pragma once

#include <cfenv>
#include <stdexcept>

namespace halorin {

class FloatingPointError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Raises FloatingPointError for the first of overflow, division by zero, invalid operation set
// in flags, with the toolkit's text for it.
inline void raiseFloatErrors(int flags)
{
    if (flags & FE_OVERFLOW)
        throw FloatingPointError("Floating point overflow");
    if (flags & FE_DIVBYZERO)
        throw FloatingPointError("Floating point division by zero");
    if (flags & FE_INVALID)
        throw FloatingPointError("Invalid floating point operation");
}

namespace detail {

// An empty asm that takes the value as operand: the compiler must have the value ready here, and
// cannot move the computation across the flag calls (GCC 12 at -O2 otherwise does).
template<class T> inline void pin(T &x)
{
    asm volatile("" : "+g"(x)::"memory");
}

} // namespace detail

// Returns f(args...), raising FloatingPointError if the computation overflowed, divided by zero
// or was invalid. Arguments are taken by value and pinned after the flags are cleared, so no
// part of the computation can be hoisted above the clear.
template<class F, class... Args> double checkedFloat(F &&f, Args... args)
{
    std::feclearexcept(FE_ALL_EXCEPT);
    (detail::pin(args), ...);
    double result = f(args...);
    detail::pin(result);
    raiseFloatErrors(std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID));
    return result;
}

} // namespace halorin
