// SPDX-License-Identifier: MIT
//
// The user's regional settings, as far as the calculator reads them: the decimal separator.
#pragma once

namespace halorin::platform {

// The decimal separator the regional settings give now: their decimal point when it is a single
// character below code 256, else '.'. Read afresh on every call.
char32_t systemDecimalSeparator();

} // namespace halorin::platform
