// SPDX-License-Identifier: MIT
#include "ui/toolkit/display_platform.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QtGlobal>

#include <optional>

namespace halorin::toolkit {

namespace {

constexpr char platformVariable[] = "QT_QPA_PLATFORM";

bool given(const char *value)
{
    return value && *value;
}

// QT_QPA_PLATFORM as it was before useDisplayPlatformOnce (set but empty counts), until put back.
bool restorePending = false;
std::optional<QByteArray> previousPlatform;

void restorePlatformVariable()
{
    // Pre-routines run again for every later application object: only the first one restores.
    if (!restorePending)
        return;
    restorePending = false;
    if (previousPlatform)
        qputenv(platformVariable, *previousPlatform);
    else
        qunsetenv(platformVariable);
}

} // namespace

std::string_view displayPlatform(const char *qpaPlatform, const char *display,
                                 const char *waylandDisplay)
{
    if (given(qpaPlatform) || !given(waylandDisplay))
        return {};
    // The X server is judged by DISPLAY alone: connecting here would cost a round trip to a
    // server the platform plugin connects to anyway, and where none answers (a DISPLAY left
    // over, XWayland turned off) the xcb plugin fails at once and Qt goes on to the next one.
    return given(display) ? "xcb;wayland" : "wayland";
}

void useDisplayPlatformOnce(std::string_view platforms)
{
    if (platforms.empty())
        return;
    if (!restorePending) {
        restorePending = true;
        previousPlatform = qEnvironmentVariableIsSet(platformVariable)
            ? std::optional(qgetenv(platformVariable))
            : std::nullopt;
        // Pre-routines run inside QCoreApplication's constructor, after QGuiApplication has
        // loaded the platform plugin from the variable.
        qAddPreRoutine(restorePlatformVariable);
    }
    qputenv(platformVariable, QByteArray(platforms.data(), qsizetype(platforms.size())));
}

} // namespace halorin::toolkit
