// SPDX-License-Identifier: MIT
//
// The program reads the user's LOCALE_SDECIMAL, so the switch writes that setting, as the control
// panel does. It lives in the user's profile (under Wine, the prefix) and outlasts the process:
// the first switch saves the user's own separator, which is put back at exit. Test programs that
// switch must therefore not run side by side on one profile (CTest's RESOURCE_LOCK).
#include "tests/support/calculator_window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QtGlobal>

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace halorin::test_support {

namespace {

// The decimal point of each test locale the Linux build compiles, by the same name. Not the
// ISO-8859-1 builds: they exist for the C library's decoding of a one-byte point, and Windows
// keeps the setting as UTF-16 text, with no encoding to get wrong; their point is covered here
// by the UTF-8 names.
struct Setting
{
    const char *locale;
    const wchar_t *decimalSeparator;
};
constexpr Setting settings[] = {
    {"C", L"."},
    {"de_DE.UTF-8", L","},
    {"middle_dot.UTF-8", L"\u00B7"},
    {"arabic_point.UTF-8", L"\u066B"},
};

std::wstring userDecimalSeparator()
{
    // At most three characters and the terminator.
    wchar_t text[8] = {};
    ::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, text, 8);
    return text;
}

std::optional<std::wstring> usersOwn;

void putBackUsersOwn()
{
    ::SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, usersOwn->c_str());
}

} // namespace

void useLocale(const char *name)
{
    const Setting *setting = nullptr;
    for (const Setting &s : settings) {
        if (std::strcmp(s.locale, name) == 0)
            setting = &s;
    }
    if (!setting)
        qFatal("useLocale: \"%s\" has no Windows regional setting here", name);
    if (!usersOwn) {
        usersOwn = userDecimalSeparator();
        std::atexit(putBackUsersOwn);
    }
    if (!::SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, setting->decimalSeparator))
        qFatal("useLocale: SetLocaleInfoW failed with error %lu", ::GetLastError());
    QCoreApplication::postEvent(qApp, new QEvent(QEvent::LocaleChange));
    QCoreApplication::processEvents();
}

} // namespace halorin::test_support
