// SPDX-License-Identifier: MIT
//
// The browser's language stands for the regional settings: its decimal separator is the one
// Intl formats numbers with for navigator.language.
#include "platform/regional_settings.h"

#include <emscripten.h>

namespace halorin::platform {

namespace {

// The separator's UTF-16 code, 0 when it is not a single unit or cannot be told (no navigator
// under node: the engine's default language then).
// JavaScript, which clang-format would break.
// clang-format off
EM_JS(int, browserDecimalSeparator, (), {
    try {
        const language = typeof navigator !== 'undefined' ? navigator.language : undefined;
        const parts = new Intl.NumberFormat(language || undefined).formatToParts(1.5);
        const decimal = parts.find(part => part.type === 'decimal');
        return decimal && decimal.value.length === 1 ? decimal.value.charCodeAt(0) : 0;
    } catch (error) {
        return 0;
    }
});
// clang-format on

} // namespace

char32_t systemDecimalSeparator()
{
    const int code = browserDecimalSeparator();
    return code > 0 && code < 256 ? static_cast<char32_t>(code) : U'.';
}

} // namespace halorin::platform
