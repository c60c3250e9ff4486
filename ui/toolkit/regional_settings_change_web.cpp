// SPDX-License-Identifier: MIT
//
// The browser announces a change of the user's language with the window's "languagechange"
// event; its decimal separator follows the language.
#include "ui/toolkit/regional_settings_change.h"

#include <QEvent>
#include <QPointer>
#include <QtCore/private/qstdweb_p.h>

#include <emscripten/val.h>

namespace halorin::toolkit {

namespace {

// Never installed, so it filters nothing: the seam returns a native event filter because Windows'
// announcer is one, and here the object only keeps the window's listener alive for as long as the
// caller holds it.
class LanguageChangeAnnouncer : public QAbstractNativeEventFilter
{
public:
    explicit LanguageChangeAnnouncer(QCoreApplication *application)
        : m_callback(emscripten::val::global("window"), "languagechange",
                     [application = QPointer<QCoreApplication>(application)](emscripten::val) {
                         if (application)
                             QCoreApplication::postEvent(application,
                                                         new QEvent(QEvent::LocaleChange));
                     })
    { }

    bool nativeEventFilter(const QByteArray &, void *, qintptr *) override { return false; }

private:
    qstdweb::EventCallback m_callback;
};

} // namespace

std::unique_ptr<QAbstractNativeEventFilter>
announceRegionalSettingsChanges(QCoreApplication *application)
{
    if (emscripten::val::global("window").isUndefined())
        return nullptr;
    return std::make_unique<LanguageChangeAnnouncer>(application);
}

} // namespace halorin::toolkit
