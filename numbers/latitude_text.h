// SPDX-License-Identifier: MIT
//
// Latitudes as the header lines of CTD files write them. Pure C++, no Qt, locale-free.
#pragma once

#include <optional>
#include <string_view>

namespace halorin {

// Reads a latitude in degrees north: decimal degrees with a sign ("-45.5") or a hemisphere
// letter ("45.5 S"), or degrees and decimal minutes ("25 27.85 S", "45 30.0 N", "-25 27.85").
// Blanks separate the parts; the letter may follow the number directly ("45.5N"). Nothing
// else is accepted: minutes from 60 on, a second sign, degrees beyond 90.
//   readLatitude("25 27.85 S") == -25.464166666666667
//   readLatitude("45 30.0 N")  == 45.5
std::optional<double> readLatitude(std::string_view text);

} // namespace halorin
