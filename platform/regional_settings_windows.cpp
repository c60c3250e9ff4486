// SPDX-License-Identifier: MIT
#include "platform/regional_settings.h"

#include <windows.h>

namespace halorin::platform {

char32_t systemDecimalSeparator()
{
    // The user's settings, overrides included; the system keeps them current after a change in
    // the control panel. LOCALE_SDECIMAL holds at most three characters and the terminator.
    wchar_t point[8] = {};
    const int length = ::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, point, 8);
    // The length counts the terminator.
    if (length == 2 && point[0] < 256)
        return point[0];
    return U'.';
}

} // namespace halorin::platform
