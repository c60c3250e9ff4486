// SPDX-License-Identifier: MIT
//
// std::bit_cast, which libc++ 14 (emscripten's C++ library) does not have yet. GCC, Clang and
// MSVC all provide the builtin it is made of.
#pragma once

#include <type_traits>

namespace halorin {

template<class To, class From>
requires(sizeof(To) == sizeof(From)
         && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>) constexpr To
    bitCast(const From &from) noexcept
{
    return __builtin_bit_cast(To, from);
}

} // namespace halorin
