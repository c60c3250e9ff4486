// SPDX-License-Identifier: MIT
//
// The decimal separator from the user's regional settings, changed as the control panel does.
#include "platform/regional_settings.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

std::wstring userDecimalSeparator()
{
    wchar_t text[8] = {};
    ::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, text, 8);
    return text;
}

TEST(RegionalSettings, DecimalSeparatorFollowsTheUsersSetting)
{
    const std::wstring saved = userDecimalSeparator();
    struct Restore
    {
        const std::wstring &text;
        ~Restore() { ::SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, text.c_str()); }
    } restore {saved};

    const struct
    {
        const wchar_t *setting;
        char32_t separator;
    } cases[] = {
        {L",", U','},           {L".", U'.'},
        {L"\u00B7", U'\u00B7'}, // a middle dot: one character below 256
        {L"\u066B", U'.'}, // the Arabic decimal separator: above 255
        {L",,", U'.'}, // more than one character
        {L" ", U' '},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.setting[0]));
        ASSERT_TRUE(::SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, c.setting));
        // Each call reads the setting afresh.
        EXPECT_EQ(halorin::platform::systemDecimalSeparator(), c.separator);
    }
}

} // namespace
