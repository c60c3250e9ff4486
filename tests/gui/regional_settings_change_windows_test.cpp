// SPDX-License-Identifier: MIT
//
// A change in the control panel's regional settings while the calculator is open: Windows writes
// the setting, then sends WM_SETTINGCHANGE naming "intl" to every top-level window, and Qt's
// windows platform hands it to the application's native event filters. The offscreen platform
// has no native windows to receive it, so the test hands the message to the filters itself.
#include "tests/support/calculator_window.h"
#include "tests/support/modal_answerer.h"
#include "ui/toolkit/decimal_separator.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <windows.h>

namespace {

using halorin::toolkit::decimalSeparator;

void announce(const wchar_t *section)
{
    MSG message {};
    message.message = WM_SETTINGCHANGE;
    message.lParam = reinterpret_cast<LPARAM>(section);
    qintptr result = 0;
    QAbstractEventDispatcher::instance()->filterNativeEvent("windows_generic_MSG", &message,
                                                            &result);
    QCoreApplication::processEvents();
}

TEST(RegionalSettingsChange, TheSystemsAnnouncementBringsTheNewSeparator)
{
    halorin::test_support::useLocale("C");
    const auto form = halorin::test_support::createCalculator();
    ASSERT_EQ(decimalSeparator(), U'.');

    ASSERT_TRUE(::SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, L","));
    // Other sections, and none, change nothing; the setting is read on the announcement only.
    for (const wchar_t *other : {L"Environment", L"Policy", L"ImmersiveColorSet", L""}) {
        announce(other);
        EXPECT_EQ(decimalSeparator(), U'.');
    }
    announce(nullptr);
    EXPECT_EQ(decimalSeparator(), U'.');

    announce(L"intl");
    EXPECT_EQ(decimalSeparator(), U',');
    // The fields' key filter follows.
    auto *field = halorin::test_support::namedChild(form.get(), "edSalinity");
    ASSERT_NE(field, nullptr);
    field->clear();
    halorin::test_support::ModalAnswerer answerer;
    QTest::keyClicks(field, QStringLiteral("3.5,25"));
    EXPECT_EQ(field->text(), QStringLiteral("35,25"));

    halorin::test_support::useLocale("C");
}

} // namespace
