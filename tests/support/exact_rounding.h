// SPDX-License-Identifier: MIT
//
// The slow reference for formatValue, shared by its tests and its fuzzer: the text worked out on
// the double's exact decimal expansion as a digit string, with none of formatValue's arithmetic.
#pragma once

#include <string>
#include <string_view>

namespace halorin::test_support {

// The text for a finite value: rounded half away from zero at 10^-6 or at the 12th significant
// digit, whichever is coarser; six decimals below 10^12, else the shortest mantissa and "E".
std::string exactlyRoundedText(double value, std::string_view separator);

} // namespace halorin::test_support
