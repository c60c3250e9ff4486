// SPDX-License-Identifier: MIT
//
// The system's announcement that the user changed the regional settings, delivered to the
// application as QEvent::LocaleChange. Windows announces it with WM_SETTINGCHANGE ("intl"), which
// Qt 6.4's windows platform takes for its theme only; the browser with the window's
// "languagechange" event; Linux announces no change of a running program's locale.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>

#include <memory>

namespace halorin::toolkit {

// Posts QEvent::LocaleChange to the application on each such announcement for as long as the
// returned filter lives; null where the system makes none.
std::unique_ptr<QAbstractNativeEventFilter>
announceRegionalSettingsChanges(QCoreApplication *application);

} // namespace halorin::toolkit
