// SPDX-License-Identifier: MIT
//
// The decimal separator of the regional settings, as the fields' number texts use it.
#pragma once

namespace halorin::toolkit {

// The decimal separator of the regional settings, a character code below 256. Read at the first
// call and again whenever the application receives QEvent::LocaleChange.
char32_t decimalSeparator();

} // namespace halorin::toolkit
