// SPDX-License-Identifier: MIT
//
// The decimal separator of the regional settings, as the fields' number texts use it.
#pragma once

namespace halorin::toolkit {

// The decimal separator of the regional settings, a character code below 256. Read at the first
// call and again whenever the application receives QEvent::LocaleChange, which on Windows the
// system's announcement of new regional settings brings (regional_settings_change.h).
char32_t decimalSeparator();

} // namespace halorin::toolkit
