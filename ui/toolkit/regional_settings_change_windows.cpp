// SPDX-License-Identifier: MIT
#include "ui/toolkit/regional_settings_change.h"

#include <QByteArray>
#include <QEvent>
#include <QPointer>

#include <windows.h>

#include <cwchar>

namespace halorin::toolkit {

namespace {

// Windows sends WM_SETTINGCHANGE to every top-level window, and Qt's windows platform hands it to
// the application's native event filters; a program with two windows open hears it twice, which
// only reads the setting twice.
class SettingChangeFilter final : public QAbstractNativeEventFilter
{
public:
    explicit SettingChangeFilter(QCoreApplication *application) : m_application(application)
    {
        application->installNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "windows_generic_MSG" || !m_application)
            return false;
        const auto *msg = static_cast<const MSG *>(message);
        // The section that changed is named in lParam; the control panel's regional settings
        // are "intl".
        if (msg->message == WM_SETTINGCHANGE && msg->lParam
            && std::wcscmp(reinterpret_cast<const wchar_t *>(msg->lParam), L"intl") == 0)
            QCoreApplication::postEvent(m_application, new QEvent(QEvent::LocaleChange));
        // Qt still handles the message as before.
        return false;
    }

private:
    QPointer<QCoreApplication> m_application;
};

} // namespace

std::unique_ptr<QAbstractNativeEventFilter>
announceRegionalSettingsChanges(QCoreApplication *application)
{
    return std::make_unique<SettingChangeFilter>(application);
}

} // namespace halorin::toolkit
