// SPDX-License-Identifier: MIT
#include "ui/toolkit/decimal_separator.h"

#include "platform/regional_settings.h"
#include "ui/toolkit/regional_settings_change.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include <memory>

namespace halorin::toolkit {

namespace {

// Keeps the decimal separator current: read once, and again on every announced change.
class RegionalSettingsWatcher : public QObject
{
public:
    explicit RegionalSettingsWatcher(QObject *parent) : QObject(parent)
    {
        parent->installEventFilter(this);
    }

    char32_t separator() const { return m_separator; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::LocaleChange)
            m_separator = platform::systemDecimalSeparator();
        return QObject::eventFilter(watched, event);
    }

private:
    char32_t m_separator = platform::systemDecimalSeparator();
    // The system's own announcements of a change, where it makes them.
    std::unique_ptr<QAbstractNativeEventFilter> m_announcements
        = announceRegionalSettingsChanges(QCoreApplication::instance());
};

} // namespace

char32_t decimalSeparator()
{
    static QPointer<RegionalSettingsWatcher> watcher;
    if (!watcher) {
        if (!QCoreApplication::instance())
            return platform::systemDecimalSeparator();
        watcher = new RegionalSettingsWatcher(QCoreApplication::instance());
    }
    return watcher->separator();
}

} // namespace halorin::toolkit
